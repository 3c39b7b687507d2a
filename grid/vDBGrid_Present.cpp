// The presentations of data cells that show something else than (or besides) the field's text: data images chosen
// by value, check glyphs of booleans, memo and picture glyphs, pictures, memo text on one line, the collapsed
// group's text, passwords behind their mask, colour swatches, data bars and status bars. Called from the data-cell
// painting with the cell's rectangle R and the rectangle Content the text goes into.
#include "grid/vDBGrid.h"

#include "base/vpictool.h"
#include "controls/vdbtool.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ImgList.h"

namespace {

// The operator in front of a data-image key ("<", ">", "<>", "<~", ">~") and the rest of the key.
QString SplitOperator(const QString& Key, QString& Rest)
{
    int I = 0;
    while (I < Key.size() && (Key[I] == u'<' || Key[I] == u'>' || Key[I] == u'~'))
        ++I;
    Rest = Key.mid(I).trimmed();
    return Key.left(I);
}

bool Compares(const QString& Op, double Value, double Key)
{
    if (Op == QLatin1String("<"))
        return Value < Key;
    if (Op == QLatin1String(">"))
        return Value > Key;
    if (Op == QLatin1String("<>"))
        return Value != Key;
    if (Op == QLatin1String("<~"))
        return Value <= Key;
    if (Op == QLatin1String(">~"))
        return Value >= Key;
    return false;
}

bool IsBlackOrWhite(TColor C)
{
    const TColor Rgb = ColorToRGB(C) & 0xFFFFFF;
    return Rgb == 0 || Rgb == 0xFFFFFF;
}

} // namespace

void TvDBGrid::DrawGlyph(const TRect& R, int Index)
{
    TCanvas* C = Canvas();
    // A recording canvas keeps which glyph went where.
    C->Record(QStringLiteral("Glyph"), R, clNone, QString(), Index);
    if (const TBitmap* Glyph = GlobalGlyphs.BmpFromIndex(Index, FScaleRatio, FCustomGlyphs))
        DrawBitmap(C, R, Glyph);
}

// A cell glyph takes the cell's font colour in place of its black, unless the cell is selected or rows are picked.
void TvDBGrid::DrawCellGlyph(const TRect& R, int Index, TGridDrawState State)
{
    TCanvas* C = Canvas();
    C->Record(QStringLiteral("Glyph"), R, C->Font()->Color(), QString(), Index);
    const TBitmap* Glyph = GlobalGlyphs.BmpFromIndex(Index, FScaleRatio, FCustomGlyphs);
    if (!Glyph)
        return;
    TempBmp->Assign(Glyph);
    const TColor FontColour = C->Font()->Color();
    if (!(State & gdSelected) && !(Options() & dgMultiSelect) && !IsBlackOrWhite(FontColour)) {
        TempBmp->SetTransparent(Glyph->Transparent());
        TempBmp->SetSize(Glyph->Width(), Glyph->Height());
        TempBmp->Canvas()->Brush()->SetColor(FontColour);
        const TRect All = Rect(0, 0, Glyph->Width(), Glyph->Height());
        TempBmp->Canvas()->BrushCopy(All, Glyph, All, clBlack);
    }
    DrawCellBitmap(R, TempBmp.get(), false, QString());
}

void TvDBGrid::DrawCellBitmap(TRect R, TBitmap* Bitmap, bool Shrink, const QString& Alignment)
{
    if (Shrink)
        ResizeBitmap(Bitmap, R.Right - R.Left, R.Bottom - R.Top, false);
    if (!Alignment.isEmpty()) {
        const QChar A = Alignment.at(0).toUpper();
        if (A == u'L')
            R.Right = R.Left + Bitmap->Width();
        else if (A == u'R')
            R.Left = R.Right - Bitmap->Width();
    }
    if ((FRowLines > 1 || FRowFixHeight > 0) && FRowVerticalAlign != taVerticalCenter
        && Bitmap->Height() + 4 < R.Bottom - R.Top) {
        if (FRowVerticalAlign == taAlignTop)
            R.Bottom = R.Top + Bitmap->Height() + 4;
        else
            R.Top = R.Bottom - Bitmap->Height() - 4;
    }
    Canvas()->Record(QStringLiteral("CellBitmap"), R, clNone);
    DrawBitmap(Canvas(), R, Bitmap);
}

// ---- data images

void TvDBGrid::FindDataImage(TField* F, TDataImageDef& Def)
{
    const QString Section = F->FieldName();
    QString V = FDataImagesIni->ReadString(Section, F->AsString(), QString());
    if (V.isEmpty() && (dynamic_cast<const TNumericField*>(F) || IsDateTimeField(F))) {
        const bool IsDate = IsDateTimeField(F);
        const double Value = F->AsFloat();
        TStringList Lines;
        FDataImagesIni->ReadSectionValues(Section, &Lines);
        for (int i = 0; i < Lines.Count() && V.isEmpty(); ++i) {
            QString Rest;
            const QString Op = SplitOperator(Lines.Names(i), Rest);
            double Key = 0;
            TDateTime Date = 0;
            const bool Read = IsDate ? TryStrToDate(Rest, Date) : TryStrToFloat(Rest, Key);
            if (!Read)
                continue;
            if (Compares(Op, Value, IsDate ? static_cast<double>(Date) : Key))
                V = Lines.ValueFromIndex(i);
        }
    }
    if (V.isEmpty())
        V = FDataImagesIni->ReadString(Section, QStringLiteral("*"), QString());
    if (V.isEmpty())
        return;
    Def.UseDataImage = true;
    bool IsIndex = false;
    const int Index = V.trimmed().toInt(&IsIndex);
    Def.ImageIndex = IsIndex ? Index : -2;
    Def.ImageAlignment = FDataImagesIni->ReadString(Section, QStringLiteral("Cfg_Align"), QString());
    if (Def.ImageIndex == -2)
        Def.ShowText = V;
    else if (!Def.ImageAlignment.isEmpty())
        Def.ShowText = F->DisplayText();
}

void TvDBGrid::DrawDataImage(const TRect& R, TColumn* Column, const TDataImageDef& Def)
{
    TCanvas* C = Canvas();
    QString Align = Def.ImageAlignment;
    if (!Def.ShowText.isEmpty()) {
        QString Text = Def.ShowText;
        if (Text == QLatin1String("+"))
            Text = Column->Field() ? Column->Field()->DisplayText() : QString();
        else if (Text.startsWith(u'\''))
            Text = Text.mid(1, 254);
        C->Brush()->SetStyle(bsClear);
        DrawColumnText(Column, R, Text, false);
        if (Align.startsWith(u'A', Qt::CaseInsensitive))
            Align = Column->Alignment() == taLeftJustify ? QStringLiteral("R") : QStringLiteral("L");
    }
    if (!FDataImageList || !Def.UseDataImage || Def.ImageIndex < 0 || Def.ImageIndex >= FDataImageList->Count())
        return;
    TBitmap Bmp;
    Bmp.SetSize(FDataImageList->Width(), FDataImageList->Height());
    Bmp.Canvas()->Brush()->SetColor(C->Brush()->Color());
    Bmp.Canvas()->FillRect(Rect(0, 0, Bmp.Width(), Bmp.Height()));
    Bmp.SetTransparent(FDataImageList->Tag() == 0);
    FDataImageList->GetBitmap(Def.ImageIndex, &Bmp);
    C->Record(QStringLiteral("DataImage"), R, clNone, Align, Def.ImageIndex);
    DrawCellBitmap(R, &Bmp, true, Align);
}

// ---- the other presentations

void TvDBGrid::DrawMemoText(const TRect& R, TColumn* Column)
{
    QString Text = Column->Field()->AsString();
    if (FRowLines == 1) {
        Text.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
        // Cut only when it does not fit as it is.
        Text = ElidedText(Text, R.Right - R.Left - 4);
    }
    Canvas()->Brush()->SetStyle(bsClear);
    DrawColumnText(Column, R, Text, FRowLines >= 2);
}

void TvDBGrid::DrawColorSwatch(TRect& Content, const TField* F)
{
    TCanvas* C = Canvas();
    const TColor Colour = NameToColor(F->AsString());
    const int Side = Content.Bottom - Content.Top;
    if (Colour != clNone) {
        TRect Swatch = Rect(Content.Left, Content.Top, Content.Left + Side, Content.Bottom);
        InflateRect(Swatch, -2, -2);
        const TCanvasState Recall(C, cpBrush);
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Colour);
        C->FillRect(Swatch);
    }
    Content.Left += Side;
}

void TvDBGrid::DrawDataBarCell(const TRect& R, const TRect& Content, TField* F, bool& DefaultText)
{
    double MinValue = 0, MaxValue = 100;
    TvDataBarText ValueType = dbtValue;
    TColor From = clNone, To = clNone;
    if (F->IsNull() || !Fields_GetDataBarSettings(F->FieldName(), MinValue, MaxValue, ValueType, From, To))
        return;
    double Value = MinValue;
    try {
        Value = F->AsFloat();
    } catch (...) {
    }
    TCanvas* C = Canvas();
    const double Part = DrawDataBar(C, R, From, Value, MinValue, MaxValue, To);
    C->Brush()->SetStyle(bsClear);
    if (ValueType == dbtPercent)
        DrawCellText(Content, FormatFloat(QStringLiteral("0"), Part * 100) + u'%', false, taCenter);
    DefaultText = ValueType == dbtValue;
}

void TvDBGrid::DrawStatusBarCell(const TRect& R, TField* F, bool& DefaultText)
{
    if (F->IsNull())
        return;
    int Steps = 5;
    TvStatusBarType BarType = sbtProgressBar;
    TColor All = clNone, Done = clNone;
    if (Fields_GetStatusBarSettings(F->FieldName(), Steps, BarType, All, Done)) {
        int Value = 0;
        try {
            Value = F->AsInteger();
        } catch (...) {
        }
        DrawStatusBar(Canvas(), R, Value, Steps, BarType, All, Done);
        Canvas()->Brush()->SetStyle(bsClear);
    }
    DefaultText = false;
}

void TvDBGrid::DrawCellPresentation(const TRect& R, TRect& Content, TDataImageDef& ImageDef, TColumn* Column,
                                    TGridDrawState State, bool& DefaultText)
{
    TField* F = Column->Field();
    if (!F || !IsActive())
        return;
    if (IsEmpty())
        ImageDef.UseDataImage = false;
    else if (!ImageDef.UseDataImage && FDataImagesIni->SectionExists(Column->FieldName()))
        FindDataImage(F, ImageDef);

    // The image and glyph presentations draw no text of the field.
    if (ImageDef.UseDataImage) {
        DefaultText = false;
        DrawDataImage(R, Column, ImageDef);
        return;
    }
    if (IsFieldAsBoolean(F)) {
        DefaultText = false;
        DrawCellGlyph(R, GlobalGlyphs.CheckIndex(FieldAsBooleanValue(F)), State);
        return;
    }
    if (IsGraphicCell(F)) {
        DefaultText = false;
        if (FOptionsEx2->Editors()->Graphic() == obtContent) {
            TBitmap Bmp;
            Bmp.SetTransparent(false);
            if (IsPictureType(LoadBitmapFromField(F, &Bmp)))
                DrawCellBitmap(R, &Bmp, true, QString());
            return;
        }
        bool Empty = false;
        try {
            Empty = F->IsNull();
        } catch (...) {
        }
        DrawCellGlyph(R, GlobalGlyphs.PictureIndex(Empty, FGlyphLookStyle), State);
        return;
    }
    if (IsMemoGlyphCell(F, false)) {
        DefaultText = false;
        DrawCellGlyph(R, GlobalGlyphs.MemoIndex(F->AsString().isEmpty(), FGlyphLookStyle), State);
        return;
    }
    if (IsMemoContentCell(F, false)) {
        DefaultText = false;
        DrawMemoText(R, Column);
        return;
    }
    TCanvas* C = Canvas();
    QString GroupText;
    if (FOptionsEx2->Groups()->Active() && GroupContentText(F, GroupText)) {
        C->Brush()->SetStyle(bsClear);
        DrawColumnText(Column, R, GroupText, false);
        DefaultText = false;
    }
    // The field's value is never drawn: only the text of the password's line, or "***".
    if (IsFieldAsPassword(F)) {
        C->Brush()->SetStyle(bsClear);
        DrawColumnText(Column, Content, PasswordText(F), false);
        DefaultText = false;
    }
    if (IsFieldAsColor(F))
        DrawColorSwatch(Content, F);
    if (IsFieldAsDataBar(F))
        DrawDataBarCell(R, Content, F, DefaultText);
    if (IsFieldAsStatusBar(F))
        DrawStatusBarCell(R, F, DefaultText);
}
