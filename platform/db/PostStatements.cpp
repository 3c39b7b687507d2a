#include "platform/db/PostStatements.h"

#include <algorithm>

namespace {

// Updates may change any set of columns; the cache keeps the most recent few, so its memory stays bounded.
constexpr std::size_t kMaxStatements = 16;

}  // namespace

TPostStatements::TRun TPostStatements::Use(const TSQLiteConnection& Db, TKind Kind, const std::vector<int>& Columns,
                                           const std::function<QString()>& Text)
{
    if (&Db != FDb) {
        Clear();
        FDb = &Db;
    }
    auto It = std::find_if(FEntries.begin(), FEntries.end(),
                           [&](const TEntry& E) { return E.Kind == Kind && E.Columns == Columns; });
    if (It == FEntries.end()) {
        auto Stmt = std::make_unique<TSQLiteStatement>(Db, Text());
        if (FEntries.size() >= kMaxStatements)
            FEntries.erase(FEntries.begin());
        FEntries.push_back({Kind, Columns, std::move(Stmt)});
        It = FEntries.end() - 1;
    }
    return TRun(*It->Stmt);
}

void TPostStatements::Clear() noexcept
{
    FEntries.clear();
    FDb = nullptr;
}
