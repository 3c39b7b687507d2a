#pragma once
// The statements a dataset writes its rows with, prepared once for each kind and set of columns and run again
// with new parameters, instead of being compiled anew for every posted row. A dataset empties its cache whenever
// what the texts were made from may change: on open, refresh and close, and before its connection closes.

#include "platform/sqlite/SQLite.h"

#include <functional>
#include <memory>
#include <vector>

class TPostStatements {
public:
    enum TKind { skInsert, skUpdate, skDelete, skReadBack };

    // One run of a cached statement: it is reset and its parameters cleared when the run ends, so that an
    // idle statement holds no lock and no bound value.
    class TRun {
    public:
        explicit TRun(TSQLiteStatement& Stmt) : FStmt(Stmt) {}
        ~TRun() { FStmt.Reset(); }
        TRun(const TRun&) = delete;
        TRun& operator=(const TRun&) = delete;
        TSQLiteStatement& operator*() const { return FStmt; }
        TSQLiteStatement* operator->() const { return &FStmt; }

    private:
        TSQLiteStatement& FStmt;
    };

    // The statement of Kind over Columns on Db, ready to bind; Text gives its SQL the first time it is needed.
    TRun Use(const TSQLiteConnection& Db, TKind Kind, const std::vector<int>& Columns,
             const std::function<QString()>& Text);
    // Finalizes every statement: before the connection closes or the texts would change.
    void Clear() noexcept;

private:
    struct TEntry {
        TKind Kind;
        std::vector<int> Columns;
        std::unique_ptr<TSQLiteStatement> Stmt;
    };

    const TSQLiteConnection* FDb = nullptr;
    std::vector<TEntry> FEntries;
};
