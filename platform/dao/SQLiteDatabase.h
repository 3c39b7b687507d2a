#pragma once
// The SQLite engine of the DAO stand-in: reads the structure through SQLite's pragmas, runs SQL in a
// transaction and compacts with VACUUM INTO.

#include "platform/dao/DAO.h"

#include <memory>

class TSQLiteConnection;

namespace DAO {

class SQLiteDatabase : public Database {
public:
    // Raises EDAOError when the file cannot be opened, or is locked by another connection.
    SQLiteDatabase(const QString& FileName, bool Exclusive, bool ReadOnly);
    ~SQLiteDatabase() override;

    void Execute(const QString& SQL, int Options = 0) override;
    void Close() override;
    DatabaseKind Kind() const override { return DatabaseKind::SQLite; }

    // Writes a compacted copy of SrcName to DstName (a new or empty file).
    static void Compact(const QString& SrcName, const QString& DstName);

protected:
    const Schema& Structure() override;

private:
    // The open engine; raises when the database is closed.
    const TSQLiteConnection& Connection() const;
    void ReadStructure();

    std::unique_ptr<TSQLiteConnection> FDb;
    Schema FSchema;
    bool FSchemaRead = false;
};

} // namespace DAO
