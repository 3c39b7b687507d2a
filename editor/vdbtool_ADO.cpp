/*
 * Sorts and requeries ADO datasets while keeping the current record. SortADODataSet builds the
 * sort text through SortText and then returns to its bookmark. RequeryKeepPosition finds the
 * record again by key or by bookmark, and falls back to the last record otherwise. Both show the
 * wait cursor until they return.
 */
#include "editor/vdbtool_ADO.h"

#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "platform/db/ADODB.h"

namespace {

// The ADO sort text for FieldList; raises EAbort for a field that cannot be sorted by.
QString SortText(TCustomADODataSet* DataSet, const QString& FieldList, bool Descending)
{
    QStringList Parts;
    // Tokens are numbered from 1 and the first empty one ends the list. For example, "Last
    // Name,Id" sorted descending gives "[Last Name] DESC,Id DESC".
    for (int I = 1;; ++I) {
        const QString Name = GetToken(FieldList, QStringLiteral(","), I, false);
        if (Name.isEmpty())
            break;
        TField* Field = DataSet->FindField(Name);
        if (!Field || !IsSimpleField(Field))
            Abort();
        // A lookup field is sorted by its key fields in this dataset rather than by its own name.
        QString Part = Field->Lookup() ? Field->KeyFields() : Name;
        if (Part.contains(u' '))
            Part = QStringLiteral("[") + Part + QStringLiteral("]");
        if (Descending)
            Part += QStringLiteral(" DESC");
        Parts << Part;
    }
    return Parts.join(u',');
}

} // namespace

void SortADODataSet(TCustomADODataSet* DataSet, const QString& FieldList, bool Descending, bool& Accept)
{
    TCursorRestorer Wait(SetSQLWaitCursor());
    try {
        Accept = DataSet->Active() && !IsDataSetEditing(DataSet);
        if (!Accept)
            Abort();
        const QString Sort = SortText(DataSet, FieldList, Descending);
        TBookmark Mark = DataSet->GetBookmark();
        DataSet->SetSort(Sort);
        if (!Mark.isEmpty() && DataSet->BookmarkValid(Mark))
            DataSet->GotoBookmark(Mark);
    } catch (const std::exception&) {
        // Any failure, including the refusals above, leaves Accept false.
        Accept = false;
    }
}

bool RequeryKeepPosition(TCustomADODataSet* DataSet, TField* KeyField)
{
    TCursorRestorer Wait(SetSQLWaitCursor());
    if (!DataSet->Active()) {
        DataSet->Open();
        return false;
    }
    if (KeyField) {
        // Read before the requery, which moves the dataset. A null key is not located, and the
        // dataset goes to its first record.
        const QVariant Key = KeyField->Value();
        DataSet->Requery();
        const bool Found = !Key.isNull() && DataSet->Locate(KeyField->FieldName(), Key, 0);
        if (!Found)
            DataSet->First();
        return Found;
    }
    const TBookmark Mark = DataSet->GetBookmark();
    DataSet->Requery();
    if (!Mark.isEmpty() && DataSet->BookmarkValid(Mark)) {
        DataSet->GotoBookmark(Mark);
        return true;
    }
    // The record is gone: the last one in the natural order, shown in the current order.
    const QString Sort = DataSet->Sort();
    // The sort is cleared to reach the last record in natural order, then put back before moving
    // to it, so the grid keeps its order.
    DataSet->SetSort(QString());
    DataSet->Last();
    const TBookmark Last = DataSet->GetBookmark();
    DataSet->SetSort(Sort);
    if (!Last.isEmpty())
        DataSet->GotoBookmark(Last);
    return false;
}
