/*
 * Builds a fresh project by running the template's SQL script on a new SQLite file.
 */
#include "BenchProject.h"

#include <QFile>
#include <sqlite3.h>

bool MakeProject(const QString& FileName)
{
    QFile Script(QStringLiteral(NORVANE_SOURCE_DIR "/editor/empty_prj.sql"));
    if (!Script.open(QIODevice::ReadOnly))
        return false;
    // The old file goes first, so the script runs on an empty database.
    QFile::remove(FileName);
    sqlite3* Db = nullptr;
    sqlite3_open(QFile::encodeName(FileName).constData(), &Db);
    const bool Ok = sqlite3_exec(Db, Script.readAll().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(Db);
    return Ok;
}
