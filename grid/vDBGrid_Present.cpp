// The presentations of data cells that show something else than (or besides) the field's text, and what a cell is
// for every other use (its text, hint, size, click and editor). The table of presentations (CellPresenters.cpp)
// chooses each column's presenters from its field, the per-field lists and the options once per layout; they are
// kept until one of these changes. A data image, chosen by the value, comes before them.
#include "grid/vDBGrid_State.h"

#include "grid/BooleanCellPresenter.h"
#include "grid/CellPresenters.h"
#include "grid/ColorCellPresenter.h"
#include "grid/DataBarCellPresenter.h"
#include "grid/LinkCellPresenter.h"
#include "grid/PasswordCellPresenter.h"
#include "grid/PictureCellPresenter.h"
#include "grid/StatusBarCellPresenter.h"

void TvDBGrid::DrawGlyph(const TRect& R, int Index)
{
    FState->PaintContext().DrawGlyph(R, Index);
}

TStrings* TvDBGrid::PresentationFields(const TCellPresentationKind& Kind) const
{
    return FState->FPresenters->Fields(Kind);
}

TStrings* TvDBGrid::FieldsAsLink() const
{
    return FState->FPresenters->Fields(TLinkCellPresenter::Kind);
}

TStrings* TvDBGrid::FieldsAsBoolean() const
{
    return FState->FPresenters->Fields(TBooleanCellPresenter::Kind);
}

TStrings* TvDBGrid::FieldsAsGraphics() const
{
    return FState->FPresenters->Fields(TPictureCellPresenter::Kind);
}

TStrings* TvDBGrid::FieldsAsColor() const
{
    return FState->FPresenters->Fields(TColorCellPresenter::Kind);
}

TStrings* TvDBGrid::FieldsAsPassword() const
{
    return FState->FPresenters->Fields(TPasswordCellPresenter::Kind);
}

TStrings* TvDBGrid::FieldsAsDataBar() const
{
    return FState->FPresenters->Fields(TDataBarCellPresenter::Kind);
}

TStrings* TvDBGrid::FieldsAsStatusBar() const
{
    return FState->FPresenters->Fields(TStatusBarCellPresenter::Kind);
}

TPresentationOptions TvDBGrid::TState::PresentationOptions() const
{
    const TOptionsEditors* E = FOptionsEx2->Editors();
    return {E->BoolGlyphs(), E->Memo(), E->Graphic(), E->TextAsMemoSize(), FOptionsEx2->Groups()->Active()};
}

TColumnPresentation TvDBGrid::TState::ResolvedPresentation(TColumn* Column, const TPresentationOptions& Options) const
{
    TField* F = Column->Field();
    const QString Template = F && Options.GroupsActive ? FGrid.CollapsedGroupTemplate(F) : QString();
    return FPresenters->Resolve(Column, Options, Template, FGrid.FieldValueMask());
}

const TColumnPresentation& TvDBGrid::ColumnPresentation(TColumn* Column)
{
    const TPresentationOptions Options = FState->PresentationOptions();
    if (const TColumnPresentation* P = FState->FPresenters->Find(Column, Options))
        return *P;
    return FState->FPresenters->Keep(Column, Options, FState->ResolvedPresentation(Column, Options));
}

bool TvDBGrid::SelectedCellClicks(TCellClick What)
{
    TColumn* Column = SelectedColumn();
    return Column && ColumnPresentation(Column).Clicks(What);
}

TCellEditor TvDBGrid::SelectedCellEditor()
{
    TColumn* Column = SelectedColumn();
    return Column ? ColumnPresentation(Column).Editor() : TCellEditor::Text;
}

QString TvDBGrid::CellText(TColumn* Column)
{
    return Column ? ColumnPresentation(Column).Text(Column->Field()) : QString();
}

bool TvDBGrid::ValuesHidden(TColumn* Column)
{
    return Column && ColumnPresentation(Column).Hides();
}

TColumn* TvDBGrid::TState::FirstColumnOf(const TField* F) const
{
    TDBGridColumns* Columns = FGrid.Columns();
    for (int i = 0; F && i < Columns->Count(); ++i)
        if (Columns->Items(i)->Field() == F)
            return Columns->Items(i);
    return nullptr;
}

TColumnPresentation TvDBGrid::TState::LoosePresentation(const TField* F) const
{
    TColumn Loose(nullptr);
    // The loose column only reads its field.
    Loose.SetField(const_cast<TField*>(F));
    return ResolvedPresentation(&Loose, PresentationOptions());
}

// The one place that decides whether a field's text may be shown. It keeps no presentation, so that a presenter
// filling a template may ask it in the middle of its own work.
std::optional<QString> TvDBGrid::ValueMask(const TField* F) const
{
    if (!F)
        return std::nullopt;
    TColumn* Column = FState->FirstColumnOf(F);
    if (!Column)
        return FState->LoosePresentation(F).Mask();
    const TPresentationOptions Options = FState->PresentationOptions();
    if (const TColumnPresentation* P = FState->FPresenters->Find(Column, Options))
        return P->Mask();
    return FState->ResolvedPresentation(Column, Options).Mask();
}

TFieldValueMask TvDBGrid::FieldValueMask() const
{
    return [this](const TField* F) { return ValueMask(F); };
}

void TvDBGrid::DrawCellPresentation(const TRect& R, TRect& Content, TDataImageDef& ImageDef, TColumn* Column,
                                    TGridDrawState State, bool& DefaultText)
{
    TField* F = Column->Field();
    if (!F || !IsActive())
        return;
    TCellPaintContext Cell = FState->FCellInPaint ? *FState->FCellInPaint : FState->PaintContext();
    Cell.Rect = R;
    Cell.Column = Column;
    Cell.Field = F;
    Cell.State = State;
    Cell.ImageDef = &ImageDef;
    const TColumnPresentation& Presentation = ColumnPresentation(Column);
    const TDataImageCellPresenter& DataImage = FState->FPresenters->DataImage();
    // A hidden value shows no data image, whoever chose it: its "+" would write the value.
    if (IsEmpty() || Presentation.Hides())
        ImageDef.UseDataImage = false;
    else if (!ImageDef.UseDataImage && Presentation.DataImages)
        DataImage.Find(F, ImageDef);
    // A data image draws no text of the field.
    if (ImageDef.UseDataImage)
        DataImage.Draw(Cell, Content, DefaultText);
    else
        Presentation.Draw(Cell, Content, DefaultText);
}
