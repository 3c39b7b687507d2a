// A report with pictures and a barcode, opened by an independent word processor: converted to PDF and rendered.
// Runs only where the converter is installed; the build machines do without it.
#include "RTFReport2TestSupport.h"

#include "platform/rtl/SysUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Runs a program with merged output channels and waits up to TimeoutMs. On timeout the process is
// killed and waited for, so none is left running, and false is returned. Success means a normal
// exit with code 0.
bool RunProgram(const QString& Program, const QStringList& Arguments, int TimeoutMs)
{
    QProcess P;
    P.setProcessChannelMode(QProcess::MergedChannels);
    P.start(Program, Arguments);
    if (!P.waitForFinished(TimeoutMs)) {
        P.kill();
        P.waitForFinished();
        return false;
    }
    return P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

// The same red and blue halves as the pictures test image, without the green square, returned as
// PNG bytes.
QByteArray RedBluePng()
{
    QImage Image(300, 150, QImage::Format_RGB32);
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            Image.setPixel(x, y, x < 150 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Bytes;
}

// Loose thresholds still accept red pixels whose channels the rendering shifted slightly.
bool IsRed(QRgb P)
{
    return qRed(P) > 200 && qGreen(P) < 60 && qBlue(P) < 60;
}

// The rows in which red pixels lie, and the widest red-and-blue run of one row (the picture's width).
struct TRedArea {
    int Top = -1, Bottom = -1;
    int Width = 0;
};

// Scans rows from FromRow up to ToRow, clipped to the page. In each row the span runs from the
// first red pixel to the last red or blue pixel after it, so the blue half counts toward the
// width, but a row holding only blue is skipped.
TRedArea RedArea(const QImage& Page, int FromRow, int ToRow)
{
    TRedArea A;
    for (int y = FromRow; y < ToRow && y < Page.height(); ++y) {
        int First = -1, Last = -1;
        for (int x = 0; x < Page.width(); ++x) {
            const QRgb P = Page.pixel(x, y);
            const bool Blue = qBlue(P) > 200 && qRed(P) < 60 && qGreen(P) < 60;
            if (IsRed(P) && First < 0)
                First = x;
            if (First >= 0 && (IsRed(P) || Blue))
                Last = x;
        }
        if (First < 0)
            continue;
        if (A.Top < 0)
            A.Top = y;
        A.Bottom = y;
        // The widest row span wins; for example, a row red from x 100 and blue up to x 315 gives
        // 216.
        A.Width = std::max(A.Width, Last - First + 1);
    }
    return A;
}

// Counts dark pixels that are not red, such as barcode bars and digits, in the given rows.
int DarkPixels(const QImage& Page, int FromRow, int ToRow)
{
    int N = 0;
    for (int y = FromRow; y < ToRow && y < Page.height(); ++y)
        for (int x = 0; x < Page.width(); ++x)
            N += qGray(Page.pixel(x, y)) < 80 && !IsRed(Page.pixel(x, y)) ? 1 : 0;
    return N;
}

class RTFReport2Reader : public TReportFixture {};

} // namespace

TEST_F(RTFReport2Reader, WordProcessorShowsPicturesAndBarcode)
{
    const QString Soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (Soffice.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "soffice or pdftoppm is not installed";
    FormatSettings = TFormatSettings::Invariant();
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    TADOTable* A = MakeTable(QStringLiteral("P"), QStringLiteral("N INTEGER, Photo BLOB"), {{1, RedBluePng()}});
    Report->Variables()->Add(QStringLiteral("Photo=image"));
    Report->SetTemplateFormat(tfRTF);
    Report->SetOutputFile(Dir.filePath(QStringLiteral("report.rtf")));
    // An embedded picture 3 inches wide, a barcode, and the picture linked at 100 points.
    Report->OnGetTemplateStr = [](TObject*, QString& S) {
        // Margins are 1440 twips, one inch each. The doubled backslashes close each tag, and the
        // \par after them stays plain RTF.
        S = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\margl1440\\margr1440\\margt1440\\margb1440 "
                           "Embedded:\\par \\\\A.Photo:insertinrtf;w=216\\\\\\par "
                           "Barcode:\\par \\\\barcode(\"400638133393\"):type=CodeEANAuto;insertinrtf;showcode\\\\\\par "
                           "Linked:\\par \\\\A.Photo:w=100\\\\\\par End.\\par }");
    };
    Report->Execute({A});
    // The linked picture must exist before conversion, because the RTF only refers to it.
    ASSERT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("A1_Photo.png"))));

    // A profile inside the temporary folder keeps the conversion apart from any existing user
    // settings; up to 3 minutes are allowed.
    ASSERT_TRUE(RunProgram(Soffice,
                    {QStringLiteral("-env:UserInstallation=file://") + Dir.filePath(QStringLiteral("profile")),
                     QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                     QStringLiteral("--outdir"), Dir.path(), Dir.filePath(QStringLiteral("report.rtf"))},
                    180000));
    ASSERT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("report.pdf"))));
    // 72 pixels per inch: one pixel per point.
    ASSERT_TRUE(RunProgram(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), Dir.filePath(QStringLiteral("report.pdf")),
                     Dir.filePath(QStringLiteral("page"))},
                    60000));
    const QImage Page(Dir.filePath(QStringLiteral("page-1.png")));
    ASSERT_FALSE(Page.isNull());
    // page-1.png and page-2.png are the rasterizer's names for the pages, so a missing second file
    // means the report fits on one page.
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("page-2.png"))));

    // The embedded picture: 216 points wide, 108 high.
    const TRedArea Embedded = RedArea(Page, 0, Page.height());
    ASSERT_GE(Embedded.Top, 0);
    EXPECT_NEAR(Embedded.Width, 216, 3);
    // Walks down from the first red row while each row still holds red, so Row ends one below the
    // embedded picture and Row - Top is its height.
    int Row = Embedded.Top;
    while (Row < Page.height() && RedArea(Page, Row, Row + 1).Top >= 0)
        ++Row;
    EXPECT_NEAR(Row - Embedded.Top, 108, 3);
    // Below it the barcode's bars, then the linked picture: 133 pixels shown at the reader's resolution.
    const TRedArea Linked = RedArea(Page, Row + 1, Page.height());
    // More than 60 rows must lie between the two pictures, room for the barcode, and over 1000
    // dark pixels must be found there.
    ASSERT_GT(Linked.Top, Row + 60);
    EXPECT_GT(DarkPixels(Page, Row + 1, Linked.Top), 1000);
    EXPECT_NEAR(Linked.Width, 100, 3);
    // The barcode as the reader drew it still reads.
    if (!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) {
        QProcess Zbar;
        Zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), Dir.filePath(QStringLiteral("page-1.png"))});
        Zbar.waitForFinished(30000);
        EXPECT_EQ(QString::fromUtf8(Zbar.readAllStandardOutput()).trimmed(), QStringLiteral("4006381333931"));
    }
}
