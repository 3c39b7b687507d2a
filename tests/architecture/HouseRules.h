#pragma once
// The house's rules checked over a source tree; each check returns its violations, one readable line each
// ("path:line: what is wrong"), none when the tree keeps the rule.

#include "Floors.h"
#include "SourceTree.h"

#include <QSet>

class THouseRules {
public:
    THouseRules(const TSourceTree& Tree, const TFloors& Floors);

    // Every file lies in a folder on a floor and includes only files of its own folder or of the floors below.
    QStringList IncludesOffTheFloors() const;
    // Every library's link list in CMakeLists.txt names exactly the floors it stands on, and it includes
    // something of each of them.
    QStringList LinkListsOffTheFloors() const;
    // No header includes itself through others.
    QStringList IncludeCycles() const;
    // Outside the form loader no code names a class of a floor above it (inherits(), className(), the form
    // registry's look-ups, which ignore case; the name may stand on another line of the statement) or reads or
    // writes a property by a name that only a floor above it declares.
    QStringList ReachesUpByName() const;
    // A cell presenter (grid/<Name>CellPresenter) includes neither the grid's header nor anything that does.
    QStringList PresentersSeeTheGrid() const;
    // A unit's private state header <Unit>_State.h is included only by its slices: <Unit>.cpp, <Unit>_<Topic>.cpp
    // and a <Unit><Topic>.cpp that has no header of its own, beside it.
    QStringList StateOutsideItsSlices() const;
    // A grid feature (a file that includes a host interface grid/IGrid<Feature>Host.h, outside the grid's own
    // unit) sees the grid only through it: it includes nothing that includes the grid's header, and the grid's
    // header befriends no class but its own unit's.
    QStringList FeaturesReachingTheGrid() const;
    // The grid's header shows the published face: it names none of the hosts the grid hands its features, neither
    // a host interface (grid/IGrid<Feature>Host.h, the view) nor an adapter or the factory that makes one.
    QStringList HostsInThePublishedFace() const;
    // A form description sits beside its unit: <Unit>.form beside <Unit>.h and <Unit>.cpp.
    QStringList FormsAwayFromTheirUnits() const;
    // Every test folder with sources has its line in tests/CMakeLists.txt, and the folders below the widgets test
    // under Qt Core alone (norvane_core_tests).
    QStringList TestFoldersWithoutTheirProgram() const;

private:
    // The project files File includes, the includes of shared test support followed as if File made them.
    std::vector<TInclude> EffectiveIncludes(const TSourceFile& File) const;
    // Whether a file of Library includes one of Floor.
    bool IncludesAnyOf(const QString& Library, const QString& Floor) const;
    // Folders whose files declare Name, from the declarations collected by kind.
    QSet<QString> DeclaringFolders(const std::map<QString, QSet<QString>>& Declared, const QString& Name) const;
    bool Reachable(const QString& From, const QSet<QString>& Folders) const;
    static bool IsFormLoader(const QString& Path);
    // Whether Path includes Target, directly or through other files.
    bool IncludesThrough(const QString& Path, const QString& Target) const;

    const TSourceTree& FTree;
    const TFloors& FFloors;
    std::map<QString, QSet<QString>> FClasses;    // class name, upper case -> library folders that declare it
    std::map<QString, QSet<QString>> FProperties; // published property name -> library folders that declare it
};
