#include "editor/PathLimits.h"

#include "platform/sqlite/SQLite.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TLimitCase {
    const char* Name;
    int FolderBytes;  // the length of the folder's path, reached by folders below the test's own; 0: the test's own
    int NameBytes;
    bool Engine;
    const char* Refusal;  // a part of the message, nullptr when the file keeps the limits
};

void PrintTo(const TLimitCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class PathLimits : public ::testing::TestWithParam<TLimitCase> {
protected:
    // A folder (not made) whose full path, resolved, is Bytes long.
    QString FolderOf(int Bytes) const
    {
        QString Path = QFileInfo(Dir.path()).canonicalFilePath();
        while (Path.size() + 1 < Bytes)
            Path += u'/' + QString(std::min<qsizetype>(200, Bytes - Path.size() - 1), u'd');
        return Path;
    }

    QTemporaryDir Dir;
};

// A project's name keeps room for the longest name made beside it, its lock's temporary name; the engine opens no
// path longer than its limit, and the system none longer than its own; a folder still to be made keeps the name limit
// too. Each refusal names the limit and the path.
TEST_P(PathLimits, NamesAndPathsAreCheckedAgainstTheirLimits)
{
    const TLimitCase& Case = GetParam();
    const QString Folder = Case.FolderBytes ? FolderOf(Case.FolderBytes) : QFileInfo(Dir.path()).canonicalFilePath();
    const QString Name = QString(Case.NameBytes - 4, u'n') + QStringLiteral(".prj");
    const QString Text = PathLimitProblem({{Folder + u'/' + Name, ProjectFileSuffixes(), Case.Engine}});
    if (!Case.Refusal) {
        EXPECT_EQ(Text, QString());
        return;
    }
    EXPECT_TRUE(Text.contains(QString::fromUtf8(Case.Refusal))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(Name) || Text.contains(Folder)) << Text.toStdString();
    EXPECT_TRUE(QDir(Dir.path()).isEmpty()) << "the look makes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathLimits,
    ::testing::Values(
        TLimitCase {"Name243", 0, 243, true, nullptr},
        TLimitCase {"Name250", 0, 250, true, ".prj.lock.XXXXXX\" (262 bytes), and the file system of the folder"},
        TLimitCase {"Name255", 0, 255, true, "allows names of at most 255 bytes. Choose a name of at most 243 bytes."},
        TLimitCase {"Name256", 0, 256, true, "is 256 bytes long; the file system of the folder"},
        TLimitCase {"EnginePath504", 400, 103, true, nullptr},
        TLimitCase {"EnginePath505", 400, 104, true, "is 505 bytes long; the database engine opens files whose path is "
                                                      "at most 504 bytes long."},
        TLimitCase {"EnginePath600", 500, 99, true, "is 600 bytes long; the database engine opens files"},
        TLimitCase {"FilePath600", 500, 99, false, nullptr},
        TLimitCase {"FilePath4100", 4000, 99, false, "the system allows paths of at most 4095 bytes"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A folder still to be made on the way keeps the limit of a name as well.
TEST(PathLimitsFolders, AFolderToBeMadeKeepsTheNameLimit)
{
    QTemporaryDir Dir;
    const QString Long = QString(256, u'f');
    const QString Text = PathLimitProblem({{Dir.path() + u'/' + Long + QStringLiteral("/update.info"), {}, false}});
    EXPECT_TRUE(Text.startsWith(QStringLiteral("The name \"%1\" is 256 bytes long").arg(Long))) << Text.toStdString();
    EXPECT_EQ(PathLimitProblem({{Dir.path() + QStringLiteral("/out/update.info"), {}, true}}), QString());
}

} // namespace
