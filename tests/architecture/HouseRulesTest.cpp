// The house's rules over the project's own sources: which folder may include which, link lists that match the
// floors, no include cycle, no reach up a floor by a class or property name. Each failure names every violation.
// The checks are first tried on a small tree that breaks each rule once and keeps it once.
#include "HouseRules.h"

#include "ScratchTree.h"

#include <gtest/gtest.h>

namespace {

std::string Listed(const QStringList& Lines)
{
    return Lines.join(QLatin1Char('\n')).toStdString();
}

const THouseRules& Project()
{
    static const TSourceTree Tree(QStringLiteral(NORVANE_SOURCE_DIR));
    static const THouseRules Rules(Tree, TFloors::House());
    return Rules;
}

// A small grid folder that keeps each rule of the grid's files once and breaks it once (twice where a breach may
// come through another file), beside a form and test folders doing the same.
class HouseRulesOnAGridTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<std::pair<const char*, const char*>> Files {
            {"grid/vDBGrid.h",
             "#pragma once\nclass IGridFooterHost;\n"
             "class TvDBGrid : public TDBGrid, public TvDBGridOptionsHost {\n"
             "    friend class TvDBGridInplaceEditEx;\n    friend class TGridFooter;\n"
             "    // the hosts (TFooterHost) are the state's\n"
             "    std::unique_ptr<IGridFooterHost> FooterHost();\n    class THotTrackHost;\n"
             "    template <class THost>\n    class TViewOf;\n    struct TState;\n};\n"},
            {"grid/vDBGrid_State.h", "#pragma once\n#include \"grid/vDBGrid.h\"\n"},
            {"grid/vDBGrid.cpp", "#include \"grid/vDBGrid_State.h\"\n"},
            {"grid/vDBGrid_Paint.cpp", "#include \"grid/vDBGrid_State.h\"\n"},
            {"grid/vDBGridDraw.cpp", "#include \"grid/vDBGrid_State.h\"\n"},
            {"grid/vDBGrid_InplaceEdit.h", "#pragma once\nclass TvDBGridInplaceEditEx {};\n"},
            {"grid/vDBGrid_InplaceEdit.cpp", "#include \"grid/vDBGrid_InplaceEdit.h\"\n#include \"grid/vDBGrid_State.h\"\n"},
            {"grid/vDBGridOptions.h", "#pragma once\n"},
            {"grid/vDBGridOptions.cpp", "#include \"grid/vDBGridOptions.h\"\n#include \"grid/vDBGrid_State.h\"\n"},
            {"grid/Bridge.h", "#pragma once\n#include \"grid/vDBGrid.h\"\n"},
            {"grid/IGridFooterHost.h", "#pragma once\nclass IGridFooterHost {};\n"},
            {"grid/IGridHotTrackHost.h", "#pragma once\nclass IGridHotTrackHost {};\n"},
            {"grid/GridFooter.h", "#pragma once\n#include \"grid/IGridFooterHost.h\"\n#include \"grid/Bridge.h\"\n"
                                  "class TGridFooter {};\n"},
            {"grid/GridFooter.cpp", "#include \"grid/GridFooter.h\"\n#include \"grid/vDBGrid_State.h\"\n"},
            {"grid/GridHotTrack.h", "#pragma once\n#include \"grid/IGridHotTrackHost.h\"\nclass TGridHotTrack {};\n"},
            {"grid/CellPresenter.h", "#pragma once\n"},
            {"grid/BooleanCellPresenter.h", "#pragma once\n#include \"grid/CellPresenter.h\"\n"},
            {"grid/LinkCellPresenter.h", "#pragma once\n#include \"grid/Bridge.h\"\n"},
            {"grid/ColorCellPresenter.cpp", "#include \"grid/vDBGrid.h\"\n"},
            {"grid/vDBGrid_FilterForm.form", "object vDBGridFilterForm: TForm\nend\n"},
            {"grid/vDBGrid_FilterForm.h", "#pragma once\n"},
            {"grid/vDBGrid_FilterForm.cpp", "#include \"grid/vDBGrid_FilterForm.h\"\n"},
            {"grid/Lonely.form", "object Lonely: TForm\nend\n"},
            {"grid/Lonely.h", "#pragma once\n"},
            {"tests/CMakeLists.txt",
             "norvane_core_tests(test_rtl  platform/rtl   norvane_rtl)\n"
             "norvane_tests(test_db platform/db norvane_db)\n"
             "norvane_tests(test_grid     grid           norvane_grid)\n"
             "norvane_core_tests(test_architecture architecture)\n"},
            {"tests/platform/rtl/StringsTest.cpp", "\n"},
            {"tests/platform/db/FieldTest.cpp", "\n"},
            {"tests/grid/GridTest.cpp", "#include \"grid/vDBGrid_State.h\"\n"},
            {"tests/architecture/RulesTest.cpp", "\n"},
            {"tests/report/ReportTest.cpp", "\n"},
            {"tests/support/Shared.cpp", "\n"},
        };
        for (const auto& [Path, Text] : Files)
            ASSERT_TRUE(Scratch.Write(QString::fromLatin1(Path), Text));
    }

    THouseRules Rules() { return THouseRules(Scratch.Tree(), TFloors::House()); }

    TScratchTree Scratch;
};

class HouseRulesOnASmallTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<std::pair<const char*, const char*>> Files {
            {"CMakeLists.txt",
             "norvane_library(norvane_rtl platform/rtl Qt6::Core)\n"
             "norvane_library(norvane_controls controls norvane_base norvane_dbctrls)\n"
             "norvane_library(norvane_report report norvane_controls)\n"
             "norvane_library(norvane_grid grid norvane_controls)\n"},
            {"platform/rtl/Strings.h", "#pragma once\n#include \"grid/Grid.h\"\n"},
            {"platform/rtl/Format.h", "#pragma once\n#include <QString>\n#include <controls/View.h>\n"},
            {"grid/Grid.h",
             "#pragma once\n#include \"controls/View.h\"\n"
             "class TvGrid : public QObject {\n"
             "    Q_PROPERTY(QStringList OnlyAbove READ OnlyAbove)\n"
             "    Q_PROPERTY(int Both READ Both)\n"
             "};\n"},
            {"controls/View.h",
             "#pragma once\n#include \"controls/Part.h\"\n#include <QObject>\n"
             "class TvView : public QObject {\n    Q_PROPERTY(int Both READ Both)\n};\n"},
            {"controls/Part.h", "#pragma once\n#include \"controls/View.h\"\n"},
            {"controls/View.cpp",
             "#include \"controls/View.h\"\n"
             "// a comment may say inherits(\"TvGrid\") or property(\"OnlyAbove\")\n"
             "bool A(QObject* O) { return O->inherits(\"TvGrid\"); }\n"
             "bool B(QObject* O) { return O->metaObject()->className() == QStringLiteral(\"TvGrid\"); }\n"
             "QVariant C(QObject* O) { return O->property(\"OnlyAbove\"); }\n"
             "QVariant D(QObject* O) { return O->property(\"Both\"); }\n"
             "bool E(QObject* O) { return O->inherits(\"TvView\") && O->inherits(\"QWidget\"); }\n"
             "const char* Title = \"TvGrid\";\n"
             "bool G(QObject* O) { return O->inherits(\"TvView\"); }\n"
             "bool H(QObject* O) { return O->metaObject()->className() ==\n"
             "    QLatin1String(\"TvGrid\"); }\n"
             "bool I(QObject* O) { return QStringLiteral(\"TvGrid\")\n"
             "    == O->metaObject()->className(); }\n"
             "bool J() { return FindComponentClass(QStringLiteral(\"tvgrid\")); }\n"
             "bool L() { return ComponentClassNames().contains(QStringLiteral(\"TVGRID\")); }\n"},
            {"platform/vcl/FormLoader.cpp",
             "QVariant F(QObject* O) { return O->property(\"OnlyAbove\"); }\n"
             "bool K() { return FindComponentClass(QStringLiteral(\"TvGrid\")); }\n"},
            {"tests/controls/ViewTest.cpp", "#include \"support/Shared.h\"\n#include \"controls/View.h\"\n"},
            {"tests/support/Shared.h", "#pragma once\n#include \"grid/Grid.h\"\n"},
            {"stray/Lost.cpp", "\n"},
        };
        for (const auto& [Path, Text] : Files)
            ASSERT_TRUE(Scratch.Write(QString::fromLatin1(Path), Text));
    }

    THouseRules Rules() { return THouseRules(Scratch.Tree(), TFloors::House()); }

    TScratchTree Scratch;
};

// Each rule over the project's own tree; the test's name says the rule.
struct TProjectRule {
    const char* Name;
    QStringList (THouseRules::*Violations)() const;
};

void PrintTo(const TProjectRule& Rule, std::ostream* Os)
{
    *Os << Rule.Name;
}

} // namespace

class HouseRulesTest : public ::testing::TestWithParam<TProjectRule> {};

TEST_P(HouseRulesTest, HoldForTheProject)
{
    const QStringList Violations = (Project().*GetParam().Violations)();
    EXPECT_TRUE(Violations.isEmpty()) << Listed(Violations);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, HouseRulesTest,
    ::testing::Values(TProjectRule {"EveryFolderIncludesOnlyItsOwnFilesAndTheFloorsBelowIt",
                                    &THouseRules::IncludesOffTheFloors},
                      TProjectRule {"LinkListsMatchTheFloors", &THouseRules::LinkListsOffTheFloors},
                      TProjectRule {"NoHeaderIncludesItself", &THouseRules::IncludeCycles},
                      TProjectRule {"NoCodeReachesUpAFloorByAClassOrPropertyName", &THouseRules::ReachesUpByName},
                      TProjectRule {"NoPresenterIncludesTheGrid", &THouseRules::PresentersSeeTheGrid},
                      TProjectRule {"OnlyAUnitsSlicesIncludeItsState", &THouseRules::StateOutsideItsSlices},
                      TProjectRule {"AFeatureSeesTheGridOnlyThroughItsHost", &THouseRules::FeaturesReachingTheGrid},
                      TProjectRule {"TheGridsHeaderNamesNoHost", &THouseRules::HostsInThePublishedFace},
                      TProjectRule {"AFormSitsBesideItsUnit", &THouseRules::FormsAwayFromTheirUnits},
                      TProjectRule {"EveryTestFolderHasItsProgram", &THouseRules::TestFoldersWithoutTheirProgram}),
    [](const ::testing::TestParamInfo<TProjectRule>& Info) { return std::string(Info.param.Name); });

// Down a floor and inside a folder are fine; what shared test support includes counts for the test that
// includes it.
TEST_F(HouseRulesOnASmallTree, AnIncludeUpOrBesideAFloorIsNamedWithItsLine)
{
    EXPECT_EQ(Listed(Rules().IncludesOffTheFloors()),
              Listed({
                  QStringLiteral("platform/rtl/Format.h:3: platform/rtl includes controls/View.h, of controls, which "
                                 "is not below it"),
                  QStringLiteral("platform/rtl/Strings.h:2: platform/rtl includes grid/Grid.h, of grid, which is not "
                                 "below it"),
                  QStringLiteral("stray/Lost.cpp: lies in a folder on no floor"),
                  QStringLiteral("tests/controls/ViewTest.cpp:1: tests/controls includes grid/Grid.h, of grid, which "
                                 "is not below it"),
              }));
}

// grid links what it stands on and includes from it; rtl stands on nothing.
TEST_F(HouseRulesOnASmallTree, ALinkListOffItsFloorsIsNamed)
{
    const QStringList Found = Rules().LinkListsOffTheFloors();
    for (const char* Expected : {
             "CMakeLists.txt: report links controls, a floor it does not stand on",
             "CMakeLists.txt: report does not link base, which it stands on",
             "CMakeLists.txt: editor has no library",
             "CMakeLists.txt: controls stands on base but includes nothing of it",
         })
        EXPECT_TRUE(Found.contains(QString::fromLatin1(Expected))) << Expected << "\n" << Listed(Found);
    EXPECT_TRUE(Found.filter(QStringLiteral(": grid ")).isEmpty()) << Listed(Found);
    EXPECT_TRUE(Found.filter(QStringLiteral(": platform/rtl ")).isEmpty()) << Listed(Found);
}

TEST_F(HouseRulesOnASmallTree, AnIncludeCycleIsNamedOnce)
{
    EXPECT_EQ(Listed(Rules().IncludeCycles()), "include cycle: controls/Part.h -> controls/View.h -> controls/Part.h");
}

// A name on another line of the statement counts, one in a statement of its own does not; the form registry
// ignores case, so its look-ups do too. Comments, classes of the floor itself or of Qt, and the form loader are
// left alone.
TEST_F(HouseRulesOnASmallTree, AClassOrPropertyOfAFloorAboveNamedInCodeIsNamed)
{
    EXPECT_EQ(Listed(Rules().ReachesUpByName()),
              Listed({
                  QStringLiteral("controls/View.cpp:3: names the class TvGrid of grid by its name"),
                  QStringLiteral("controls/View.cpp:4: names the class TvGrid of grid by its name"),
                  QStringLiteral("controls/View.cpp:5: names the property OnlyAbove that only grid declares"),
                  QStringLiteral("controls/View.cpp:11: names the class TvGrid of grid by its name"),
                  QStringLiteral("controls/View.cpp:12: names the class TvGrid of grid by its name"),
                  QStringLiteral("controls/View.cpp:14: names the class tvgrid of grid by its name"),
                  QStringLiteral("controls/View.cpp:15: names the class TVGRID of grid by its name"),
              }));
}

// A presenter that includes the grid, by itself or through another header, is named; one that includes only the
// presenters' own header is fine.
TEST_F(HouseRulesOnAGridTree, APresenterThatIncludesTheGridIsNamed)
{
    EXPECT_EQ(Listed(Rules().PresentersSeeTheGrid()),
              Listed({
                  QStringLiteral("grid/ColorCellPresenter.cpp: a presenter includes the grid (grid/vDBGrid.h)"),
                  QStringLiteral("grid/LinkCellPresenter.h: a presenter includes the grid (grid/vDBGrid.h)"),
              }));
}

// The unit's own .cpp, its _Topic slices and a slice without a header of its own may include the state; a file of
// another unit, even one named like the grid, may not.
TEST_F(HouseRulesOnAGridTree, AFileOutsideTheSlicesThatIncludesTheStateIsNamed)
{
    EXPECT_EQ(Listed(Rules().StateOutsideItsSlices()),
              Listed({
                  QStringLiteral("grid/GridFooter.cpp:2: grid/GridFooter.cpp is no slice of vDBGrid but includes its "
                                 "state"),
                  QStringLiteral("grid/vDBGridOptions.cpp:2: grid/vDBGridOptions.cpp is no slice of vDBGrid but "
                                 "includes its state"),
                  QStringLiteral("tests/grid/GridTest.cpp:1: tests/grid/GridTest.cpp is no slice of vDBGrid but "
                                 "includes its state"),
              }));
}

// A feature reaching the grid through another header, and the grid befriending a feature, are named; the grid's
// own editor may be its friend.
TEST_F(HouseRulesOnAGridTree, AFeatureThatReachesTheGridIsNamed)
{
    EXPECT_EQ(Listed(Rules().FeaturesReachingTheGrid()),
              Listed({
                  QStringLiteral("grid/GridFooter.cpp: a feature includes the grid (grid/vDBGrid.h) beside its host"),
                  QStringLiteral("grid/GridFooter.h: a feature includes the grid (grid/vDBGrid.h) beside its host"),
                  QStringLiteral("grid/vDBGrid.h:5: the grid befriends the feature TGridFooter"),
              }));
}

// A host named in the grid's header is named with its line: a host interface, a factory of one, an adapter class
// and the view's template; the options' host the grid derives from and a comment are fine.
TEST_F(HouseRulesOnAGridTree, AHostInTheGridsHeaderIsNamed)
{
    EXPECT_EQ(Listed(Rules().HostsInThePublishedFace()),
              Listed({
                  QStringLiteral("grid/vDBGrid.h:2: the grid's header names the host IGridFooterHost"),
                  QStringLiteral("grid/vDBGrid.h:7: the grid's header names the host IGridFooterHost"),
                  QStringLiteral("grid/vDBGrid.h:8: the grid's header names the host THotTrackHost"),
                  QStringLiteral("grid/vDBGrid.h:10: the grid's header names the host TViewOf"),
              }));
}

TEST_F(HouseRulesOnAGridTree, AFormAwayFromItsUnitIsNamed)
{
    EXPECT_EQ(Listed(Rules().FormsAwayFromTheirUnits()), "grid/Lonely.form: no Lonely.cpp beside it");
}

TEST_F(HouseRulesOnAGridTree, ATestFolderWithoutItsProgramIsNamed)
{
    EXPECT_EQ(Listed(Rules().TestFoldersWithoutTheirProgram()),
              Listed({
                  QStringLiteral("tests/platform/db/FieldTest.cpp: a folder below the widgets tests under Qt Core "
                                 "alone"),
                  QStringLiteral("tests/report/ReportTest.cpp: its folder has no test program in "
                                 "tests/CMakeLists.txt"),
              }));
}
