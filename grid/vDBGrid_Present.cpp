// The presentations of data cells that show something else than (or besides) the field's text. Each column's
// presenters are resolved from the per-field lists, the options and its field once per layout and kept; a data
// image, chosen by the value, comes before them.
#include "grid/vDBGrid.h"

#include "grid/BooleanCellPresenter.h"
#include "grid/CellPresenters.h"
#include "grid/CollapsedGroupCellPresenter.h"
#include "grid/ColorCellPresenter.h"
#include "grid/DataBarCellPresenter.h"
#include "grid/LinkCellPresenter.h"
#include "grid/MemoCellPresenter.h"
#include "grid/PasswordCellPresenter.h"
#include "grid/PictureCellPresenter.h"
#include "grid/StatusBarCellPresenter.h"

void TvDBGrid::DrawGlyph(const TRect& R, int Index)
{
    PaintContext().DrawGlyph(R, Index);
}

const TColumnPresentation& TvDBGrid::ColumnPresentation(TColumn* Column)
{
    const TOptionsEditors* E = FOptionsEx2->Editors();
    const TPresentationOptions Options {E->BoolGlyphs(), E->Memo(), E->Graphic(), E->TextAsMemoSize(),
                                        FOptionsEx2->Groups()->Active()};
    if (const TColumnPresentation* P = FPresenters->Find(Column, Options))
        return *P;
    return FPresenters->Keep(Column, Options, ResolvePresentation(Column));
}

TColumnPresentation TvDBGrid::ResolvePresentation(TColumn* Column) const
{
    TColumnPresentation P;
    TField* F = Column->Field();
    if (!F)
        return P;
    P.DataImages = FPresenters->DataImage().HasSettings(Column->FieldName());
    if (IsFieldAsLink(F))
        P.Add(std::make_unique<TLinkCellPresenter>());
    // The glyph and picture presentations stand alone.
    const TOptionsEditors* E = FOptionsEx2->Editors();
    if (IsFieldAsBoolean(F)) {
        P.Add(std::make_unique<TBooleanCellPresenter>(BoolTrueText(F)));
        return P;
    }
    if (IsGraphicCell(F)) {
        P.Add(std::make_unique<TPictureCellPresenter>(E->Graphic() == obtContent));
        return P;
    }
    if (IsMemoCell(F, false) && E->Memo() != obtNone) {
        P.Add(std::make_unique<TMemoCellPresenter>(E->Memo() == obtContent));
        return P;
    }
    if (const QString Group = FOptionsEx2->Groups()->Active() ? CollapsedGroupTemplate(F) : QString(); !Group.isEmpty())
        P.Add(std::make_unique<TCollapsedGroupCellPresenter>(Group));
    if (IsFieldAsPassword(F))
        P.Add(std::make_unique<TPasswordCellPresenter>(PasswordText(F)));
    if (IsFieldAsColor(F))
        P.Add(std::make_unique<TColorCellPresenter>());
    double MinValue = 0, MaxValue = 100;
    TvDataBarText ValueType = dbtValue;
    TColor From = clNone, To = clNone;
    if (IsFieldAsDataBar(F) && Fields_GetDataBarSettings(F->FieldName(), MinValue, MaxValue, ValueType, From, To))
        P.Add(std::make_unique<TDataBarCellPresenter>(MinValue, MaxValue, ValueType, From, To));
    if (IsFieldAsStatusBar(F)) {
        TStatusBarCellPresenter::TSettings S;
        const bool Set =
            Fields_GetStatusBarSettings(F->FieldName(), S.Steps, S.BarType, S.ColorAll, S.ColorDone);
        P.Add(std::make_unique<TStatusBarCellPresenter>(Set ? std::optional(S) : std::nullopt));
    }
    return P;
}

void TvDBGrid::DrawCellPresentation(const TRect& R, TRect& Content, TDataImageDef& ImageDef, TColumn* Column,
                                    TGridDrawState State, bool& DefaultText)
{
    TField* F = Column->Field();
    if (!F || !IsActive())
        return;
    TCellPaintContext Cell = FCellInPaint ? *FCellInPaint : PaintContext();
    Cell.Rect = R;
    Cell.Column = Column;
    Cell.Field = F;
    Cell.State = State;
    Cell.ImageDef = &ImageDef;
    const TColumnPresentation& Presentation = ColumnPresentation(Column);
    const TDataImageCellPresenter& DataImage = FPresenters->DataImage();
    if (IsEmpty())
        ImageDef.UseDataImage = false;
    else if (!ImageDef.UseDataImage && Presentation.DataImages)
        DataImage.Find(F, ImageDef);
    // A data image draws no text of the field.
    if (ImageDef.UseDataImage)
        DataImage.Draw(Cell, Content, DefaultText);
    else
        Presentation.Draw(Cell, Content, DefaultText);
}
