/*
 * Runs the filter bar's combo box. CreateCombo wires the box's events to Change, KeyPress,
 * KeyDown, Exit and Apply; ShowOn and Show place the box over a title strip and fill its text and
 * list; Apply turns the typed text into a condition through TGridTypedText and hands it to the
 * host. FChanged marks text typed since the last apply and is cleared wherever the text comes from
 * the grid, so only typing leads to a filter. FColumnIndex is -1 whenever the bar is closed. The
 * host answers every question about the grid, its columns, its data and its options.
 */
#include "grid/GridFilterBar.h"

#include "base/vdlg.h"
#include "controls/vImprovedComps_ComboBox.h"
#include "controls/vdbtool.h"
#include "grid/CellPresenters.h"
#include "grid/GridQuery.h"
#include "grid/GridTypedText.h"
#include "grid/vDBGridOptions.h"
#include "platform/db/DB.h"
#include "platform/dbctrls/DBGrids.h"

#include <QSet>
#include <algorithm>

TGridFilterBar::~TGridFilterBar()
{
    // The grid frees the box after its bar: what the box does while it goes reaches the bar no more.
    if (!FCombo)
        return;
    // All five handlers set in CreateCombo are cleared here; a handler added there must be cleared
    // here as well.
    FCombo->OnChange = nullptr;
    FCombo->OnKeyPress = nullptr;
    FCombo->OnKeyDown = nullptr;
    FCombo->OnExit = nullptr;
    FCombo->OnUpdateTimer = nullptr;
}

TField* TGridFilterBar::Field() const
{
    return FColumnIndex < 0 ? nullptr : FHost->ColumnField(FColumnIndex);
}

// ---- the box

void TGridFilterBar::CreateCombo(TComponent* Owner)
{
    // Owner frees the box; the bar only refers to it, and its public methods that touch the box
    // check FCombo first.
    FCombo = new TvComboBoxEx(Owner);
    FCombo->SetVisible(false);
    FCombo->SetDropDownCount(18);
    FCombo->SetHeight(21);
    FCombo->SetStyle(FHost->FilterOptions().TextComboStyle());
    FCombo->OnChange = [this](TObject*) { Change(); };
    FCombo->OnKeyPress = [this](TObject*, QChar& Key) { KeyPress(Key); };
    FCombo->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) { KeyDown(Key, Shift); };
    FCombo->OnExit = [this](TObject*) { Exit(); };
    FCombo->OnUpdateTimer = [this](TObject*) { Apply(); };
    // FHeight is read back from the box after sizing, so it holds the height the box actually got.
    FHeight = FCombo->Height();
}

void TGridFilterBar::SetParent(TWinControl* Parent)
{
    if (!FCombo)
        return;
    // The combo box lies on the parent, over the grid.
    FCombo->SetParent(Parent);
    // Zero width until Show or UpdatePos gives the box the bounds of a title strip.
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
    const TOptionsFilters& Filters = FHost->FilterOptions();
    TRect R = CellRect;
    // The strip starts below the title's text line. With the top layout it takes TopTextBarHeight
    // from there, else it is the bottom BottomTextBarHeight of the cell. Example: a cell from 0 to
    // 40, a title line of 18 and a top bar of 20 give 18 to 38.
    R.Top += FHost->TitleLineHeight();
    if (Filters.TextBarTopLayout())
        R.Bottom = R.Top + Filters.TopTextBarHeight();
    else
        R.Top = R.Bottom - Filters.BottomTextBarHeight();
    if (!Inflate)
        return R;
    // The margins are scaled with the grid. A strip narrower than 24 after them is made empty, so
    // nothing opens in a column that narrow.
    InflateRect(R, -FHost->ScaledValue(Filters.TextMarginX()), -FHost->ScaledValue(Filters.TextMarginY()));
    if (R.Right - R.Left < 24)
        R.Right = R.Left;
    return R;
}

bool TGridFilterBar::Contains(const TRect& CellRect, const TPoint& P, bool Inflate, int Idx) const
{
    return FHost->FilterOptions().TextBar() && FHost->CanFilterColumn(Idx) && Rect(CellRect, Inflate).Contains(P);
}

// ---- opening and closing

void TGridFilterBar::ShowOn(int Idx)
{
    // No bar without the option, a filterable column, and titles on screen for it to lie over.
    if (!FHost->FilterOptions().TextBar() || !FHost->CanFilterColumn(Idx) || !FHost->TitlesShown())
        return;
    Show(Rect(FHost->TitleCellRect(Idx), true), Idx);
}

void TGridFilterBar::Show(const TRect& R, int Idx)
{
    // The grid takes focus even when the bar then does not open.
    FHost->FocusGrid();
    TField* F = FHost->ColumnField(Idx);
    if (!F || !FCombo)
        return;
    const TOptionsFilters& Filters = FHost->FilterOptions();
    FColumnIndex = Idx;
    FChanged = false;
    // R is in grid client coordinates, while the box lies on the grid's parent, hence the mapping.
    FCombo->SetBoundsRect(FHost->ClientToParentRect(R));
    FCombo->SetColor(Filters.TextBkColor());
    FCombo->SetUpdateTimerDelay(Filters.SetFilterDelay());
    FCombo->Items()->Clear();
    // A list the application supplies wins; otherwise either every distinct value is loaded or the
    // texts remembered for the field are offered.
    if (!FHost->ApplicationFilterList(F, FCombo->Items())) {
        if (Filters.TextListAutoLoad())
            LoadList();
        else
            ListRemembered(F);
    }
    FCombo->SetText(FHost->Query().Typed(F->FieldName()));
    // The text came from the grid, not from typing.
    FChanged = false;
    // Unlike Enter and Exit, this passes false as the second argument, so nothing pending applies
    // as the bar opens.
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
    // Text set from outside counts as typed, so the next apply uses it.
    Change();
    // Focusing the grid leaves the box, and Exit then applies the text at once; otherwise the
    // caret goes to the end and the delay timer applies it.
    if (Activate)
        FHost->FocusGrid();
    else
        FCombo->SetSelStart(static_cast<int>(Text.size()));
}

void TGridFilterBar::Hide(bool ClearValues, bool ResetFilters)
{
    if (FCombo)
        FCombo->SetVisible(false);
    if (ClearValues)
        FHost->Query().ClearTyped();
    FHost->RepaintTitles();
    if (ResetFilters)
        FHost->ResetFilters();
    // Closed state: no column and nothing pending.
    FColumnIndex = -1;
    FChanged = false;
}

void TGridFilterBar::UpdatePos()
{
    if (!FCombo || !FCombo->Visible() || FColumnIndex < 0 || !FHost->TitlesShown())
        return;
    const TRect Cell = FHost->TitleCellRect(FColumnIndex);
    if (Cell.IsEmpty()) {
        // Its column scrolled out of view: the bar closes as when it is left, rather than lie over another column.
        Exit();
        return;
    }
    FCombo->SetBoundsRect(FHost->ClientToParentRect(Rect(Cell, true)));
}

QString TGridFilterBar::StripText(int Idx) const
{
    TField* F = FHost->ColumnField(Idx);
    if (!F)
        return {};
    // The condition in force is turned back into bar text by TGridTypedText. Where BarText gives
    // nothing for it, the text typed last for the field shows instead, and with no condition that
    // typed text is all there is.
    const TGridCondition InForce = FHost->Query().Condition(F->FieldName());
    const QString Shown =
        InForce.IsEmpty() ? QString() : TGridTypedText::Of(FHost->FilterOptions()).BarText(F, InForce.Term());
    return Shown.isEmpty() ? FHost->Query().Typed(F->FieldName()) : Shown;
}

// ---- the box's events

void TGridFilterBar::Change()
{
    FChanged = true;
}

void TGridFilterBar::KeyPress(QChar& Key)
{
    // Enter marks the text as typed and has the timer apply it now. Escape drops the pending text
    // and closes the bar without clearing typed values or filters. Both keys are swallowed.
    if (Key == QChar(13)) {
        Key = QChar();
        FChanged = true;
        FCombo->ResetTimer(false, true);
    } else if (Key == QChar(27)) {
        Key = QChar();
        FChanged = false;
        FCombo->ResetTimer(false, false);
        Hide(false, false);
        FHost->FocusGrid();
    }
}

void TGridFilterBar::KeyDown(Word& Key, TShiftState Shift)
{
    // Up and Down leave a simple-style box for the grid. Ctrl+Tab and Alt+Right move forward and
    // Alt+Left moves back. A handled key is zeroed; any other key passes through untouched.
    if ((Key == VK_UP || Key == VK_DOWN) && FCombo->Style() == csSimple)
        FHost->FocusGrid();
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
    // The box is already hidden when Escape or a scroll closed the bar; leaving a hidden box
    // applies nothing.
    if (!FCombo->Visible())
        return;
    // What is pending applies; the strip then shows the text of the condition in force.
    FCombo->ResetTimer(false, true);
    Hide(false, false);
}

void TGridFilterBar::Move(bool Backward)
{
    const int Start = FColumnIndex;
    const TDBGridColumns* Columns = FHost->Columns();
    const int Count = Columns->Count();
    if (Start < 0 || Count == 0)
        return;
    int i = Start;
    // Walks the columns in a circle from the current one to the next one that is visible and
    // filterable. With none, the walk comes back to Start and the bar stays where it is. Example:
    // 4 columns, the bar on 0, moving backward: 3 is tried first, then 2.
    do {
        i = Backward ? (i == 0 ? Count - 1 : i - 1) : (i + 1 >= Count ? 0 : i + 1);
    } while (i != Start && !(Columns->Items(i)->Visible() && FHost->CanFilterColumn(i)));
    if (i != Start)
        ShowOn(i);
}

// The typed text, once the delay after typing ended or Enter or leaving the box asked for it.
void TGridFilterBar::Apply()
{
    if (!FChanged || FColumnIndex < 0)
        return;
    // Cleared before anything can fail, so a rejected text is not tried again until the user
    // types.
    FChanged = false;
    TField* F = Field();
    if (!F || !FHost->DataSet())
        return;
    const QString Typed = FCombo->Text();
    const TGridCondition C1 = TGridTypedText::Of(FHost->FilterOptions()).BarCondition(F, Typed);
    // An empty text passes on with its empty condition and clears the column's filter.
    if (C1.IsEmpty() && !Typed.isEmpty()) {
        // Text that is no value of the column filters nothing: the filter in force stays and the user is told.
        MessageAbout(QStringLiteral("Filter"), diWarning, btnOk,
                     {Format(QStringLiteral("\"%s\" is not a value the column \"%s\" can be filtered by. The filter "
                                            "stays as it was."),
                             {Typed, F->DisplayLabel()})});
        return;
    }
    // The host may refuse the condition; the filter in force then stays.
    if (!FHost->ApplyCondition(F, C1, Typed)) {
        MessageAbout(QStringLiteral("Filter"), diWarning, btnOk,
                     {Format(QStringLiteral("The filter \"%s\" of the column \"%s\" cannot be set. The filter stays "
                                            "as it was."),
                             {Typed, F->DisplayLabel()})});
        return;
    }
    // Only a text that made a condition is remembered; clearing the filter adds nothing.
    if (!C1.IsEmpty())
        Remember(F);
}

// ---- the box's list

// A typed text of more than two characters that filtered is offered again in the bar's list.
void TGridFilterBar::Remember(TField* F)
{
    const TOptionsFilters& Filters = FHost->FilterOptions();
    const QString Typed = FCombo->Text();
    // The list for the field's name is made empty on first use.
    QStringList& Texts = FRemembered[TIniName {F->FieldName()}];
    const auto Same = [&Typed](const QString& T) { return AnsiSameText(T, Typed); };
    // Nothing is added when the option is off, when the list is loaded from the values instead,
    // for texts of one or two characters, or for a text already held regardless of case.
    if (!Filters.TextListAddFilter() || Filters.TextListAutoLoad() || Typed.size() <= 2
        || std::any_of(Texts.cbegin(), Texts.cend(), Same))
        return;
    // The list is refilled through the box's items, so the text and caret are set back afterwards.
    const int Caret = FCombo->SelStart();
    Texts.append(Typed);
    ListRemembered(F);
    FCombo->SetText(Typed);
    FCombo->SetSelStart(Caret);
}

void TGridFilterBar::ListRemembered(TField* F)
{
    TStrings* Items = FCombo->Items();
    // BeginUpdate and EndUpdate batch the refill into one change of the list.
    Items->BeginUpdate();
    Items->Clear();
    for (const QString& T : FRemembered.value(TIniName {F->FieldName()}))
        Items->Add(T);
    Items->EndUpdate();
}

// The column's distinct values, in the order of their kind.
void TGridFilterBar::LoadList()
{
    TField* F = Field();
    // A presentation that hides the values has none of them offered.
    if (!F || FColumnIndex >= FHost->Columns()->Count()
        || FHost->Presentation(FHost->Columns()->Items(FColumnIndex)).Hides())
        return;
    TStringList L;
    QSet<QString> Seen;
    // ScanRecords visits the records, and F->AsString reads the current one. Seen drops repeats
    // while L keeps the first-seen order, until SortFieldTexts orders L by the field's kind and
    // Assign replaces the box's list.
    FHost->ScanRecords([&] {
        const QString V = F->AsString();
        if (!Seen.contains(V)) {
            Seen.insert(V);
            L.Add(V);
        }
    });
    SortFieldTexts(&L, F);
    FCombo->Items()->Assign(&L);
}
