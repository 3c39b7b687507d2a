// Pictures in the report: from picture fields, from files named by variables and from barcodes drawn in memory;
// saved beside the output and linked by a field, or embedded in the RTF as PNG or JPEG data.
#include "report/RTFReport2_Pictures.h"

#include "base/vpictool.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Picture.h"
#include "report/Barcode1D_interface.h"
#include "report/RTFReport2_Text.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// A picture the report makes (turned, resized, enlarged, a long barcode) may hold at most this many pixels;
// a larger request is refused with a message in the report instead of allocating an image of that size.
constexpr qint64 MaxPicturePixels = 40'000'000;

// Twips per pixel: a picture is resized for linking at 15 (96 pixels per inch); the embedded display size
// counts 20 (one pixel per point).
constexpr int LinkTwipsPerPixel = 15;
// A picture embedded at its own size shows one pixel per point, so 100 pixels come out 2000 twips
// wide.
constexpr int EmbedTwipsPerPixel = 20;

// Options of one picture, read by ReadPictureOptions; the defaults mean no turn, no target size, a
// linked file at full quality, kept in the kind it was loaded as.
struct TPictureOptions {
    int Width = 0; // target size in twips, 0 for none
    int Height = 0;
    // Degrees; 0 leaves the picture unturned.
    double Rotate = 0;
    // Lets a picture smaller than the target grow to it: in the pixel resize and in the embedded
    // display size.
    bool Enlarge = false;
    bool InsertInRtf = false;
    // Set by "quality=auto": "auto" is no number, so Quality keeps 100 and Embedded resizes to the
    // target size instead.
    bool QualityAuto = false;
    int Quality = 100;
    QString NameField;
    TvGraphicType SaveAs = gtNone;
};

// A number of an option; Default when it is none. Bounded so that Round always takes it.
double OptionNumber(const QString& Value, double Default)
{
    // A value that is no number, or is NaN or infinite, gives Default; 1e9 becomes 1e7.
    double D = 0;
    if (!TryStrToFloat(NormalizeNumberString(Value.trimmed()), D) || !std::isfinite(D))
        return Default;
    return qBound(-1e7, D, 1e7);
}

// A size in twips; one beyond what a twips value can hold is the largest one, not a wrapped (negative) one.
int Twips(double Value)
{
    // Rounded and clamped: 1e7 cm gives 5.67e9 twips, held as INT32_MAX; a negative size becomes
    // 0, which counts as no target.
    return static_cast<int>(std::clamp<int64_t>(Round(Value), 0, INT32_MAX));
}

// Items are split at ";" and trimmed, and an unknown item is ignored; a later item of the same
// kind wins. For "wcm=5;h=100", Width is 5 * 567 = 2835 twips and Height is 100 * 20 = 2000 twips.
TPictureOptions ReadPictureOptions(const QString& Options)
{
    TPictureOptions O;
    for (const QString& Raw : Options.split(QLatin1Char(';'))) {
        const QString Item = Raw.trimmed();
        const int Eq = static_cast<int>(Item.indexOf(QLatin1Char('=')));
        // The text after the first "="; empty for an item without one.
        const QString Value = Eq < 0 ? QString() : Item.mid(Eq + 1);
        if (StartsText(QStringLiteral("wcm="), Item))
            O.Width = Twips(OptionNumber(Value, 0) * 567);
        else if (StartsText(QStringLiteral("w="), Item))
            O.Width = Twips(OptionNumber(Value, 0) * 20);
        else if (StartsText(QStringLiteral("hcm="), Item))
            O.Height = Twips(OptionNumber(Value, 0) * 567);
        else if (StartsText(QStringLiteral("h="), Item))
            O.Height = Twips(OptionNumber(Value, 0) * 20);
        else if (StartsText(QStringLiteral("rotate="), Item))
            O.Rotate = OptionNumber(Value, 0);
        else if (SameText(Item, QStringLiteral("enlarge")))
            O.Enlarge = true;
        else if (StartsText(QStringLiteral("namefield="), Item))
            O.NameField = Value.trimmed();
        else if (SameText(Item, QStringLiteral("insertinrtf")))
            O.InsertInRtf = true;
        else if (StartsText(QStringLiteral("quality="), Item)) {
            // Both are set from the same value, so "quality=50" gives 50 without auto.
            O.QualityAuto = SameText(Value.trimmed(), QStringLiteral("auto"));
            O.Quality = static_cast<int>(Round(OptionNumber(Value, 100)));
        } else if (SameText(Item, QStringLiteral("saveasbmp")))
            O.SaveAs = gtBMP;
        else if (SameText(Item, QStringLiteral("saveasjpg")))
            O.SaveAs = gtJPG;
        else if (SameText(Item, QStringLiteral("saveaspng")))
            O.SaveAs = gtPNG;
    }
    return O;
}

// The product is taken in 64 bits, so it cannot wrap: 8000 x 6000 = 48,000,000 throws, and Output
// turns the message into the tag's value.
void CheckPictureSize(qint64 Width, qint64 Height)
{
    if (Width * Height > MaxPicturePixels)
        throw Exception(QStringLiteral("Picture too large: %1 x %2 pixels (at most %3 pixels).")
                            .arg(Width)
                            .arg(Height)
                            .arg(MaxPicturePixels));
}

void Resize(TPicture& Picture, int MaxWidth, int MaxHeight, bool Enlarge)
{
    // The new size is checked before ResizePicture makes an image of it.
    const TSize S = ResizedBitmapSize(Picture.Width(), Picture.Height(), MaxWidth, MaxHeight, Enlarge);
    CheckPictureSize(S.cx, S.cy);
    ResizePicture(&Picture, MaxWidth, MaxHeight, Enlarge);
}

void Rotate(TPicture& Picture, double Angle)
{
    // The turned picture fills the box |w cos| + |h sin| by |w sin| + |h cos|, plus one for
    // rounding: 100 x 50 at 90 degrees is checked as 51 x 101.
    const double A = M_PI * Angle / 180;
    const double C = std::abs(std::cos(A)), S = std::abs(std::sin(A));
    CheckPictureSize(qint64(Picture.Width() * C + Picture.Height() * S) + 1,
                     qint64(Picture.Width() * S + Picture.Height() * C) + 1);
    RotatePicture(&Picture, Angle);
}

QString FieldInstruction(const QString& FileName)
{
    // The doubled backslashes reach the field code as "\* MERGEFORMAT \d"; only the file name is
    // given, because Linked saves the picture in the output's folder.
    return QStringLiteral("{\\field{\\*\\fldinst { INCLUDEPICTURE \"%1\" \\\\* MERGEFORMAT \\\\d }}{\\fldrslt {}}}")
        .arg(EscapeRTFText(FileName));
}

} // namespace

// Made for a single tag: it holds only the report, whose output file, counter, handler and data
// sets it reads.
class TPictureOutput {
public:
    explicit TPictureOutput(TRTFReport2& Report) : R(Report) {}

    // Exactly one source is used: Field, else FileName, else Graphic. A failure gives its message as the value.
    TTagValue Output(int Slot, TField* Field, const QString& Options, const TGraphic* Graphic, const QString& FileName);
    TTagValue Picture(const QString& T);
    TTagValue Barcode(const QString& T);

private:
    TvGraphicType Load(TPicture& Picture, TField* Field, const TGraphic* Graphic, const QString& FileName);
    QString Linked(const TPicture& Picture, TvGraphicType Kind, int Slot, TField* Field, const QString& NameField);
    QString LinkedName(int Slot, TField* Field, const QString& NameField);
    QString Embedded(TPicture& Picture, TvGraphicType Kind, const TPictureOptions& O);
    TTagValue DrawBarcode(const QString& Text, TBarcodeType Type, const QString& Options);

    TRTFReport2& R;
};

// Rotation comes before both ways out. Linking resizes at 15 twips per pixel (w=100, 2000 twips,
// gives 133 pixels), while embedding sizes in Embedded. EAbort is thrown on so that a cancel ends
// the run; any other error becomes the value, flagged false.
TTagValue TPictureOutput::Output(int Slot, TField* Field, const QString& Options, const TGraphic* Graphic,
                                 const QString& FileName)
{
    try {
        TPicture Picture;
        TvGraphicType Kind = Load(Picture, Field, Graphic, FileName);
        const TPictureOptions O = ReadPictureOptions(Options);
        // A requested format replaces the loaded kind before the picture is saved or embedded.
        if (O.SaveAs != gtNone)
            Kind = O.SaveAs;
        if (O.Rotate != 0)
            Rotate(Picture, O.Rotate);
        if (O.InsertInRtf)
            return {Embedded(Picture, Kind, O), true};
        if (O.Width > 0 || O.Height > 0)
            Resize(Picture, O.Width / LinkTwipsPerPixel, O.Height / LinkTwipsPerPixel, O.Enlarge);
        return {Linked(Picture, Kind, Slot, Field, O.NameField), true};
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& E) {
        return {E.Message(), false};
    } catch (const std::exception& E) {
        return {QString::fromLocal8Bit(E.what()), false};
    }
}

// The sources are tried in this order, and the first one present is used. A missing file is
// reported by name before loading. A graphic goes through a bitmap, so its kind is always BMP.
TvGraphicType TPictureOutput::Load(TPicture& Picture, TField* Field, const TGraphic* Graphic, const QString& FileName)
{
    TvGraphicType Kind = gtNone;
    if (Field) {
        Kind = LoadPictureFromField(Field, &Picture);
    } else if (!FileName.isEmpty()) {
        if (!QFileInfo::exists(FileName))
            throw Exception(LoadResString(TResText::FileNotFound).replace(QStringLiteral("%s"), FileName));
        Kind = LoadPictureFromFile(&Picture, FileName, false);
    } else if (Graphic) {
        TBitmap Bitmap;
        Bitmap.Assign(Graphic);
        Picture.Assign(&Bitmap);
        Kind = gtBMP;
    } else {
        throw Exception(LoadResString(TResText::ErrorInInputParameters));
    }
    // An unknown kind, or a picture with no pixels, is refused here, so later steps can divide by
    // width and height.
    if (!IsPictureType(Kind) || Picture.Width() <= 0 || Picture.Height() <= 0)
        throw EInvalidGraphic(LoadResString(TResText::BadPictureFormat));
    // A kind that has no file extension of its own (a GIF) is stored as PNG.
    return Kind == gtOther ? gtPNG : Kind;
}

QString TPictureOutput::Linked(const TPicture& Picture, TvGraphicType Kind, int Slot, TField* Field,
                               const QString& NameField)
{
    // The file goes into the folder of the output file, named by LinkedName, with the extension of
    // the kind it is saved as.
    const QString Path = FileInFolder(ExtractFilePath(R.FOutputFile), LinkedName(Slot, Field, NameField) + GraphicTypeExt(Kind));
    if (SavePictureToFile(&Picture, Path, Kind) == gtNone)
        throw EInvalidGraphic(LoadResString(TResText::BadPictureFormat));
    return FieldInstruction(QFileInfo(Path).fileName());
}

QString TPictureOutput::LinkedName(int Slot, TField* Field, const QString& NameField)
{
    // With no handler, or when the handler clears Replace, the default name below is used.
    if (NameField == QLatin1String("???")) {
        QString Name = NameField;
        bool Replace = true;
        if (R.OnUserCalc) {
            R.OnUserCalc(&R, Name, Replace);
            if (Replace)
                return Name;
        }
    } else if (!NameField.isEmpty()) {
        QString Name;
        // For NameField "\"Pic_\"+ID", Name is "Pic_" followed by the value of ID in the slot's
        // data set.
        for (const QString& Raw : NameField.split(QLatin1Char('+'))) {
            const QString Part = Raw.trimmed();
            Name += IsQuotedText(Part) ? Unquoted(Part) : R.FieldTagValue(Slot, Part, QString()).Text;
        }
        return Name;
    }
    // Slot 0, record 7 and field PHOTO give "A7_PHOTO". Pictures without a field get ExtPic1,
    // ExtPic2 and so on, counted over the report.
    if (Field)
        return QChar(u'A' + Slot) + QString::number(R.DS[Slot]->RecNo()) + QLatin1Char('_') + Field->FieldName();
    return QStringLiteral("ExtPic") + QString::number(++R.PicCount);
}

QString TPictureOutput::Embedded(TPicture& Picture, TvGraphicType Kind, const TPictureOptions& O)
{
    // The quality is held to 10..100. At 50, an 800 x 600 picture is resized to 400 x 300 before
    // it is written.
    const int Quality = qBound(10, O.Quality, 100);
    if (O.QualityAuto)
        Resize(Picture, O.Width / EmbedTwipsPerPixel, O.Height / EmbedTwipsPerPixel, true);
    else if (Quality < 100)
        Resize(Picture, Picture.Width() * Quality / 100, Picture.Height() * Quality / 100, false);
    // Readers take no bitmap data in RTF: a bitmap goes in as PNG.
    TMemoryStream Stream;
    // Written is the format actually stored; only JPEG and PNG have an RTF picture type here, so
    // anything else is refused.
    const TvGraphicType Written = SavePictureToStream(&Picture, &Stream, Kind == gtBMP ? gtPNG : Kind);
    QString Blip;
    if (Written == gtJPG)
        Blip = QStringLiteral("jpegblip");
    else if (Written == gtPNG)
        Blip = QStringLiteral("pngblip");
    else
        throw EInvalidGraphic(LoadResString(TResText::BadPictureFormat));
    const int PW = Picture.Width(), PH = Picture.Height();
    // The display size starts at 20 twips per pixel and then follows the target. For 400 x 300
    // pixels and width 4000, W = 8000 is cut to 4000, and H = (4000*300*2 + 400) / 800 = 3000, a
    // rounded division.
    qint64 W = qint64(PW) * EmbedTwipsPerPixel;
    if (O.Width > 0 && (W > O.Width || (O.Enlarge && W < O.Width)))
        W = O.Width;
    qint64 H = (W * PH * 2 + PW) / (2 * PW);
    // A height limit applies after the width and sets the width again: height 2000 gives W =
    // (2000*400*2 + 300) / 600 = 2667.
    if (O.Height > 0 && (H > O.Height || (O.Enlarge && H < O.Height))) {
        H = O.Height;
        W = (H * PW * 2 + PH) / (2 * PH);
    }
    // picw and pich hold the picture's pixel size, picwgoal and pichgoal its display size in
    // twips; the data follows as upper-case hex, two digits per byte.
    return QStringLiteral("{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0"
                          "\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\\%5 %6}")
        .arg(PW)
        .arg(PH)
        .arg(W)
        .arg(H)
        .arg(Blip, QString::fromLatin1(Stream.Bytes().toHex().toUpper()));
}

TTagValue TPictureOutput::Picture(const QString& T)
{
    const TBrackets B = SplitBrackets(T);
    QString Name = B.Inner;
    QString Options;
    // "picture(Logo:w=100)" gives the variable "Logo" with options "w=100"; a colon after the
    // parentheses is used only when there is none inside them.
    const int Colon = static_cast<int>(Name.indexOf(QLatin1Char(':')));
    if (Colon >= 0) {
        Options = Name.mid(Colon + 1);
        Name.truncate(Colon);
    } else if (const int After = static_cast<int>(B.After.indexOf(QLatin1Char(':'))); After >= 0) {
        Options = B.After.mid(After + 1);
    }
    QString FileName;
    // An unknown variable gives an empty value, not a message.
    if (!R.GetVariable(Name.trimmed(), FileName))
        return TTagValue();
    return Output(-1, nullptr, Options, nullptr, FileName);
}

TTagValue TPictureOutput::Barcode(const QString& T)
{
    // The options follow the parentheses, so that a quoted value may hold a colon.
    const TBrackets B = SplitBrackets(T);
    const int Colon = static_cast<int>(B.After.indexOf(QLatin1Char(':')));
    const QString Options = Colon < 0 ? QString() : B.After.mid(Colon + 1);
    const QString Arg = B.Inner.trimmed();
    QString Text;
    // A quoted argument is the text itself; anything else is evaluated as a tag, and a failure
    // gives "?argument?".
    if (IsQuotedText(Arg)) {
        Text = Unquoted(Arg);
    } else {
        TTagValue V;
        if (!R.EvaluateTag(Arg, V))
            return {QLatin1Char('?') + Arg + QLatin1Char('?'), false};
        Text = V.Text;
    }
    if (Text.isEmpty())
        return TTagValue();
    QString TypeName;
    for (const QString& Raw : Options.split(QLatin1Char(';'))) {
        const QString Item = Raw.trimmed();
        // Any item starting with "type" counts; the last one wins.
        if (StartsText(QStringLiteral("type"), Item))
            TypeName = Item.mid(Item.indexOf(QLatin1Char('=')) + 1).trimmed();
    }
    TBarcodeType Type = bcTypeUndefined;
    if (SameText(TypeName, QStringLiteral("CodeEANAuto"))) {
        // EAN by length: 7 or 8 characters give EAN-8, 12 or 13 give EAN-13, and any other length
        // is an error value.
        if (Text.size() == 7 || Text.size() == 8)
            Type = bcCodeEAN8;
        else if (Text.size() == 12 || Text.size() == 13)
            Type = bcCodeEAN13;
        else
            return {QStringLiteral("Invalid text length (CodeEANAuto): ") + Text, false};
    } else {
        Type = StrToBarcodeType(TypeName);
        if (Type == bcTypeUndefined)
            return {QLatin1Char('?') + (TypeName.isEmpty() ? QStringLiteral("undefined barcode type") : TypeName)
                        + QLatin1Char('?'),
                    false};
    }
    return DrawBarcode(Text, Type, Options);
}

TTagValue TPictureOutput::DrawBarcode(const QString& Text, TBarcodeType Type, const QString& Options)
{
    // The options are read again for the drawing; picture options in the same string are left to
    // Output.
    bool ShowCode = false;
    TFont Font;
    Font.SetName(QStringLiteral("Verdana"));
    int FontSize = 0;
    for (const QString& Raw : Options.split(QLatin1Char(';'))) {
        const QString Item = Raw.trimmed();
        const QString Value = Item.mid(Item.indexOf(QLatin1Char('=')) + 1).trimmed();
        if (SameText(Item, QStringLiteral("showcode")))
            ShowCode = true;
        else if (StartsText(QStringLiteral("fontname"), Item))
            Font.SetName(Value);
        else if (StartsText(QStringLiteral("fontsize"), Item))
            FontSize = qBound(0, StrToIntDef(Value, 0), 1000);
    }
    if (FontSize > 0)
        Font.SetSize(FontSize);
    TBitmap Bitmap;
    TRect Rect;
    // Each drawing starts from the same 5..490 rectangle, and Rect keeps the right edge the
    // drawing left in it.
    const auto Draw = [&](TBitmap& On, int Width) {
        On.SetSize(Width, 120);
        Rect = TRect {5, 5, 490, 115};
        int Module = 2;
        DrawBarcodeInRect(Text, Type, On.Canvas(), Rect, Module, &Font, FontSize == 0, ShowCode, stpBottomCenter, true);
    };
    try {
        Draw(Bitmap, 500);
        // A symbol wider than the bitmap is drawn again on one wide enough for it.
        if (Rect.Right + 10 > 500) {
            CheckPictureSize(Rect.Right + 10, 125);
            TBitmap Wide;
            Draw(Wide, Rect.Right + 10);
            Bitmap.Assign(&Wide);
        }
        // The bitmap is cut to 10 pixels past the symbol, 125 high.
        Bitmap.SetSize(Rect.Right + 10, 125);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& E) {
        return {E.Message(), false};
    }
    // The bitmap goes out as a picture with the same options, so w=, h=, insertinrtf and the
    // others apply to barcodes as well.
    return Output(-1, nullptr, Options, &Bitmap, QString());
}

TTagValue PictureTag(TRTFReport2& Report, const QString& T)
{
    return TPictureOutput(Report).Picture(T);
}

TTagValue BarcodeTag(TRTFReport2& Report, const QString& T)
{
    return TPictureOutput(Report).Barcode(T);
}

TTagValue TRTFReport2::PictureFieldValue(int Slot, TField* Field, const QString& Options)
{
    // "label" gives the field's display label as text, not a picture.
    if (SameText(Options, QStringLiteral("label")))
        return {Field->DisplayLabel(), false};
    // A null field gives an empty value, with no picture and no message.
    if (Field->IsNull())
        return TTagValue();
    return TPictureOutput(*this).Output(Slot, Field, Options, nullptr, QString());
}
