// The run around the expansion: template files, directives, writing, opening and printing the output.
#include "RTFReport2TestSupport.h"

#include "platform/rtl/SysUtils.h"
#include "support/ChildRun.h"
#include "support/SaveFaults.h"
#include "support/SyscallFaults.h"
#include "platform/shell/ShellService.h"
#include "platform/vcl/DialogService.h"
#include "platform/vcl/FormLoader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test gets a fresh temporary folder for templates and out.txt. Table A holds two names, the
// first with letters beyond ASCII.
class RTFReport2Run : public TReportFixture {
protected:
    void SetUp() override
    {
        TReportFixture::SetUp();
        A = MakeTable(QStringLiteral("Names"), QStringLiteral("N INTEGER, Name VARCHAR(20)"),
                      {{1, QStringLiteral("Ji\u0159\u00ed")}, {2, "Ann"}});
        Report->SetOutputFile(Path(QStringLiteral("out.txt")));
    }

    QString Path(const QString& Name) const { return Dir.filePath(Name); }

    // Missing parent folders are made first, so names such as parts/head.txt work.
    void WriteFile(const QString& Name, const QByteArray& Bytes) const
    {
        QDir(Dir.path()).mkpath(QFileInfo(Path(Name)).path());
        QFile File(Path(Name));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Bytes);
    }

    // A file that cannot be opened reads as <missing>, which tells an absent file from an empty
    // one.
    QByteArray ReadFile(const QString& Name) const
    {
        QFile File(Path(Name));
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
    }

    // The template's file name picks its kind unless a format was set; each run's out.txt is read
    // back as UTF-8.
    QString RunFile(const QString& TemplateName, const QByteArray& Template)
    {
        WriteFile(TemplateName, Template);
        Report->SetReportFile(Path(TemplateName));
        Report->Execute({A});
        return QString::fromUtf8(ReadFile(QStringLiteral("out.txt")));
    }

    QTemporaryDir Dir;
    TADOTable* A = nullptr;
};

} // namespace

TEST_F(RTFReport2Run, TemplateKindFollowsTheFileName)
{
    const QByteArray Template = "\\\\scan(A);newpar\\\\\\\\A.N\\\\\\\\endscan(A)\\\\\r\nend\r\n";
    // An uppercase .TXT still counts as text: newpar gives \r\n between records, and the line end
    // after the scan is kept.
    EXPECT_EQ(RunFile(QStringLiteral("report.TXT"), Template), QStringLiteral("1\r\n2end\r\n"));
    // As RTF, newpar gives \par and the plain line ends are dropped.
    EXPECT_EQ(RunFile(QStringLiteral("report.rtf"), Template), QStringLiteral("1\\par 2end"));
    Report->SetTemplateFormat(tfText);
    // A format that has been set overrides the .rtf name.
    EXPECT_EQ(RunFile(QStringLiteral("report.rtf"), Template), QStringLiteral("1\r\n2end\r\n"));
    // Line ends from this platform's editors count the same.
    EXPECT_EQ(RunFile(QStringLiteral("lf.txt"), "a\\\\first(A)\\\\\\\\A.N\\\\\nb\n"), QStringLiteral("a1\r\nb\r\n"));
}

TEST_F(RTFReport2Run, EachRunWritesItsOwnTextOnly)
{
    // A run writes its text into the memory of the last one: a shorter text leaves nothing of a longer one behind,
    // and a text that a handler kept stays as it was.
    QString Kept;
    // Only the first run's text is kept.
    Report->OnModifyBeforeSave = [&Kept](TObject*, QString& Content) {
        if (Kept.isEmpty())
            Kept = Content;
    };
    const QString Long = QStringLiteral("Ji\u0159\u00ed and more text\r\nAnn and more text");
    const QByteArray LongTemplate = "\\\\scan(A);newpar\\\\\\\\A.Name\\\\ and more text\\\\endscan(A)\\\\";
    const QByteArray ShortTemplate = "\\\\scan(A)\\\\\\\\A.N\\\\\\\\endscan(A)\\\\";
    EXPECT_EQ(RunFile(QStringLiteral("long.txt"), LongTemplate), Long);
    EXPECT_EQ(RunFile(QStringLiteral("short.txt"), ShortTemplate), QStringLiteral("12"));
    // After the short run the kept copy still holds the long output, so later runs do not change
    // it.
    EXPECT_EQ(Kept, Long);
    // Repeating both runs checks that a long text is written whole after a short one, and a short
    // one leaves nothing of a long one.
    EXPECT_EQ(RunFile(QStringLiteral("long.txt"), LongTemplate), Long);
    EXPECT_EQ(RunFile(QStringLiteral("short.txt"), ShortTemplate), QStringLiteral("12"));
}

TEST_F(RTFReport2Run, TheTemplateCanComeFromTheEventInstead)
{
    Report->SetReportFile(Path(QStringLiteral("missing.txt")));
    Report->SetTemplateFormat(tfText);
    // The event's template is used even though missing.txt does not exist.
    Report->OnGetTemplateStr = [](TObject*, QString& S) { S = QStringLiteral("[\\\\A.Name\\\\]"); };
    Report->Execute({A});
    EXPECT_EQ(QString::fromUtf8(ReadFile(QStringLiteral("out.txt"))), QStringLiteral("[Ji\u0159\u00ed]"));
    // With the event cleared, the missing file raises an exception whose message names the path.
    Report->OnGetTemplateStr = nullptr;
    try {
        Report->Execute({A});
        FAIL() << "a missing template must fail";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Cannot open file \"") + Path(QStringLiteral("missing.txt"))
                                   + QStringLiteral("\".\rFile not exist (probably)."));
    }
}

TEST_F(RTFReport2Run, RtfOutputIsAsciiWithUnicodeEscapes)
{
    Report->SetOutputFile(Path(QStringLiteral("out.rtf")));
    WriteFile(QStringLiteral("t.rtf"), "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}} \\\\A.Name\\\\ caf\xc3\xa9}");
    Report->SetReportFile(Path(QStringLiteral("t.rtf")));
    // Charset 238 replaces the font table's \fcharset0, as the expected output shows.
    Report->SetDefaultCharset(238);
    Report->Execute({A});
    EXPECT_EQ(ReadFile(QStringLiteral("out.rtf")),
              QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset238 Arial;}} Ji\\u345\\'3f\\u237\\'3f caf\\u233\\'3f}"));
}

TEST_F(RTFReport2Run, TheFileHoldsTheBytesOfTheTextAHandlerWouldSee)
{
    // Without a handler the output is made straight as the file's bytes; with one it is made as a text and
    // encoded when saved. Both must write the same file, also for letters beyond ASCII, surrogate pairs (whole, or
    // split between a value and the text around it), unpaired surrogates, stored texts with a byte order mark in
    // front, and a run after a longer or shorter one.
    TADOTable* T = MakeTable(QStringLiteral("Texts"), QStringLiteral("T VARCHAR(40)"),
                             {{QStringLiteral("caf\u00e9 \u20ac \U0001F600 {x}\\y")}, {QStringLiteral("\uFEFFmarked")},
                              {QStringLiteral("plain")}});
    // High ends in a lone high surrogate and Low starts with a lone low one, so a pair forms only
    // across a value and the template text around it.
    Report->Variables()->Add(QStringLiteral("High=a\xD83D"));
    Report->Variables()->Add(QStringLiteral("Low=\xDE00z"));
    // Scan prints each stored text twice per record, once plain and once with the :>3 option.
    const QString Scan = QStringLiteral("\\\\scan(A);newpar\\\\[\\\\A.T\\\\|\\\\A.T:>3\\\\]\\\\endscan(A)\\\\");
    const QString Texts[] = {
        Scan,
        QStringLiteral("\u00e4 \\\\High\\\\\xDE00 \xD83D\\\\Low\\\\ lone \xDC00 and \xD800 end \xD83D"),
        Scan + QStringLiteral(" \U0001F600\u00df"),
        QStringLiteral("short"),
    };
    Report->SetOutputFile(Path(QStringLiteral("out.any")));
    QByteArray ScanBytes;
    // Every text runs in both formats, once with a handler that changes nothing and once without a
    // handler, and the two files must match byte for byte.
    for (const bool Rtf : {false, true}) {
        Report->SetTemplateFormat(Rtf ? tfRTF : tfText);
        for (const QString& Text : Texts) {
            SCOPED_TRACE((Text + (Rtf ? QStringLiteral(" (RTF)") : QString())).toStdString());
            const QString Template = Rtf ? QStringLiteral("{\\rtf1 ") + Text + QLatin1Char('}') : Text;
            Report->OnGetTemplateStr = [Template](TObject*, QString& S) { S = Template; };
            Report->OnModifyBeforeSave = [](TObject*, QString&) {};
            Report->Execute({T});
            const QByteArray FromText = ReadFile(QStringLiteral("out.any"));
            Report->OnModifyBeforeSave = nullptr;
            Report->Execute({T});
            EXPECT_EQ(ReadFile(QStringLiteral("out.any")), FromText);
            // The text-format output of Scan is kept for the check after the failed run.
            if (!Rtf && Text == Scan)
                ScanBytes = FromText;
        }
    }
    // A run that fails half-way leaves the next one whole.
    Report->SetTemplateFormat(tfText);
    // A scan with no endscan makes the run throw part way through.
    Report->OnGetTemplateStr = [](TObject*, QString& S) { S = QStringLiteral("\\\\scan(A)\\\\\\\\A.T\\\\ no end"); };
    EXPECT_ANY_THROW(Report->Execute({T}));
    Report->OnGetTemplateStr = [Scan](TObject*, QString& S) { S = Scan; };
    Report->Execute({T});
    // The next run writes exactly the bytes of the earlier good run.
    EXPECT_EQ(ReadFile(QStringLiteral("out.any")), ScanBytes);
}

TEST_F(RTFReport2Run, TextReportInAnotherCodePageAndAppended)
{
    // Code page 1250 writes ř as byte F8 and í as byte ED, one byte each.
    Report->SetTxtCodePage(1250);
    WriteFile(QStringLiteral("t.txt"), "\\\\A.Name\\\\;");
    Report->SetReportFile(Path(QStringLiteral("t.txt")));
    Report->Execute({A});
    EXPECT_EQ(ReadFile(QStringLiteral("out.txt")), QByteArray("Ji\xf8\xed;"));
    // Appending puts the second run's output after the first.
    Report->SetAppendToFile(true);
    Report->Execute({A});
    EXPECT_EQ(ReadFile(QStringLiteral("out.txt")), QByteArray("Ji\xf8\xed;Ji\xf8\xed;"));
}

TEST_F(RTFReport2Run, InfoAndInsertFileDirectives)
{
    // head.txt inserts more.txt; the result shows that the top-level file (top) is used, not the
    // one beside head.txt.
    WriteFile(QStringLiteral("parts/head.txt"), "Head \\\\A.Name\\\\ \\\\insertfile(more.txt)\\\\");
    WriteFile(QStringLiteral("parts/more.txt"), "more");
    WriteFile(QStringLiteral("more.txt"), "top");
    WriteFile(QStringLiteral("self.txt"), "x\\\\insertfile(self.txt)\\\\");
    QStringList Seen;
    // OnReadInfo reads the info directive's text from ExtendedInfo; the whole text is one entry,
    // including its spaces and the second =.
    Report->OnReadInfo = [&Seen, this](TObject*) {
        for (int i = 0; i < Report->ExtendedInfo()->Count(); ++i)
            Seen << Report->ExtendedInfo()->Strings(i);
    };
    // A missing insert file leaves its message in the output, and the run goes on.
    EXPECT_EQ(RunFile(QStringLiteral("t.txt"), "\\\\info(Key = a=b)\\\\\\\\insertfile(parts/head.txt)\\\\|\\\\insertfile(nope.txt)\\\\"),
              QStringLiteral("Head Ji\u0159\u00ed top\r\n\r\n|File \"nope.txt\" not found."));
    EXPECT_EQ(Seen, QStringList {QStringLiteral("Key = a=b")});
    // A backslash between folder and file name is accepted as well.
    EXPECT_EQ(RunFile(QStringLiteral("t.txt"), "\\\\insertfile(parts\\more.txt)\\\\"), QStringLiteral("more\r\n"));
    try {
        // A file that inserts itself ends with an incorrect tag error instead of repeating.
        RunFile(QStringLiteral("t.txt"), "\\\\insertfile(self.txt)\\\\");
        FAIL() << "a file that inserts itself must end";
    } catch (const TReportException& E) {
        EXPECT_EQ(E.Message(), TemplateError(QStringLiteral("Incorrect tag \"insertfile(self.txt)\".")));
    }
}

TEST_F(RTFReport2Run, AnEmptiedReportIsNeitherWrittenNorOpened)
{
    // The recording shell service takes the show request, so the test can see whether the output
    // would have been opened.
    TRecordingShellService Shell;
    Report->SetActionAfter(aaShow);
    // Clearing the text in the handler means no file is written and no show request is made.
    Report->OnModifyBeforeSave = [](TObject*, QString& Content) { Content.clear(); };
    WriteFile(QStringLiteral("t.txt"), "x");
    Report->SetReportFile(Path(QStringLiteral("t.txt")));
    Report->Execute({A});
    EXPECT_EQ(ReadFile(QStringLiteral("out.txt")), QByteArray("<missing>"));
    EXPECT_TRUE(Shell.Requests().empty());
}

TEST_F(RTFReport2Run, FormatAndReplaceTextFromTheLastChance)
{
    Report->SetOutputFile(Path(QStringLiteral("out.rtf")));
    Report->SetTemplateFormat(tfRTF);
    Report->OnGetTemplateStr = [](TObject*, QString& S) { S = QStringLiteral("x abc, xabc abcd m2 {\\pict ABC} abc"); };
    // ReplaceText and FormatText work here on the finished text, inside the last handler before
    // saving.
    Report->OnModifyBeforeSave = [this](TObject*, QString&) {
        // \^ and \= in the replacement mark where superscript starts and ends; they come out as
        // \super and \nosupersub.
        Report->ReplaceText(QStringLiteral("m2"), QStringLiteral("m\\^2\\="), false, QString(), QString());
        Report->FormatText(QStringLiteral("abc"), frmBold | frmUnderline, true, QString(), QString());
    };
    Report->Execute({A});
    // The last word of the text counts too; picture data is never touched.
    EXPECT_EQ(ReadFile(QStringLiteral("out.rtf")),
              QByteArray("x \\b \\ul abc\\b0 \\ul0 , xabc abcd m\\super 2\\nosupersub  {\\pict ABC} \\b \\ul abc\\b0 \\ul0 "));
}

TEST_F(RTFReport2Run, ASaveThatFailsAsksOrRaises)
{
    TRecordingShellService Shell;
    Report->SetActionAfter(aaShow);
    // The folder does not exist, so the save fails with ENOENT.
    Report->SetOutputFile(Path(QStringLiteral("no/such/dir/out.txt")));
    WriteFile(QStringLiteral("t.txt"), "x");
    Report->SetReportFile(Path(QStringLiteral("t.txt")));
    // The message names the output path twice and ends with the system text for ENOENT.
    const QString Message = QStringLiteral("Error during saving file \"") + Report->OutputFile()
        + QStringLiteral("\".\rYou do not have access rights, target directory does not exist or target file is "
                         "already opened in other application.\rCannot create file \"")
        + Report->OutputFile() + QStringLiteral("\". ") + qt_error_string(ENOENT);
    try {
        Report->Execute({A});
        FAIL() << "the save must fail";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), Message);
    }
    TScriptedDialogService Dialogs;
    // The Yes answer retries the save, which fails again; the No answer gives it up, so two
    // dialogs are shown.
    Dialogs.Answer(mrYes);
    Dialogs.Answer(mrNo);
    Report->SetShowSaveErrorDialog(true);
    Report->Execute({A});
    ASSERT_EQ(Dialogs.Shown().size(), 2u);
    // The retry dialog shows the same message with a question appended.
    EXPECT_EQ(Dialogs.Shown()[1].Text, Message + QStringLiteral(".\r\rTry again?"));
    // A save that was given up opens nothing.
    EXPECT_TRUE(Shell.Requests().empty());
    EXPECT_FALSE(Report->OutputSaved()) << "the user gave the save up";
    // With a valid path, OutputSaved becomes true again.
    Report->SetOutputFile(Path(QStringLiteral("out.txt")));
    Report->Execute({A});
    EXPECT_TRUE(Report->OutputSaved());
}

// A report that cannot be written whole (here: the disk fills) leaves the file it was to replace or extend as it
// was, and the message says so; with no earlier file there is nothing to keep and nothing is said of it.
TEST_F(RTFReport2Run, AFailedSaveKeepsThePreviousFileAndSaysSo)
{
    struct TCase {
        const char* Template;
        bool Append;
        bool Earlier;
    };
    const QString Kept = QStringLiteral("\rThe previous file was kept as it was.");
    // Three cases: an RTF report replacing an earlier file, a text report appended to one, and a
    // text report with no earlier file.
    for (const TCase& Case : {TCase{"t.rtf", false, true}, TCase{"t.txt", true, true}, TCase{"t.txt", false, false}}) {
        SCOPED_TRACE(std::string(Case.Template) + (Case.Append ? " appended" : " replaced"));
        // The file is removed first, so the third case starts without an earlier file.
        QFile::remove(Path(QStringLiteral("out.txt")));
        const QByteArray Previous(1000, 'p');
        if (Case.Earlier)
            WriteFile(QStringLiteral("out.txt"), Previous);
        // A 64 KiB template gives output far beyond the 16 KiB limit set below.
        WriteFile(QLatin1String(Case.Template), QByteArray(64 * 1024, 'x'));
        Report->SetReportFile(Path(QLatin1String(Case.Template)));
        Report->SetAppendToFile(Case.Append);
        QString Message;
        {
            // The limit holds only inside this block, so reading the file afterwards is not
            // affected.
            TFileSizeLimit Full(16 * 1024);
            try {
                Report->Execute({A});
            } catch (const Exception& E) {
                Message = E.Message();
            }
        }
        EXPECT_TRUE(Message.startsWith(QStringLiteral("Error during saving file"))) << Message.toStdString();
        EXPECT_EQ(Message.endsWith(Kept), Case.Earlier) << Message.toStdString();
        EXPECT_EQ(ReadFile(QStringLiteral("out.txt")), Case.Earlier ? Previous : QByteArray("<missing>"));
        // Hidden files matching out.txt* are counted too, so any temporary the save left behind
        // would show up.
        EXPECT_EQ(QDir(Dir.path()).entryList({QStringLiteral("out.txt*")}, QDir::Files | QDir::Hidden).size(),
                  Case.Earlier ? 1 : 0)
            << "no partial file is left";
    }
}

// A report whose sync the disk refuses is not saved: replaced or extended, the earlier output stays as it was and
// the message gives the system's reason. The syncs fail in a child process of its own.
TEST_F(RTFReport2Run, ASaveWhoseSyncFailsKeepsThePreviousFile)
{
    const QByteArray Previous(1000, 'p');
    for (const bool Append : {false, true}) {
        SCOPED_TRACE(Append ? "appended" : "replaced");
        WriteFile(QStringLiteral("out.txt"), Previous);
        WriteFile(QStringLiteral("t.txt"), "new text");
        Report->SetReportFile(Path(QStringLiteral("t.txt")));
        Report->SetAppendToFile(Append);
        // The first function makes syncs fail with EIO in the child; the second runs the report
        // there, and the child's expectations decide the result.
        const TChildResult Result = RunInChild([] { return FailSyscalls(FailingSyncs(EIO)); }, [&] {
            try {
                Report->Execute({A});
                ADD_FAILURE() << "reported success";
            } catch (const Exception& E) {
                EXPECT_TRUE(E.Message().contains(qt_error_string(EIO))) << E.Message().toStdString();
                EXPECT_TRUE(E.Message().endsWith(QStringLiteral("The previous file was kept as it was.")));
            }
        });
        // GTEST_SKIP returns from the whole test, so the second case is not tried either.
        if (Result == TChildResult::Unsupported)
            GTEST_SKIP() << "this machine does not let a process filter its own system calls";
        EXPECT_EQ(Result, TChildResult::Passed) << "see the child's failures above";
        // The parent checks the file after the child has ended.
        EXPECT_EQ(ReadFile(QStringLiteral("out.txt")), Previous);
    }
}

// A report killed at any step that writes, syncs or renames a file leaves the earlier output or the new one, whole.
TEST_F(RTFReport2Run, AKilledSaveLeavesTheEarlierOrTheNewFileWhole)
{
    const QByteArray Earlier(1000, 'p');
    // A 3 MiB template gives a long save with many steps at which a kill can fall.
    WriteFile(QStringLiteral("t.txt"), QByteArray(3 << 20, 'x'));
    Report->SetReportFile(Path(QStringLiteral("t.txt")));
    // Each pass restores the earlier file and kills the run at step Point; the loop ends once a
    // run finishes before reaching that step.
    int Point = 1;
    for (;; ++Point) {
        WriteFile(QStringLiteral("out.txt"), Earlier);
        const TKillResult Result = RunKilledAt(Point, [&] { Report->Execute({A}); });
        if (Result == TKillResult::Untraceable)
            GTEST_SKIP() << "this machine does not let a test trace its child";
        const QByteArray Now = ReadFile(QStringLiteral("out.txt"));
        // Either the whole earlier 1000 bytes or the whole new 3 MiB output must be present.
        EXPECT_TRUE(Now == Earlier || Now == QByteArray(3 << 20, 'x')) << "killed at step " << Point;
        EXPECT_TRUE(RemoveLeftTemporaries(Path(QStringLiteral("out.txt")))) << "killed at step " << Point;
        if (Result == TKillResult::Finished)
            break;
    }
    // More than three kill points shows that the save went through several steps.
    EXPECT_GT(Point, 3);
}

TEST_F(RTFReport2Run, PrintingUsesTheProgramsOwnPrinterAndPutsItBack)
{
    TRecordingShellService Shell;
    // The shell starts with office as its printer.
    Shell.SetPrinter(QStringLiteral("office"));
    Report->SetActionAfter(aaPrint);
    // The info directive names the printer to use for this report.
    WriteFile(QStringLiteral("t.txt"), "\\\\info(SetPrinterName=label)\\\\x");
    Report->SetReportFile(Path(QStringLiteral("t.txt")));
    Report->Execute({A});
    // Three requests, in order: switch to label, print the output file, switch back to office.
    ASSERT_EQ(Shell.Requests().size(), 3u);
    EXPECT_EQ(Shell.Requests()[0].Action, TRecordingShellService::saSetPrinter);
    EXPECT_EQ(Shell.Requests()[0].Target, QStringLiteral("label"));
    EXPECT_EQ(Shell.Requests()[1].Action, TRecordingShellService::saPrint);
    EXPECT_EQ(Shell.Requests()[1].Target, Report->OutputFile());
    EXPECT_EQ(Shell.Requests()[2].Target, QStringLiteral("office"));
    EXPECT_EQ(Shell.DefaultPrinter(), QStringLiteral("office"));

    // When the shell's requests fail, the unknown printer ends the run with a template error.
    Shell.SetSucceeds(false);
    try {
        Report->Execute({A});
        FAIL() << "an unknown printer must fail";
    } catch (const TReportException& E) {
        EXPECT_EQ(E.Message(), TemplateError(QStringLiteral("Printer \"label\" not found.")));
    }
}

TEST_F(RTFReport2Run, FieldTagValueOfTheLastRun)
{
    Report->SetTemplateFormat(tfText);
    // next(A) moves to record 2, whose values stay readable after the run.
    Report->OnGetTemplateStr = [](TObject*, QString& S) { S = QStringLiteral("\\\\next(A)\\\\"); };
    Report->Execute({A});
    EXPECT_EQ(Report->GetFieldTagValue(QStringLiteral("A.Name")), QStringLiteral("Ann"));
    // A.# gives the record number.
    EXPECT_EQ(Report->GetFieldTagValue(QStringLiteral("A.#")), QStringLiteral("2"));
    // Dataset names are matched case-sensitively: a.Name gives an empty text.
    EXPECT_TRUE(Report->GetFieldTagValue(QStringLiteral("a.Name")).isEmpty());
    delete A;
    // Once the table is deleted, the name resolves to the unknown dataset text.
    EXPECT_EQ(Report->GetFieldTagValue(QStringLiteral("A.Name")), QStringLiteral("unknown dataset"));
}

TEST(RTFReport2Component, AnnouncesItselfAndLoadsFromADescription)
{
    std::vector<int> Events;
    // The hook records event identifiers during registration and loading; it is cleared before the
    // checks.
    VelmoCompConfig.Global_OnVelmoCompGeneralEvent = [&Events](TObject*, int EventID, TObject*, TObject*, QVariant&) {
        Events.push_back(EventID);
    };
    RegisterRTFReport2();
    TComponent Root;
    // The description sets three properties, each of which must come back through its getter.
    ReadFormText(&Root,
                 QStringLiteral("object Root: TComponent\n  object RTFRep: TRTFReport2\n    ActionAfter = aaPrint\n"
                                "    TemplateFormat = tfText\n    DefaultMemoFormat = mfPlain\n  end\nend\n"),
                 QStringLiteral("test"), TFormBindings());
    VelmoCompConfig.Global_OnVelmoCompGeneralEvent = nullptr;
    auto* Report = dynamic_cast<TRTFReport2*>(Root.FindComponent(QStringLiteral("RTFRep")));
    ASSERT_NE(Report, nullptr);
    EXPECT_EQ(Report->ActionAfter(), aaPrint);
    EXPECT_EQ(Report->TemplateFormat(), tfText);
    EXPECT_EQ(Report->DefaultMemoFormat(), mfPlain);
    // Exactly two events are expected, in this order.
    EXPECT_EQ(Events, (std::vector<int> {1101, 1102}));
}
