/*
 * Checks how the report turns picture fields, picture files named by variables and barcodes into
 * RTF, either embedded as hex \pict groups or saved beside the output and linked through
 * INCLUDEPICTURE fields. Each test runs a one-tag RTF template through Run on a chosen record of
 * the five-row table P. Run's handler keeps the finished text and empties it, so no report file is
 * written. EmbeddedPicture parses the kept text back into sizes, blip kind and a decoded image,
 * which MaxDifference or zbarimg then compare with the source. Linked pictures are checked as
 * files in the temporary folder.
 */
#include "RTFReport2TestSupport.h"

#include "platform/rtl/SysUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

namespace {

// 300 x 150: red left half, blue right half, a green square near the top left corner.
QImage TestImage()
{
    // Format_RGB32 holds no alpha, so pixels compare exactly after a PNG round trip. The colour
    // split at x = 150 and the square at 20..29 let tests tell the halves and the orientation
    // apart.
    QImage Image(300, 150, QImage::Format_RGB32);
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            Image.setPixel(x, y, x < 150 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    // The 10 by 10 green square is drawn after the halves and overwrites red pixels; the JPEG
    // check samples it at (25,25).
    for (int y = 20; y < 30; ++y)
        for (int x = 20; x < 30; ++x)
            Image.setPixel(x, y, qRgb(0, 255, 0));
    return Image;
}

// The bytes become the BLOB values of the table, one row per picture format.
QByteArray Encoded(const QImage& Image, const char* Format)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, Format, 95);
    return Bytes;
}

// The four ints match the picw, pich, picwgoal and pichgoal words of a \pict group. Blip holds the
// blip keyword, such as pngblip or jpegblip. Image is null when the hex data does not decode.
struct TEmbedded {
    int PicW = 0, PicH = 0, GoalW = 0, GoalH = 0;
    std::string Blip;
    QImage Image;
};

// The Index-th embedded picture of an RTF text, its data decoded.
std::optional<TEmbedded> EmbeddedPicture(const QString& Rtf, int Index = 0)
{
    // Only groups written with scale 100, zero cropping and these control words in this order
    // match. Capture 5 is the blip keyword and capture 6 the uppercase hex data, so a group in any
    // other form counts as no picture.
    static const QRegularExpression Pict(QStringLiteral(
        "\\{\\\\pict\\\\picscalex100\\\\picscaley100\\\\piccropl0\\\\piccropr0\\\\piccropt0\\\\piccropb0"
        "\\\\picw(\\d+)\\\\pich(\\d+)\\\\picwgoal(\\d+)\\\\pichgoal(\\d+)\\\\(\\w+) ([0-9A-F]*)\\}"));
    auto It = Pict.globalMatch(Rtf);
    // Matches are counted from 0 and earlier ones are skipped. Index 1 therefore returns the
    // second picture, and an Index past the last match yields nullopt.
    for (int i = 0; It.hasNext(); ++i) {
        const QRegularExpressionMatch M = It.next();
        if (i < Index)
            continue;
        TEmbedded E {M.captured(1).toInt(), M.captured(2).toInt(), M.captured(3).toInt(), M.captured(4).toInt(),
                     M.captured(5).toStdString(), QImage()};
        // The hex text is turned back into bytes, and QImage::fromData detects the format from
        // those bytes.
        E.Image = QImage::fromData(QByteArray::fromHex(M.captured(6).toLatin1()));
        return E;
    }
    return std::nullopt;
}

// Both images are brought to RGB32 so that pictures of different formats compare channel by
// channel.
int MaxDifference(const QImage& A, const QImage& B)
{
    const QImage X = A.convertToFormat(QImage::Format_RGB32);
    const QImage Y = B.convertToFormat(QImage::Format_RGB32);
    // 256 is above any channel difference, which is at most 255, so a size mismatch fails every
    // check against 0.
    if (X.size() != Y.size())
        return 256;
    int Max = 0;
    for (int y = 0; y < X.height(); ++y)
        for (int x = 0; x < X.width(); ++x) {
            const QRgb P = X.pixel(x, y), Q = Y.pixel(x, y);
            // The result is the largest single-channel difference over all pixels. For example,
            // (255,0,0) against (250,3,0) contributes 5.
            Max = std::max({Max, std::abs(qRed(P) - qRed(Q)), std::abs(qGreen(P) - qGreen(Q)),
                            std::abs(qBlue(P) - qBlue(Q))});
        }
    return Max;
}

QString Linked(const QString& Name)
{
    // The expected output for a linked picture: an INCLUDEPICTURE field naming the file, followed
    // by an empty result group.
    return QStringLiteral("{\\field{\\*\\fldinst { INCLUDEPICTURE \"%1\" \\\\* MERGEFORMAT \\\\d }}{\\fldrslt {}}}").arg(Name);
}

// Reads a barcode back by saving the image as PNG in Folder and running zbarimg on it for up to 30
// seconds. The raw decoded text is returned trimmed.
QString ZbarRead(const QImage& Image, const QString& Folder)
{
    const QString File = Folder + QStringLiteral("/zbar.png");
    Image.save(File, "PNG");
    QProcess Zbar;
    Zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), File});
    Zbar.waitForFinished(30000);
    return QString::fromUtf8(Zbar.readAllStandardOutput()).trimmed();
}

class RTFReport2Pictures : public TReportFixture {
protected:
    void SetUp() override
    {
        TReportFixture::SetUp();
        FormatSettings = TFormatSettings::Invariant();
        ASSERT_TRUE(Dir.isValid());
        // The output file's folder is where linked pictures are saved. Run empties the text, so
        // report.rtf itself is not written.
        Report->SetOutputFile(Dir.filePath(QStringLiteral("report.rtf")));
        Report->Variables()->Add(QStringLiteral("Photo=image"));
        const QImage Image = TestImage();
        // Record numbers used by the tests: 1 is PNG, 2 is JPEG with a Code holding a
        // parent-folder step, 3 is BMP, 4 has a null photo, and 5 holds bytes that are no picture.
        A = MakeTable(QStringLiteral("P"), QStringLiteral("N INTEGER, Code VARCHAR(20), Photo BLOB"),
                      {{1, "A-100", Encoded(Image, "PNG")},
                       {2, "../evil", Encoded(Image, "JPEG")},
                       {3, "x", Encoded(Image, "BMP")},
                       {4, "n", QVariant()},
                       {5, "g", QByteArray("not a picture")}});
    }

    // Runs an RTF template on record Rec of A.
    QString Run(const QString& Body, int Rec = 1)
    {
        // Rec is 1-based: First selects record 1, then MoveBy(Rec - 1) steps to the wanted record.
        A->First();
        A->MoveBy(Rec - 1);
        Report->SetTemplateFormat(tfRTF);
        // The body is wrapped in a minimal RTF frame, which Value strips off again.
        Report->OnGetTemplateStr = [Body](TObject*, QString& S) { S = QStringLiteral("{\\rtf1 ") + Body + QLatin1Char('}'); };
        QString Out;
        // The handler copies the finished text and then clears it, so the run writes no report
        // file and each Run returns only its own output.
        Report->OnModifyBeforeSave = [&Out](TObject*, QString& Content) {
            Out = Content;
            Content.clear();
        };
        Report->Execute({A});
        return Out;
    }

    // The text of a one-tag report without the RTF frame.
    QString Value(const QString& Tag, int Rec = 1)
    {
        const QString Out = Run(Tag, Rec);
        // The frame "{\rtf1 " is 7 characters and the closing brace is 1, so mid(7, size - 8)
        // leaves only the tag's output.
        return Out.mid(7, Out.size() - 8);
    }

    QTemporaryDir Dir;
    TADOTable* A = nullptr;
};

} // namespace

TEST_F(RTFReport2Pictures, EmbeddedFieldPictureKeepsItsPixels)
{
    const auto P = EmbeddedPicture(Run(QStringLiteral("\\\\A.Photo:insertinrtf\\\\")));
    ASSERT_TRUE(P);
    EXPECT_EQ(P->Blip, "pngblip");
    // 0 means every pixel survived: PNG data is embedded without loss.
    EXPECT_EQ(MaxDifference(P->Image, TestImage()), 0);
    // A bitmap is embedded as PNG, which readers take; a JPEG stays JPEG.
    const auto Bmp = EmbeddedPicture(Run(QStringLiteral("\\\\A.Photo:insertinrtf\\\\"), 3));
    ASSERT_TRUE(Bmp);
    EXPECT_EQ(Bmp->Blip, "pngblip");
    EXPECT_EQ(MaxDifference(Bmp->Image, TestImage()), 0);
    const auto Jpeg = EmbeddedPicture(Run(QStringLiteral("\\\\A.Photo:insertinrtf\\\\"), 2));
    ASSERT_TRUE(Jpeg);
    EXPECT_EQ(Jpeg->Blip, "jpegblip");
    // Away from the colour edges JPEG keeps the colours closely.
    ASSERT_EQ(Jpeg->Image.size(), QSize(300, 150));
    // The points are the centre of the red half, the centre of the blue half and the inside of the
    // green square, each at least 5 pixels from a colour edge.
    for (const QPoint Pt : {QPoint(75, 75), QPoint(225, 75), QPoint(25, 25)}) {
        const QRgb Got = Jpeg->Image.pixel(Pt), Want = TestImage().pixel(Pt);
        // The three channel differences are summed, so under 40 allows, for example, 13 off in
        // every channel.
        EXPECT_LT(std::abs(qRed(Got) - qRed(Want)) + std::abs(qGreen(Got) - qGreen(Want)) + std::abs(qBlue(Got) - qBlue(Want)), 40);
    }
}

TEST_F(RTFReport2Pictures, EmbeddedSizes)
{
    // Each case gives the tag options and the expected \picw, \pich, \picwgoal, \pichgoal and
    // blip. Goal sizes are twips, 20 per pixel of the unscaled picture, so 300 by 150 pixels show
    // as 6000 by 3000.
    const struct {
        const char* Options;
        int PicW, PicH, GoalW, GoalH;
        const char* Blip;
    } Cases[] = {
        {"insertinrtf", 300, 150, 6000, 3000, "pngblip"},
        {"insertinrtf;wcm=5", 300, 150, 2835, 1418, "pngblip"},
        {"insertinrtf;wcm=5,0", 300, 150, 2835, 1418, "pngblip"},
        {"insertinrtf;w=600", 300, 150, 6000, 3000, "pngblip"},
        {"insertinrtf;w=600;enlarge", 300, 150, 12000, 6000, "pngblip"},
        {"insertinrtf;wcm=5000000;enlarge", 300, 150, 2147483647, 1073741824, "pngblip"},
        {"insertinrtf;h=50", 300, 150, 2000, 1000, "pngblip"},
        {"insertinrtf;h=50;w=10", 300, 150, 200, 100, "pngblip"},
        {" INSERTINRTF ; W=100 ", 300, 150, 2000, 1000, "pngblip"},
        {"insertinrtf;w=abc", 300, 150, 6000, 3000, "pngblip"},
        {"insertinrtf;quality=50", 150, 75, 3000, 1500, "pngblip"},
        {"insertinrtf;quality=5", 30, 15, 600, 300, "pngblip"},
        {"insertinrtf;quality=auto;w=75", 75, 38, 1500, 760, "pngblip"},
        {"insertinrtf;rotate=90", 150, 300, 3000, 6000, "pngblip"},
        {"insertinrtf;saveasjpg", 300, 150, 6000, 3000, "jpegblip"},
    };
    // Traced: w and h are in points, 20 twips each, and only shrink unless enlarge is given, so
    // w=600 stays at 6000 and with enlarge becomes 12000. h=50;w=10 keeps the smaller box, 10 by 5
    // points, which is 200 by 100. wcm=5 is 5 / 2.54 * 1440 = 2834.6, rounded to 2835, with height
    // 1418. wcm=5000000 is held at the int maximum. Pixel sizes change only with quality (50
    // halves them, 5 gives 30 by 15, auto with w=75 gives 75 by 38) or with rotate, which swaps
    // them.
    for (const auto& C : Cases) {
        const auto P = EmbeddedPicture(Run(QStringLiteral("\\\\A.Photo:%1\\\\").arg(QString::fromLatin1(C.Options))));
        ASSERT_TRUE(P) << C.Options;
        EXPECT_EQ(P->PicW, C.PicW) << C.Options;
        EXPECT_EQ(P->PicH, C.PicH) << C.Options;
        EXPECT_EQ(P->GoalW, C.GoalW) << C.Options;
        EXPECT_EQ(P->GoalH, C.GoalH) << C.Options;
        EXPECT_EQ(P->Blip, C.Blip) << C.Options;
        // The decoded image must match \picw and \pich, so the header gives the true pixel size.
        EXPECT_EQ(P->Image.size(), QSize(C.PicW, C.PicH)) << C.Options;
    }
}

TEST_F(RTFReport2Pictures, RotatedPictureIsTurnedClockwise)
{
    const auto P = EmbeddedPicture(Run(QStringLiteral("\\\\A.Photo:insertinrtf;rotate=90\\\\")));
    ASSERT_TRUE(P);
    // The red left half is on top after a quarter turn clockwise.
    EXPECT_EQ(P->Image.pixel(75, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(P->Image.pixel(75, 290) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(RTFReport2Pictures, LinkedFieldPictureIsSavedBesideTheOutput)
{
    // Without insertinrtf the picture is saved beside the output under the name A, the record
    // number, an underscore and the field name, keeping PNG. The tag is replaced by the linked
    // field.
    EXPECT_EQ(Value(QStringLiteral("\\\\A.Photo:w=100\\\\")), Linked(QStringLiteral("A1_Photo.png")));
    const QImage Saved(Dir.filePath(QStringLiteral("A1_Photo.png")));
    // w=100 scales the saved file itself: 300 by 150 becomes 133 by 67 pixels, about four thirds
    // of 100 by 50.
    EXPECT_EQ(Saved.size(), QSize(133, 67));
    // Record 2 holds JPEG data, which is saved as .jpg at full size because no width is asked for.
    EXPECT_EQ(Value(QStringLiteral("\\\\A.Photo\\\\"), 2), Linked(QStringLiteral("A2_Photo.jpg")));
    EXPECT_EQ(QImage(Dir.filePath(QStringLiteral("A2_Photo.jpg"))).size(), QSize(300, 150));
    // namefield takes an expression over the record's fields; here "img_" plus record 1's Code
    // gives img_A-100.
    EXPECT_EQ(Value(QStringLiteral("\\\\A.Photo:namefield=\"img_\"+Code\\\\")), Linked(QStringLiteral("img_A-100.png")));
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("img_A-100.png"))));
}

TEST_F(RTFReport2Pictures, NamesFromDataStayInTheOutputFolder)
{
    // The slash in record 2's Code becomes an underscore, so the file lands in the output folder
    // and nothing is written one level up.
    EXPECT_EQ(Value(QStringLiteral("\\\\A.Photo:namefield=Code\\\\"), 2), Linked(QStringLiteral(".._evil.jpg")));
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral(".._evil.jpg"))));
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("../evil.jpg"))));
    // A brace in a name cannot end the field group.
    Report->OnUserCalc = [](TObject*, QString& S, bool& Replace) {
        S = QStringLiteral("a}b");
        Replace = true;
    };
    // In the field text the brace is escaped as \}, while the file on disk keeps the plain brace.
    EXPECT_EQ(Value(QStringLiteral("\\\\A.Photo:namefield=???\\\\")), Linked(QStringLiteral("a\\}b.png")));
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("a}b.png"))));
    // With Replace false, the name falls back to the default A1_Photo.png.
    Report->OnUserCalc = [](TObject*, QString&, bool& Replace) { Replace = false; };
    EXPECT_EQ(Value(QStringLiteral("\\\\A.Photo:namefield=???\\\\")), Linked(QStringLiteral("A1_Photo.png")));
    // A barcode belongs to no dataset: a field in its name gives the text of a missing dataset.
    EXPECT_EQ(Value(QStringLiteral("\\\\barcode(\"1\"):type=Code39;namefield=Code\\\\")),
              Linked(QStringLiteral("unknown dataset.bmp")));
}

TEST_F(RTFReport2Pictures, PictureFilesNamedByVariables)
{
    // The pictures live in an "in" subfolder, so the linked copies in the output folder are
    // separate files.
    QDir(Dir.path()).mkdir(QStringLiteral("in"));
    const QString Logo = Dir.filePath(QStringLiteral("in/logo.png"));
    TestImage().save(Logo, "PNG");
    QFile Text(Dir.filePath(QStringLiteral("in/text.png")));
    ASSERT_TRUE(Text.open(QIODevice::WriteOnly));
    Text.write("no picture");
    Text.close();
    // Each variable holds a file path, and picture(Name) takes its path from the variable of that
    // name.
    Report->Variables()->Add(QStringLiteral("Logo=") + Logo);
    Report->Variables()->Add(QStringLiteral("Missing=") + Dir.filePath(QStringLiteral("none.png")));
    Report->Variables()->Add(QStringLiteral("Text=") + Text.fileName());
    Report->Variables()->Add(QStringLiteral("Folder=") + Dir.filePath(QStringLiteral("in")));

    // External pictures are numbered ExtPic1, ExtPic2 in the order they occur within one run. The
    // w=50 option scales the second copy to 66 by 33.
    EXPECT_EQ(Value(QStringLiteral("\\\\picture(Logo)\\\\ \\\\picture(Logo:w=50)\\\\")),
              Linked(QStringLiteral("ExtPic1.png")) + QLatin1Char(' ') + Linked(QStringLiteral("ExtPic2.png")));
    EXPECT_EQ(QImage(Dir.filePath(QStringLiteral("ExtPic1.png"))).size(), QSize(300, 150));
    EXPECT_EQ(QImage(Dir.filePath(QStringLiteral("ExtPic2.png"))).size(), QSize(66, 33));
    // Options may stand inside the parentheses after the variable name or after the closing
    // parenthesis; both forms embed the same pixels.
    for (const QString& Tag : {QStringLiteral("\\\\picture(Logo:insertinrtf)\\\\"), QStringLiteral("\\\\picture(Logo):insertinrtf\\\\")}) {
        const auto P = EmbeddedPicture(Run(Tag));
        ASSERT_TRUE(P) << Tag.toStdString();
        EXPECT_EQ(MaxDifference(P->Image, TestImage()), 0);
    }
    // A kind with no file extension of its own goes out as PNG.
    QFile Gif(Dir.filePath(QStringLiteral("in/dot.gif")));
    ASSERT_TRUE(Gif.open(QIODevice::WriteOnly));
    // The GIF is written as raw bytes; the test relies only on its pixel at (0,0) being red.
    Gif.write(QByteArray::fromHex("4749463839610100010080000" "0FF0000000000" "2C00000000010001000002024401003B"));
    Gif.close();
    Report->Variables()->Add(QStringLiteral("Gif=") + Gif.fileName());
    // Numbering restarts with each run, so this first external picture is ExtPic1 again, and the
    // GIF is saved as .png.
    EXPECT_EQ(Value(QStringLiteral("\\\\picture(Gif)\\\\")), Linked(QStringLiteral("ExtPic1.png")));
    const auto Dot = EmbeddedPicture(Run(QStringLiteral("\\\\picture(Gif:insertinrtf)\\\\")));
    ASSERT_TRUE(Dot);
    EXPECT_EQ(Dot->Blip, "pngblip");
    EXPECT_EQ(Dot->Image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    // A variable that is not defined yields nothing between the brackets.
    EXPECT_EQ(Value(QStringLiteral("[\\\\picture(Nothing)\\\\]")), QStringLiteral("[]"));
    // Failures stand in the report and the run goes on.
    EXPECT_EQ(Value(QStringLiteral("\\\\picture(Missing)\\\\ next")),
              QStringLiteral("File \"%1\" not found. next").arg(Dir.filePath(QStringLiteral("none.png"))));
    // A file that holds no picture and a folder both give the same in-text message.
    EXPECT_EQ(Value(QStringLiteral("\\\\picture(Text)\\\\")), QStringLiteral("Bad picture format."));
    EXPECT_EQ(Value(QStringLiteral("\\\\picture(Folder)\\\\")), QStringLiteral("Bad picture format."));
}

TEST_F(RTFReport2Pictures, FailuresStandInTheReport)
{
    // Record 4's null photo leaves nothing, while record 5's bytes, which no picture format reads,
    // give a message.
    EXPECT_EQ(Value(QStringLiteral("[\\\\A.Photo\\\\]"), 4), QStringLiteral("[]"));
    EXPECT_EQ(Value(QStringLiteral("[\\\\A.Photo\\\\]"), 5), QStringLiteral("[Bad picture format.]"));
    // The label option outputs the field name instead of the picture.
    EXPECT_EQ(Value(QStringLiteral("\\\\A.Photo:label\\\\")), QStringLiteral("Photo"));
    // Sizes that would need a huge image are refused, whichever way they are asked for.
    for (const QString& Options : {QStringLiteral("w=100000;enlarge"), QStringLiteral("insertinrtf;quality=auto;h=1000000"),
                                   QStringLiteral("hcm=5000;enlarge")}) {
        EXPECT_TRUE(Value(QStringLiteral("\\\\A.Photo:%1\\\\").arg(Options)).startsWith(QStringLiteral("Picture too large:")))
            << Options.toStdString();
    }
    // The folder does not exist, so saving the linked picture beside the output fails and the
    // message takes the tag's place.
    Report->SetOutputFile(Dir.filePath(QStringLiteral("no/such/folder/report.rtf")));
    EXPECT_TRUE(Value(QStringLiteral("\\\\A.Photo\\\\")).startsWith(QStringLiteral("Cannot create file")));
}

TEST_F(RTFReport2Pictures, BarcodeMessages)
{
    // Blank is defined with an empty value, which gives an empty barcode output.
    Report->Variables()->Add(QStringLiteral("Blank="));
    const struct {
        const char* Tag;
        const char* Expected;
    } Cases[] = {
        {"\\\\barcode(\"12345\"):type=CodeEANAuto\\\\", "Invalid text length (CodeEANAuto): 12345"},
        {"\\\\barcode(\"123\"):type=Foo\\\\", "?Foo?"},
        {"\\\\barcode(\"123\")\\\\", "?undefined barcode type?"},
        {"\\\\barcode(NoSuch):type=Code39\\\\", "?NoSuch?"},
        {"[\\\\barcode(Blank):type=Code39\\\\]", "[]"},
        {"\\\\barcode(\"12a\"):type=CodeEAN13\\\\", "Barcode must be numeric"},
    };
    // Each tag's whole output is compared with the message; an unknown type and an undefined
    // variable name are both shown between question marks.
    for (const auto& C : Cases)
        EXPECT_EQ(Value(QString::fromUtf8(C.Tag)).toStdString(), C.Expected) << C.Tag;
}

TEST_F(RTFReport2Pictures, BarcodePictureIsCutToTheSymbol)
{
    const auto P = EmbeddedPicture(Run(QStringLiteral("\\\\barcode(\"400638133393\"):type=CodeEAN13;insertinrtf\\\\")));
    ASSERT_TRUE(P);
    EXPECT_EQ(P->Blip, "pngblip");
    // The embedded bitmap is cut to the symbol: 125 pixels high and under 500 wide.
    EXPECT_EQ(P->PicH, 125);
    EXPECT_LT(P->PicW, 500);
    // Linked, a barcode is a bitmap file beside the output.
    EXPECT_EQ(Value(QStringLiteral("\\\\barcode(\"CODE39\"):type=Code39\\\\")), Linked(QStringLiteral("ExtPic1.bmp")));
    EXPECT_EQ(QImage(Dir.filePath(QStringLiteral("ExtPic1.bmp"))).height(), 125);
}

TEST_F(RTFReport2Pictures, BarcodesReadBack)
{
    // The test is skipped when zbarimg cannot be found on the path.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    Report->Variables()->Add(QStringLiteral("Ean=5901234123457"));
    const QString Long = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz");
    const struct {
        QString Tag;
        QString Expected;
    } Cases[] = {
        {QStringLiteral("\\\\barcode(\"400638133393\"):type=CodeEANAuto;insertinrtf;saveaspng\\\\"), QStringLiteral("4006381333931")},
        {QStringLiteral("\\\\barcode(Ean):type=codeeanauto;insertinrtf;showcode\\\\"), QStringLiteral("5901234123457")},
        {QStringLiteral("\\\\barcode(\"1234567\"):type=CodeEANAuto;insertinrtf;showcode;fontsize=8\\\\"), QStringLiteral("12345670")},
        // Wider than the first bitmap: drawn again on one that holds it.
        {QStringLiteral("\\\\barcode(\"%1\"):type=Code128B;insertinrtf\\\\").arg(Long), Long},
        {QStringLiteral("\\\\barcode(\"A:B\"):type=Code128B;insertinrtf;w=300\\\\"), QStringLiteral("A:B")},
    };
    // The expected texts include the check digit: 12 digits read back as 13, and 1234567 as
    // 12345670. The lowercase type name codeeanauto is accepted.
    for (const auto& C : Cases) {
        const auto P = EmbeddedPicture(Run(C.Tag));
        ASSERT_TRUE(P) << C.Tag.toStdString();
        // Each embedded picture must be found, and zbarimg must read exactly the expected text
        // from it.
        EXPECT_EQ(ZbarRead(P->Image, Dir.path()), C.Expected) << C.Tag.toStdString();
    }
}
