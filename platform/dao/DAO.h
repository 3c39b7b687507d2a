#pragma once
// The DBEngine stand-in: opens and compacts databases and gives their structure as DAO does. A file is
// recognised by its first bytes: SQLite files are read and written, Access files are only read.

#include "platform/dao/DaoObjects.h"

#include <memory>

namespace DAO {

enum class DatabaseKind { SQLite, Access };

class Database {
public:
    explicit Database(QString Name) : FName(std::move(Name)) {}
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    virtual ~Database() = default;

    const QString& Name() const { return FName; }
    // The engine that keeps the file, whose rules the names of its tables, fields and indexes follow.
    virtual DatabaseKind Kind() const = 0;
    const Collection<TableDef>& TableDefs() { return Structure().TableDefs; }
    const Collection<Relation>& Relations() { return Structure().Relations; }

    // Runs SQL that changes the database, as one transaction.
    virtual void Execute(const QString& SQL, int Options = 0) = 0;
    // Releases the file; the database cannot be used afterwards.
    virtual void Close() = 0;

protected:
    virtual const Schema& Structure() = 0;
    [[noreturn]] void RaiseClosed() const;

private:
    QString FName;
};

using DatabasePtr = std::shared_ptr<Database>;

class DBEngine {
public:
    // Connect may carry ";pwd=" and the password, up to its end (a ";" in it is part of it). An Access file that
    // stores a password is opened only with that password; SQLite files have none, so it is not checked there.
    DatabasePtr OpenDatabase(const QString& Name, bool Exclusive, bool ReadOnly, const QString& Connect);
    // Writes a compacted copy of SrcName to DstName, which must not exist; SrcName stays as it is.
    void CompactDatabase(const QString& SrcName, const QString& DstName, const QString& DstLocale, int Options,
                         const QString& SrcLocale);
};

// Raises EDAOError naming the file when it is missing, unreadable or neither kind.
DatabaseKind DetectDatabaseKind(const QString& FileName);

// Access files are read by a helper program, so that a damaged file cannot take the editor down.
// By default it is found beside the executable.
void SetAccessReaderPath(const QString& Path);
QString AccessReaderPath();
// How long the helper may take before the file counts as unreadable.
void SetAccessReadTimeout(int Milliseconds);
int AccessReadTimeout();

} // namespace DAO
