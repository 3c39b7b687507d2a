// An invoice filled from four datasets into an RTF file, read back by our reader and by unrtf.
#include "RTFReport2TestSupport.h"

#include "platform/rtl/SysUtils.h"
#include "platform/shell/ShellService.h"
#include "report/RTFReport2_PlainText.h"
#include "support/TestFixtures.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// The filled invoice as RTFToPlainText reads it, with CRLF line ends. The braces and backslash in
// the customer name come through literally, the memo's "\n" becomes a line break, and the RTF memo
// Terms gives only its text. Item 3, which is discontinued, is absent. The total 62.50 + 48.00 +
// 19.80 = 130.30, and the average price (12.50 + 3.20 + 0.99) / 3 = 5.5633 shows as 5.56.
const QString ExpectedText = QStringLiteral(
    "Acme Ltd - Invoice 2024/0042\r\n"
    "Issued 31.01.2024 to Smith & Sons {Ltd} \\ Co.\r\n"
    "Due 14.02.2024.\r\n"
    "Deliver to gate 2\r\nCall ahead\r\n"
    "Paid by card.\r\n"
    "Items:\r\n"
    "1 A-100 \u0160roub M6   5 x 12.50 = 62.50\r\n"
    "2 B-200 Matice {M6}  15 x 3.20 = 48.00 (bulk)\r\n"
    "4 D-400 Podlo\u017eka  20 x 0.99 = 19.80 (bulk)\r\n"
    "Total 130.30 (3 items, avg price 5.56, largest 62.50)\r\n"
    "[][]\r\n"
    "Empty C: yes; D: closed dataset; Z: unknown dataset\r\n"
    "Invoice 2024/0042 is payable within 14 days. P\u0159\u00edplatek 0 K\u010d.\r\n");

// Lines trimmed, blank runs collapsed, empty lines dropped: how two readers' layouts compare.
QStringList Normalized(const QString& Text)
{
    QStringList Lines;
    // Splits on any run of CR, LF or U+2029, so that blank lines vanish whichever break a reader
    // uses.
    for (QString Line : Text.split(QRegularExpression(QStringLiteral("[\r\n\u2029]+")))) {
        // Non-breaking spaces become plain spaces before simplified() trims the line and collapses
        // inner whitespace, so spacing differences between the readers do not count.
        Line = Line.replace(QChar(0x00A0), QLatin1Char(' ')).simplified();
        if (!Line.isEmpty())
            Lines << Line;
    }
    return Lines;
}

class RTFReport2EndToEnd : public TReportFixture {
protected:
    void SetUp() override
    {
        TReportFixture::SetUp();
        // Fixed format settings keep the numbers and dates in the output the same on every
        // machine.
        FormatSettings = TFormatSettings::Invariant();
        Invoice = MakeTable(QStringLiteral("Invoice"),
                            QStringLiteral("InvNo VARCHAR(20), IssueDate DATE, DueDate DATE, Customer VARCHAR(40), "
                                           "Paid BOOLEAN, Note TEXT, Terms TEXT"),
                            {{"2024/0042", QDate(2024, 1, 31), QDate(2024, 2, 14), "Smith & Sons {Ltd} \\ Co.", false,
                              "Deliver to gate 2\nCall ahead",
                              "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\viewkind4\\f0 Paid by \\b card\\b0 .\\par\r\n}\r\n"}});
        Items = MakeTable(QStringLiteral("Items"),
                          QStringLiteral("N INTEGER, Code VARCHAR(10), Name VARCHAR(30), Qty INTEGER, Price DOUBLE, "
                                         "Discontinued BOOLEAN"),
                          {{1, "A-100", QStringLiteral("\u0160roub M6"), 5, 12.5, false},
                           {2, "B-200", "Matice {M6}", 15, 3.2, false},
                           {3, "C-300", "Old \\ part", 7, 100.0, true},
                           {4, "D-400", QStringLiteral("Podlo\u017eka"), 20, 0.99, false}});
        // The display format gives the two-decimal prices seen in the expected text, such as 12.50
        // and 0.99.
        static_cast<TNumericField*>(Items->FieldByName(QStringLiteral("Price")))->SetDisplayFormat(QStringLiteral("#,##0.00"));
        Empty = MakeTable(QStringLiteral("Empty"), QStringLiteral("Name VARCHAR(10)"), {});
        Closed = MakeTable(QStringLiteral("Closed"), QStringLiteral("Name VARCHAR(10)"), {{"x"}});
        // Closing the table after filling it gives a dataset that is closed, which the template
        // reports apart from the open but empty one.
        Closed->Close();
        Report->Variables()->Add(QStringLiteral("Company=Acme Ltd"));
        Report->SetReportFile(FixturePath(QStringLiteral("report/invoice.rtf")));
        // The file name holds a space; the shell request must still name this exact path.
        Report->SetOutputFile(Dir.filePath(QStringLiteral("invoice out.rtf")));
        // With aaShow, Execute asks the shell to open the output, and the recording service below
        // captures that request.
        Report->SetActionAfter(aaShow);
    }

    QTemporaryDir Dir;
    TADOTable* Invoice = nullptr;
    TADOTable* Items = nullptr;
    TADOTable* Empty = nullptr;
    TADOTable* Closed = nullptr;
};

} // namespace

TEST_F(RTFReport2EndToEnd, FillsTheInvoiceAndOpensIt)
{
    // Lives for the whole test, so its Requests() can be read after the run.
    TRecordingShellService Shell;
    Report->Execute({Invoice, Items, Empty, Closed});

    QFile File(Report->OutputFile());
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    const QByteArray Bytes = File.readAll();
    // Every character of the RTF must be ASCII: non-ASCII letters such as Š have to appear as
    // escapes.
    for (const char B : Bytes)
        ASSERT_LT(static_cast<unsigned char>(B), 0x80) << "RTF output is plain ASCII";
    // Latin-1 maps each byte to one character, which is exact for the all-ASCII bytes checked
    // above.
    EXPECT_EQ(RTFToPlainText(QString::fromLatin1(Bytes)), ExpectedText);

    // Exactly one request: the output is opened once, and nothing else goes to the shell.
    ASSERT_EQ(Shell.Requests().size(), 1u);
    EXPECT_EQ(Shell.Requests()[0].Action, TRecordingShellService::saOpen);
    EXPECT_EQ(Shell.Requests()[0].Target, Report->OutputFile());
}

TEST_F(RTFReport2EndToEnd, AnIndependentReaderSeesTheSameText)
{
    const QString Unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    // findExecutable returns an empty string when unrtf is not on the PATH, so the test fails with
    // this hint instead of at start().
    ASSERT_FALSE(Unrtf.isEmpty()) << "unrtf is installed by scripts/deps.sh";
    // No shell request is needed for this reader.
    Report->SetActionAfter(aaNone);
    Report->Execute({Invoice, Items, Empty, Closed});

    QProcess Process;
    Process.start(Unrtf, {QStringLiteral("--html"), Report->OutputFile()});
    // Waits at most 30 seconds; a hung or slow unrtf fails the assertion.
    ASSERT_TRUE(Process.waitForFinished(30000));
    QTextDocument Document;
    Document.setHtml(QString::fromUtf8(Process.readAllStandardOutput()));
    // unrtf's HTML goes through QTextDocument to plain text. Its layout of breaks and spaces
    // differs from our reader's, so both sides are compared only after Normalized.
    EXPECT_EQ(Normalized(Document.toPlainText()), Normalized(ExpectedText));
}
