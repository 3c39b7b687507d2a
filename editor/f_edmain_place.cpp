/*
 * Keeps the table list's current record and grid row across runs, tied to one project name. Read
 * loads the place and marks it pending, and Restore applies it once. Take records the grid's
 * place, except while a read place is still waiting. Write saves the place, or removes the keys
 * when it belongs to another project.
 */
#include "editor/f_edmain_place.h"

#include "base/PropSaveFile.h"
#include "grid/vDBGrid.h"
#include "platform/db/DB.h"

#include <limits>

namespace {

const QString sCurrent = QStringLiteral("TablesCurrent");
const QString sRow = QStringLiteral("TablesRow");

} // namespace

void TListPlace::Read(TPropSaveFile* PSFile, const QString& Section, const QString& Project)
{
    FProject = Project;
    // The key is a row's number in the project file; 0 and what is no number keep no place.
    FKey = PSFile->ReadInteger(Section, sCurrent, 0, 1, std::numeric_limits<int>::max());
    // A row beyond any window is damaged and reads as the first.
    FRow = PSFile->ReadInteger(Section, sRow, 0, 0, 1000);
    FPending = !Project.isEmpty() && FKey > 0;
}

void TListPlace::Take(const TvDBGrid* Grid, const TField* Key, const QString& Project)
{
    // A place still pending for the same project is kept, so a grid shown before Restore cannot
    // overwrite it.
    if ((FPending && Project == FProject) || Project.isEmpty() || !Grid->DataLink()->Active() || Key->IsNull())
        return;
    FProject = Project;
    FKey = Key->AsInteger();
    FRow = Grid->DataLink()->ActiveRecord();
    FPending = true;
}

void TListPlace::Write(TPropSaveFile* PSFile, const QString& Section, const QString& Project) const
{
    if (FPending && Project == FProject) {
        PSFile->WriteInteger(Section, sCurrent, FKey);
        PSFile->WriteInteger(Section, sRow, FRow);
    } else {
        PSFile->DeleteKey(Section, sCurrent);
        PSFile->DeleteKey(Section, sRow);
    }
}

void TListPlace::Restore(TvDBGrid* Grid, TField* Key, const QString& Project)
{
    if (!FPending || Project != FProject)
        return;
    // Cleared before the search, so a record that cannot be found is not tried again.
    FPending = false;
    TDataSet* List = Key->DataSet();
    if (!Grid->DataLink()->Active() || !List->Locate(Key->FieldName(), FKey, 0))
        return;
    // The row after Locate minus the kept row: a record on row 7 with FRow 3 passes 4.
    Grid->ScrollData(Grid->DataLink()->ActiveRecord() - FRow);
}
