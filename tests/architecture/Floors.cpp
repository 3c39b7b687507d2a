/*
 * Answers which folder may include which, from a fixed table of library folders and the floors
 * each links directly. FolderOf places a root-relative path in the longest known folder that
 * prefixes it. MayInclude then maps both folders to floors: a tests/<library> folder, and each
 * folder of the second table, follows a library's floor. The included folder must be a library
 * that Below reaches downward from that floor through the link lists.
 */
#include "Floors.h"

namespace {
// The prefix keeps its trailing slash, so what follows it is the library name: "tests/grid" minus
// the prefix is "grid".
const QString TestsPrefix = QStringLiteral("tests/");
} // namespace

TFloors::TFloors(TLibraries Libraries, TOthers Others) : FLibraries(std::move(Libraries)), FOthers(std::move(Others))
{
}

const TFloors& TFloors::House()
{
    // Built once, on the first call, and returned by reference. An empty floor in the second table
    // leaves FloorOf empty, so such a folder may include only its own files and tests/support.
    static const TFloors Floors(
        {
            {QStringLiteral("platform/rtl"), {}},
            {QStringLiteral("platform/core"), {QStringLiteral("platform/rtl")}},
            {QStringLiteral("platform/sqlite"), {QStringLiteral("platform/rtl")}},
            {QStringLiteral("platform/jet"), {QStringLiteral("platform/rtl")}},
            {QStringLiteral("platform/shell"), {QStringLiteral("platform/rtl")}},
            {QStringLiteral("platform/db"),
             {QStringLiteral("platform/core"), QStringLiteral("platform/sqlite"), QStringLiteral("platform/jet")}},
            {QStringLiteral("platform/dao"), {QStringLiteral("platform/sqlite"), QStringLiteral("platform/jet")}},
            {QStringLiteral("platform/vcl"), {QStringLiteral("platform/core")}},
            {QStringLiteral("platform/dbctrls"), {QStringLiteral("platform/vcl"), QStringLiteral("platform/db")}},
            {QStringLiteral("base"),
             {QStringLiteral("platform/vcl"), QStringLiteral("platform/shell"), QStringLiteral("platform/db")}},
            {QStringLiteral("controls"), {QStringLiteral("base"), QStringLiteral("platform/dbctrls")}},
            {QStringLiteral("grid"), {QStringLiteral("controls")}},
            {QStringLiteral("report"), {QStringLiteral("base")}},
            {QStringLiteral("editor"),
             {QStringLiteral("grid"), QStringLiteral("report"), QStringLiteral("platform/dao")}},
        },
        {
            // The benchmarks link every library; the fuzzers build the Access reader with the DAO objects, and the
            // dataset's LIKE with its text routines.
            {QStringLiteral("bench"), QStringLiteral("editor")},
            {QStringLiteral("fuzz"), QStringLiteral("platform/dao")},
            {QStringLiteral("fuzz/like"), QStringLiteral("platform/db")},
            {QStringLiteral("tests/architecture"), QString()},
            {QStringLiteral("tests/support"), QString()},
        });
    return Floors;
}

QStringList TFloors::Libraries() const
{
    QStringList Names;
    for (const auto& [Name, Floors] : FLibraries)
        Names << Name;
    return Names;
}

QStringList TFloors::StandsOn(const QString& Library) const
{
    const auto It = FLibraries.find(Library);
    // An unknown library stands on nothing, which ends Below's walk there.
    return It == FLibraries.end() ? QStringList() : It->second;
}

QString TFloors::FolderOf(const QString& Path) const
{
    QString Best;
    const auto Consider = [&](const QString& Folder) {
        // The slash keeps "fuzz" from claiming "fuzzy/x.cpp", and a file at the root matches
        // nothing. The longest match wins, so "fuzz/like/a.cpp" lands in "fuzz/like", not "fuzz".
        if (Path.startsWith(Folder + QLatin1Char('/')) && Folder.size() > Best.size())
            Best = Folder;
    };
    for (const auto& [Name, Floors] : FLibraries) {
        Consider(Name);
        Consider(TestsPrefix + Name); // tests/<folder> tests that folder
    }
    for (const auto& [Name, Floor] : FOthers)
        Consider(Name);
    return Best;
}

bool TFloors::MayInclude(const QString& From, const QString& To) const
{
    // A folder may always include its own files, and every tests/ folder may include the shared
    // test support.
    if (From == To || (IsSharedTestSupport(To) && From.startsWith(TestsPrefix)))
        return true;
    const QString Floor = FloorOf(From);
    // Only a library can be included from another folder. Below holds the floor itself, so
    // tests/grid may include grid and reaches down through controls and base, but never report,
    // which stands beside them.
    return !Floor.isEmpty() && FLibraries.count(To) && Below(Floor).contains(To);
}

bool TFloors::IsSharedTestSupport(const QString& Folder)
{
    return Folder == QStringLiteral("tests/support");
}

QString TFloors::FloorOf(const QString& Folder) const
{
    if (FLibraries.count(Folder))
        return Folder;
    // The second table is consulted before the tests/ rule, so tests/architecture keeps its empty
    // floor.
    if (const auto It = FOthers.find(Folder); It != FOthers.end())
        return It->second;
    if (Folder.startsWith(TestsPrefix) && FLibraries.count(Folder.mid(TestsPrefix.size())))
        return Folder.mid(TestsPrefix.size());
    return {};
}

QSet<QString> TFloors::Below(const QString& Library) const
{
    QSet<QString> Seen;
    // Depth-first with a stack; Seen is both the guard and the result, and it starts with Library
    // itself.
    QStringList Open {Library};
    while (!Open.isEmpty()) {
        const QString Next = Open.takeLast();
        if (Seen.contains(Next))
            continue; // a cycle in the table stops here; the link check names it
        Seen.insert(Next);
        Open << StandsOn(Next);
    }
    return Seen;
}
