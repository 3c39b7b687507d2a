#include "platform/vcl/FixedCellPalettes.h"

namespace {

// A grid's fixed cells take a few colours (the fixed colour and those of column titles); past this many, the kept
// palettes start again.
constexpr std::size_t MaxKept = 16;

} // namespace

const QPalette& TFixedCellPalettes::For(const QPalette& Base, TColor Color)
{
    if (Base.cacheKey() != FBaseKey || FKept.size() >= MaxKept) {
        FKept.clear();
        FBaseKey = Base.cacheKey();
    }
    for (const auto& [Kept, Palette] : FKept) {
        if (Kept == Color)
            return Palette;
    }
    QPalette Palette = Base;
    const QColor Q = ColorToQColor(Color);
    Palette.setColor(QPalette::Button, Q);
    Palette.setColor(QPalette::Window, Q);
    return FKept.emplace_back(Color, std::move(Palette)).second;
}
