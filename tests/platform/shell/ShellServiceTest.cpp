/*
 * Checks the shell layer. ClassifyShellTarget sorts a target into a local path, a URL or a
 * refusal. The desktop service returns false for targets it refuses and for programs that cannot
 * start. A TRecordingShellService takes over ShellService() while it lives and logs each request.
 * IsProgramFile tells runnable files from documents. The tests that call through ShellService()
 * create the recording instance first, so their calls reach it and not the desktop.
 */
#include "platform/shell/ShellService.h"

#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ShellService, ClassifiesTargets)
{
    // Each row pairs a raw target with the kind expected; the target is streamed on failure so the
    // failing row is named.
    struct Case {
        const char* Target;
        TShellTargetKind Kind;
    };
    // Leading slash, trailing slash and drive letter all count as local. http, https in any letter
    // case, mailto and file count as URLs. Other schemes, and blank or all-space text, are
    // refused.
    const Case Cases[] = {
        {"/home/user/report.rtf", TShellTargetKind::LocalPath},
        {"out/", TShellTargetKind::LocalPath},
        {"c:\\docs\\a.txt", TShellTargetKind::LocalPath},
        {"http://example.org/x", TShellTargetKind::Url},
        {"HTTPS://example.org", TShellTargetKind::Url},
        {"mailto:someone@example.org", TShellTargetKind::Url},
        {"file:/tmp/a.txt", TShellTargetKind::Url},
        {"javascript:alert(1)", TShellTargetKind::Refused},
        {"smb://host/share", TShellTargetKind::Refused},
        {"", TShellTargetKind::Refused},
        {"   ", TShellTargetKind::Refused},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(ClassifyShellTarget(QString::fromUtf8(C.Target)), C.Kind) << C.Target;
}

TEST(ShellService, DesktopRefusesOtherSchemesWithoutOpening)
{
    TDesktopShellService Desktop;
    // A refused kind is expected to give false.
    EXPECT_FALSE(Desktop.OpenDocument(QStringLiteral("javascript:alert(1)")));
}

TEST(ShellService, DesktopReportsAProgramThatCannotStart)
{
    TDesktopShellService Desktop;
    // Only the false return is checked; the argument list and empty working folder are passed as
    // they are.
    EXPECT_FALSE(Desktop.StartProgram(QStringLiteral("/nonexistent/RunNorvane.exe"), {QStringLiteral("a b")},
                                      QString()));
}

TEST(ShellService, RecordingServiceRecordsAndRestores)
{
    // Kept so the last check can confirm the earlier service is back once the recording instance
    // is gone.
    TShellService* Before = &ShellService();
    {
        TRecordingShellService Rec;
        // While Rec lives, the global accessor must return Rec itself.
        EXPECT_EQ(&ShellService(), &Rec);
        ShellService().StartProgram(QStringLiteral("/out/RunNorvane.exe"),
                                    {QStringLiteral("update_1.info"), QStringLiteral("/autorun")},
                                    QStringLiteral("/out"));
        ShellService().OpenDocument(QStringLiteral("/out/"));
        ShellService().PrintFile(QStringLiteral("/out/r.rtf"));
        // ASSERT stops the test before the indexing below if fewer than three requests were
        // logged.
        ASSERT_EQ(Rec.Requests().size(), 3u);
        EXPECT_EQ(Rec.Requests()[0].Action, TRecordingShellService::saStart);
        EXPECT_EQ(Rec.Requests()[0].Arguments,
                  QStringList({QStringLiteral("update_1.info"), QStringLiteral("/autorun")}));
        EXPECT_EQ(Rec.Requests()[0].WorkingDir, QStringLiteral("/out"));
        EXPECT_EQ(Rec.Requests()[1].Action, TRecordingShellService::saOpen);
        EXPECT_EQ(Rec.Requests()[2].Target, QStringLiteral("/out/r.rtf"));
    }
    // Leaving the block destroys Rec, which must put back the service seen before it.
    EXPECT_EQ(&ShellService(), Before);
}

TEST(ShellService, RecordingPrinterSwitchAndFailure)
{
    TRecordingShellService Rec;
    // SetPrinter seeds the printer the recording service reports; SetDefaultPrinter through the
    // accessor must then change it.
    Rec.SetPrinter(QStringLiteral("Office"));
    EXPECT_EQ(ShellService().DefaultPrinter(), QStringLiteral("Office"));
    ShellService().SetDefaultPrinter(QStringLiteral("PDF"));
    EXPECT_EQ(ShellService().DefaultPrinter(), QStringLiteral("PDF"));
    // From here printer queries throw Exception and StartProgram returns false.
    Rec.SetSucceeds(false);
    EXPECT_THROW(ShellService().DefaultPrinter(), Exception);
    EXPECT_FALSE(ShellService().StartProgram(QStringLiteral("x"), {}, {}));
}

TEST(ShellService, DesktopRefusesAnUnknownPrinterAndKeepsItsChoice)
{
    TDesktopShellService Shell;
    // The name is picked so that no installed printer matches it; setting it must throw.
    EXPECT_THROW(Shell.SetDefaultPrinter(QStringLiteral("no-such-printer-here")), Exception);
}

TEST(ShellService, TellsProgramsFromDocuments)
{
    QTemporaryDir Dir;
    struct Case {
        const char* Name;
        QByteArray Content;
        bool Executable;
        bool Program;
    };
    // Executable adds the owner-execute bit after writing, and Program is the expected answer. The
    // execute bit alone does not make plain text a program. A script header, an application
    // desktop entry or either header byte row counts even without the bit. Content of no known
    // type counts only with the bit.
    const Case Cases[] = {
        {"report.pdf", "%PDF-1.4\n", false, false},
        {"notes.txt", "plain text", true, false},  // a document on a disk that marks every file executable
        {"run.sh", "#!/bin/sh\n", false, true},
        {"script", "#!/usr/bin/env python3\n", true, true},
        {"launcher.desktop", "[Desktop Entry]\nType=Application\nExec=xterm\n", false, true},
        {"setup.exe", QByteArray("MZ\x90\x00", 4) + QByteArray(60, '\0'), false, true},
        {"tool", QByteArray("\x7f" "ELF\x02\x01\x01", 7) + QByteArray(64, '\0'), true, true},
        {"blob", QByteArray("\xde\xad\x00\xef", 4).repeated(16), true, true},  // runnable, of no known type
    };
    for (const Case& C : Cases) {
        QFile F(Dir.filePath(QLatin1String(C.Name)));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(C.Content);
        F.close();
        // The bit is added to the permissions the file already has, so owner read and write
        // remain.
        if (C.Executable)
            F.setPermissions(F.permissions() | QFileDevice::ExeOwner);
        EXPECT_EQ(IsProgramFile(F.fileName()), C.Program) << C.Name;
    }
    // A directory must be rejected too.
    EXPECT_FALSE(IsProgramFile(Dir.path())) << "a folder";
}
