/*
 * Checks the source tree against the floor table and a set of layering rules; each check is a
 * read-only pass over TSourceTree that returns one message per violation. The constructor runs
 * first and indexes which library folders declare each class (by upper-cased name) and each
 * Q_PROPERTY; ReachesUpByName consults that index. The include checks combine FolderOf and
 * MayInclude from TFloors, and the link-list check parses CMakeLists.txt with a regular
 * expression. The grid rules follow include chains with IncludesThrough and scan the grid header
 * for friends and host names.
 */
#include "HouseRules.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Builds the message prefix "path:line: "; callers that hold a 0-based code index add one first.
QString At(const TSourceFile& File, int Line)
{
    return QStringLiteral("%1:%2: ").arg(File.Path).arg(Line);
}

// Target name -> folder, and folder -> the norvane libraries it links, as CMakeLists.txt declares them.
struct TLinkLists {
    std::map<QString, QString> Folders;
    std::map<QString, QStringList> Links;
};

TLinkLists ReadLinkLists(const QString& CMake)
{
    // Group 1 is the target, group 2 its folder, and group 3 the rest of the call up to the first
    // closing parenthesis; the tokens of group 3 that start with norvane_ are taken as linked
    // targets.
    static const QRegularExpression Library(QStringLiteral(R"re(norvane_library\(\s*(\w+)\s+(\S+)([^)]*)\))re"));
    TLinkLists Lists;
    std::map<QString, QStringList> TargetsLinked;
    for (auto It = Library.globalMatch(CMake); It.hasNext();) {
        const auto M = It.next();
        Lists.Folders[M.captured(1)] = M.captured(2);
        for (const QString& Token : M.captured(3).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (Token.startsWith(QStringLiteral("norvane_")))
                TargetsLinked[M.captured(2)] << Token;
    }
    // Links are resolved only after every call is read, so a target may be linked before it is
    // declared; a linked target that no norvane_library declares is dropped. For example,
    // "norvane_library(norvane_grid grid PUBLIC norvane_controls)" gives grid a link to the folder
    // of norvane_controls.
    for (const auto& [Folder, Targets] : TargetsLinked)
        for (const QString& Target : Targets)
            if (const auto It = Lists.Folders.find(Target); It != Lists.Folders.end())
                Lists.Links[Folder] << It->second;
    return Lists;
}

// The cycle closed by an include of Stack's Start, written from its smallest file so that each is named once.
QString CycleText(const QStringList& Stack, qsizetype Start)
{
    // Stack [x, c, a, b], closed by an include of c (Start 1), gives [c, a, b], which is rotated
    // to [a, b, c] and closed as "a -> b -> c -> a". The same cycle entered at another file yields
    // the same text.
    QStringList Cycle = Stack.mid(Start);
    const auto Smallest = std::min_element(Cycle.begin(), Cycle.end()) - Cycle.begin();
    std::rotate(Cycle.begin(), Cycle.begin() + Smallest, Cycle.end());
    Cycle << Cycle.first();
    return QStringLiteral("include cycle: ") + Cycle.join(QStringLiteral(" -> "));
}

void FindCycles(const TSourceTree& Tree, const QString& Path, QStringList& Stack, QSet<QString>& Done,
                QStringList& Cycles)
{
    // A path still on the stack means an include back into the current chain: a cycle, which is
    // reported and not followed.
    if (const qsizetype Open = Stack.indexOf(Path); Open >= 0) {
        Cycles << CycleText(Stack, Open);
        return;
    }
    // Files finished from an earlier root are not walked again, so each file's includes are
    // explored once over the whole run.
    if (Done.contains(Path))
        return;
    Stack << Path;
    for (const TInclude& I : Tree.File(Path)->Includes)
        FindCycles(Tree, I.Path, Stack, Done, Cycles);
    Stack.removeLast();
    Done.insert(Path);
}

// The lines of the statement that Line is part of, which may be written over several: back to the line after one
// that ends a statement, opens or closes a block or is a preprocessor line, and on to the line that ends it.
std::pair<int, int> StatementAround(const QStringList& Code, int Line)
{
    // A line ends a statement when it is a preprocessor line or ends with ;, { or }. With "auto C
    // = FindComponentClass(" followed by "QStringLiteral("TFoo"));", a match on the first line
    // yields both lines.
    const auto Ends = [&](int At) {
        const QString Text = Code[At].trimmed();
        return Text.startsWith(QLatin1Char('#')) || Text.endsWith(QLatin1Char(';')) || Text.endsWith(QLatin1Char('{'))
            || Text.endsWith(QLatin1Char('}'));
    };
    // Walks back while the previous line does not end a statement, and forward while the current
    // one does not, stopping at the ends of the file.
    int First = Line;
    while (First > 0 && !Ends(First - 1))
        --First;
    int Last = Line;
    while (Last + 1 < Code.size() && !Ends(Last))
        ++Last;
    return {First, Last};
}

} // namespace

THouseRules::THouseRules(const TSourceTree& Tree, const TFloors& Floors) : FTree(Tree), FFloors(Floors)
{
    // Only a class or struct whose name is followed by an optional final and then : or { counts,
    // so a forward declaration ending in ; declares nothing.
    static const QRegularExpression Class(QStringLiteral(R"re(^\s*(?:class|struct)\s+(\w+)\s*(?:final\s*)?[:{])re"));
    // Group 1 is the word just before READ or MEMBER, the property's name.
    static const QRegularExpression Property(QStringLiteral(R"re(Q_PROPERTY\(.*?\s(\w+)\s+(?:READ|MEMBER)\b)re"));
    for (const auto& [Path, File] : FTree.Files()) {
        const QString Folder = FFloors.FolderOf(Path);
        // Tests, benchmarks and the other folders declare nothing; only library folders can own a
        // name.
        if (!FFloors.Libraries().contains(Folder))
            continue;
        for (const QString& Line : File.Code) {
            if (const auto M = Class.match(Line); M.hasMatch())
                FClasses[M.captured(1).toUpper()].insert(Folder);
            if (const auto M = Property.match(Line); M.hasMatch())
                FProperties[M.captured(1)].insert(Folder);
        }
    }
}

QStringList THouseRules::IncludesOffTheFloors() const
{
    QStringList Found;
    for (const auto& [Path, File] : FTree.Files()) {
        const QString Folder = FFloors.FolderOf(Path);
        // Reported once for the file; its includes go unchecked, since it has no floor to measure
        // them against.
        if (Folder.isEmpty()) {
            Found << Path + QStringLiteral(": lies in a folder on no floor");
            continue;
        }
        // Shared support headers are skipped here; their includes are checked in each test file
        // that includes them, through EffectiveIncludes.
        if (TFloors::IsSharedTestSupport(Folder))
            continue;
        for (const TInclude& I : EffectiveIncludes(File)) {
            // An include on no floor gives an empty To, which MayInclude refuses, so it is
            // reported with an empty folder.
            const QString To = FFloors.FolderOf(I.Path);
            if (!FFloors.MayInclude(Folder, To))
                Found << At(File, I.Line)
                             + QStringLiteral("%1 includes %2, of %3, which is not below it").arg(Folder, I.Path, To);
        }
    }
    Found.removeDuplicates();
    return Found;
}

QStringList THouseRules::LinkListsOffTheFloors() const
{
    const TLinkLists Lists = ReadLinkLists(FTree.Text(QStringLiteral("CMakeLists.txt")));
    QStringList Found;
    const auto Say = [&](const QString& Text) { Found << QStringLiteral("CMakeLists.txt: ") + Text; };
    for (const auto& [Target, Folder] : Lists.Folders)
        if (!FFloors.Libraries().contains(Folder))
            Say(QStringLiteral("%1 is a library on no floor").arg(Folder));
    for (const QString& Library : FFloors.Libraries()) {
        const auto Linked = Lists.Links.find(Library);
        const QStringList Links = Linked == Lists.Links.end() ? QStringList() : Linked->second;
        const QStringList Floors = FFloors.StandsOn(Library);
        const auto HasLibrary = [&](const auto& Target) { return Target.second == Library; };
        if (std::none_of(Lists.Folders.begin(), Lists.Folders.end(), HasLibrary))
            Say(QStringLiteral("%1 has no library").arg(Library));
        for (const QString& Link : Links)
            if (!Floors.contains(Link))
                Say(QStringLiteral("%1 links %2, a floor it does not stand on").arg(Library, Link));
        for (const QString& Floor : Floors) {
            if (!Links.contains(Floor))
                Say(QStringLiteral("%1 does not link %2, which it stands on").arg(Library, Floor));
            // MayInclude(Floor, Library) holds when Library is at or below Floor, so the two would
            // stand on each other in a loop.
            if (FFloors.MayInclude(Floor, Library))
                Say(QStringLiteral("%1 and %2 stand on each other").arg(Library, Floor));
            // Counts only direct includes from files whose folder is Library itself, not from
            // tests/<library>.
            if (!IncludesAnyOf(Library, Floor))
                Say(QStringLiteral("%1 stands on %2 but includes nothing of it").arg(Library, Floor));
        }
    }
    return Found;
}

QStringList THouseRules::IncludeCycles() const
{
    QStringList Cycles;
    // Done is shared by all roots, while each root starts a fresh stack; the rotated cycle text
    // lets removeDuplicates keep one line per cycle.
    QSet<QString> Done;
    for (const auto& [Path, File] : FTree.Files()) {
        QStringList Stack;
        FindCycles(FTree, Path, Stack, Done, Cycles);
    }
    Cycles.removeDuplicates();
    return Cycles;
}

QStringList THouseRules::ReachesUpByName() const
{
    // inherits("…"), className() compared with "…", and the form registry asked for a class by its name.
    static const QRegularExpression ByName(
        QStringLiteral(R"re(\binherits\(|\bclassName\(\)|\bFindComponentClass\(|\bComponentClassNames\(\))re"));
    // The first argument must be a string literal, possibly wrapped in one call such as
    // QByteArray("Caption"); a property named through a variable is not checked.
    static const QRegularExpression PropertyName(
        QStringLiteral(R"re(\b(?:setProperty|property|indexOfProperty)\(\s*(?:\w+\(\s*)?"([^"]*)")re"));
    QStringList Found;
    for (const auto& [Path, File] : FTree.Files()) {
        const QString Folder = FFloors.FolderOf(Path);
        // Files on no floor are already reported by IncludesOffTheFloors; support headers and the
        // form loader and registry units are exempt.
        if (Folder.isEmpty() || TFloors::IsSharedTestSupport(Folder) || IsFormLoader(Path))
            continue;
        // Reports only when no declaring folder can be included from Folder, sorting the folder
        // list so the message is stable. A file of report naming a class declared only in grid is
        // reported, since grid is not below report.
        const auto Check = [&](const QSet<QString>& Folders, int Line, const QString& Name, const char* What) {
            if (!Reachable(Folder, Folders)) {
                QStringList Names = Folders.values();
                Names.sort();
                Found << At(File, Line + 1) + QString::fromLatin1(What).arg(Name, Names.join(QStringLiteral(", ")));
            }
        };
        // Code lines are 0-based, so each message carries the line number plus one.
        for (int Line = 0; Line < File.Code.size(); ++Line) {
            if (ByName.match(File.Code[Line]).hasMatch()) {
                // Every string literal of the whole statement is taken as a class name, because
                // the name may sit on a later line of the call. Literals that name no declared
                // class pass, because Reachable accepts an empty set.
                const auto [First, Last] = StatementAround(File.Code, Line);
                for (int Part = First; Part <= Last; ++Part)
                    for (const QString& Name : TSourceTree::Literals(File.Code[Part]))
                        Check(DeclaringFolders(FClasses, Name.toUpper()), Part, Name,
                              "names the class %1 of %2 by its name");
            }
            for (auto It = PropertyName.globalMatch(File.Code[Line]); It.hasNext();) {
                const QString Name = It.next().captured(1);
                Check(DeclaringFolders(FProperties, Name), Line, Name, "names the property %1 that only %2 declares");
            }
        }
    }
    Found.removeDuplicates();
    return Found;
}

// Stack-driven walk: each path is added once, and only headers of tests/support are followed
// further. Their includes carry the line of File's own include that led there, so a violation is
// reported where File wrote it.
std::vector<TInclude> THouseRules::EffectiveIncludes(const TSourceFile& File) const
{
    std::vector<TInclude> Found;
    QSet<QString> Seen;
    std::vector<std::pair<QString, int>> Open; // file to follow, line of File that led there
    for (const TInclude& I : File.Includes)
        Open.emplace_back(I.Path, I.Line);
    while (!Open.empty()) {
        const auto [Path, Line] = Open.back();
        Open.pop_back();
        if (Seen.contains(Path))
            continue;
        Seen.insert(Path);
        Found.push_back({Path, Line});
        if (TFloors::IsSharedTestSupport(FFloors.FolderOf(Path)))
            for (const TInclude& I : FTree.File(Path)->Includes)
                Open.emplace_back(I.Path, Line);
    }
    return Found;
}

bool THouseRules::IncludesAnyOf(const QString& Library, const QString& Floor) const
{
    return std::any_of(FTree.Files().begin(), FTree.Files().end(), [&](const auto& F) {
        return FFloors.FolderOf(F.first) == Library
            && std::any_of(F.second.Includes.begin(), F.second.Includes.end(),
                           [&](const TInclude& I) { return FFloors.FolderOf(I.Path) == Floor; });
    });
}

QSet<QString> THouseRules::DeclaringFolders(const std::map<QString, QSet<QString>>& Declared, const QString& Name) const
{
    const auto It = Declared.find(Name);
    return It == Declared.end() ? QSet<QString>() : It->second;
}

// True also when no folder declares the name: what the tree does not declare is no floor's own.
bool THouseRules::Reachable(const QString& From, const QSet<QString>& Folders) const
{
    // One includable declaring folder is enough, so a name declared both below and above From
    // passes.
    return Folders.isEmpty()
        || std::any_of(Folders.begin(), Folders.end(), [&](const QString& To) { return FFloors.MayInclude(From, To); });
}

namespace {

const QString GridHeader = QStringLiteral("grid/vDBGrid.h");

// completeBaseName drops only the last suffix: "grid/A.B.h" gives "A.B".
QString BaseName(const QString& Path)
{
    return QFileInfo(Path).completeBaseName();
}

QString Dir(const QString& Path)
{
    return QFileInfo(Path).path();
}

} // namespace

bool THouseRules::IncludesThrough(const QString& Path, const QString& Target) const
{
    QSet<QString> Seen;
    // Walks includes with a stack and skips files that are not in the tree. Seen keeps each
    // included file from being queued twice, which also ends include cycles.
    QStringList Open {Path};
    while (!Open.isEmpty()) {
        const TSourceFile* File = FTree.File(Open.takeLast());
        if (!File)
            continue;
        for (const TInclude& I : File->Includes) {
            if (I.Path == Target)
                return true;
            if (!Seen.contains(I.Path)) {
                Seen.insert(I.Path);
                Open << I.Path;
            }
        }
    }
    return false;
}

QStringList THouseRules::PresentersSeeTheGrid() const
{
    QStringList Found;
    for (const auto& [Path, File] : FTree.Files())
        if (Dir(Path) == QStringLiteral("grid") && BaseName(Path).endsWith(QStringLiteral("CellPresenter"))
            && IncludesThrough(Path, GridHeader))
            Found << Path + QStringLiteral(": a presenter includes the grid (%1)").arg(GridHeader);
    return Found;
}

QStringList THouseRules::StateOutsideItsSlices() const
{
    QStringList Found;
    for (const auto& [Path, File] : FTree.Files())
        for (const TInclude& I : File.Includes) {
            const QString State = BaseName(I.Path);
            // Only .h headers whose base name ends in _State count; chopped(6) drops "_State" to
            // give the unit.
            if (!State.endsWith(QStringLiteral("_State")) || !I.Path.endsWith(QStringLiteral(".h")))
                continue;
            const QString Unit = State.chopped(6);
            const QString Name = BaseName(Path);
            const bool OwnHeader = FTree.File(Dir(Path) + u'/' + Name + QStringLiteral(".h"));
            // A slice must be a .cpp in the state header's own folder. With report/Foo_State.h,
            // report/Foo.cpp and report/Foo_Print.cpp qualify, report/FooPrint.cpp qualifies only
            // while report/FooPrint.h does not exist, and report/Foo.h never does.
            const bool Slice = Path.endsWith(QStringLiteral(".cpp")) && Dir(Path) == Dir(I.Path)
                && (Name == Unit || Name.startsWith(Unit + u'_') || (Name.startsWith(Unit) && !OwnHeader));
            if (!Slice)
                Found << At(File, I.Line) + QStringLiteral("%1 is no slice of %2 but includes its state").arg(Path, Unit);
        }
    return Found;
}

QStringList THouseRules::FeaturesReachingTheGrid() const
{
    static const QRegularExpression Host(QStringLiteral(R"re(^grid/IGrid\w+Host\.h$)re"));
    static const QRegularExpression Friend(QStringLiteral(R"re(\bfriend\s+(?:class|struct)\s+(\w+))re"));
    QStringList Found;
    QSet<QString> Features;
    for (const auto& [Path, File] : FTree.Files()) {
        // Features are files directly in grid, outside the vDBGrid unit, that directly include a
        // grid/IGrid<X>Host.h. They are keyed by base name, so a feature's header and .cpp both
        // count.
        if (Dir(Path) != QStringLiteral("grid") || BaseName(Path).startsWith(QStringLiteral("vDBGrid")))
            continue;
        const bool Hosted = std::any_of(File.Includes.begin(), File.Includes.end(),
                                        [](const TInclude& I) { return Host.match(I.Path).hasMatch(); });
        if (Hosted)
            Features << BaseName(Path);
    }
    // The feature's header and its .cpp alike.
    for (const auto& [Path, File] : FTree.Files())
        if (Dir(Path) == QStringLiteral("grid") && Features.contains(BaseName(Path)) && IncludesThrough(Path, GridHeader))
            Found << Path + QStringLiteral(": a feature includes the grid (%1) beside its host").arg(GridHeader);
    // Each class declared in a feature's files, by name.
    static const QRegularExpression Class(QStringLiteral(R"re(^\s*(?:class|struct)\s+(\w+)\s*(?:final\s*)?[:{])re"));
    // Class names are matched as written here, unlike the upper-cased index the constructor
    // builds.
    QSet<QString> FeatureClasses;
    for (const auto& [Path, File] : FTree.Files())
        if (Dir(Path) == QStringLiteral("grid") && Features.contains(BaseName(Path)))
            for (const QString& Line : File.Code)
                if (const auto M = Class.match(Line); M.hasMatch())
                    FeatureClasses << M.captured(1);
    // Every friend class or struct in the grid header is checked, several per line through
    // globalMatch.
    if (const TSourceFile* Grid = FTree.File(GridHeader))
        for (int Line = 0; Line < Grid->Code.size(); ++Line)
            for (auto It = Friend.globalMatch(Grid->Code[Line]); It.hasNext();)
                if (const QString Name = It.next().captured(1); FeatureClasses.contains(Name))
                    Found << At(*Grid, Line + 1) + QStringLiteral("the grid befriends the feature %1").arg(Name);
    return Found;
}

QStringList THouseRules::HostsInThePublishedFace() const
{
    // The adapters are T<Feature>Host; the option objects' host the grid derives from (TvDBGridOptionsHost) is none.
    static const QRegularExpression Host(QStringLiteral(R"re(\b(IGrid\w*Host|IGridView|TViewOf|T[A-Z]\w*Host)\b)re"));
    QStringList Found;
    // Only the first host name on a line is reported, since each line is matched once.
    if (const TSourceFile* Grid = FTree.File(GridHeader))
        for (int Line = 0; Line < Grid->Code.size(); ++Line)
            if (const auto M = Host.match(Grid->Code[Line]); M.hasMatch())
                Found << At(*Grid, Line + 1) + QStringLiteral("the grid's header names the host %1").arg(M.captured(1));
    return Found;
}

QStringList THouseRules::FormsAwayFromTheirUnits() const
{
    QStringList Found;
    for (const QString& Form : FTree.Forms()) {
        // For grid/Foo.form the unit is grid/Foo; a missing .h and a missing .cpp are each their
        // own message.
        const QString Unit = Dir(Form) + u'/' + BaseName(Form);
        for (const char* Ext : {".h", ".cpp"})
            if (!FTree.File(Unit + QLatin1String(Ext)))
                Found << Form + QStringLiteral(": no %1%2 beside it").arg(BaseName(Form), QLatin1String(Ext));
    }
    return Found;
}

QStringList THouseRules::TestFoldersWithoutTheirProgram() const
{
    // Matches a line that opens with either test function. Group 2 is the second argument, the
    // test folder, with a closing parenthesis that directly follows it removed:
    // "norvane_core_tests(db_tests platform/db)" maps tests/platform/db to norvane_core_tests.
    static const QRegularExpression Line(QStringLiteral(R"re(^\s*(norvane_core_tests|norvane_tests)\(\s*\w+\s+(\S+))re"),
                                         QRegularExpression::MultilineOption);
    std::map<QString, QString> Programs; // test folder -> the function that makes its program
    for (auto It = Line.globalMatch(FTree.Text(QStringLiteral("tests/CMakeLists.txt"))); It.hasNext();) {
        const auto M = It.next();
        Programs[QStringLiteral("tests/") + M.captured(2).remove(QLatin1Char(')'))] = M.captured(1);
    }
    static const QStringList CoreOnly {QStringLiteral("platform/rtl"), QStringLiteral("platform/core"),
                                       QStringLiteral("platform/sqlite"), QStringLiteral("platform/jet"),
                                       QStringLiteral("platform/db"), QStringLiteral("platform/dao")};
    QStringList Found;
    for (const auto& [Path, File] : FTree.Files()) {
        // Only .cpp files count, each looked up by its exact folder, so a subfolder needs its own
        // line.
        if (!Path.startsWith(QStringLiteral("tests/")) || !Path.endsWith(QStringLiteral(".cpp"))
            || Dir(Path) == QStringLiteral("tests/support"))
            continue;
        // mid(6) strips "tests/", so tests/platform/db is checked as platform/db against the
        // folders that must use norvane_core_tests.
        const auto It = Programs.find(Dir(Path));
        if (It == Programs.end())
            Found << Path + QStringLiteral(": its folder has no test program in tests/CMakeLists.txt");
        else if (CoreOnly.contains(Dir(Path).mid(6)) && It->second != QStringLiteral("norvane_core_tests"))
            Found << Path + QStringLiteral(": a folder below the widgets tests under Qt Core alone");
    }
    Found.removeDuplicates();
    return Found;
}

bool THouseRules::IsFormLoader(const QString& Path)
{
    // Matched by unit, the path without its last suffix, so both the header and the .cpp of each
    // listed unit are exempt.
    const QString Unit = QFileInfo(Path).path() + QLatin1Char('/') + QFileInfo(Path).completeBaseName();
    return Unit == QStringLiteral("platform/vcl/FormLoader") || Unit == QStringLiteral("platform/core/FormRegistry");
}
