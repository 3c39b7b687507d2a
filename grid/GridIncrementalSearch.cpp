#include "grid/GridIncrementalSearch.h"

#include "controls/vdbtool.h"
#include "grid/CellPresenters.h"
#include "platform/db/RowReader.h"
#include "platform/vcl/Timer.h"

#include <QApplication>
#include <QToolTip>

TGridIncrementalSearch::TGridIncrementalSearch(std::unique_ptr<IGridIncrementalSearchHost> Host)
    : FHost(std::move(Host)), FTimer(std::make_unique<TTimer>())
{
    FTimer->SetEnabled(false);
    // The timer only ever ends a typed search; the hints keep their own timing.
    FTimer->OnTimer = [this](TObject*) { Reset(); };
}

TGridIncrementalSearch::~TGridIncrementalSearch() = default;

void TGridIncrementalSearch::Reset()
{
    const QString Typed = FText;
    FText.clear();
    FTimer->SetEnabled(false);
    HideHint(Typed);
}

// The hint that showed Typed goes; any other hint stays.
void TGridIncrementalSearch::HideHint(const QString& Typed)
{
    if (!Typed.isEmpty() && QToolTip::isVisible() && QToolTip::text() == Typed)
        QToolTip::hideText();
}

// Moves to the first record whose value in the selected column begins with the typed text.
void TGridIncrementalSearch::BrowseKey(QChar& Key)
{
    FTimer->SetEnabled(false);
    FTimer->SetInterval(FHost->ResetDelay());
    FTimer->SetEnabled(true);
    if (Key == QChar(8)) {
        // The hint follows at once; taking back the last key ends the search and its hint.
        const QString Was = FText;
        FText.chop(1);
        if (FText.isEmpty())
            HideHint(Was);
        ShowHint();
        Key = QChar();
        return;
    }
    TColumn* C = FHost->SelectedColumn();
    TDataSet* DS = FHost->DataSet();
    try {
        const QString Wanted = FText + Key;
        TBookmark Found;
        FHost->Scan([&] { Found = FindTypedRecord(C, Wanted); });
        if (Found.isEmpty()) {
            QApplication::beep();
        } else {
            // One move to the record found; the grid follows it at once, and its own move ends no search.
            DS->DisableControls();
            const struct TEnable {
                TDataSet* DS;
                ~TEnable() { DS->EnableControls(); }
            } Enable {DS};
            DS->GotoBookmark(Found);
            FText = Wanted;
        }
    } catch (...) {
    }
    ShowHint();
    Key = QChar();
}

// The first record whose text in Column, as its cell stands for it, begins with Wanted (a text field's also with
// "ch" for a last "c"), read where the records are; an empty bookmark when there is none.
TBookmark TGridIncrementalSearch::FindTypedRecord(TColumn* Column, const QString& Wanted) const
{
    TField* F = Column ? Column->Field() : nullptr;
    if (!F)
        return TBookmark();
    TDataSet* DS = FHost->DataSet();
    const TColumnPresentation& Cell = FHost->Presentation(Column);
    TRowReader Reader(DS);
    const auto Find = [&](const std::function<bool(const QString&)>& Matches) {
        for (int i = 0; Reader.Seek(i); ++i)
            if (Matches(Cell.Text(F)))
                return DS->GetBookmark();
        return TBookmark();
    };
    if (!qobject_cast<TStringField*>(F) || F->FieldKind() != fkData) {
        const QString Upper = Wanted.toUpper();
        return Find([&](const QString& V) { return V.toUpper().startsWith(Upper); });
    }
    TBookmark Found = Find([&](const QString& V) { return V.startsWith(Wanted, Qt::CaseInsensitive); });
    if (Found.isEmpty() && Wanted.endsWith(u'c', Qt::CaseInsensitive))
        Found = Find([&](const QString& V) { return V.startsWith(Wanted + u'h', Qt::CaseInsensitive); });
    return Found;
}

// The text searched for so far shows at once beside the current cell; a key that found nothing leaves it as it was.
void TGridIncrementalSearch::ShowHint() const
{
    QWidget* View = FHost->HintView();
    if (!View || FText.isEmpty() || !View->isVisible())
        return;
    const TRect R = FHost->SelectedCellRect();
    QToolTip::showText(View->mapToGlobal(QPoint(R.Left, R.Bottom)), FText, View);
}

// While editing, a typed text is completed from the column's pick list; the completed rest is selected, so that
// the next key replaces it.
void TGridIncrementalSearch::EditKey(QChar& Key)
{
    TColumn* C = FHost->SelectedColumn();
    TField* F = C ? C->Field() : nullptr;
    if (!C || !F || C->ReadOnly() || F->ReadOnly())
        return;
    const bool Lookup = F->FieldKind() == fkLookup;
    bool HasPickList = C->PickList()->Count() > 0;
    if (HasPickList && FHost->OnlyPickListValues()) {
        Key = QChar();
        return;
    }
    // A masked editor never holds the stored text, nor a text completed from the values: the key types as it is.
    if ((!HasPickList && !Lookup) || FHost->Presentation(C).Editor() == TCellEditor::Masked || !FHost->EditSelected())
        return;
    FTimer->SetEnabled(false);
    TInplaceEdit* E = FHost->OpenEditor();
    if (!E)
        return;
    if (FText.size() != E->SelStart()) {
        FText.clear();
        // A lookup cell shows a value of the lookup data: typing searches it afresh, it never edits the text shown.
        if (!Lookup)
            return;
    }
    QString NewText;
    if (Key == QChar(8)) {
        FText.chop(1);
        NewText = Lookup ? F->DisplayText() : FText;
    } else if (Lookup) {
        if (LookupTyped(F, FText + Key))
            FText += Key;
        else
            QApplication::beep();
        NewText = F->DisplayText();
    } else {
        const QString Wanted = FText + Key;
        NewText = Wanted;
        for (int i = 0; i < C->PickList()->Count(); ++i)
            if (C->PickList()->Strings(i).startsWith(Wanted, Qt::CaseInsensitive)) {
                NewText = C->PickList()->Strings(i);
                break;
            }
        FText = Wanted;
    }
    FHost->TypeIntoCell(NewText);
    E->SetSelStart(static_cast<int>(FText.size()));
    E->SetSelLength(static_cast<int>(E->Text().size() - FText.size()));
    Key = QChar();
}

// Finds the first record of the lookup field's data whose shown value begins with Wanted (a "c" also as "ch") and
// gives the record the keys of that value; false when there is none.
bool TGridIncrementalSearch::LookupTyped(TField* F, const QString& Wanted)
{
    TDataSet* Lookup = F->LookupDataSet();
    TDataSet* DS = F->DataSet();
    if (!Lookup || !Lookup->Active() || !DS)
        return false;
    const TLocateOptions Options = loCaseInsensitive | loPartialKey;
    const QChar Last = Wanted.isEmpty() ? QChar() : Wanted.back();
    bool Found = Lookup->Locate(F->LookupResultField(), Wanted, Options);
    if (!Found && (Last == u'C' || Last == u'c'))
        Found = Lookup->Locate(F->LookupResultField(), Wanted + u'h', Options);
    if (!Found)
        return false;
    const QStringList Keys = SplitFieldNames(F->KeyFields());
    const QStringList LookupKeys = SplitFieldNames(F->LookupKeyFields());
    for (qsizetype i = 0; i < Keys.size() && i < LookupKeys.size(); ++i)
        DS->FieldByName(Keys[i])->SetValue(Lookup->FieldByName(LookupKeys[i])->Value());
    return true;
}
