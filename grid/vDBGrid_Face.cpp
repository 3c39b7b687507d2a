// The published face's reads and writes of the grid's own state (vDBGrid_State.h).
#include "grid/vDBGrid_State.h"

// Returns the object the state owns and keeps it there, so a caller changes the grid's options in
// place and must not delete it; the same holds for FixedColColumnText, TitleLineText and FooterRow
// below.
TOptionsEx2* TvDBGrid::OptionsEx2() const
{
    return FState->FOptionsEx2.get();
}

TFixedColText* TvDBGrid::FixedColText() const
{
    return FState->FFixedColText.get();
}

TTitleLineText* TvDBGrid::TitleLineText() const
{
    return FState->FTitleLineText.get();
}

TFooterRow* TvDBGrid::FooterRow() const
{
    return FState->FFooterRow.get();
}

TPropSaveFile* TvDBGrid::PropSaveFile() const
{
    // Unlike the option objects above, this comes straight from a plain pointer field of the
    // state, with no smart-pointer get().
    return FState->FPropSaveFile;
}

TvCustomGlyphs* TvDBGrid::CustomGlyphs() const
{
    return FState->FCustomGlyphs;
}

TGlyphLookStyles TvDBGrid::GlyphLookStyle() const
{
    return FState->FGlyphLookStyle;
}

TGridLookStyles TvDBGrid::GridLookStyle() const
{
    return FState->FGridLookStyle;
}

TColor TvDBGrid::ColorOddRow() const
{
    return FState->FColorOddRow;
}

TColor TvDBGrid::ColorActiveRow() const
{
    return FState->FColorActiveRow;
}

// The hot-track colour lives in the hot-track helper with the hovered row, not in a field of its
// own, so this and MouseOverRow read the same object.
TColor TvDBGrid::ColorHotTrackRow() const
{
    return FState->FHotTrack.Color();
}

void TvDBGrid::SetColorHotTrackRow(TColor Value)
{
    FState->FHotTrack.SetColor(Value);
}

TColor TvDBGrid::FontColorFiltered() const
{
    return FState->FFontColorFiltered;
}

TColor TvDBGrid::FontColorLink() const
{
    return FState->FFontColorLink;
}

void TvDBGrid::SetFontColorLink(TColor Value)
{
    FState->FFontColorLink = Value;
}

TColor TvDBGrid::FontColorReadOnly() const
{
    return FState->FFontColorReadOnly;
}

void TvDBGrid::SetFontColorReadOnly(TColor Value)
{
    FState->FFontColorReadOnly = Value;
}

QString TvDBGrid::SortFieldName() const
{
    // The three sort readers all ask the query's current sort; a sort on several fields comes back
    // as one text each for the names and the directions.
    return FState->FQuery.Sort().FieldNamesText();
}

bool TvDBGrid::SortDesc() const
{
    return FState->FQuery.Sort().Desc();
}

QString TvDBGrid::SortDirections() const
{
    return FState->FQuery.Sort().DirectionsText();
}

TvDBGridCustomSorter* TvDBGrid::Sorter() const
{
    return FState->FSorter;
}

TColumnWidth TvDBGrid::ColumnWidth() const
{
    return FState->FColumnWidth;
}

TColumnWidth TvDBGrid::ColumnWidthAfterDblClick() const
{
    return FState->FColumnWidthAfterDblClick;
}

void TvDBGrid::SetColumnWidthAfterDblClick(TColumnWidth Value)
{
    FState->FColumnWidthAfterDblClick = Value;
}

int TvDBGrid::TextAsMemoSize() const
{
    // The number is stored in FTextAsMemoSize_old, and both the reader and the writer below use
    // only that field.
    return FState->FTextAsMemoSize_old;
}

void TvDBGrid::SetTextAsMemoSize(int Value)
{
    FState->FTextAsMemoSize_old = Value;
}

TLookupCondition TvDBGrid::LookupCondition() const
{
    return FState->FLookupCondition;
}

void TvDBGrid::SetLookupCondition(TLookupCondition Value)
{
    FState->FLookupCondition = Value;
}

int TvDBGrid::TitleLines() const
{
    return FState->FTitleLines;
}

int TvDBGrid::RowFixHeight() const
{
    return FState->FRowFixHeight;
}

int TvDBGrid::RowLines() const
{
    return FState->FRowLines;
}

TVerticalAlignment TvDBGrid::RowVerticalAlign() const
{
    return FState->FRowVerticalAlign;
}

QChar TvDBGrid::PasswordChar() const
{
    return FState->FPasswordChar;
}

void TvDBGrid::SetPasswordChar(QChar Value)
{
    FState->FPasswordChar = Value;
}

TStrings* TvDBGrid::FieldsAsDate() const
{
    // These list readers hand out the state's own list, so edits through the pointer change the
    // grid's settings directly.
    return FState->FFieldsAsDate.get();
}

TStrings* TvDBGrid::FieldsAutoPickList() const
{
    return FState->FFieldsAutoPickList.get();
}

TStrings* TvDBGrid::FieldsDrawDropDown() const
{
    return FState->FFieldsDrawDropDown.get();
}

TStrings* TvDBGrid::FieldsFilterButton() const
{
    return FState->FFieldsFilterButton.get();
}

TStrings* TvDBGrid::FieldsFixedColumnWidth() const
{
    return FState->FFieldsFixedColumnWidth.get();
}

TStrings* TvDBGrid::TitlePopupItems() const
{
    return FState->FTitlePopupItems.get();
}

TStrings* TvDBGrid::TitleHints() const
{
    return FState->FTitleHints.get();
}

TStrings* TvDBGrid::TitleImages() const
{
    return FState->FTitleImages.get();
}

TStringList* TvDBGrid::DataImages() const
{
    return FState->FDataImages.get();
}

TStringList* TvDBGrid::FieldsGroups() const
{
    // Column groups keep their definitions inside the groups object, and this returns that list
    // rather than a separate field.
    return FState->FColumnGroups.Definitions();
}

void TvDBGrid::SetFieldsAsDate(const TStrings* Value)
{
    // Assign copies Value's lines into the list the state already holds, so the caller keeps
    // ownership of Value; none of these setters asks for a repaint.
    FState->FFieldsAsDate->Assign(Value);
}

void TvDBGrid::SetFieldsAutoPickList(const TStrings* Value)
{
    FState->FFieldsAutoPickList->Assign(Value);
}

void TvDBGrid::SetFieldsDrawDropDown(const TStrings* Value)
{
    FState->FFieldsDrawDropDown->Assign(Value);
}

void TvDBGrid::SetTitlePopupItems(const TStrings* Value)
{
    FState->FTitlePopupItems->Assign(Value);
}

void TvDBGrid::SetTitleHints(const TStrings* Value)
{
    FState->FTitleHints->Assign(Value);
}

void TvDBGrid::SetDataImages(const TStrings* Value)
{
    FState->FDataImages->Assign(Value);
}

void TvDBGrid::SetFieldsGroups(const TStrings* Value)
{
    // Writes into the groups object's own definition list, the same one FieldsGroups returns.
    FState->FColumnGroups.Definitions()->Assign(Value);
}

TPopupMenu* TvDBGrid::TitleExPopupMenu() const
{
    return FState->FTitleExPopupMenu;
}

TImageList* TvDBGrid::TitleImageList() const
{
    return FState->FTitleImageList;
}

TImageList* TvDBGrid::DataImageList() const
{
    return FState->FDataImageList;
}

int TvDBGrid::LookupListItemHeight() const
{
    return FState->FLookupListItemHeight;
}

void TvDBGrid::SetLookupListItemHeight(int Value)
{
    FState->FLookupListItemHeight = Value;
}

int TvDBGrid::LookupListItemIncreaseHeight() const
{
    return FState->FLookupListItemIncreaseHeight;
}

void TvDBGrid::SetLookupListItemIncreaseHeight(int Value)
{
    FState->FLookupListItemIncreaseHeight = Value;
}

int TvDBGrid::LookupListItemIncreaseWidth() const
{
    return FState->FLookupListItemIncreaseWidth;
}

void TvDBGrid::SetLookupListItemIncreaseWidth(int Value)
{
    FState->FLookupListItemIncreaseWidth = Value;
}

double TvDBGrid::ScaleRatio() const
{
    return FState->FScaleRatio;
}

int TvDBGrid::MouseOverRow() const
{
    return FState->FHotTrack.Row();
}

void TvDBGrid::SetMouseOverRow(int Row)
{
    // Setting the hovered row goes through the hot-track helper, which also keeps the cell that
    // InvalidateHotTrackCell and ResetHotTrackCell act on.
    FState->FHotTrack.SetRow(Row);
}

void TvDBGrid::InvalidateHotTrackCell()
{
    FState->FHotTrack.InvalidateCell();
}

void TvDBGrid::ResetHotTrackCell()
{
    FState->FHotTrack.ResetCell();
}

// Filled by GetCellHintText with one name=value line per dataset field, and only while
// OnGetHintStringEx is set.
const TStrings* TvDBGrid::HintFieldValues() const
{
    return FState->FHintFieldValues.get();
}

TCellParamsCondList* TvDBGrid::CellParamsCondList() const
{
    return FState->FCellParamsCondList.get();
}

void TvDBGrid::SetScrollBarWidth(int Value)
{
    FState->FScrollBarWidth = Value;
}

TvComboBoxEx* TvDBGrid::FilterCombo() const
{
    return FState->FFilterBar.Combo();
}

TForm* TvDBGrid::FilterDlg() const
{
    return FState->FFilterDlg;
}

int TvDBGrid::FilterDlgLastColIdx() const
{
    return FState->FFilterDlgLastColIdx;
}

const std::vector<TColumnCondition>& TvDBGrid::ColumnFilters() const
{
    // A reference into the grid's query, whose contents change whenever a filter is set or an old
    // query is put back, so copy it to keep it.
    return FState->FQuery.Conditions();
}

QString TvDBGrid::FilteredFieldNames() const
{
    return FState->FQuery.FilteredFieldNames();
}

int TvDBGrid::FilterBarHeight() const
{
    return FState->FFilterBar.Height();
}

QString TvDBGrid::PasswordCharText() const
{
    // A null character gives a one-character text holding that null.
    return FState->FPasswordChar;
}

void TvDBGrid::SetPasswordCharText(const QString& Value)
{
    // An empty text stores a null character, and a longer one keeps only its first character: "ab"
    // stores 'a'.
    FState->FPasswordChar = Value.isEmpty() ? QChar() : Value.at(0);
}
