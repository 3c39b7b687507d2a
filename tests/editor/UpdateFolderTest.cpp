/*
 * Tests TUpdateFolder, which takes over an export's output folder and deals with a hidden staging
 * folder ".update-new" that an earlier export may have left there. Take() either carries out a
 * list found in that folder, removes what is no such list, or sets a stuck leftover aside as
 * ".update-aside-1" and reports it through OnLeftover. Each test starts from SetUp's folder "out"
 * with three earlier files, leaves something in the staging folder, calls Take(), and compares the
 * listing from Files() with what should remain. Cases that need a read-only mount run their checks
 * in a child process through RunWithReadOnly and are skipped where the machine allows no such
 * mount.
 */
#include "editor/UpdateFolder.h"

#include "ChildMounts.h"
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
        // mkpath makes "out/" and its staging folder together; the Writes below need "out/" to
        // exist, because opening a file does not create its folders.
        QDir().mkpath(Stage());
        Write(Out(QStringLiteral("a.info")), "earlier a");
        Write(Out(QStringLiteral("b.model")), "earlier b");
        Write(Out(QStringLiteral("own.txt")), "the user's");
    }

    // A failed ASSERT_TRUE here returns from this helper only, so the calling test goes on with
    // the file missing.
    static void Write(const QString& File, const QByteArray& Bytes)
    {
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
    }
    // The path ends in "/out/", so Files() can cut Out().size() characters off each entry to get a
    // name relative to the folder, such as "a.info".
    QString Out(const QString& Name = QString()) const { return Dir.path() + QStringLiteral("/out/") + Name; }
    // Stage() ends in a slash; Stage().chopped(1) names the staging folder itself, so a case can
    // put a file or link in its place.
    QString Stage(const QString& Name = QString()) const { return Out(QStringLiteral(".update-new/") + Name); }
    // The folder's files with their text, the staging folder's too.
    QStringList Files() const
    {
        QStringList Lines;
        // Hidden is needed because the staging and aside folders begin with a dot, and System lets
        // FIFOs and broken links show up; Subdirectories lists what those folders hold as well.
        QDirIterator It(Out(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (It.hasNext()) {
            const QFileInfo F(It.next());
            // Each line reads "relative path=first 20 bytes", for example ".update-new/list=put
            // a.info", so a 100 MB list still gives a short line.
            Lines << F.filePath().mid(Out().size()) + u'=' + QString::fromUtf8(FileBytes(F.filePath()).left(20));
        }
        // Sorting makes the comparison independent of directory order; '.' sorts before letters,
        // so the hidden entries come first.
        Lines.sort();
        return Lines;
    }

    QTemporaryDir Dir;
    // A listing equal to Earlier means that no staging folder is left and the three files of SetUp
    // are unchanged.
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
    // Each Leave puts something in the staging folder that is not a list an export wrote: only a
    // staged file, an unknown step "move", a path with "..", the staging folder named as a target,
    // NUL and 0xff bytes (14 bytes in all), a huge file, a FIFO, a folder, a link, or a link or
    // plain file in the staging folder's place.
    const std::vector<TCase> Cases {
        {"partial files", [&] { Write(Stage(QStringLiteral("a.info")), "half"); }},
        {"a list of no step", [&] { Write(Stage(QStringLiteral("list")), "put a.info\nmove b.model"); }},
        {"a list naming a path", [&] { Write(Stage(QStringLiteral("list")), "put ../a.info"); }},
        {"a list naming the staging folder", [&] { Write(Stage(QStringLiteral("list")), "remove .update-new"); }},
        {"a binary list", [&] { Write(Stage(QStringLiteral("list")), QByteArray("put a.info\0\x01\xff", 14)); }},
        {"a list of 100 MB",
         [&] {
             // A valid first line, then resized to 100 << 20 = 104857600 bytes, so only its size
             // sets it apart from a list.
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
        // Clears whatever the previous case left at the staging path: QFile::remove for a plain
        // file or link, removeRecursively for a folder; then the folder is made again with a
        // staged "new a".
        QFile::remove(Stage().chopped(1));
        QDir(Stage()).removeRecursively();
        QDir().mkpath(Stage());
        Write(Stage(QStringLiteral("a.info")), "new a");
        Case.Leave();
        // The temporary TUpdateFolder is destroyed at the end of this statement, before the folder
        // is listed.
        TUpdateFolder(Out()).Take();
        EXPECT_EQ(Files(), Earlier);
        EXPECT_EQ(FileBytes(Elsewhere + QStringLiteral("a.info")), QByteArray("not ours"));
    }
}

// A list written whole is carried out to its end, also when it was in part before: each staged file replaces its
// namesake, the others named go; the user's own files stay.
TEST_F(UpdateFolderTest, AWrittenListIsCarriedOutToItsEnd)
{
    // InPart puts "new a" straight into "out/" with no staged copy, as after a Take that moved
    // a.info and then stopped; the same list must still be finished, including removing "c.exe",
    // which is not there.
    for (const bool InPart : {false, true}) {
        SCOPED_TRACE(InPart ? "after a part" : "from the start");
        // Written again each pass, because the first pass's list removed it.
        Write(Out(QStringLiteral("b.model")), "earlier b");
        Write(Stage(QStringLiteral("list")), "put a.info\nremove b.model\nremove c.exe");
        if (InPart)
            Write(Out(QStringLiteral("a.info")), "new a");
        else
            Write(Stage(QStringLiteral("a.info")), "new a");
        TUpdateFolder(Out()).Take();
        EXPECT_EQ(Files(), (QStringList{"a.info=new a", "own.txt=the user's"}));
        // The finished Take left no staging folder, so the second pass needs a new one to write
        // its list into.
        QDir().mkpath(Stage());
    }
}

// A leftover of an earlier export that can be neither finished nor removed is named to the user (the hidden folder,
// what it holds, why not) and set aside under a name of its own, with what it had changed put back; the export goes
// on and the user's files stay.
TEST_F(UpdateFolderTest, AStuckLeftoverIsNamedAndSetAside)
{
    // Words lists the parts of the message that only this case expects; ReadOnly lists the paths
    // that the child mounts read-only, so that removing them fails.
    struct TCase {
        const char* What;
        std::function<void()> Leave;
        QStringList Words;
        QStringList ReadOnly;  // mounted read-only
    };
    const std::vector<TCase> Cases {
        {"a list naming a folder",
         [&] {
             QDir().mkpath(Out(QStringLiteral("my-folder/x")));
             Write(Stage(QStringLiteral("list")), "remove my-folder");
         },
         {QStringLiteral("the list of an export whose files were not all put in place"),
          QStringLiteral("The folder \"%1\" stands where an update file goes.").arg(Out(QStringLiteral("my-folder")))},
         {}},
        {"a list that stops half way",
         [&] {
             QDir().mkpath(Out(QStringLiteral("sub/x")));
             Write(Stage(QStringLiteral("a.info")), "new a");
             Write(Stage(QStringLiteral("list")), "put a.info\nremove sub");
         },
         {QStringLiteral("not all put in place (a.info)")},
         {}},
        {"a staging folder that cannot be removed",
         [&] {
             QDir().mkpath(Stage(QStringLiteral("held")));
             Write(Stage(QStringLiteral("held/f")), "f");
         },
         {QStringLiteral("cut short (held)"), QStringLiteral("It cannot be removed.")},
         {Stage(QStringLiteral("held"))}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        // Each case starts over: out is removed and SetUp rebuilds the three earlier files and an
        // empty staging folder, dropping the previous case's aside folder.
        QDir(Out()).removeRecursively();
        SetUp();
        Case.Leave();
        const QStringList User = [&] {
            QStringList Lines = Files();
            Lines.removeIf([](const QString& Line) { return Line.startsWith(u'.'); });
            return Lines;
        }();
        // The lambda runs in a child process with Case.ReadOnly mounted read-only; its assertion
        // failures are reported by the child, and Result tells whether the child passed or could
        // not mount at all.
        const TChildResult Result = RunWithReadOnly(Case.ReadOnly, [&] {
            QStringList Told;
            TUpdateFolder Folder(Out());
            Folder.OnLeftover = [&](const QString& Text) { Told << Text; };
            Folder.Take();
            ASSERT_EQ(Told.size(), 1);
            // Every message names the quoted hidden folder, the output folder and the quoted aside
            // folder, then whatever this case adds.
            for (const QString& Word : QStringList{QStringLiteral("\".update-new\""), Out(),
                                                   QStringLiteral("\"%1\"").arg(Out(QStringLiteral(".update-aside-1")))}
                     + Case.Words)
                EXPECT_TRUE(Told[0].contains(Word)) << Word.toStdString() << " in " << Told[0].toStdString();
            QStringList Now = Files();
            Now.removeIf([](const QString& Line) { return Line.startsWith(u'.'); });
            EXPECT_EQ(Now, User);
            EXPECT_TRUE(QFileInfo(Out(QStringLiteral(".update-aside-1"))).isDir());
            // Checked while Folder is still alive: a staging folder is in place again after the
            // leftover was moved aside.
            EXPECT_TRUE(QFileInfo(Stage()).isDir()) << "the export goes on";
        });
        if (Result == TChildResult::Unsupported)
            GTEST_SKIP() << "this machine lets no test mount a folder read-only in a namespace of its own";
        EXPECT_EQ(Result, TChildResult::Passed) << "see the child's failures above";
    }
}

// A leftover that cannot even be set aside stops the export with a message naming it and what to do.
TEST_F(UpdateFolderTest, ALeftoverThatCannotBeSetAsideIsNamed)
{
    // The staging path is made a plain file, and the child mounts it read-only, so it can be
    // neither used as a folder nor moved aside.
    QDir(Stage()).removeRecursively();
    Write(Stage().chopped(1), "not a folder");
    const TChildResult Result = RunWithReadOnly({Stage().chopped(1)}, [&] {
        try {
            TUpdateFolder(Out()).Take();
            ADD_FAILURE() << "the export went on";
        } catch (const Exception& E) {
            EXPECT_TRUE(E.Message().startsWith(QStringLiteral("The hidden folder \".update-new\" that an earlier export "
                                                              "left in the folder \"%1\", holding no folder but a file of "
                                                              "that name, can neither be finished nor set aside; delete "
                                                              "it, then export again.").arg(Out())))
                << E.Message().toStdString();
        }
        // mid(1) drops the first sorted line, the ".update-new" file itself, which stays; the
        // earlier files after it are untouched.
        EXPECT_EQ(Files().mid(1), Earlier);
    });
    if (Result == TChildResult::Unsupported)
        GTEST_SKIP() << "this machine lets no test mount a file read-only in a namespace of its own";
    EXPECT_EQ(Result, TChildResult::Passed) << "see the child's failures above";
}

// One export at a time: a second one is refused with a message while the first holds the folder.
TEST_F(UpdateFolderTest, OneExportAtATime)
{
    // First stays alive across the second Take, so it holds the folder for the whole of the try
    // block.
    auto First = std::make_unique<TUpdateFolder>(Out());
    First->Take();
    try {
        TUpdateFolder(Out()).Take();
        ADD_FAILURE() << "the folder is held";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Another export is writing into the folder \"%1\". Nothing was written; "
                                              "try again when it has finished.").arg(Out()));
    }
    // Destroying First releases the folder; the next Take succeeds, and the listing shows that no
    // staging folder is left.
    First.reset();
    EXPECT_NO_THROW(TUpdateFolder(Out()).Take());
    EXPECT_EQ(Files(), Earlier);
}

} // namespace
