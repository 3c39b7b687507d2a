#pragma once
// The export of the update files, run by the main window's "Create update files...": a copy of the project, a
// copy of the NEW database (the model) and the updater, written into an output folder;
// optionally a copy of the OLD database as a test database and a test run of the updater on it.

#include <QString>

class TEdData;

struct TExportOptions {
    QString OutputDir;        // a name or relative path below the output folder (TEdPlaces), or an absolute path
    bool UseVersion = true;   // the OLD version goes into the file names
    bool DeleteData = true;   // the model copy is emptied of all rows (a SQLite one: an Access copy keeps them)
    bool TestRun = true;      // the OLD database is copied as "TestModel.mdb" and the updater started on it
};

// "v" followed by the version when it is used.
QString UpdateFileTag(const QString& OldVersion, bool UseVersion);
// Text that can stand inside a file name as it is: no folder separators, "..", quotes or control characters.
bool IsPlainFileNamePart(const QString& Text);

// Writes the update files of Data's open project; each step is checked and the first failure ends the export
// with one message. True when every file was written.
bool ExportUpdateFiles(TEdData& Data, const TExportOptions& Options);
