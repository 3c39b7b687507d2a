#include "editor/UpdateFolder.h"

#include "EdTestSupport.h"
#include "platform/rtl/SysUtils.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class UpdateFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(Stage());
        Write(Out(QStringLiteral("a.info")), "earlier a");
        Write(Out(QStringLiteral("b.model")), "earlier b");
        Write(Out(QStringLiteral("own.txt")), "the user's");
    }

    static void Write(const QString& File, const QByteArray& Bytes)
    {
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
    }
    QString Out(const QString& Name = QString()) const { return Dir.path() + QStringLiteral("/out/") + Name; }
    QString Stage(const QString& Name = QString()) const { return Out(QStringLiteral(".update-new/") + Name); }
    // The folder's files with their text, the staging folder's too.
    QStringList Files() const
    {
        QStringList Lines;
        QDirIterator It(Out(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (It.hasNext()) {
            const QFileInfo F(It.next());
            Lines << F.filePath().mid(Out().size()) + u'=' + QString::fromUtf8(FileBytes(F.filePath()).left(20));
        }
        Lines.sort();
        return Lines;
    }

    QTemporaryDir Dir;
    const QStringList Earlier{"a.info=earlier a", "b.model=earlier b", "own.txt=the user's"};
};

// The next export finds what a killed one left in the staging folder. Without a list an export wrote, it is no
// package and goes, whatever it is, without touching anything outside it or waiting on it; the earlier files stay.
TEST_F(UpdateFolderTest, WhatIsNoListOfAWholePackageIsRemoved)
{
    const QString Elsewhere = Dir.path() + QStringLiteral("/elsewhere/");
    QDir().mkpath(Elsewhere);
    Write(Elsewhere + QStringLiteral("list"), "put a.info");
    Write(Elsewhere + QStringLiteral("a.info"), "not ours");
    struct TCase {
        const char* What;
        std::function<void()> Leave;
    };
    const std::vector<TCase> Cases {
        {"partial files", [&] { Write(Stage(QStringLiteral("a.info")), "half"); }},
        {"a list of no step", [&] { Write(Stage(QStringLiteral("list")), "put a.info\nmove b.model"); }},
        {"a list naming a path", [&] { Write(Stage(QStringLiteral("list")), "put ../a.info"); }},
        {"a list naming the staging folder", [&] { Write(Stage(QStringLiteral("list")), "remove .update-new"); }},
        {"a binary list", [&] { Write(Stage(QStringLiteral("list")), QByteArray("put a.info\0\x01\xff", 14)); }},
        {"a list of 100 MB",
         [&] {
             Write(Stage(QStringLiteral("list")), "put a.info\n");
             QFile(Stage(QStringLiteral("list"))).resize(100 << 20);
         }},
        {"a FIFO as the list", [&] { mkfifo(QFile::encodeName(Stage(QStringLiteral("list"))).constData(), 0600); }},
        {"a folder as the list", [&] { QDir().mkpath(Stage(QStringLiteral("list/x"))); }},
        {"a link as the list", [&] { QFile::link(Elsewhere + QStringLiteral("list"), Stage(QStringLiteral("list"))); }},
        {"a link as the staging folder",
         [&] {
             QDir(Stage()).removeRecursively();
             QFile::link(Elsewhere, Stage().chopped(1));
         }},
        {"a file as the staging folder",
         [&] {
             QDir(Stage()).removeRecursively();
             Write(Stage().chopped(1), "put a.info");
         }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        QFile::remove(Stage().chopped(1));
        QDir(Stage()).removeRecursively();
        QDir().mkpath(Stage());
        Write(Stage(QStringLiteral("a.info")), "new a");
        Case.Leave();
        TUpdateFolder(Out()).Take();
        EXPECT_EQ(Files(), Earlier);
        EXPECT_EQ(FileBytes(Elsewhere + QStringLiteral("a.info")), QByteArray("not ours"));
    }
}

// A list written whole is carried out to its end, also when it was in part before: each staged file replaces its
// namesake, the others named go; the user's own files stay.
TEST_F(UpdateFolderTest, AWrittenListIsCarriedOutToItsEnd)
{
    for (const bool InPart : {false, true}) {
        SCOPED_TRACE(InPart ? "after a part" : "from the start");
        Write(Out(QStringLiteral("b.model")), "earlier b");
        Write(Stage(QStringLiteral("list")), "put a.info\nremove b.model\nremove c.exe");
        if (InPart)
            Write(Out(QStringLiteral("a.info")), "new a");
        else
            Write(Stage(QStringLiteral("a.info")), "new a");
        TUpdateFolder(Out()).Take();
        EXPECT_EQ(Files(), (QStringList{"a.info=new a", "own.txt=the user's"}));
        QDir().mkpath(Stage());
    }
}

// One export at a time: a second one is refused with a message while the first holds the folder.
TEST_F(UpdateFolderTest, OneExportAtATime)
{
    auto First = std::make_unique<TUpdateFolder>(Out());
    First->Take();
    try {
        TUpdateFolder(Out()).Take();
        ADD_FAILURE() << "the folder is held";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Another export is writing into the folder \"%1\". Nothing was written; "
                                              "try again when it has finished.").arg(Out()));
    }
    First.reset();
    EXPECT_NO_THROW(TUpdateFolder(Out()).Take());
    EXPECT_EQ(Files(), Earlier);
}

} // namespace
