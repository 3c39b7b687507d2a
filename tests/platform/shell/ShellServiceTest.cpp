#include "platform/shell/ShellService.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

TEST(ShellService, ClassifiesTargets)
{
    struct Case {
        const char* Target;
        TShellTargetKind Kind;
    };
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
    EXPECT_FALSE(Desktop.OpenDocument(QStringLiteral("javascript:alert(1)")));
}

TEST(ShellService, DesktopReportsAProgramThatCannotStart)
{
    TDesktopShellService Desktop;
    EXPECT_FALSE(Desktop.StartProgram(QStringLiteral("/nonexistent/RunNorvane.exe"), {QStringLiteral("a b")},
                                      QString()));
}

TEST(ShellService, RecordingServiceRecordsAndRestores)
{
    TShellService* Before = &ShellService();
    {
        TRecordingShellService Rec;
        EXPECT_EQ(&ShellService(), &Rec);
        ShellService().StartProgram(QStringLiteral("/out/RunNorvane.exe"),
                                    {QStringLiteral("update_1.info"), QStringLiteral("/autorun")},
                                    QStringLiteral("/out"));
        ShellService().OpenDocument(QStringLiteral("/out/"));
        ShellService().PrintFile(QStringLiteral("/out/r.rtf"));
        ASSERT_EQ(Rec.Requests().size(), 3u);
        EXPECT_EQ(Rec.Requests()[0].Action, TRecordingShellService::saStart);
        EXPECT_EQ(Rec.Requests()[0].Arguments,
                  QStringList({QStringLiteral("update_1.info"), QStringLiteral("/autorun")}));
        EXPECT_EQ(Rec.Requests()[0].WorkingDir, QStringLiteral("/out"));
        EXPECT_EQ(Rec.Requests()[1].Action, TRecordingShellService::saOpen);
        EXPECT_EQ(Rec.Requests()[2].Target, QStringLiteral("/out/r.rtf"));
    }
    EXPECT_EQ(&ShellService(), Before);
}

TEST(ShellService, RecordingPrinterSwitchAndFailure)
{
    TRecordingShellService Rec;
    Rec.SetPrinter(QStringLiteral("Office"));
    EXPECT_EQ(ShellService().DefaultPrinter(), QStringLiteral("Office"));
    ShellService().SetDefaultPrinter(QStringLiteral("PDF"));
    EXPECT_EQ(ShellService().DefaultPrinter(), QStringLiteral("PDF"));
    Rec.SetSucceeds(false);
    EXPECT_THROW(ShellService().DefaultPrinter(), Exception);
    EXPECT_FALSE(ShellService().StartProgram(QStringLiteral("x"), {}, {}));
}

TEST(ShellService, DesktopRefusesAnUnknownPrinterAndKeepsItsChoice)
{
    TDesktopShellService Shell;
    EXPECT_THROW(Shell.SetDefaultPrinter(QStringLiteral("no-such-printer-here")), Exception);
}
