// Per-field settings of the grid: the lists that make a column a link, a boolean, a picture, a date, a colour, a
// password or a bar, their accessors and the queries that say what a cell is; the boolean toggle, the memo and
// picture dialogs of a cell and the hint text of the cell under the mouse.
#include "grid/vDBGrid_State.h"

#include "base/vdlg.h"
#include "base/vpictool.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/vDBComponents_Image.h"
#include "controls/vDBGrid_GraphicForm.h"
#include "controls/vDBGrid_MemoForm.h"
#include "controls/vdbtool.h"
#include "grid/BooleanCellPresenter.h"
#include "grid/CellPresenters.h"
#include "grid/DataBarCellPresenter.h"
#include "grid/FieldLists.h"
#include "grid/LinkCellPresenter.h"
#include "grid/PasswordCellPresenter.h"
#include "grid/StatusBarCellPresenter.h"
#include "grid/PictureCellPresenter.h"
#include "base/PropSaveMain.h"
#include "platform/vcl/StdCtrls.h"

#include <QIcon>

#include <algorithm>

namespace {

// Writes Value as FieldName's line of List; an empty value removes the line.
void SetListValue(TvDBGrid& Grid, TStrings* List, const QString& FieldName, const QString& Value)
{
    // FieldLine gives -1 for an unlisted field, so there are three cases: an empty value deletes
    // an existing line, a listed field has its line rewritten where it stands, and a new field is
    // appended.
    const int i = TvDBGrid::FieldLine(List, FieldName);
    if (Value.isEmpty()) {
        if (i >= 0)
            List->Delete(i);
    }
    else if (i >= 0)
        List->SetStrings(i, FieldName + u'=' + Value);
    else
        List->Add(FieldName + u'=' + Value);
    // The grid is repainted even when nothing changed, for example when an empty value meets an
    // unlisted field.
    Grid.Invalidate();
}

// The name of a dialog of the grid's, with its persistence section per grid: "<parent>_<grid><Suffix>".
QString GridFormName(const TvDBGrid& Grid, const QString& Suffix)
{
    // Without a parent the name starts with '_': a grid "G" with no parent and suffix "_MemoForm"
    // gives "_G_MemoForm".
    const QString ParentName = Grid.Parent() ? Grid.Parent()->Name() : QString();
    return ParentName + u'_' + Grid.Name() + Suffix;
}

QString ColorsText(TColor First, TColor Second)
{
    // Each colour is preceded by ';' so the result can be appended to a settings text; the second
    // colour is written only when the first is set, so a lone second colour is lost.
    QString S;
    if (First != clNone) {
        S += u';' + ColorToName(First);
        if (Second != clNone)
            S += u';' + ColorToName(Second);
    }
    return S;
}

} // namespace

// ---- the lists

int TvDBGrid::FieldLine(const TStrings* List, const QString& FieldName)
{
    return FieldListLine(List, FieldName);
}

bool TvDBGrid::Listed(const TStrings* List, const TField* F)
{
    return FieldListed(List, F);
}

QString TvDBGrid::ListValue(const TStrings* List, const QString& FieldName)
{
    return FieldListValue(List, FieldName);
}


// ---- accessors

TvLinkType TvDBGrid::Fields_GetLinkType(const QString& FieldName) const
{
    return TLinkCellPresenter::TypeOf(ListValue(FieldsAsLink(), FieldName));
}

void TvDBGrid::Fields_SetLinkType(const QString& FieldName, TvLinkType LinkType)
{
    // The link type indexes this table, with values below 0 clamped to entry 0 and above 3 to
    // entry 3; entry 0 is empty, so a type mapping to it removes the field's line.
    static const QString Values[] = {QString(), QStringLiteral("user_defined"), QStringLiteral("http://"),
                                     QStringLiteral("mailto:")};
    SetListValue(*this, FieldsAsLink(), FieldName, Values[std::clamp(static_cast<int>(LinkType), 0, 3)]);
}

QString TvDBGrid::Fields_GetBoolValues(const QString& FieldName) const
{
    return ListValue(FieldsAsBoolean(), FieldName);
}

void TvDBGrid::Fields_SetBoolValues(const QString& FieldName, const QString& BoolValues)
{
    SetListValue(*this, FieldsAsBoolean(), FieldName, BoolValues);
}

bool TvDBGrid::Fields_GetDataBarSettings(const QString& FieldName, double& MinValue, double& MaxValue,
                                         TvDataBarText& ValueType, TColor& ColorFrom, TColor& ColorTo) const
{
    // A name starting with '*' holds the settings text itself after the star, so "*0;100;1" parses
    // "0;100;1" without touching the list; when Read fails the outputs are left unchanged.
    const QString Text =
        FieldName.startsWith(u'*') ? FieldName.mid(1) : ListValue(FieldsAsDataBar(), FieldName);
    const std::optional<TDataBarCellPresenter::TSettings> S = TDataBarCellPresenter::Read(Text);
    if (!S)
        return false;
    MinValue = S->MinValue;
    MaxValue = S->MaxValue;
    ValueType = S->ValueType;
    ColorFrom = S->ColorFrom;
    ColorTo = S->ColorTo;
    return true;
}

QString TvDBGrid::Fields_SetDataBarSettings(const QString& FieldName, double MinValue, double MaxValue,
                                            TvDataBarText ValueType, TColor ColorFrom, TColor ColorTo)
{
    // Builds "Min;Max;Type" plus any colours: 0, 100 and type 1 with no colours give "0;100;1",
    // which read back with a '*' in front of it through Fields_GetDataBarSettings.
    const QString Text = FloatToStr(MinValue) + u';' + FloatToStr(MaxValue) + u';'
        + QString::number(static_cast<int>(ValueType)) + ColorsText(ColorFrom, ColorTo);
    // With an empty field name only the text is built and returned, and the list is left alone.
    if (!FieldName.isEmpty())
        SetListValue(*this, FieldsAsDataBar(), FieldName, Text);
    Invalidate();
    return Text;
}

bool TvDBGrid::Fields_GetStatusBarSettings(const QString& FieldName, int& Steps, TvStatusBarType& BarType,
                                           TColor& ColorFrom, TColor& ColorTo) const
{
    const QString Text =
        FieldName.startsWith(u'*') ? FieldName.mid(1) : ListValue(FieldsAsStatusBar(), FieldName);
    const std::optional<TStatusBarCellPresenter::TSettings> S = TStatusBarCellPresenter::Read(Text);
    if (!S)
        return false;
    Steps = S->Steps;
    BarType = S->BarType;
    // ColorFrom receives the all-steps colour and ColorTo the done colour, matching the order
    // Fields_SetStatusBarSettings takes them in.
    ColorFrom = S->ColorAll;
    ColorTo = S->ColorDone;
    return true;
}

QString TvDBGrid::Fields_SetStatusBarSettings(const QString& FieldName, int Steps, TvStatusBarType BarType,
                                              TColor ColorAll, TColor ColorDone)
{
    // Five steps of type 2 with no colours give "5;2"; an empty field name again only builds the
    // text.
    const QString Text = QString::number(Steps) + u';' + QString::number(static_cast<int>(BarType))
        + ColorsText(ColorAll, ColorDone);
    if (!FieldName.isEmpty())
        SetListValue(*this, FieldsAsStatusBar(), FieldName, Text);
    Invalidate();
    return Text;
}

int TvDBGrid::Title_GetImageIndex(const QString& FieldName) const
{
    // A missing line or text that is not a number gives -1 through StrToIntDef's default.
    return StrToIntDef(ListValue(FState->FTitleImages.get(), FieldName).trimmed(), -1);
}

void TvDBGrid::Title_SetImageIndex(const QString& FieldName, int ImageIndex)
{
    // A negative index empties the value, and SetListValue then removes the field's line.
    const QString Value = ImageIndex < 0 ? QString() : QString::number(ImageIndex);
    SetListValue(*this, FState->FTitleImages.get(), FieldName, Value);
}

QString TvDBGrid::Title_GetHint(const QString& FieldName) const
{
    return ListValue(FState->FTitleHints.get(), FieldName);
}

void TvDBGrid::Title_SetHint(const QString& FieldName, const QString& Hint)
{
    SetListValue(*this, FState->FTitleHints.get(), FieldName, Hint);
}

bool TvDBGrid::GetTitleImageIndex(const QString& FieldName, int& Index) const
{
    // An index counts only when an image list is set, the field is listed and the index is below
    // the list's count; every other case leaves -1 and returns false.
    Index = -1;
    if (FState->FTitleImageList && FieldLine(FState->FTitleImages.get(), FieldName) >= 0) {
        Index = Title_GetImageIndex(FieldName);
        if (Index >= FState->FTitleImageList->Count())
            Index = -1;
    }
    return Index >= 0;
}

int TvDBGrid::DataImages_GetSettings(const QString& FieldName, TStrings* ConditionList, QString& AddImageAlign) const
{
    static const QString AlignKey = QStringLiteral("Cfg_Align");
    FState->FDataImagesIni->ReadSectionValues(FieldName, ConditionList);
    AddImageAlign.clear();
    // The alignment entry travels in the same section as the conditions and is taken out of the
    // list, so the returned count covers conditions only.
    if (const int i = ConditionList->IndexOfName(AlignKey); i >= 0) {
        AddImageAlign = ConditionList->ValueFromIndex(i);
        ConditionList->Delete(i);
    }
    return ConditionList->Count();
}

void TvDBGrid::DataImages_SetSettings(const QString& FieldName, const TStrings* ConditionList,
                                      const QString& AddImageAlign)
{
    // The section is rebuilt from scratch; a null ConditionList leaves at most the alignment
    // entry, and an empty alignment writes none.
    FState->FDataImagesIni->EraseSection(FieldName);
    for (int i = 0; ConditionList && i < ConditionList->Count(); ++i)
        FState->FDataImagesIni->WriteString(FieldName, ConditionList->Names(i), ConditionList->ValueFromIndex(i));
    if (!AddImageAlign.isEmpty())
        FState->FDataImagesIni->WriteString(FieldName, QStringLiteral("Cfg_Align"), AddImageAlign);
    TStringList Lines;
    // The whole ini text is copied back into FDataImages, so the published list always matches
    // what was just written.
    FState->FDataImagesIni->GetStrings(&Lines);
    FState->FDataImages->Assign(&Lines);
}

// ---- queries

bool TvDBGrid::IsFieldAsBoolean(const TField* F) const
{
    // Being listed is only one input: the presentation options and the field itself also take part
    // in the answer.
    return TBooleanCellPresenter::Shows(F, FState->PresentationOptions(), Listed(FieldsAsBoolean(), F));
}

bool TvDBGrid::FieldAsBooleanValue(const TField* F) const
{
    // F is dereferenced without a check, so callers must pass a field; the first of the two texts
    // is what counts as true.
    const QString TrueText = TBooleanCellPresenter::Texts(ListValue(FieldsAsBoolean(), F->FieldName())).first;
    return TBooleanCellPresenter::Checked(F, TrueText);
}

bool TvDBGrid::IsGraphicCell(const TField* F) const
{
    return TPictureCellPresenter::Shows(F, FState->PresentationOptions(), Listed(FieldsAsGraphics(), F));
}

bool TvDBGrid::IsFieldAsDate(const TField* F) const
{
    return Listed(FState->FFieldsAsDate.get(), F);
}

bool TvDBGrid::UsesDatePicker(const TField* F) const
{
    // The picker needs the DateTimePicker editor option and a field that is either listed as a
    // date or is a date field by type.
    return F && FState->FOptionsEx2->Editors()->DateTimePicker() && (IsFieldAsDate(F) || IsDateField(F));
}

bool TvDBGrid::IsFieldAsColor(const TField* F) const
{
    return Listed(FieldsAsColor(), F);
}

bool TvDBGrid::IsFieldAsLink(const TField* F) const
{
    return F && Fields_GetLinkType(F->FieldName()) != ltNone;
}

bool TvDBGrid::IsFieldAsPassword(const TField* F) const
{
    return Listed(FieldsAsPassword(), F);
}

bool TvDBGrid::IsFieldAsDataBar(const TField* F) const
{
    return Listed(FieldsAsDataBar(), F);
}

bool TvDBGrid::IsFieldAsStatusBar(const TField* F) const
{
    return Listed(FieldsAsStatusBar(), F);
}

bool TvDBGrid::IsFixedColumnWidth(const QString& FieldName) const
{
    return FieldLine(FState->FFieldsFixedColumnWidth.get(), FieldName) >= 0;
}

bool TvDBGrid::IsDrawDropDown(const TField* F) const
{
    return Listed(FState->FFieldsDrawDropDown.get(), F);
}

QString TvDBGrid::PasswordText(const TField* F) const
{
    // A null field gets the mask for an empty list value.
    return TPasswordCellPresenter::MaskOf(F ? ListValue(FieldsAsPassword(), F->FieldName()) : QString());
}

// ---- the boolean of the selected cell

bool TvDBGrid::ChangeBooleanValue(bool SetFalse)
{
    // Taken before anything is written, so auto-save posts only an edit the toggle itself began
    // and leaves a user's open edit unposted.
    const bool WasEditing = DataLink()->Editing();
    TColumn* Column = SelectedColumn();
    TField* F = Column ? Column->Field() : nullptr;
    TDataSet* DS = GridDataSet();
    // What the toggle writes is the presentation's answer; a cell it does not toggle is left alone.
    if (!F || !DS || !ColumnPresentation(Column).Clicks(TCellClick::Toggle) || !CanModifySelectedField())
        return false;
    bool Result = false;
    try {
        // No value means the presentation declines, and nothing is written; a boolean variant goes
        // through SetAsBoolean, anything else as text.
        const std::optional<QVariant> Value = ColumnPresentation(Column).Toggled(F, SetFalse);
        if (!Value)
            return false;
        if (Value->typeId() == QMetaType::Bool)
            F->SetAsBoolean(Value->toBool());
        else
            F->SetAsString(Value->toString());
        Result = true;
        if (OnBoolClick)
            OnBoolClick(this, DS, Columns()->Items(SelectedIndex()), F, F->Value());
    } catch (...) {
        // An exception from the write returns false and one from OnBoolClick returns true; both
        // skip the auto-save below.
        return Result;
    }
    // A failed save is told at once: the record stays in edit mode with the new value.
    if (FState->FOptionsEx2->Editors()->BoolAutoSave() && !WasEditing) {
        try {
            DS->Post();
        } catch (const std::exception& E) {
            const TvDlgTopic Topic(QStringLiteral("Save record"));
            ShowExceptionDlg(QString(), E);
        }
    }
    return Result;
}

// ---- the memo and picture dialogs

void TvDBGrid::ShowMemo(TField* Field)
{
    // A hidden text is never handed out.
    if (!Field || ValueMask(Field))
        return;
    SetSelectedField(Field);
    TvDBGridMemoForm Dlg(this);
    Dlg.SetName(GridFormName(*this, QStringLiteral("_MemoForm")));
    // The icon is set only when a glyph bitmap is found for the current look style and scale,
    // turned into a 16-pixel icon.
    const int MemoGlyph = GlobalGlyphs.MemoIndex(false, FState->FGlyphLookStyle);
    if (const TBitmap* Glyph = GlobalGlyphs.BmpFromIndex(MemoGlyph, FState->FScaleRatio, FState->FCustomGlyphs)) {
        QIcon Icon;
        BitmapToIcon(Glyph, Icon, 16);
        Dlg.Widget()->setWindowIcon(Icon);
    }
    // The dialog opens over the grid's window, where its persistence has kept no place of its own.
    Dlg.SetCaption(Field->DisplayLabel());
    Dlg.Memo->SetText(Field->AsString());
    TDataSet* DS = Field->DataSet();
    // Taken before the dialog runs, so the cancel below ends only an edit that did not exist
    // before.
    const bool WasEditing = IsDataSetEditing(DS);
    Dlg.IsEdit = CanModifySelectedField();
    Dlg.DlgPropSave->SetPropSaveFile(FState->FPropSaveFile);
    // Only a dialog that could edit writes back, and only a changed text: Ok on a read-only one changes nothing.
    if (Dlg.ShowModal() == mrOk && Dlg.IsEdit && Dlg.Memo->Text() != Field->AsString()) {
        // After a write the record is left in edit mode for the caller to post, and the in-place
        // editor is repainted to show the new text.
        Field->SetAsString(Dlg.Memo->Text());
        InvalidateEditor();
        return;
    }
    // The edit that opening the dialog began ends with it when nothing was written.
    if (!WasEditing && IsDataSetEditing(DS))
        DS->Cancel();
}

void TvDBGrid::ShowGraphic(TField* Field)
{
    if (!Field || ValueMask(Field))
        return;
    try {
        SetSelectedField(Field);
        TvDBGridGraphicForm Dlg(this);
        Dlg.SetName(GridFormName(*this, QStringLiteral("_GraphicForm")));
        if (const TBitmap* Glyph = GlobalGlyphs.BmpFromIndex(GlobalGlyphs.PictureIndex(false, FState->FGlyphLookStyle),
                                                             FState->FScaleRatio, FState->FCustomGlyphs)) {
            QIcon Icon;
            BitmapToIcon(Glyph, Icon, 16);
            Dlg.Widget()->setWindowIcon(Icon);
        }
        Dlg.SetCaption(Field->DisplayLabel());
        // The image control is bound to the grid's own data source and the field, so the dialog
        // reads and writes the picture directly.
        Dlg.DBImg->SetDataSource(DataSource());
        Dlg.DBImg->SetDataField(Field->FieldName());
        Dlg.IsEdit = CanModifySelectedField();
        Dlg.DlgPropSave->SetPropSaveFile(FState->FPropSaveFile);
        // The dialog writes the picture itself.
        Dlg.ShowModal();
    } catch (const std::exception& E) {
        const TvDlgTopic Topic(QStringLiteral("Picture"));
        ShowExceptionDlg(QString(), E);
    }
}

// ---- hints

QString TvDBGrid::PictureHintText(const TField* Field) const
{
    return TPictureCellPresenter::Hint(Field);
}

void TvDBGrid::GetCellHintText(TColumn*& Column, QString& HintText)
{
    // Everything is reset first, so every early return leaves no hint, no column and no field
    // values.
    HintText.clear();
    FState->FHintFieldValues->Clear();
    Column = nullptr;
    if (!IsActive())
        return;
    TDataSet* DS = GridDataSet();
    const TGridHitInfo& Over = FState->FGesture.Over();
    // With a title offset of 1, the hovered raw row 3 is data row 2.
    const int DataRow = Over.Cell.Y - TitleOffset();
    // The record-count hint replaces "%d" with the count; ShowHintRecCount works only once, since
    // it is cleared here.
    if (Over.IsMarker() && (FState->FOptionsEx2->FixedCell()->TitleExBtnHintRecCount() || FState->ShowHintRecCount)) {
        HintText = LoadResString(TResText::TotalRecordCount)
                       .replace(QStringLiteral("%d"), QString::number(DS->RecordCount()));
        FState->ShowHintRecCount = false;
    }
    const int DataCol = RawToDataColumn(Over.Cell.X);
    // A cell outside the data columns returns here, keeping any record-count text already set.
    if (DataCol < 0 || DataCol >= Columns()->Count())
        return;
    Column = Columns()->Items(DataCol);
    TField* F = Column->Field();
    if (Over.IsFooter()) {
        // Footer text uses '|' between lines, and each becomes a line break in the hint.
        HintText = FState->FFooterRow->GetFooterText(F).replace(u'|', QStringLiteral("\r\n"));
    }
    else if (Over.Cell.Y > TitleRowIndex() && DataRow >= 0 && DataRow < DataLink()->RecordCount()) {
        // The hovered row is made the active record only while the hint is built; TBack's
        // destructor restores it even when the hint or a field value throws.
        const int OldActive = DataLink()->ActiveRecord();
        DataLink()->SetActiveRecord(DataRow);
        struct TBack {
            TGridDataLink* L;
            int Row;
            ~TBack() { L->SetActiveRecord(Row); }
        } Back {DataLink(), OldActive};
        HintText = F ? ColumnPresentation(Column).Hint(F) : QString();
        if (OnGetHintStringEx) {
            // For OnGetHintStringEx every dataset field becomes one name=value line, with line
            // breaks replaced by the configured separator so a value cannot split its line.
            const QString Separator = VelmoCompConfig.vDBGridCfg.CellSingleLineEOLSeparator;
            for (int i = 0; i < DS->FieldCount(); ++i) {
                TField* Each = DS->Fields(i);
                QString Value = GetCellValue(Each);
                Value.replace(QStringLiteral("\r\n"), Separator).replace(u'\n', Separator);
                FState->FHintFieldValues->Add(Each->FieldName() + u'=' + Value);
            }
        }
    }
    else if (Over.Cell.Y == TitleRowIndex())
        HintText = GetTitleText(Column);
    const int MaxLength = FState->FOptionsEx2->Appearance()->HintMaxLength();
    // With a limit of 5, "abcdefgh" becomes "abcde...", so the result can run three characters
    // past the limit.
    if (MaxLength > 0 && HintText.size() > MaxLength)
        HintText = HintText.left(MaxLength) + QStringLiteral("...");
}
