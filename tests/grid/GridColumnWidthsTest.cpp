// How the sharing width rules divide a grid's room among its columns, without a grid.
#include "grid/GridColumnWidths.h"

#include <gtest/gtest.h>

namespace {

using TShare = TGridColumnWidths::TShare;

} // namespace

TEST(GridColumnWidths, TheSharingRulesDivideTheRoomTheFixedColumnsLeave)
{
    const TShare A {100, true, false}, B {100, true, false}, C {200, true, false};
    const TShare FixedB {100, true, true}, Hidden {50, false, false};
    struct {
        TColumnWidth Rule;
        std::vector<TShare> Columns;
        int Room;
        bool ColLines;
        std::vector<int> Widths;
    } const Cases[] = {
        // 466 less three column lines: 463, as a 500 wide grid with an indicator and a 3D border has.
        {cwSameWidth, {A, B, C}, 466, true, {154, 154, 154}},
        {cwAutoWidth, {A, B, C}, 466, true, {115, 115, 230}},
        {cwAutoWidth, {A, B, C}, 463, false, {115, 115, 230}},
        // A fixed column keeps its width and the others share what it leaves.
        {cwSameWidth, {A, FixedB, C}, 466, true, {182, 100, 182}},
        {cwAutoWidth, {A, FixedB, C}, 466, true, {121, 100, 241}},
        // A hidden column takes no share of the room but scales with the others.
        {cwAutoWidth, {A, Hidden, C}, 302, false, {100, 50, 200}},
        {cwSameWidth, {A, Hidden, C}, 302, false, {151, 151, 151}},
        // Nothing to share, or no room: every width stays.
        {cwAutoWidth, {FixedB, FixedB}, 466, true, {100, 100}},
        {cwSameWidth, {A, FixedB, C}, 100, false, {100, 100, 200}},
        {cwSameWidth, {}, 466, true, {}},
        // Very little room: no shared width falls below one.
        {cwAutoWidth, {A, B, {10000, true, false}}, 3, false, {1, 1, 3}},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(TGridColumnWidths::Shared(C.Rule, C.Columns, C.Room, C.ColLines), C.Widths)
            << C.Rule << " " << C.Room << " " << C.Columns.size();
}
