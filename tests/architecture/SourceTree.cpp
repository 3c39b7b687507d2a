#include "SourceTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Hidden folders, build folders (whatever their name: they hold a CMakeCache.txt) and test fixtures.
bool IsLeftOut(const QDir& Root, const QString& RelativeDir)
{
    // Only the first segment of the folder decides whether it is a build folder: "build-x/sub" is
    // left out when build-x/CMakeCache.txt exists.
    const QString Top = RelativeDir.section(QLatin1Char('/'), 0, 0);
    // The fixtures folder is matched exactly or with a trailing slash, so a sibling such as
    // "tests/fixturesX" still counts.
    return Top.startsWith(QLatin1Char('.')) || QFileInfo::exists(Root.filePath(Top + QStringLiteral("/CMakeCache.txt")))
        || RelativeDir == QStringLiteral("tests/fixtures") || RelativeDir.startsWith(QStringLiteral("tests/fixtures/"));
}

// Index after the literal that starts at Quote (a '"' or '\'').
qsizetype SkipQuoted(const QString& Code, qsizetype Quote)
{
    // End is the opening quote itself, so a "..." literal closes at the next '"' and a '...' one
    // at the next '\''.
    const QChar End = Code[Quote];
    qsizetype I = Quote + 1;
    // A line break also ends the literal, so an unclosed quote cannot blank or hide the rest of
    // the file; the step of 2 skips an escaped character, so in "a\"b" the literal closes at the
    // last quote.
    while (I < Code.size() && Code[I] != End && Code[I] != QLatin1Char('\n'))
        I += Code[I] == QLatin1Char('\\') ? 2 : 1;
    // A trailing backslash can step past the end, and the clamp keeps the result at Code.size().
    return std::min(I + 1, Code.size());
}

// Index after the raw literal whose opening '"' is at Quote: R"delim( ... )delim".
qsizetype SkipRaw(const QString& Code, qsizetype Quote)
{
    // With no '(' after the quote, or no closing sequence, the rest of the text counts as literal.
    const qsizetype Open = Code.indexOf(QLatin1Char('('), Quote);
    if (Open < 0)
        return Code.size();
    // The delimiter is whatever lies between '"' and '('. For R"-(a)" // b)-" it is "-", so Close
    // is )-" and the )" after the a does not end the literal.
    const QString Close = QLatin1Char(')') + Code.mid(Quote + 1, Open - Quote - 1) + QLatin1Char('"');
    const qsizetype End = Code.indexOf(Close, Open);
    return End < 0 ? Code.size() : End + Close.size();
}

// Spaces replace every character except '\n', so lines and columns after a block comment keep
// their numbers.
void Blank(QString& Code, qsizetype From, qsizetype To)
{
    for (qsizetype I = From; I < To; ++I)
        if (Code[I] != QLatin1Char('\n'))
            Code[I] = QLatin1Char(' ');
}

} // namespace

// Paths are relative to the root and "/"-separated, as QDir::relativeFilePath gives them.
TSourceTree::TSourceTree(QString Root) : FRoot(std::move(Root))
{
    const QDir RootDir(FRoot);
    QDirIterator It(FRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.form")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (It.hasNext()) {
        const QString Path = RootDir.relativeFilePath(It.next());
        // The folder checked is the file's relative folder, e.g. "tests/fixtures" for
        // tests/fixtures/Sample.h.
        if (IsLeftOut(RootDir, QFileInfo(Path).path()))
            continue;
        if (Path.endsWith(QStringLiteral(".form")))
            FForms << Path;
        else
            FFiles[Path] = TSourceFile {Path, {}, {}};
    }
    // The iterator's order depends on the file system, so the forms are sorted to give a stable
    // order.
    FForms.sort();
    // Every path is entered before any file is read, because Resolve accepts only a name that is
    // already a key of FFiles. Reading during the walk would drop includes of files found later.
    for (auto& [Path, File] : FFiles)
        Read(Path);
}

// Returns null for any path not read as code, including .form files and files in left-out folders.
const TSourceFile* TSourceTree::File(const QString& Path) const
{
    const auto It = FFiles.find(Path);
    return It == FFiles.end() ? nullptr : &It->second;
}

// Reads from disk again on every call; a file that cannot be opened gives empty text and so no
// lines of code.
QString TSourceTree::Text(const QString& Path) const
{
    QFile F(FRoot + QLatin1Char('/') + Path);
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

QString TSourceTree::WithoutComments(const QString& Code)
{
    QString Out = Code;
    qsizetype I = 0;
    while (I < Out.size()) {
        const QChar C = Out[I];
        const QChar Next = I + 1 < Out.size() ? Out[I + 1] : QChar();
        // R counts as a raw prefix only when it does not follow a letter or digit.
        if (C == QLatin1Char('R') && Next == QLatin1Char('"') && (I == 0 || !Out[I - 1].isLetterOrNumber()))
            I = SkipRaw(Out, I + 1);
        else if (C == QLatin1Char('"') || (C == QLatin1Char('\'') && (I == 0 || !Out[I - 1].isLetterOrNumber())))
            I = SkipQuoted(Out, I); // a quote after a digit separates digits: 1'000
        else if (C == QLatin1Char('/') && Next == QLatin1Char('/')) {
            // A // comment runs up to the line break, which is kept; on the last line without a
            // break it runs to the end.
            const qsizetype End = Out.indexOf(QLatin1Char('\n'), I);
            Blank(Out, I, End < 0 ? Out.size() : End);
            I = End < 0 ? Out.size() : End;
        } else if (C == QLatin1Char('/') && Next == QLatin1Char('*')) {
            const qsizetype End = Out.indexOf(QStringLiteral("*/"), I + 2);
            const qsizetype Stop = End < 0 ? Out.size() : End + 2;
            Blank(Out, I, Stop);
            I = Stop;
        } else
            ++I;
    }
    return Out;
}

// The capture keeps backslash escapes as written, so inherits("TvGrid") yields TvGrid and a
// literal with no escapes yields exactly its text.
QStringList TSourceTree::Literals(const QString& Line)
{
    static const QRegularExpression Literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QStringList Found;
    for (auto It = Literal.globalMatch(Line); It.hasNext();)
        Found << It.next().captured(1);
    return Found;
}

void TSourceTree::Read(const QString& Path)
{
    // The directive may be indented and may have spaces around '#'. Comments are blanked before
    // this runs, so a commented-out include no longer matches. Capture 1 holds a quoted name and
    // capture 2 an angle-bracket one.
    static const QRegularExpression Include(QStringLiteral(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re"));
    // The entry exists already from the constructor, so this only fills it.
    TSourceFile& File = FFiles[Path];
    File.Code = WithoutComments(Text(Path)).split(QLatin1Char('\n'));
    for (int Line = 0; Line < File.Code.size(); ++Line) {
        const auto Match = Include.match(File.Code[Line]);
        if (!Match.hasMatch())
            continue;
        // The quoted pattern needs at least one character, so a non-empty capture 1 means the
        // quoted form.
        const bool Quoted = !Match.captured(1).isEmpty();
        // A name that resolves to no file of the tree (Qt, the standard library, generated moc
        // files) is dropped.
        if (const QString Target = Resolve(Path, Match.captured(Quoted ? 1 : 2), Quoted); !Target.isEmpty())
            File.Includes.push_back({Target, Line + 1});
    }
}

// As the build finds an include: a quoted one beside the including file first; then from the root, then from
// tests/ (the test programs' own include folder).
QString TSourceTree::Resolve(const QString& From, const QString& Name, bool Quoted) const
{
    // Search order: the including file's own folder (quoted names only), then the root, then
    // tests. For tests/grid/GridTest.cpp, "GridFixture.h" becomes tests/grid/GridFixture.h, and
    // <support/Shot.h>, which is absent at the root, becomes tests/support/Shot.h.
    QStringList Bases {QString(), QStringLiteral("tests")};
    if (Quoted)
        Bases.prepend(QFileInfo(From).path());
    for (const QString& Base : Bases) {
        // For a file at the root the folder is ".", so the name is used as it is. cleanPath folds
        // "./" and ".." so the candidate can match a key.
        const QString Candidate = QDir::cleanPath(Base.isEmpty() || Base == QStringLiteral(".")
                                                      ? Name
                                                      : Base + QLatin1Char('/') + Name);
        if (FFiles.count(Candidate))
            return Candidate;
    }
    return {};
}
