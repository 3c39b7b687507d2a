#pragma once
// The house's floors: each library folder with the floors it stands on directly (its link list), and where the
// folders that are no library (tests, benchmarks, the fuzzer) stand. A folder may include its own files and those
// of every floor below it, never one above or beside it.

#include <QSet>
#include <QString>
#include <QStringList>
#include <map>

class TFloors {
public:
    // Library folder -> the library folders it links directly.
    using TLibraries = std::map<QString, QStringList>;
    // Folder that is no library -> the library whose floor it follows (empty: none, it stands on Qt alone).
    using TOthers = std::map<QString, QString>;

    TFloors(TLibraries Libraries, TOthers Others);
    // The floors the house is built on.
    static const TFloors& House();

    QStringList Libraries() const;
    QStringList StandsOn(const QString& Library) const;
    // The folder Path (relative to the root) belongs to: a library, tests/<library> or another known folder;
    // empty when it is on no floor.
    QString FolderOf(const QString& Path) const;
    // Whether a file of folder From may include one of folder To.
    bool MayInclude(const QString& From, const QString& To) const;
    // Test support headers belong to no floor: what they include counts for the file that includes them.
    static bool IsSharedTestSupport(const QString& Folder);

private:
    // The library whose floor Folder follows.
    QString FloorOf(const QString& Folder) const;
    // Library and every floor below it.
    QSet<QString> Below(const QString& Library) const;

    TLibraries FLibraries;
    TOthers FOthers;
};
