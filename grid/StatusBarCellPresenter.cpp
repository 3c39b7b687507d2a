/*
 * Turns a listed field's settings text into a presenter that draws the field's integer value as a
 * status bar in place of its text. Choose makes one only for a field with a line in the list,
 * passing that line's value to Read; a blank value gives a presenter without settings.
 */
#include "grid/StatusBarCellPresenter.h"

#include "base/vpictool.h"
#include "grid/FieldLists.h"
#include "platform/rtl/SysUtils.h"

namespace {

std::unique_ptr<TCellPresenter> Choose(const TPresentationChoice& C)
{
    return C.Listed() ? std::make_unique<TStatusBarCellPresenter>(TStatusBarCellPresenter::Read(C.ListValue()))
                      : nullptr;
}

} // namespace

std::optional<TStatusBarCellPresenter::TSettings> TStatusBarCellPresenter::Read(const QString& Text)
{
    if (Text.trimmed().isEmpty())
        return std::nullopt;
    const QStringList Parts = SettingParts(Text);
    TSettings S;
    // A missing or non-numeric first part leaves 5 steps.
    S.Steps = StrToIntDef(SettingPart(Parts, 0), 5);
    S.BarType = static_cast<TvStatusBarType>(SettingOrdinal(Parts, 1, 0, sbtPie + 1));
    S.ColorAll = NameToColor(SettingPart(Parts, 2));
    S.ColorDone = NameToColor(SettingPart(Parts, 3));
    return S;
}

const TCellPresentationKind TStatusBarCellPresenter::Kind {"FieldsAsStatusBar", Choose, false};

void TStatusBarCellPresenter::Draw(const TCellPaintContext& Cell, TRect&, bool& DefaultText) const
{
    TField* F = Cell.Field;
    if (F->IsNull())
        return;
    if (FSettings) {
        int Value = 0;
        // A value that does not convert to an integer draws as 0 instead of failing the paint.
        try {
            Value = F->AsInteger();
        } catch (...) {
        }
        const TSettings& S = *FSettings;
        DrawStatusBar(Cell.Canvas, Cell.Rect, Value, S.Steps, S.BarType, S.ColorAll, S.ColorDone);
        Cell.Canvas->Brush()->SetStyle(bsClear);
    }
    // Cleared even without settings, so a listed non-null cell shows nothing.
    DefaultText = false;
}
