#include "platform/dao/DAO.h"

#include "support/TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace DAO;

namespace {

QByteArray Fixture(const QString& Name)
{
    QFile F(FixturePath(Name));
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

QByteArray Garbled(QByteArray Bytes, int From, int Count, quint32 Seed)
{
    QRandomGenerator Random(Seed);
    for (int I = From; I < From + Count && I < Bytes.size(); ++I)
        Bytes[I] = char(Random.bounded(256));
    return Bytes;
}

struct BadFile {
    const char* Name;
    std::function<QByteArray()> Content;  // empty function: the path is left missing
};

} // namespace

TEST(DBEngine, BadFilesFailWithAMessageNamingTheFile)
{
    const QByteArray Mdb = Fixture(QStringLiteral("access/pair1/OldApp.mdb"));
    const QByteArray Accdb = Fixture(QStringLiteral("access/pair1/OldApp.accdb"));
    ASSERT_FALSE(Mdb.isEmpty());
    const BadFile Cases[] = {
        {"missing.mdb", nullptr},
        {"empty.mdb", [] { return QByteArray(); }},
        {"text.mdb", [] { return QByteArray("Name;City\r\nAnn;Berlin\r\n"); }},
        {"sqlite-garbage.db", [] { return QByteArray("SQLite format 3", 16) + QByteArray(4000, '\x7f'); }},
        {"jet-header-only.mdb", [&] { return Mdb.left(100); }},
        {"jet-one-page.mdb", [&] { return Mdb.left(4096); }},
        {"jet-half.mdb", [&] { return Mdb.left(Mdb.size() / 2); }},
        {"jet-catalog-garbled.mdb", [&] { return Garbled(Mdb, 2 * 4096, 4096, 1); }},
        {"jet-header-garbled.mdb", [&] { return Garbled(Mdb, 20, 2000, 2); }},
        {"ace-tail-garbled.accdb", [&] { return Garbled(Accdb, 4096, int(Accdb.size()), 3); }},
    };
    QTemporaryDir Dir;
    for (const BadFile& C : Cases) {
        const QString Path = Dir.filePath(QLatin1String(C.Name));
        if (C.Content) {
            QFile F(Path);
            ASSERT_TRUE(F.open(QIODevice::WriteOnly));
            F.write(C.Content());
        }
        try {
            DatabasePtr Db = DBEngine().OpenDatabase(Path, false, true, QString());
            // Damage that libmdb reads past still yields a structure, never a crash of ours.
            EXPECT_TRUE(QByteArray(C.Name).startsWith("jet-") || QByteArray(C.Name).startsWith("ace-")) << C.Name;
        } catch (const EDAOError& E) {
            EXPECT_TRUE(E.Message().contains(Path)) << C.Name << ": " << E.what();
        }
    }
}

// Files on which libmdb's own property parsing loops for ever, or allocates without end: reported in time.
TEST(DBEngine, FilesTheReaderCannotCopeWithFailInTime)
{
    const int Saved = AccessReadTimeout();
    SetAccessReadTimeout(1000);
    for (const char* Name : {"hang-props-strings.mdb", "hang-props-names.mdb", "hang-props-tables.mdb", "oom-catalog.mdb"}) {
        const QString Path = FixturePath(QStringLiteral("access/fuzz/") + QLatin1String(Name));
        ASSERT_TRUE(QFileInfo::exists(Path)) << Name;
        try {
            DBEngine().OpenDatabase(Path, false, true, QString());
            ADD_FAILURE() << Name << " opened";
        } catch (const EDAOError& E) {
            EXPECT_TRUE(E.Message().contains(Path)) << E.what();
        }
    }
    SetAccessReadTimeout(Saved);
}

// Whatever keeps the reader busy, the editor stops it and names the file.
TEST(DBEngine, AReaderThatDoesNotFinishIsStopped)
{
    QTemporaryDir Dir;
    const QString Reader = Dir.filePath(QStringLiteral("slow-reader"));
    QFile Script(Reader);
    ASSERT_TRUE(Script.open(QIODevice::WriteOnly));
    Script.write("#!/bin/sh\nexec sleep 30\n");
    Script.close();
    Script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString SavedReader = AccessReaderPath();
    const int SavedTimeout = AccessReadTimeout();
    SetAccessReaderPath(Reader);
    SetAccessReadTimeout(300);
    const QString File = FixturePath(QStringLiteral("access/pair1/OldApp.mdb"));
    try {
        DBEngine().OpenDatabase(File, false, true, QString());
        ADD_FAILURE() << "opened while the reader still ran";
    } catch (const EDAOError& E) {
        EXPECT_TRUE(E.Message().contains(File)) << E.what();
        EXPECT_TRUE(E.Message().contains(QStringLiteral("did not finish"))) << E.what();
    }
    SetAccessReadTimeout(SavedTimeout);
    SetAccessReaderPath(SavedReader);
}

TEST(DBEngine, AFolderIsNoDatabase)
{
    QTemporaryDir Dir;
    EXPECT_THROW(DBEngine().OpenDatabase(Dir.path(), false, false, QString()), EDAOError);
}

TEST(DBEngine, MissingReaderIsReportedClearly)
{
    const QString Saved = AccessReaderPath();
    SetAccessReaderPath(QStringLiteral("/nonexistent/norvane-mdbread"));
    try {
        DBEngine().OpenDatabase(FixturePath(QStringLiteral("access/pair1/OldApp.mdb")), false, false, QString());
        ADD_FAILURE() << "opened without its reader";
    } catch (const EDAOError& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("reader"))) << E.what();
    }
    SetAccessReaderPath(Saved);
}

// The reader hands the structure over in a temporary file: none is left behind.
TEST(DBEngine, TheReadersTemporaryFileIsRemoved)
{
    const QByteArray Saved = qgetenv("TMPDIR");
    QTemporaryDir Temp;
    qputenv("TMPDIR", QFile::encodeName(Temp.path()));
    EXPECT_GT(DBEngine()
                  .OpenDatabase(FixturePath(QStringLiteral("access/pair1/OldApp.mdb")), false, true, QString())
                  ->TableDefs()
                  .Count(),
              0);
    EXPECT_TRUE(QDir(Temp.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    if (Saved.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", Saved);
}

TEST(DBEngine, CompactOfAMissingSourceFails)
{
    QTemporaryDir Dir;
    EXPECT_THROW(DBEngine().CompactDatabase(Dir.filePath(QStringLiteral("none.db")), Dir.filePath(QStringLiteral("c.db")),
                                            QString(), 0, QString()),
                 EDAOError);
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("c.db"))));
}
