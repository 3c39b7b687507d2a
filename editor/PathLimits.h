#pragma once
// The limits that the names and paths of the program's files keep. Each name the program or the database engine
// makes (the file itself, and beside it its journals, its lock and the temporary names of their writing), and each
// folder on the way still to be made, within the file system's limit of a name; the whole path within the engine's
// limit where the engine opens the file, else within the system's. Checked before a project is opened or made and
// before an export or the report is written, so that nothing is refused half way: a project that opens writable can
// always be saved.

#include <QString>
#include <QStringList>
#include <vector>

// A file the program is about to make or open.
struct TPlannedFile {
    QString Path;
    // What the program or the engine adds to the file's name for the files it makes beside it.
    QStringList Suffixes;
    // The database engine opens it.
    bool Engine = false;
};

// What the database engine makes beside a database it opens: its journals.
QStringList EngineFileSuffixes();
// What is made beside a project file: the engine's journals, the lock with its temporary name (InstanceLock.h), and
// the temporary name of a whole copy written over the file.
QStringList ProjectFileSuffixes();
// The temporary name of a whole copy (or a whole file) written over its name.
QString CopySuffix();

// Empty when each of Files keeps the limits; else one message refusing the first that does not, naming the limit
// and the path.
QString PathLimitProblem(const std::vector<TPlannedFile>& Files);
