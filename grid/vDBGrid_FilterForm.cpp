/*
 * Shows a grid column's distinct values as a drop-down check list and turns the checked ones into
 * the column's filter. LoadList gets the values either from the grid's OnLoadFunnelFilter event or
 * by walking the records, first with the dataset's filter and then without it. It sorts them by
 * the field's type, and ShowItems fills the list below a select-all row. ValueList holds each
 * value with its checked flag, DisplayList holds its display text with an index into ValueList,
 * and ValueIndex maps a value to that index so the walk lists each value once. Ok, the cross
 * button and the condition dialog all end in ApplyColumnFilter.
 */
#include "grid/vDBGrid_FilterForm.h"

#include "base/PropSaveFile.h"
#include "base/PropSaveMain.h"
#include "base/VelmoCompGlobalCfg.h"
#include "base/vdlg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "controls/vImprovedComps_Button.h"
#include "controls/vImprovedComps_CheckListBox.h"
#include "controls/vdbtool.h"
#include "grid/vDBGrid.h"
#include "grid/vDBGrid_FilterCondForm.h"
#include "platform/db/RowReader.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FormLoader.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"

#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

QString SelectAllText()
{
    return LoadResString(TResText::FilterSelectAll);
}

QString EmptyText()
{
    return LoadResString(TResText::FilterEmpty);
}

// Integers ride in the object slots of the string lists: ValueList stores 0 or 1 as a value's
// checked flag, and DisplayList stores an index into ValueList.
TObject* AsObject(intptr_t V)
{
    return reinterpret_cast<TObject*>(V);
}

intptr_t AsInt(TObject* O)
{
    return reinterpret_cast<intptr_t>(O);
}

// The two tool-button pictures: a funnel and a red cross.
QImage FunnelPicture()
{
    QImage I(16, 16, QImage::Format_ARGB32);
    I.fill(Qt::transparent);
    QPainter P(&I);
    P.setRenderHint(QPainter::Antialiasing);
    QPainterPath Path;
    Path.moveTo(2, 3);
    Path.lineTo(14, 3);
    Path.lineTo(9.5, 8.5);
    Path.lineTo(9.5, 13.5);
    Path.lineTo(6.5, 12);
    Path.lineTo(6.5, 8.5);
    Path.closeSubpath();
    P.setPen(QPen(QColor(40, 70, 120), 1));
    P.setBrush(QColor(110, 160, 220));
    P.drawPath(Path);
    return I;
}

QImage ClearPicture()
{
    QImage I(16, 16, QImage::Format_ARGB32);
    I.fill(Qt::transparent);
    QPainter P(&I);
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(QPen(QColor(200, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(QPointF(4, 4), QPointF(12, 12));
    P.drawLine(QPointF(12, 4), QPointF(4, 12));
    return I;
}

} // namespace

TvDBGridFilterForm::TvDBGridFilterForm(TComponent* AOwner)
    : TForm(AOwner)
{
    TFormBindings B;
    B.Field(QStringLiteral("pClient"), pClient);
    B.Field(QStringLiteral("tbTop"), tbTop);
    B.Field(QStringLiteral("tbEnter"), tbEnter);
    B.Field(QStringLiteral("tbClear"), tbClear);
    B.Field(QStringLiteral("CheckBoxList"), CheckBoxList);
    B.Field(QStringLiteral("chAnd"), chAnd);
    B.Field(QStringLiteral("pBtn"), pBtn);
    B.Field(QStringLiteral("btOk"), btOk);
    B.Field(QStringLiteral("btCancel"), btCancel);
    B.Field(QStringLiteral("ImgList"), ImgList);
    B.Field(QStringLiteral("PropSaveFile1"), PropSaveFile1);
    B.Handler(QStringLiteral("FormCreate"), this, &TvDBGridFilterForm::FormCreate);
    B.Handler(QStringLiteral("FormDeactivate"), this, &TvDBGridFilterForm::FormDeactivate);
    B.Handler(QStringLiteral("CheckBoxListClickCheck"), this, &TvDBGridFilterForm::CheckBoxListClickCheck);
    B.Handler(QStringLiteral("btOkClick"), this, &TvDBGridFilterForm::btOkClick);
    B.Handler(QStringLiteral("btCancelClick"), this, &TvDBGridFilterForm::btCancelClick);
    B.Handler(QStringLiteral("tbClearClick"), this, &TvDBGridFilterForm::tbClearClick);
    B.Handler(QStringLiteral("tbEnterClick"), this, &TvDBGridFilterForm::tbEnterClick);
    ReadFormDescription(this, QStringLiteral(":/forms/vDBGrid_FilterForm.form"), B);
}

TvDBGridFilterForm::~TvDBGridFilterForm() = default;

void TvDBGridFilterForm::FormCreate(TObject*)
{
    DisplayList = std::make_unique<TStringList>();
    ValueList = std::make_unique<TStringList>();
    ImgList->AddImage(FunnelPicture());
    ImgList->AddImage(ClearPicture());
}

// DisplayList keeps the ValueList index, so each row still finds its value after DisplayList is
// sorted. A single unchecked value clears CheckAll.
void TvDBGridFilterForm::AddToList(const QString& DisplayText, const QString& ValueText, bool Checked)
{
    const int i = ValueList->AddObject(ValueText, AsObject(Checked ? 1 : 0));
    ValueIndex.insert(ValueText, i);
    DisplayList->AddObject(DisplayText, AsObject(i));
    if (!Checked)
        CheckAll = false;
}

// One walk from the first record; true when it added a value.
bool TvDBGridFilterForm::Scan(bool Checked, int RecCount)
{
    bool Added = false;
    // Progress is on with more than 1000 records or an unknown (negative) count. Lookup columns
    // read the key field as the value and the lookup field as the display text; memo text is cut
    // to 200 characters for display.
    const bool Progress = RecCount < 0 || RecCount > 1000;
    const bool Memo = IsMemoField(FDisplayField);
    TRowReader Reader(DS);
    for (int n = 0; !Aborted && Reader.Seek(n);) {
        QString Value, Display;
        // A null field is listed under the empty text, both as value and as display.
        if (FDisplayField->IsNull()) {
            Value = Display = EmptyText();
        } else {
            Value = FValueField->AsString();
            Display = Memo ? FDisplayField->AsString().left(200) : FDisplayField->DisplayText();
        }
        if (!ValueIndex.contains(Value)) {
            // Once MaxValues distinct values are listed, the walk stops, and Truncated makes
            // ShowItems add a note row.
            if (ValueList->Count() >= MaxValues) {
                Truncated = true;
                break;
            }
            AddToList(Display, Value, Checked);
            Added = true;
        }
        // Every 100 records the status shows the share read; for example, 500 of 2000 records
        // shows 25 %. Processing messages lets the status's abort button set Aborted, which ends
        // the loop at its next test. With an unknown count no percentage is shown.
        if (++n % 100 == 0) {
            // The window may paint meanwhile: it reads the user's record, not the walk's.
            Reader.Release();
            if (Progress && RecCount > 0) {
                ShowStatusAbortable(LoadResString(TResText::Loading) + LoadResString(TResText::OfData)
                                        + QStringLiteral(" %1 %").arg(Round(n * 100.0 / RecCount)),
                                    FGr, [this](TObject*) { Aborted = true; });
                StatusShown = true;
            }
            Application->ProcessMessages();
        }
    }
    return Added;
}

// The values of the records in view start checked; those only the filter hides follow unchecked.
void TvDBGridFilterForm::ScanWithAndWithoutFilter(int RecCount)
{
    // The walk without the filter adds only values not yet in ValueIndex. CheckAll stays true only
    // if that walk adds none, meaning the filter hides no value. The filter is switched back on
    // even when the walk throws.
    Scan(true, RecCount);
    if (!DS->Filtered() || Aborted || Truncated)
        return;
    DS->SetFiltered(false);
    try {
        CheckAll = !Scan(false, DS->RecordCount());
    } catch (...) {
        DS->SetFiltered(true);
        throw;
    }
    DS->SetFiltered(true);
}

// Clears the status line only if a walk showed it.
void TvDBGridFilterForm::HideStatus()
{
    if (StatusShown)
        ShowStatus(QString());
    StatusShown = false;
}

// The lists and the check list are cleared first, so a missing grid, column or dataset, or a
// column that is neither simple nor memo, leaves an empty list.
void TvDBGridFilterForm::LoadList(TvDBGrid* DBGrid, TColumn* C)
{
    DisplayList->Clear();
    ValueList->Clear();
    ValueIndex.clear();
    CheckBoxList->Items()->Clear();
    Truncated = false;
    if (!DBGrid || !C || !C->Field() || (!IsSimpleField(C->Field()) && !IsMemoField(C->Field())))
        return;
    // A hidden value is not offered to choose from: the list has nothing to check, and the condition dialog
    // nothing to pick.
    const bool Hidden = DBGrid->ValuesHidden(C);
    FGr = DBGrid;
    GridCol = C;
    DS = DBGrid->DataSource() ? DBGrid->DataSource()->DataSet() : nullptr;
    if (!DS)
        return;
    FDisplayField = FValueField = C->Field();
    if (FDisplayField->FieldKind() == fkLookup)
        FValueField = DS->FieldByName(FDisplayField->KeyFields());
    CheckAll = true;
    // The condition dialog is offered only for plain data fields that are not boolean; the cross
    // is offered only while the dataset is filtered.
    tbEnter->SetEnabled(FDisplayField->FieldKind() == fkData && FDisplayField->DataType() != ftBoolean);
    tbClear->SetEnabled(DS->Filtered());
    bool IsLoaded = false;
    // The application may fill the list itself through AddToList and report that in IsLoaded.
    // Otherwise the records are walked, unless the column's values are hidden.
    if (DBGrid->OnLoadFunnelFilter)
        DBGrid->OnLoadFunnelFilter(this, DS, FDisplayField->FieldName(),
                                   [this](const QString& D, const QString& V, bool Ch) { AddToList(D, V, Ch); },
                                   IsLoaded);
    if (!IsLoaded && !Hidden) {
        Aborted = false;
        int RecCount = DS->RecordCount();
        // With more than 1000 records, or an unknown count, the walk shows an abortable status and
        // keeps the default cursor; smaller sets get the hourglass.
        const bool Progress = RecCount < 0 || RecCount > 1000;
        TCursorRestorer Cursor(Progress ? SetDefaultCursor() : SetHourGlass());
        StatusShown = Progress;
        if (Progress)
            ShowStatusAbortable(LoadResString(TResText::Loading) + LoadResString(TResText::OfData), DBGrid,
                                [this](TObject*) { Aborted = true; });
        // The values are read where the records are; only the view changes, for the records the filter hides, and
        // the grid keeps its rows meanwhile. Switching the filter off and on moves the cursor: the user's record is
        // made the current one again.
        const TBookmark Current = DS->GetBookmark();
        // Runs on success and on a throw alike, so DisableControls is always paired with
        // EnableControls. The cursor goes back to the bookmark only when it moved and the bookmark
        // is still valid.
        const auto Back = [&] {
            if (!Current.isEmpty() && DS->GetBookmark() != Current && DS->BookmarkValid(Current))
                DS->GotoBookmark(Current);
            DBGrid->RestoreRowPos();
            DS->EnableControls();
        };
        DS->DisableControls();
        DBGrid->SaveRowPos(true);
        try {
            DBGrid->AnnouncedScan(srFilterDialogValues, [&] { ScanWithAndWithoutFilter(RecCount); });
        } catch (...) {
            Back();
            HideStatus();
            throw;
        }
        Back();
        // Also when only the walk over every record, the filter off, needed the progress.
        HideStatus();
    }
    // Only DisplayList is sorted, comparing as dates or numbers when the field is one of those
    // types; ValueList keeps the order in which the values were found.
    if (IsDateTimeField(FDisplayField))
        DisplayList->CustomSort(CompareAsDates);
    else if (dynamic_cast<const TNumericField*>(FDisplayField))
        DisplayList->CustomSort(CompareAsNumbers);
    else
        DisplayList->Sort();
    ShowItems();
}

// The first row is select-all, and each following row i shows DisplayList entry i - 1. An aborted
// or truncated load adds a last note row that is unchecked and disabled. With CheckAll every row
// is checked, select-all included; otherwise a row takes its value's flag, reached through
// DisplayList's index into ValueList.
void TvDBGridFilterForm::ShowItems()
{
    TStrings* Items = CheckBoxList->Items();
    Items->BeginUpdate();
    Items->Clear();
    Items->Add(SelectAllText());
    for (int i = 0; i < DisplayList->Count(); ++i)
        Items->Add(DisplayList->Strings(i));
    if (Aborted || Truncated)
        Items->Add(Format(QStringLiteral("... (%d values listed, the rest was not read)"), {ValueList->Count()}));
    Items->EndUpdate();
    const int Last = Items->Count() - 1;
    for (int i = 0; i <= Last; ++i) {
        const bool Info = (Aborted || Truncated) && i == Last;
        const bool On = !Info && (CheckAll || (i > 0 && AsInt(ValueList->Objects(AsInt(DisplayList->Objects(i - 1)))) == 1));
        CheckBoxList->SetChecked(i, On);
        if (Info)
            CheckBoxList->SetItemEnabled(i, false);
    }
    // The look of the lines: "(select all)" bold, values aligned as the column aligns them.
    auto* W = static_cast<QListWidget*>(CheckBoxList->Widget());
    // Rows that show the empty text keep the default alignment.
    const TAlignment Align = GridCol ? GridCol->Alignment() : taLeftJustify;
    for (int i = 0; i < W->count(); ++i) {
        QListWidgetItem* It = W->item(i);
        if (i == 0 && VelmoCompConfig.vDBGridCfg.FilterListBoldSelectAll) {
            QFont F = It->font();
            F.setBold(true);
            It->setFont(F);
        } else if (i > 0 && i <= DisplayList->Count() && VelmoCompConfig.vDBGridCfg.FilterListUseColumnAlignment
                   && DisplayList->Strings(i - 1) != EmptyText()) {
            if (Align == taRightJustify)
                It->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            else if (Align == taCenter)
                It->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        }
    }
}

// Only ever shrinks the form. For example, 5 rows of 16 pixels, a list top of 30 and a button
// panel 40 high ask for 80 + 30 + 40 + 18 = 168, plus chAnd's height when it is shown.
void TvDBGridFilterForm::FitHeight()
{
    auto* W = static_cast<QListWidget*>(CheckBoxList->Widget());
    const int ItemH = W->count() > 0 ? W->sizeHintForRow(0) : 16;
    int H = W->count() * ItemH + CheckBoxList->Top() + pBtn->Height() + 18;
    if (chAnd->Visible())
        H += chAnd->Height();
    if (H < Height())
        SetHeight(H);
}

// Toggling select-all sets every enabled value row to its state, skipping the disabled note row.
// Unchecking a value unchecks select-all, but checking the last value does not check select-all
// again.
void TvDBGridFilterForm::CheckBoxListClickCheck(TObject*)
{
    const int i = CheckBoxList->ItemIndex();
    if (i < 0)
        return;
    if (i == 0) {
        const bool On = CheckBoxList->Checked(0);
        for (int j = 1; j < CheckBoxList->Count(); ++j)
            if (CheckBoxList->ItemEnabled(j))
                CheckBoxList->SetChecked(j, On);
    } else if (!CheckBoxList->Checked(i)) {
        CheckBoxList->SetChecked(0, false);
    }
}

// A checked date-time: a whole day compares as that date; a value with a time of day holds the records of that
// second, so that the record the value was listed for stays in the filter.
TGridCondition TvDBGridFilterForm::DateTimeValueCondition(TDateTime D) const
{
    // A whole day compares as that date's filter text. Any other value spans one second from D:
    // 10:15:30 gives >= 10:15:30 and < 10:15:31.
    if (D == std::floor(D))
        return TGridCondition::ForField(FValueField, DateToFilterStr(D), false, QString(), D);
    const TDateTime Next = D + 1.0 / 86400;
    return TGridCondition::Both(TGridCondition::ForField(FValueField, QString(), false, QStringLiteral(">="), D),
                                TGridCondition::ForField(FValueField, QString(), false, QStringLiteral("<"), Next));
}

TGridCondition TvDBGridFilterForm::CheckedCondition() const
{
    std::vector<TGridCondition> Checked;
    // A checked select-all, or no value field, gives the empty condition. Checked values are
    // combined with AnyOf: nulls become null tests, date-time texts are parsed back, and a value
    // that fails to parse is compared as text.
    if (CheckBoxList->Checked(0) || !FValueField)
        return {};
    for (int i = 1; i <= DisplayList->Count(); ++i) {
        if (!CheckBoxList->Checked(i))
            continue;
        QString Value = ValueList->Strings(AsInt(DisplayList->Objects(i - 1)));
        const bool IsNull = Value == EmptyText();
        TDateTime D = 0;
        if (IsDateTimeField(FValueField) && !IsNull && TryStrToDateTime(Value, D))
            Checked.push_back(DateTimeValueCondition(D));
        else
            Checked.push_back(TGridCondition::ForField(FValueField, Value, IsNull, QString()));
    }
    return TGridCondition::AnyOf(Checked);
}

void TvDBGridFilterForm::btOkClick(TObject*)
{
    ApplyColumnFilter(CheckedCondition());
}

void TvDBGridFilterForm::ApplyColumnFilter(const TGridCondition& Condition)
{
    // With OnSetColumnFilter the application applies the filter itself. Result starts true, and
    // when the handler clears it the list stays open. Without that event, the grid sets the
    // condition for the column and receives chAnd's state along with it.
    if (!FGr)
        return;
    if (FGr->OnSetColumnFilter) {
        bool Result = true;
        FGr->OnSetColumnFilter(FGr, DS, FValueField, Condition.Text(), QString(), this, Result);
        if (Result) {
            CloseToGrid();
            // The application set the dataset's filter itself: the marks, the footer and the event follow it.
            FGr->FilterChangedNotification();
        }
        return;
    }
    FGr->SetConditionForField(FDisplayField, Condition, QString(), chAnd->Checked(), true, true);
    CloseToGrid();
}

// The list drops down from the grid: closed by its buttons, it gives the keyboard and the mouse back to the grid.
void TvDBGridFilterForm::CloseToGrid()
{
    Hide();
    if (FGr && FGr->Visible())
        FGr->SetFocus();
}

void TvDBGridFilterForm::tbClearClick(TObject*)
{
    ApplyColumnFilter({});
}

void TvDBGridFilterForm::btCancelClick(TObject*)
{
    CloseToGrid();
    if (FGr)
        FGr->SetFilteredFieldNames(FGr->FilteredFieldNames());
}

// Losing activation only hides the list and applies nothing.
void TvDBGridFilterForm::FormDeactivate(TObject*)
{
    Hide();
}

void TvDBGridFilterForm::tbEnterClick(TObject*)
{
    // Cancel closes the list before the dialog opens.
    btCancel->Click();
    TvDBGridFilterCondForm* Dlg = vDBGridFilterCondForm;
    CreateFormOnce(vDBGridFilterCondForm, true);
    Dlg = vDBGridFilterCondForm;
    // Frees the dialog on every exit from this method, including a throw.
    struct TFree {
        ~TFree() { FreeFormOnce(vDBGridFilterCondForm); }
    } Free;
    // InitCond sets the key for the remembered entries, so it must come before ReadProperties; the
    // entries are saved only after Ok.
    Dlg->InitCond(FGr, FDisplayField);
    Dlg->DlgPropSave->SetPropSaveFile(PropSaveFile1);
    Dlg->DlgPropSave->ReadProperties();
    QStringList Values;
    for (int i = 1; i <= DisplayList->Count(); ++i)
        Values << DisplayList->Strings(i - 1);
    // The empty text is dropped only when it is the first entry.
    if (!Values.isEmpty() && Values.first() == EmptyText())
        Values.removeFirst();
    Dlg->SetTextValues(Values);
    if (Dlg->ShowModal() == mrOk) {
        ApplyColumnFilter(Dlg->Condition);
        Dlg->DlgPropSave->SaveProperties();
    }
}
