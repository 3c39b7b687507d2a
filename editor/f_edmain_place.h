#pragma once
// The table list's place: its current record (by its key, a number) and the row of the grid it is shown on, kept in
// the settings beside the last project, so that the list opens as it was left.

#include <QString>

class TField;
class TPropSaveFile;
class TvDBGrid;

class TListPlace {
public:
    // Takes the place kept in Section for the project the settings name.
    void Read(TPropSaveFile* PSFile, const QString& Section, const QString& Project);
    // Takes where Grid shows its current record, found again by Key, unless the place read for Project has not been
    // shown yet.
    void Take(const TvDBGrid* Grid, const TField* Key, const QString& Project);
    // Keeps the place taken or read for Project; none for another project.
    void Write(TPropSaveFile* PSFile, const QString& Section, const QString& Project) const;
    // Once, for the project the place was read for: makes the record kept current and shows it on its row.
    void Restore(TvDBGrid* Grid, TField* Key, const QString& Project);

private:
    QString FProject;
    int FKey = 0;
    int FRow = 0;
    bool FPending = false;
};
