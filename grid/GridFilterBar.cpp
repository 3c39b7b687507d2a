#include "grid/GridFilterBar.h"

#include "base/vdlg.h"
#include "controls/vImprovedComps_ComboBox.h"
#include "controls/vdbtool.h"
#include "grid/GridTypedText.h"
#include "grid/vDBGrid.h"

#include <QSet>
#include <algorithm>
#include <limits>

TGridFilterBar::~TGridFilterBar()
{
    // The grid frees the box after its bar: what the box does while it goes reaches the bar no more.
    if (!FCombo)
        return;
    FCombo->OnChange = nullptr;
    FCombo->OnKeyPress = nullptr;
    FCombo->OnKeyDown = nullptr;
    FCombo->OnExit = nullptr;
    FCombo->OnUpdateTimer = nullptr;
}

TField* TGridFilterBar::Field() const
{
    return FColumnIndex < 0 ? nullptr : FGrid.GridColumnField(FColumnIndex);
}

// ---- the box

void TGridFilterBar::CreateCombo()
{
    FCombo = new TvComboBoxEx(&FGrid);
    FCombo->SetVisible(false);
    FCombo->SetDropDownCount(18);
    FCombo->SetHeight(21);
    FCombo->SetStyle(FGrid.OptionsEx2()->Filters()->TextComboStyle());
    FCombo->OnChange = [this](TObject*) { Change(); };
    FCombo->OnKeyPress = [this](TObject*, QChar& Key) { KeyPress(Key); };
    FCombo->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) { KeyDown(Key, Shift); };
    FCombo->OnExit = [this](TObject*) { Exit(); };
    FCombo->OnUpdateTimer = [this](TObject*) { Apply(); };
    FHeight = FCombo->Height();
}

void TGridFilterBar::SetParent(TWinControl* Parent)
{
    if (!FCombo)
        return;
    // The combo box lies on the parent, over the grid.
    FCombo->SetParent(Parent);
    FCombo->SetBounds(0, 0, 0, 21);
    FHeight = FCombo->Height();
}

void TGridFilterBar::SetStyle(TComboBoxStyle Style)
{
    if (FCombo)
        FCombo->SetStyle(Style);
}

// ---- where the bar is

TRect TGridFilterBar::Rect(const TRect& CellRect, bool Inflate) const
{
    const TOptionsFilters* Filters = FGrid.OptionsEx2()->Filters();
    TRect R = CellRect;
    R.Top += FGrid.TitleLineText()->SumHeight;
    if (Filters->TextBarTopLayout())
        R.Bottom = R.Top + Filters->TopTextBarHeight();
    else
        R.Top = R.Bottom - Filters->BottomTextBarHeight();
    if (!Inflate)
        return R;
    InflateRect(R, -FGrid.ScaledValue(Filters->TextMarginX()), -FGrid.ScaledValue(Filters->TextMarginY()));
    if (R.Right - R.Left < 24)
        R.Right = R.Left;
    return R;
}

bool TGridFilterBar::Contains(const TRect& CellRect, const TPoint& P, bool Inflate, int Idx) const
{
    return FGrid.OptionsEx2()->Filters()->TextBar() && FGrid.CanFilterColumn(Idx, false)
        && Rect(CellRect, Inflate).Contains(P);
}

// ---- opening and closing

void TGridFilterBar::ShowOn(int Idx)
{
    if (!FGrid.OptionsEx2()->Filters()->TextBar() || !FGrid.CanFilterColumn(Idx, false) || FGrid.TitleRowIndex() < 0)
        return;
    Show(Rect(FGrid.CellRect(FGrid.DataToRawColumn(Idx), FGrid.TitleRowIndex()), true), Idx);
}

void TGridFilterBar::Show(const TRect& R, int Idx)
{
    FGrid.SetFocus();
    TField* F = FGrid.GridColumnField(Idx);
    if (!F || !FCombo)
        return;
    const TOptionsFilters* Filters = FGrid.OptionsEx2()->Filters();
    FColumnIndex = Idx;
    FChanged = false;
    FCombo->SetBoundsRect(FGrid.ClientToParentRect(R));
    FCombo->SetColor(Filters->TextBkColor());
    FCombo->SetUpdateTimerDelay(Filters->SetFilterDelay());
    FCombo->Items()->Clear();
    if (FGrid.OnLoadFilterList)
        FGrid.OnLoadFilterList(&FGrid, FGrid.GridDataSet(), F->FieldName(), FCombo->Items());
    else if (!Filters->TextListAutoLoad())
        ListRemembered(F);
    else
        LoadList();
    FCombo->SetText(FGrid.Query().Typed(F->FieldName()));
    // The text came from the grid, not from typing.
    FChanged = false;
    FCombo->ResetTimer(false, false);
    FCombo->SetVisible(true);
    FCombo->BringToFront();
    FCombo->SetFocus();
    FHeight = FCombo->Height();
}

void TGridFilterBar::SetText(int Idx, const QString& Text, bool Activate)
{
    ShowOn(Idx);
    if (!FCombo || !FCombo->Visible())
        return;
    FCombo->SetText(Text);
    Change();
    if (Activate)
        FGrid.SetFocus();
    else
        FCombo->SetSelStart(static_cast<int>(Text.size()));
}

void TGridFilterBar::Hide(bool ClearValues, bool ResetFilters)
{
    if (FCombo)
        FCombo->SetVisible(false);
    if (ClearValues)
        FGrid.Query().ClearTyped();
    FGrid.Invalidate();
    if (ResetFilters)
        FGrid.SetFilterForField(nullptr, QString(), true, true, true);
    FColumnIndex = -1;
    FChanged = false;
}

void TGridFilterBar::UpdatePos()
{
    if (!FCombo || !FCombo->Visible() || FColumnIndex < 0 || FGrid.TitleRowIndex() < 0)
        return;
    const TRect Cell = FGrid.CellRect(FGrid.DataToRawColumn(FColumnIndex), FGrid.TitleRowIndex());
    if (Cell.IsEmpty()) {
        // Its column scrolled out of view: the bar closes as when it is left, rather than lie over another column.
        Exit();
        return;
    }
    FCombo->SetBoundsRect(FGrid.ClientToParentRect(Rect(Cell, true)));
}

QString TGridFilterBar::StripText(int Idx) const
{
    TField* F = FGrid.GridColumnField(Idx);
    if (!F)
        return {};
    const TGridCondition InForce = FGrid.Query().Condition(F->FieldName());
    const QString Shown =
        InForce.IsEmpty() ? QString() : TGridTypedText::Of(*FGrid.OptionsEx2()->Filters()).BarText(F, InForce.Term());
    return Shown.isEmpty() ? FGrid.Query().Typed(F->FieldName()) : Shown;
}

// ---- the box's events

void TGridFilterBar::Change()
{
    FChanged = true;
}

void TGridFilterBar::KeyPress(QChar& Key)
{
    if (Key == QChar(13)) {
        Key = QChar();
        FChanged = true;
        FCombo->ResetTimer(false, true);
    } else if (Key == QChar(27)) {
        Key = QChar();
        FChanged = false;
        FCombo->ResetTimer(false, false);
        Hide(false, false);
        FGrid.SetFocus();
    }
}

void TGridFilterBar::KeyDown(Word& Key, TShiftState Shift)
{
    if ((Key == VK_UP || Key == VK_DOWN) && FCombo->Style() == csSimple)
        FGrid.SetFocus();
    else if (Key == VK_TAB && (Shift & ssCtrl))
        Move(false);
    else if (Key == VK_LEFT && (Shift & ssAlt))
        Move(true);
    else if (Key == VK_RIGHT && (Shift & ssAlt))
        Move(false);
    else
        return;
    Key = 0;
}

void TGridFilterBar::Exit()
{
    if (!FCombo->Visible())
        return;
    // What is pending applies; the strip then shows the text of the condition in force.
    FCombo->ResetTimer(false, true);
    Hide(false, false);
}

void TGridFilterBar::Move(bool Backward)
{
    const int Start = FColumnIndex;
    const int Count = FGrid.Columns()->Count();
    if (Start < 0 || Count == 0)
        return;
    int i = Start;
    do {
        i = Backward ? (i == 0 ? Count - 1 : i - 1) : (i + 1 >= Count ? 0 : i + 1);
    } while (i != Start && !(FGrid.Columns()->Items(i)->Visible() && FGrid.CanFilterColumn(i, false)));
    if (i != Start)
        ShowOn(i);
}

// The typed text, once the delay after typing ended or Enter or leaving the box asked for it.
void TGridFilterBar::Apply()
{
    if (!FChanged || FColumnIndex < 0)
        return;
    FChanged = false;
    TField* F = Field();
    TDataSet* DS = FGrid.GridDataSet();
    if (!F || !DS)
        return;
    const QString Typed = FCombo->Text();
    const TGridCondition C1 = TGridTypedText::Of(*FGrid.OptionsEx2()->Filters()).BarCondition(F, Typed);
    if (C1.IsEmpty() && !Typed.isEmpty()) {
        // Text that is no value of the column filters nothing: the filter in force stays and the user is told.
        MessageAbout(QStringLiteral("Filter"), diWarning, btnOk,
                     {Format(QStringLiteral("\"%s\" is not a value the column \"%s\" can be filtered by. The filter "
                                            "stays as it was."),
                             {Typed, F->DisplayLabel()})});
        return;
    }
    bool Result = true;
    if (FGrid.OnSetColumnFilter) {
        FGrid.OnSetColumnFilter(&FGrid, DS, F, C1.Text(), Typed, nullptr, Result);
        // The application set the dataset's filter itself: the marks, the footer and the event follow it.
        if (Result) {
            FGrid.Query().SetTyped(F->FieldName(), Typed);
            FGrid.FilterChangedNotification();
        }
    } else
        Result = FGrid.SetConditionForField(F, C1, Typed, true, true, false);
    if (!Result) {
        MessageAbout(QStringLiteral("Filter"), diWarning, btnOk,
                     {Format(QStringLiteral("The filter \"%s\" of the column \"%s\" cannot be set. The filter stays "
                                            "as it was."),
                             {Typed, F->DisplayLabel()})});
        return;
    }
    if (!C1.IsEmpty())
        Remember(F);
}

// ---- the box's list

// A typed text of more than two characters that filtered is offered again in the bar's list.
void TGridFilterBar::Remember(TField* F)
{
    const TOptionsFilters* Filters = FGrid.OptionsEx2()->Filters();
    const QString Typed = FCombo->Text();
    QStringList& Texts = FRemembered[TIniName {F->FieldName()}];
    const auto Same = [&Typed](const QString& T) { return AnsiSameText(T, Typed); };
    if (!Filters->TextListAddFilter() || Filters->TextListAutoLoad() || Typed.size() <= 2
        || std::any_of(Texts.cbegin(), Texts.cend(), Same))
        return;
    const int Caret = FCombo->SelStart();
    Texts.append(Typed);
    ListRemembered(F);
    FCombo->SetText(Typed);
    FCombo->SetSelStart(Caret);
}

void TGridFilterBar::ListRemembered(TField* F)
{
    TStrings* Items = FCombo->Items();
    Items->BeginUpdate();
    Items->Clear();
    for (const QString& T : FRemembered.value(TIniName {F->FieldName()}))
        Items->Add(T);
    Items->EndUpdate();
}

// The column's distinct values, in the order of their kind.
void TGridFilterBar::LoadList()
{
    if (FGrid.GridDesigning() || !FGrid.IsActive())
        return;
    TField* F = Field();
    if (!F)
        return;
    TStringList L;
    QSet<QString> Seen;
    FGrid.ScanDataset(&FGrid, srPickLists,
                      [&](TObject*, TDataSet*, int) {
                          const QString V = F->AsString();
                          if (!Seen.contains(V)) {
                              Seen.insert(V);
                              L.Add(V);
                          }
                      },
                      true, std::numeric_limits<int>::max() - 1);
    SortFieldTexts(&L, F);
    FCombo->Items()->Assign(&L);
}
