/*
 * Holds the grid's option objects: each setter stores its value, pulling numbers into a fixed
 * range where one is given, then asks the owning host to repaint, redo the layout, or switch a
 * matching setting of the grid itself. TOptionsEx2 owns six option groups, and its Assign copies
 * another set through the same setters, so each copied value has the same effect on the grid as
 * one set by hand. TvDBGridFontPart keeps a font that can follow the grid's font; the fixed-column
 * text, the title line text and the footer row build on it. The footer row keeps its per-field
 * definitions as name=value lines, each value a text mask and parameters split at the first
 * semicolon.
 */
#include "grid/vDBGridOptions.h"

#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "platform/db/Fields.h"

#include <algorithm>

namespace {

// A value outside Low..High is moved to the nearer end: SetTitleImageSpace(150) stores 100.
int Clamp(int Value, int Low, int High)
{
    return std::clamp(Value, Low, High);
}

} // namespace

// ---- TOptionsFixedCell

TOptionsFixedCell::TOptionsFixedCell(TvDBGridOptionsHost* Owner)
    : TvDBGridPersistent(Owner), FFixedColFont(std::make_unique<TFont>())
{
    // Every change of this font reaches FixedColFontChanged, which stops the fixed column
    // following the grid's font.
    FFixedColFont->OnChange = [this](TObject*) { FixedColFontChanged(); };
}

TOptionsFixedCell::~TOptionsFixedCell()
{
    // The lambda holds this; clearing it keeps any change notice from the font away once this
    // object is being destroyed.
    FFixedColFont->OnChange = nullptr;
}

void TOptionsFixedCell::TitleClickChanged()
{
    // The grid's title click switch stays on while either button option is on, so turning off one
    // of them leaves it on if the other is still set.
    FOwner->SetTitleClickOption(FTitleExBtn || FTitleBtn);
    FOwner->Invalidate();
}

void TOptionsFixedCell::SetTitleExBtn(bool Value)
{
    FTitleExBtn = Value;
    TitleClickChanged();
}

void TOptionsFixedCell::SetTitleBtn(bool Value)
{
    FTitleBtn = Value;
    TitleClickChanged();
}

void TOptionsFixedCell::SetFixedColBtn(bool Value)
{
    FFixedColBtn = Value;
    // This option drives the base grid's goFixedColClick directly, through the host.
    FOwner->SetFixedColClickOption(Value);
    FOwner->Invalidate();
}

void TOptionsFixedCell::SetTitleImageSpace(int Value)
{
    // Clamped before it is stored, so later reads give 0..100.
    FTitleImageSpace = Clamp(Value, 0, 100);
    FOwner->Invalidate();
}

void TOptionsFixedCell::SetTitleTextMinWidth(int Value)
{
    FTitleTextMinWidth = Clamp(Value, 0, 200);
    FOwner->Invalidate();
}

void TOptionsFixedCell::SetTitleTextSeparators(const QString& Value)
{
    FTitleTextSeparators = Value;
    FOwner->Invalidate();
}

void TOptionsFixedCell::SetTitleForceWrapSeparators(const QString& Value)
{
    FTitleForceWrapSeparators = Value;
    FOwner->Invalidate();
}

void TOptionsFixedCell::SetTitleTextCaseSeparator(bool Value)
{
    FTitleTextCaseSeparator = Value;
    FOwner->Invalidate();
}

void TOptionsFixedCell::SetRotateTitleText(bool Value)
{
    FRotateTitleText = Value;
    FOwner->Invalidate();
}

int TOptionsFixedCell::FixedCols() const
{
    // Read live from the grid: while the grid is active this is the count in force, which can be
    // less than the stored one when there are few columns.
    return FOwner->GetDataFixedCols();
}

void TOptionsFixedCell::SetFixedCols(int Value)
{
    // The value stored is what the grid returns, already clamped: -3 becomes 0, and on an active
    // grid at least one column stays scrollable.
    FFixedCols = FOwner->SetDataFixedCols(Value);
}

void TOptionsFixedCell::SetFixedColColor(TColor Value)
{
    FFixedColColor = Value;
    FOwner->Invalidate();
}

void TOptionsFixedCell::SetFixedColFont(const TFont* Value)
{
    // Assigning changes the font and so runs FixedColFontChanged, which clears
    // FFixedColParentFont.
    FFixedColFont->Assign(Value);
}

void TOptionsFixedCell::FixedColFontChanged()
{
    // Any change of the fixed column font, by hand or by Assign, ends following the grid's font.
    FFixedColParentFont = false;
    FOwner->RefreshLayout();
}

void TOptionsFixedCell::SetFixedColParentFont(bool Value)
{
    FFixedColParentFont = Value;
    FOwner->RefreshLayout();
}

// ---- TOptionsEditors

void TOptionsEditors::SetBoolGlyphs(bool Value)
{
    FBoolGlyphs = Value;
    FOwner->Invalidate();
}

void TOptionsEditors::SetMemo(TOptionsBlobType Value)
{
    FMemo = Value;
    FOwner->Invalidate();
}

void TOptionsEditors::SetGraphic(TOptionsBlobType Value)
{
    FGraphic = Value;
    FOwner->Invalidate();
}

void TOptionsEditors::SetDateTimePicker(bool Value)
{
    FDateTimePicker = Value;
    // Turning this on gives date columns on auto button style an ellipsis button; turning it off
    // takes back only the buttons this option gave.
    FOwner->SetDateColumnsButtonStyle(Value);
}

// ---- TOptionsAppearance

void TOptionsAppearance::SetHideHScrollBar(bool Value)
{
    FHideHScrollBar = Value;
    // The option hides the bar, the host takes whether to show it: hiding leaves only the vertical
    // bar.
    FOwner->SetHorzScrollBar(!Value);
    FOwner->Invalidate();
}

// ---- TOptionsFilters

TOptionsFilters::TOptionsFilters(TvDBGridOptionsHost* Owner) : TvDBGridPersistent(Owner) {}

TOptionsFilters::~TOptionsFilters() = default;

void TOptionsFilters::SetFunnelBtn(bool Value)
{
    FFunnelBtn = Value;
    FOwner->Invalidate();
}

void TOptionsFilters::SetTextBar(bool Value)
{
    FTextBar = Value;
    FOwner->RefreshLayout();
}

void TOptionsFilters::SetTextBarTopLayout(bool Value)
{
    FTextBarTopLayout = Value;
    FOwner->RefreshLayout();
}

void TOptionsFilters::SetTextMarginX(int Value)
{
    FTextMarginX = Clamp(Value, 0, 20);
    FOwner->RefreshLayout();
}

void TOptionsFilters::SetTextMarginY(int Value)
{
    FTextMarginY = Clamp(Value, 0, 20);
    FOwner->RefreshLayout();
}

void TOptionsFilters::SetTextBkColor(TColor Value)
{
    FTextBkColor = Value;
    FOwner->Invalidate();
}

void TOptionsFilters::SetTextComboStyle(TComboBoxStyle Value)
{
    FTextComboStyle = Value;
    FOwner->SetFilterComboStyle(Value);
}

QString TOptionsFilters::TextFilterLikeCharText() const
{
    // A null char means none is set; it reads as an empty string.
    return FTextFilterLikeChar.isNull() ? QString() : QString(FTextFilterLikeChar);
}

void TOptionsFilters::SetTextFilterLikeCharText(const QString& Value)
{
    // Only the first character is kept, so "ab" stores 'a'; an empty string stores a null char,
    // which makes GetTextFilterLikeChar take the data set's wildcard.
    FTextFilterLikeChar = Value.isEmpty() ? QChar() : Value.at(0);
}

void TOptionsFilters::SetNumberPartWildCharText(const QString& Value)
{
    // Same rule as the like character: first character only, empty gives a null char.
    FNumberPartWildChar = Value.isEmpty() ? QChar() : Value.at(0);
}

QChar TOptionsFilters::GetTextFilterLikeChar() const
{
    if (!FTextFilterLikeChar.isNull())
        return FTextFilterLikeChar;
    // With no character of its own, the wildcard comes from the grid's data set.
    return GetLikeWildCardChar(FOwner->GridDataSet(), false);
}

QString TOptionsFilters::GetTextFilterLikeOperator() const
{
    if (!FTextFilterLikeOperator.isEmpty())
        return FTextFilterLikeOperator;
    // An empty operator text means the data set's like operator is used.
    return GetLikeOperator(FOwner->GridDataSet(), false);
}

int TOptionsFilters::TopTextBarHeight() const
{
    // At most one of the top and bottom heights is non-zero; the host's TitleCaptionRect takes
    // both off the title cell to leave the caption area.
    return FTextBar && FTextBarTopLayout ? TextBarBand() : 0;
}

int TOptionsFilters::BottomTextBarHeight() const
{
    return FTextBar && !FTextBarTopLayout ? TextBarBand() : 0;
}

// ---- TOptionsGroups

void TOptionsGroups::SetActive(bool Value)
{
    FActive = Value;
    FOwner->RefreshLayout();
    // Only turning grouping on calls FixedGroupedCol; turning it off just redoes the layout.
    if (Value)
        FOwner->FixedGroupedCol(false, false);
}

void TOptionsGroups::SetAlwaysUseGroupColors(bool Value)
{
    FAlwaysUseGroupColors = Value;
    FOwner->RefreshLayout();
}

void TOptionsGroups::SetGroupHeightPixels(int Value)
{
    FGroupHeightPixels = Clamp(Value, 0, 100);
    FOwner->RefreshLayout();
}

void TOptionsGroups::SetCollapseBtnSize(int Value)
{
    FCollapseBtnSize = Clamp(Value, 0, 20);
    FOwner->Invalidate();
}

void TOptionsGroups::SetGroupLineWidth(int Value)
{
    // The lower bound is 1, unlike the other clamps here, so a group line never has zero width.
    FGroupLineWidth = Clamp(Value, 1, 10);
    FOwner->Invalidate();
}

// ---- TOptionsCellCondition

void TOptionsCellCondition::SetActive(bool Value)
{
    FActive = Value;
    FOwner->Invalidate();
}

// ---- TOptionsEx2

TOptionsEx2::TOptionsEx2(TvDBGridOptionsHost* Owner)
    : TvDBGridPersistent(Owner), FFixedCell(std::make_unique<TOptionsFixedCell>(Owner)),
      FEditors(std::make_unique<TOptionsEditors>(Owner)), FAppearance(std::make_unique<TOptionsAppearance>(Owner)),
      FFilters(std::make_unique<TOptionsFilters>(Owner)), FGroups(std::make_unique<TOptionsGroups>(Owner)),
      FCellCondition(std::make_unique<TOptionsCellCondition>(Owner))
{
}

TOptionsEx2::~TOptionsEx2() = default;

void TOptionsEx2::Assign(const TPersistent* Source)
{
    const auto* S = dynamic_cast<const TOptionsEx2*>(Source);
    // Any other type, a null source, or the object itself leaves the options unchanged.
    if (!S || S == this)
        return;
    // Each group is copied through its setters, so the grid switches, repaints and layouts follow
    // just as when set by hand; of the cell condition options only Active is copied.
    AssignFixedCell(S->FixedCell());
    AssignEditors(S->Editors());
    AssignAppearance(S->Appearance());
    AssignFilters(S->Filters());
    AssignGroups(S->Groups());
    FCellCondition->SetActive(S->CellCondition()->Active());
}

void TOptionsEx2::AssignFixedCell(const TOptionsFixedCell* S)
{
    TOptionsFixedCell* D = FFixedCell.get();
    D->SetTitleExBtn(S->TitleExBtn());
    D->SetTitleExBtnSelectAll(S->TitleExBtnSelectAll());
    D->SetTitleBtn(S->TitleBtn());
    D->SetFixedColBtn(S->FixedColBtn());
    D->SetTitlePopup(S->TitlePopup());
    D->SetTitlePopupDistinctValues(S->TitlePopupDistinctValues());
    D->SetTitleImageSpace(S->TitleImageSpace());
    D->SetTitleTextMinWidth(S->TitleTextMinWidth());
    D->SetTitleTextSeparators(S->TitleTextSeparators());
    D->SetTitleForceWrapSeparators(S->TitleForceWrapSeparators());
    D->SetTitleTextCaseSeparator(S->TitleTextCaseSeparator());
    D->SetRotateTitleText(S->RotateTitleText());
    // The stored count is copied, not the count the source grid shows right now, and this grid
    // then clamps it to its own columns.
    D->SetFixedCols(S->StoredFixedCols());
    D->SetFixedColColor(S->FixedColColor());
    // The copy of the font stops following the grid's font: the flag comes after it.
    D->SetFixedColFont(S->FixedColFont());
    D->SetFixedColParentFont(S->FixedColParentFont());
}

void TOptionsEx2::AssignEditors(const TOptionsEditors* S)
{
    TOptionsEditors* D = FEditors.get();
    D->SetBoolGlyphs(S->BoolGlyphs());
    D->SetBoolOneClickChange(S->BoolOneClickChange());
    D->SetBoolAutoSave(S->BoolAutoSave());
    D->SetMemo(S->Memo());
    D->SetGraphic(S->Graphic());
    // Changes button styles of date columns on this grid, not only a flag.
    D->SetDateTimePicker(S->DateTimePicker());
    // A plain field with no setter: copying it has no side effect.
    D->DateTimePickerMinWidth = S->DateTimePickerMinWidth;
    D->SetTextAsMemoSize(S->TextAsMemoSize());
    D->SetOnlyPickListValues(S->OnlyPickListValues());
    D->SetNotProcDblClick(S->NotProcDblClick());
    D->SetNotProcMemoDblClick(S->NotProcMemoDblClick());
    D->SetNotProcGraphicDblClick(S->NotProcGraphicDblClick());
    D->SetAllowPasteMultipleCells(S->AllowPasteMultipleCells());
    D->SetAllowReadOnlyButton(S->AllowReadOnlyButton());
    D->SetAutoPickListWidth(S->AutoPickListWidth());
    D->SetBlockInsertByKey(S->BlockInsertByKey());
}

void TOptionsEx2::AssignAppearance(const TOptionsAppearance* S)
{
    TOptionsAppearance* D = FAppearance.get();
    D->SetDrawRowFocus(S->DrawRowFocus());
    D->SetDrawColoredRow(S->DrawColoredRow());
    D->SetHighlightMultiselect(S->HighlightMultiselect());
    D->SetHideHScrollBar(S->HideHScrollBar());
    D->SetStandardTabKey(S->StandardTabKey());
    D->SetReturnAsTabKey(S->ReturnAsTabKey());
    D->SetDragCell(S->DragCell());
    D->SetHintMaxLength(S->HintMaxLength());
    D->SetColumnMinWidth(S->ColumnMinWidth());
    D->SetColumnMaxWidth(S->ColumnMaxWidth());
    // The line settings as plain values: the setters above have asked for the repaint already.
    D->FDataRowLineColor = S->FDataRowLineColor;
    D->FDataRowLineStyle = S->FDataRowLineStyle;
    D->FDataColLineColor = S->FDataColLineColor;
    D->FDataColLineStyle = S->FDataColLineStyle;
    D->FTitleRowLineColor = S->FTitleRowLineColor;
    D->FTitleRowLineStyle = S->FTitleRowLineStyle;
    D->FTitleColLineColor = S->FTitleColLineColor;
    D->FTitleColInGroupLineColor = S->FTitleColInGroupLineColor;
    D->FTitleColLineStyle = S->FTitleColLineStyle;
    D->FDataRowInFixedColsAsTitle = S->FDataRowInFixedColsAsTitle;
}

void TOptionsEx2::AssignFilters(const TOptionsFilters* S)
{
    TOptionsFilters* D = FFilters.get();
    D->SetFunnelBtn(S->FunnelBtn());
    D->SetFunnelBtnActiveOnly(S->FunnelBtnActiveOnly());
    D->SetMultiFieldFilter(S->MultiFieldFilter());
    D->SetTextBar(S->TextBar());
    D->SetTextBarTopLayout(S->TextBarTopLayout());
    D->SetTextMarginX(S->TextMarginX());
    D->SetTextMarginY(S->TextMarginY());
    D->SetTextBkColor(S->TextBkColor());
    D->SetTextListAutoLoad(S->TextListAutoLoad());
    D->SetTextListAddFilter(S->TextListAddFilter());
    D->SetSetFilterDelay(S->SetFilterDelay());
    D->SetTextFilterType(S->TextFilterType());
    D->SetTextFilterLikeChar(S->TextFilterLikeChar());
    D->SetTextFilterLikeOperator(S->TextFilterLikeOperator());
    D->SetUseDatePartAsRange(S->UseDatePartAsRange());
    D->SetUseNumberPartAsRange(S->UseNumberPartAsRange());
}

void TOptionsEx2::AssignGroups(const TOptionsGroups* S)
{
    TOptionsGroups* D = FGroups.get();
    D->SetActive(S->Active());
    D->SetAlwaysUseGroupColors(S->AlwaysUseGroupColors());
    D->SetGroupHeightPixels(S->GroupHeightPixels());
    D->SetCollapseBtnSize(S->CollapseBtnSize());
    D->SetGroupLineWidth(S->GroupLineWidth());
}

// ---- TvDBGridFontPart

TvDBGridFontPart::TvDBGridFontPart(TvDBGridOptionsHost* Owner)
    : TvDBGridPersistent(Owner), FFont(std::make_unique<TFont>())
{
    // Every change of the font comes through FontChanged, whatever its cause.
    FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TvDBGridFontPart::~TvDBGridFontPart()
{
    FFont->OnChange = nullptr;
}

void TvDBGridFontPart::FontChanged()
{
    // A change made while copying the grid's font keeps the part following it; any other change,
    // such as a size set by hand, ends that.
    if (!FCopyingGridFont)
        FParentFont = false;
    FOwner->RefreshLayout();
}

void TvDBGridFontPart::SetParentFont(bool Value)
{
    // The copy runs under the FCopyingGridFont guard, so it leaves the flag alone; the flag is set
    // after. Turning the flag off keeps the font as it is now.
    if (Value)
        CopyGridFont();
    FParentFont = Value;
}

void TvDBGridFontPart::GridFontChanged()
{
    if (FParentFont)
        CopyGridFont();
}

void TvDBGridFontPart::CopyGridFont()
{
    const TFont* GridFont = FOwner->GridFont();
    // With no grid font the part keeps its present font, even though it may be marked to follow.
    if (!GridFont)
        return;
    // Set only around the Assign, so FontChanged can tell this copy from other changes.
    FCopyingGridFont = true;
    FFont->Assign(GridFont);
    FCopyingGridFont = false;
}

void TvDBGridFontPart::AssignFontFrom(const TvDBGridFontPart* Source)
{
    FFont->Assign(Source->Font());
    // The font is copied first, which clears the flag through FontChanged; the source's flag is
    // then set, and a true flag copies the grid's font over the one just taken.
    SetParentFont(Source->ParentFont());
}

// ---- TFixedColText

void TFixedColText::SetFixedColWidth(int Value)
{
    // Widths under 8 become 0: 5 stores 0. An unchanged value returns before the layout is redone.
    if (Value < 8)
        Value = 0;
    Value = std::min(Value, MaxScreenExtent);
    if (Value == FFixedColWidth)
        return;
    FFixedColWidth = Value;
    FOwner->RefreshLayout();
}

void TFixedColText::ScaleFixedColWidth(int M, int D)
{
    // No layout is redone here: ChangeScale calls this while updates are stopped. 20 at 144/96
    // becomes 30.
    FFixedColWidth = MulDiv(FFixedColWidth, M, D);
}

void TFixedColText::SetShowIndicator(bool Value)
{
    FShowIndicator = Value;
    FOwner->RefreshLayout();
}

void TFixedColText::SetShowCheckbox(bool Value)
{
    FShowCheckbox = Value;
    FOwner->RefreshLayout();
}

void TFixedColText::SetTitleText(const QString& Value)
{
    if (Value == FTitleText)
        return;
    FTitleText = Value;
    FOwner->RefreshLayout();
}

void TFixedColText::SetTextMask(const QString& Value)
{
    if (Value == FTextMask)
        return;
    FTextMask = Value;
    FOwner->RefreshLayout();
}

void TFixedColText::SetTextAlign(TAlignment Value)
{
    FTextAlign = Value;
    FOwner->RefreshLayout();
}

void TFixedColText::Assign(const TPersistent* Source)
{
    const auto* S = dynamic_cast<const TFixedColText*>(Source);
    if (!S || S == this)
        return;
    SetFixedColWidth(S->FixedColWidth());
    SetTitleText(S->TitleText());
    SetTextMask(S->TextMask());
    AssignFontFrom(S);
    SetShowIndicator(S->ShowIndicator());
    SetShowCheckbox(S->ShowCheckbox());
    SetTextAlign(S->TextAlign());
}

// ---- TTitleLineText

void TTitleLineText::SetFixHeight(int Value)
{
    // Heights under 4 become 0, and an unchanged value returns before any relayout.
    if (Value < 4)
        Value = 0;
    Value = std::min(Value, MaxScreenExtent);
    if (Value == FFixHeight)
        return;
    FFixHeight = Value;
    FOwner->RefreshLayout();
}

void TTitleLineText::SetText(const QString& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    FOwner->RefreshLayout();
}

void TTitleLineText::SetColor(TColor Value)
{
    FColor = Value;
    FOwner->RefreshLayout();
}

void TTitleLineText::SetTextAlign(TAlignment Value)
{
    FTextAlign = Value;
    FOwner->RefreshLayout();
}

void TTitleLineText::SetShowDesignTime(bool Value)
{
    FShowDesignTime = Value;
    FOwner->RefreshLayout();
}

int TTitleLineText::LineCount() const
{
    if (FText.isEmpty())
        return 0;
    // Lines are split at '|' and counted from the start up to the first empty one or MaxLines:
    // "A|B||C" gives 2.
    const QStringList Lines = FText.split(u'|');
    int N = 0;
    while (N < Lines.size() && N < MaxLines && !Lines.at(N).isEmpty())
        ++N;
    return N;
}

QString TTitleLineText::GetLine(int Index) const
{
    if (Index > MaxLines)
        return {};
    const QStringList Lines = FText.split(u'|');
    const int I = std::max(Index, 1) - 1;
    return I < Lines.size() ? Lines.at(I) : QString();
}

void TTitleLineText::Assign(const TPersistent* Source)
{
    const auto* S = dynamic_cast<const TTitleLineText*>(Source);
    if (!S || S == this)
        return;
    SetFixHeight(S->FixHeight());
    SetText(S->Text());
    AssignFontFrom(S);
    SetColor(S->Color());
    SetTextAlign(S->TextAlign());
    SetShowDesignTime(S->ShowDesignTime());
}

// ---- TFooterRow

TFooterRow::TFooterRow(TvDBGridOptionsHost* Owner)
    : TvDBGridFontPart(Owner), FFieldFooterDefs(std::make_unique<TStringList>())
{
    // A change of any field definition repaints only the footer strip, with no relayout.
    FFieldFooterDefs->OnChange = [this](TObject*) { FOwner->PaintFooter(); };
}

TFooterRow::~TFooterRow()
{
    FFieldFooterDefs->OnChange = nullptr;
}

void TFooterRow::SetFooterVisible(bool Value)
{
    FFooterVisible = Value;
    FOwner->RefreshLayout();
}

void TFooterRow::SetFooterHeight(int Value)
{
    // Heights under 8 become 0, and 0 makes FooterHeightPixels use a data row's height instead.
    if (Value < 8)
        Value = 0;
    Value = std::min(Value, MaxScreenExtent);
    if (Value == FFooterHeight)
        return;
    FFooterHeight = Value;
    FOwner->RefreshLayout();
}

void TFooterRow::SetBoldText(bool Value)
{
    Footer(FBoldText, Value);
}

void TFooterRow::SetColor(TColor Value)
{
    Footer(FColor, Value);
}

void TFooterRow::SetShowCellLines(bool Value)
{
    Footer(FShowCellLines, Value);
}

void TFooterRow::SetCellLinesColor(TColor Value)
{
    Footer(FCellLinesColor, Value);
}

void TFooterRow::SetFixedColText(const QString& Value)
{
    Footer(FFixedColText, Value);
}

void TFooterRow::SetSimpleText(const QString& Value)
{
    Footer(FSimpleText, Value);
}

void TFooterRow::SetSimpleTextAlign(TAlignment Value)
{
    Footer(FSimpleTextAlign, Value);
}

int TFooterRow::FooterHeightPixels() const
{
    if (!FFooterVisible)
        return 0;
    if (FFooterHeight != 0)
        return FFooterHeight;
    // With no fixed height the footer is a row plus 2 pixels: a row of 18 gives 20.
    return FOwner->GridRowHeight(1) + 2;
}

TRect TFooterRow::FooterRect() const
{
    TRect R = FOwner->GridClientRect();
    // The strip starts at the bottom edge of the client rect the host returns and goes down by the
    // footer height; a hidden footer gives a rect of no height.
    R.Top = R.Bottom;
    R.Bottom = R.Top + FooterHeightPixels();
    return R;
}

TRect TFooterRow::FooterCellRect(int ACol) const
{
    const TRect Footer = FooterRect();
    // Left and right come from the column's cell in row 1, top and bottom from the footer inset by
    // a pixel; a rect with Left and Right both 0 is not grown.
    TRect R = FOwner->GridCellRect(ACol, 1);
    R.Top = Footer.Top + 1;
    R.Bottom = Footer.Bottom - 1;
    if (R.Left != 0 || R.Right != 0)
        InflateRect(R, 1, 1);
    return R;
}

QString TFooterRow::Definition(const QString& FieldName) const
{
    // The value for the field's name in the name=value list, with spaces trimmed off both ends.
    return FFieldFooterDefs->Values(FieldName).trimmed();
}

bool TFooterRow::IsFooterDefined(const TField* Field) const
{
    return Field && !Definition(Field->FieldName()).isEmpty();
}

QString TFooterRow::GetFooterText(TField* Field) const
{
    if (!Field)
        return {};
    const QString Def = Definition(Field->FieldName());
    if (Def.isEmpty())
        return {};
    // The mask is the text before the first semicolon, or the whole definition when there is none;
    // while designing it is shown without replacing its tags.
    const QString Mask = Def.section(u';', 0, 0);
    if (FOwner->GridDesigning())
        return Mask;
    return FOwner->FooterTagsReplaced(Field, Mask);
}

QString TFooterRow::GetFooterParams(const QString& FieldName) const
{
    const QString Def = Definition(FieldName);
    const qsizetype Semi = Def.indexOf(u';');
    // Parameters are everything after the first semicolon: "Total;R" gives "R", and a definition
    // with no semicolon gives none.
    return Semi < 0 ? QString() : Def.mid(Semi + 1);
}

QString TFooterRow::GetFooterParams(const TField* Field) const
{
    return Field ? GetFooterParams(Field->FieldName()) : QString();
}

void TFooterRow::SetFooterParamsEx(const QString& FieldName, const QString& TextMask, const QString& Params)
{
    // The semicolon is always written, so an empty Params still leaves a definition ending in ';'.
    FFieldFooterDefs->SetValues(FieldName, TextMask + u';' + Params);
}

void TFooterRow::UseFooterParams(const QString& Params, TAlignment& Align, TFont* AFont)
{
    // Tokens are split at ';' and compared in upper case; a later alignment token wins, so "l;C"
    // centres. Other tokens reach ApplyFontToken only when a font is given.
    for (const QString& Part : Params.split(u';')) {
        const QString Token = Part.trimmed().toUpper();
        if (Token == u"L")
            Align = taLeftJustify;
        else if (Token == u"R")
            Align = taRightJustify;
        else if (Token == u"C")
            Align = taCenter;
        else if (AFont)
            ApplyFontToken(AFont, Token);
    }
}

void TFooterRow::Assign(const TPersistent* Source)
{
    const auto* S = dynamic_cast<const TFooterRow*>(Source);
    if (!S || S == this)
        return;
    SetFooterVisible(S->FooterVisible());
    SetFooterHeight(S->FooterHeight());
    // The font comes after the height and before the other settings, and brings the source's
    // follow-grid flag with it.
    AssignFontFrom(S);
    SetBoldText(S->BoldText());
    SetColor(S->Color());
    SetShowCellLines(S->ShowCellLines());
    SetCellLinesColor(S->CellLinesColor());
    SetFixedColText(S->FixedColText());
    SetSimpleText(S->SimpleText());
    SetSimpleTextAlign(S->SimpleTextAlign());
    // The field definitions are copied last, after every setting above.
    FFieldFooterDefs->Assign(S->FieldFooterDefs());
}
