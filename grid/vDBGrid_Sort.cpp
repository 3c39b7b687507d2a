// Sorting: the grid's sort state, the hand-over of a wanted sort to the sorter or the sort events, the sort a
// title click asks for, and the sorters.
#include "grid/vDBGrid.h"

#include "base/vdlg.h"
#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "platform/db/ADODB.h"

#include <QScopedValueRollback>

namespace {

// The ","-parts of a list, trimmed, the empty ones dropped.
QStringList SortParts(const QString& Text)
{
    QStringList Parts;
    for (const QString& P : Text.split(u','))
        if (const QString T = P.trimmed(); !T.isEmpty())
            Parts << T;
    return Parts;
}

// The ","-parts of a list up to its first empty one.
QStringList LeadingParts(const QString& Text)
{
    QStringList Parts;
    if (Text.isEmpty())
        return Parts;
    for (const QString& P : Text.split(u',')) {
        const QString T = P.trimmed();
        if (T.isEmpty())
            break;
        Parts << T;
    }
    return Parts;
}

QStringList NormalDirections(const QString& Text)
{
    QStringList Parts = SortParts(Text);
    for (QString& P : Parts)
        P = P == QStringLiteral("D") ? QStringLiteral("D") : QStringLiteral("A");
    return Parts;
}

TSortFieldNames ToNames(const QString& Text)
{
    TSortFieldNames Names;
    for (const QString& P : LeadingParts(Text))
        Names.push_back(P);
    return Names;
}

TSortDirections ToDirections(const QString& Text)
{
    TSortDirections Dirs;
    for (const QString& P : LeadingParts(Text))
        Dirs.push_back(P == QStringLiteral("D"));
    return Dirs;
}

// One direction for each of Count fields.
QString SameDirections(qsizetype Count, bool Desc)
{
    return QStringList(Count, Desc ? QStringLiteral("D") : QStringLiteral("A")).join(u',');
}

// Keeps the current record on its row across a sort.
class TRowPosKeeper {
public:
    explicit TRowPosKeeper(TvDBGrid* Grid) : FGrid(Grid) { FGrid->SaveRowPos(false); }
    ~TRowPosKeeper()
    {
        try {
            FGrid->RestoreRowPos();
        } catch (...) {
        }
    }
    TRowPosKeeper(const TRowPosKeeper&) = delete;
    TRowPosKeeper& operator=(const TRowPosKeeper&) = delete;

private:
    TvDBGrid* FGrid;
};

} // namespace

// ---- the sort state

void TvDBGrid::SetSortFieldName(const QString& Value)
{
    FSortFieldName = SortParts(Value).join(u',');
    Invalidate();
}

void TvDBGrid::SetSortDesc(bool Value)
{
    FSortDesc = Value;
    Invalidate();
}

void TvDBGrid::SetSortDirections(const QString& Value)
{
    FSortDirections = NormalDirections(Value).join(u',');
    Invalidate();
}

void TvDBGrid::SetSorter(TvDBGridCustomSorter* Value)
{
    FSorter = Value;
    if (Value)
        Value->FreeNotification(this);
}

int TvDBGrid::PosInSortField(const QString& FieldName) const
{
    // A column without a field name is never sorted.
    const QString Name = FieldName.trimmed();
    if (Name.isEmpty())
        return 0;
    const QStringList Parts = FSortFieldName.split(u',');
    for (qsizetype i = Parts.size() - 1; i >= 0; --i)
        if (Parts[i].trimmed().compare(Name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i) + 1;
    return 0;
}

bool TvDBGrid::GetSortDirection(const QString& FieldName) const
{
    const int P = PosInSortField(FieldName);
    if (P == 0)
        return FSortDesc;
    const QStringList Dirs = FSortDirections.split(u',');
    return P <= Dirs.size() && Dirs[P - 1].trimmed() == QStringLiteral("D");
}

TSortFieldNames TvDBGrid::SortFieldNamesArr() const
{
    return ToNames(FSortFieldName);
}

TSortDirections TvDBGrid::SortDirectionsArr() const
{
    return ToDirections(FSortDirections);
}

// ---- handing the sort over

// Runs a hand-over of a sort, keeping the current record on its row: false when it is refused or fails. Only a
// title click tells of a failure; calls from code get false.
bool TvDBGrid::RunSort(const std::function<bool()>& HandOver)
{
    try {
        const TRowPosKeeper Keep(this);
        return HandOver();
    } catch (const std::exception& E) {
        if (FReportSortErrors)
            ShowExceptionDlg(QString(), E);
    } catch (...) {
    }
    return false;
}

bool TvDBGrid::ChangeSort(const QString& NewSortFieldName, bool NewSortDesc)
{
    TDataSet* DS = GridDataSet();
    if (!DS || !(FSorter || OnChangeSort)) {
        // The events that take one direction per field get it for every field.
        if (!ChangeSortEx(NewSortFieldName, SameDirections(SortParts(NewSortFieldName).size(), NewSortDesc)))
            return false;
        FSortDesc = NewSortDesc;
        return true;
    }
    return RunSort([&] {
        bool Accept = true;
        const QStringList Names = SortParts(NewSortFieldName);
        if (FSorter)
            Accept = FSorter->DoSort(this, DS, ToNames(Names.join(u',')),
                                     TSortDirections(static_cast<size_t>(Names.size()), NewSortDesc));
        else
            OnChangeSort(this, DS, NewSortFieldName, NewSortDesc, Accept);
        if (!Accept)
            return false;
        // The direction went to every field: the marks of each field say so.
        FSortDesc = NewSortDesc;
        FSortDirections = SameDirections(Names.size(), NewSortDesc);
        SetSortFieldName(NewSortFieldName);
        return true;
    });
}

bool TvDBGrid::ChangeSortEx(const QString& NewSortFieldName, const QString& NewSortDirections)
{
    TDataSet* DS = GridDataSet();
    if (!DS || !(FSorter || OnChangeSortEx))
        return false;
    return RunSort([&] {
        // Stored as the handler read them: "desc" is no descending direction.
        const QString Directions = NormalDirections(NewSortDirections).join(u',');
        const TSortDirections Dirs = ToDirections(Directions);
        const TSortFieldNames Names = ToNames(SortParts(NewSortFieldName).join(u','));
        bool Accept = true;
        if (FSorter)
            Accept = FSorter->DoSort(this, DS, Names, Dirs);
        else
            OnChangeSortEx(this, DS, Names, Dirs, Accept);
        if (!Accept)
            return false;
        FSortDirections = Directions;
        SetSortFieldName(NewSortFieldName);
        return true;
    });
}

bool TvDBGrid::ReSort()
{
    if (FSorter) {
        TDataSet* DS = GridDataSet();
        return DS && RunSort([&] { return FSorter->DoSort(this, DS, SortFieldNamesArr(), SortDirectionsArr()); });
    }
    if (OnChangeSortEx)
        return ChangeSortEx(FSortFieldName, FSortDirections);
    return ChangeSort(FSortFieldName, FSortDesc);
}

// ---- the title click

QString TvDBGrid::FitSortDirections(const QString& FieldNames, const QString& Directions) const
{
    const qsizetype N = SortParts(FieldNames).size();
    if (N == 0)
        return {};
    QStringList Dirs = NormalDirections(Directions);
    while (Dirs.size() < N)
        Dirs << QStringLiteral("A");
    return Dirs.mid(0, N).join(u',');
}

QString TvDBGrid::ToggleSortDirection(const QString& FieldName) const
{
    const int P = PosInSortField(FieldName);
    if (P == 0)
        return {};
    // Fitted first: stored directions may be fewer than the sorted fields.
    QStringList Dirs = FitSortDirections(FSortFieldName, FSortDirections).split(u',');
    Dirs[P - 1] = GetSortDirection(FieldName) ? QStringLiteral("A") : QStringLiteral("D");
    return Dirs.join(u',');
}

bool TvDBGrid::SortByTitleClick(TColumn* Column, bool Shift)
{
    if (!Column || !IsActive())
        return false;
    const QString Name = Column->FieldName().trimmed().toUpper();
    if (Name.isEmpty())
        return false;
    const bool Sorted = PosInSortField(Name) > 0;
    QString NewNames = Name;
    if (Shift && Sorted)
        NewNames = FSortFieldName;
    else if (Shift && !FSortFieldName.isEmpty())
        NewNames = FSortFieldName + u',' + Name;
    const QScopedValueRollback<bool> Report(FReportSortErrors, true);
    if (FSorter || OnChangeSortEx) {
        QString Dirs;
        if (Sorted && Shift)
            Dirs = ToggleSortDirection(Name);
        else if (Sorted)
            // A plain click on a sorted column reverses that column's own direction.
            Dirs = GetSortDirection(Name) ? QStringLiteral("A") : QStringLiteral("D");
        else
            Dirs = FSortDirections;
        return ChangeSortEx(NewNames, FitSortDirections(NewNames, Dirs));
    }
    return ChangeSort(NewNames, Sorted ? !FSortDesc : FSortDesc);
}

// Only the release of a title button pressed before, and no column moved since, sorts.
void TvDBGrid::TitleClick(TColumn* Column)
{
    if (!isPushing || isColMoved)
        return;
    TDBGrid::TitleClick(Column);
    SortByTitleClick(Column, ShiftState & ssShift);
    isColMoved = false;
}

// ---- the sorters

void TvDBGridCustomSorter::QuoteSortFieldName(QString& FieldName)
{
    if (FieldName.contains(u' '))
        FieldName = u'[' + FieldName + u']';
}

bool TvDBGridCustomSorter::ApplySort(TDataSet*, const QString&, const QString&, const QString&)
{
    return false;
}

void TvDBGridCustomSorter::RefreshDataSet(TDataSet* DataSet)
{
    DataSet->Close();
    DataSet->Open();
}

bool TvDBGridCustomSorter::DoSort(TvDBGrid*, TDataSet* DataSet, const TSortFieldNames& SortFieldNames,
                                  const TSortDirections& SortDirections)
{
    if (!DataSet || !DataSet->Active() || IsDataSetEditing(DataSet))
        return false;
    const TCursorRestorer Cursor(SetSQLWaitCursor());
    try {
        QString SortString, FieldList, DescFieldList;
        auto Append = [](QString& List, const QString& Separator, const QString& Name) {
            if (!List.isEmpty())
                List += Separator;
            List += Name;
        };
        for (size_t i = 0; i < SortFieldNames.size(); ++i) {
            const TField* F = DataSet->FindField(SortFieldNames[i]);
            if (!F || !IsSimpleField(F) || F->Calculated())
                return false;
            // A lookup field sorts by the fields it looks up with.
            const QStringList Names = F->Lookup() ? SplitFieldNames(F->KeyFields()) : QStringList {F->FieldName()};
            const bool Desc = i < SortDirections.size() && SortDirections[i];
            for (QString Name : Names) {
                QuoteSortFieldName(Name);
                Append(SortString, SortStringSeparator, Desc ? Name + u' ' + DescendingString : Name);
                Append(FieldList, SortFieldSeparator, Name);
                if (Desc)
                    Append(DescFieldList, SortFieldSeparator, Name);
            }
        }
        TBookmark Bookmark = DataSet->GetBookmark();
        const bool Result = ApplySort(DataSet, SortString, FieldList, DescFieldList);
        if (FGoToFirstAfterSort)
            DataSet->First();
        else if (!Bookmark.isEmpty() && DataSet->BookmarkValid(Bookmark))
            DataSet->GotoBookmark(Bookmark);
        return Result;
    } catch (const std::exception& E) {
        ShowExceptionDlg(QString(), E);
    }
    return false;
}

void TvDBGridCustomSorter::DoRefresh(TvDBGrid*, TDataSet* DataSet)
{
    if (!DataSet || !DataSet->Active())
        return;
    const TCursorRestorer Cursor(SetSQLWaitCursor());
    TBookmark Bookmark = DataSet->GetBookmark();
    RefreshDataSet(DataSet);
    if (FGoToFirstAfterRefresh)
        DataSet->First();
    else if (!Bookmark.isEmpty() && DataSet->BookmarkValid(Bookmark))
        DataSet->GotoBookmark(Bookmark);
    else
        DataSet->Last();
}

void TvDBGridDataSetSorter::QuoteSortFieldName(QString& FieldName)
{
    FieldName = u'[' + FieldName + u']';
}

bool TvDBGridDataSetSorter::ApplySort(TDataSet* DataSet, const QString& SortString, const QString&, const QString&)
{
    auto* ADO = qobject_cast<TCustomADODataSet*>(DataSet);
    if (!ADO)
        return false;
    ADO->SetSort(SortString);
    return true;
}
