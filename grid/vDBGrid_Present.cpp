// The presentations of data cells that show something else than (or besides) the field's text: check glyphs of
// booleans, passwords behind their mask, colour swatches, data bars and status bars. Called from the data-cell
// painting with the cell's rectangle R and the rectangle Content the text goes into.
#include "grid/vDBGrid.h"

#include "base/vpictool.h"
#include "platform/rtl/SysUtils.h"

namespace {

} // namespace

void TvDBGrid::DrawGlyph(const TRect& R, int Index)
{
    TCanvas* C = Canvas();
    // A recording canvas keeps which glyph went where.
    C->Record(QStringLiteral("Glyph"), R, clNone, QString(), Index);
    if (const TBitmap* Glyph = GlobalGlyphs.BmpFromIndex(Index, FScaleRatio, FCustomGlyphs))
        DrawBitmap(C, R, Glyph);
}

void TvDBGrid::DrawCellPresentation(const TRect& R, TRect& Content, TDataImageDef&, TColumn* Column,
                                    TGridDrawState, bool& DefaultText)
{
    TField* F = Column->Field();
    if (!F)
        return;
    TCanvas* C = Canvas();
    if (IsFieldAsBoolean(F)) {
        DefaultText = false;
        ActBmp = GlobalGlyphs.CheckIndex(FieldAsBooleanValue(F));
        DrawGlyph(R, ActBmp);
        return;
    }
    // The field's value is never drawn: only the text of the password's line, or "***".
    if (IsFieldAsPassword(F)) {
        DefaultText = false;
        C->Brush()->SetStyle(bsClear);
        DrawColumnText(Column, Content, PasswordText(F), false);
        return;
    }
    if (IsFieldAsColor(F)) {
        const TColor Colour = NameToColor(F->AsString());
        const int Side = Content.Bottom - Content.Top;
        if (Colour != clNone) {
            TRect Swatch = Rect(Content.Left, Content.Top, Content.Left + Side, Content.Bottom);
            InflateRect(Swatch, -2, -2);
            const TColor Old = C->Brush()->Color();
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(Colour);
            C->FillRect(Swatch);
            C->Brush()->SetColor(Old);
        }
        Content.Left += Side;
    }
    double MinValue = 0, MaxValue = 100;
    TvDataBarText ValueType = dbtValue;
    TColor From = clNone, To = clNone;
    if (IsFieldAsDataBar(F) && !F->IsNull()
        && Fields_GetDataBarSettings(F->FieldName(), MinValue, MaxValue, ValueType, From, To)) {
        double Value = MinValue;
        try {
            Value = F->AsFloat();
        } catch (...) {
        }
        const double Part = DrawDataBar(C, R, From, Value, MinValue, MaxValue, To);
        C->Brush()->SetStyle(bsClear);
        if (ValueType == dbtPercent)
            DrawCellText(Content, FormatFloat(QStringLiteral("0"), Part * 100) + u'%', false, taCenter);
        DefaultText = ValueType == dbtValue;
    }
    int Steps = 5;
    TvStatusBarType BarType = sbtProgressBar;
    if (IsFieldAsStatusBar(F) && !F->IsNull()) {
        if (Fields_GetStatusBarSettings(F->FieldName(), Steps, BarType, From, To)) {
            int Value = 0;
            try {
                Value = F->AsInteger();
            } catch (...) {
            }
            DrawStatusBar(C, R, Value, Steps, BarType, From, To);
            C->Brush()->SetStyle(bsClear);
        }
        DefaultText = false;
    }
}
