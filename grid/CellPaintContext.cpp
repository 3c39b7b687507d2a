// The drawing routines a cell's paint shares with its presenters.
#include "grid/CellPaintContext.h"

#include "base/vpictool.h"

namespace {

bool IsBlackOrWhite(TColor C)
{
    // Only the low 24 RGB bits are compared, so only pure black and pure white count.
    const TColor Rgb = ColorToRGB(C) & 0xFFFFFF;
    return Rgb == 0 || Rgb == 0xFFFFFF;
}

} // namespace

int TCellPaintContext::TextWidth(const QString& Text) const
{
    const int W = Measurer->TextWidth(Canvas, Text);
    // Right-to-left text is counted two pixels wider, and this applies to elision as well.
    return RightToLeft ? W + 2 : W;
}

QString TCellPaintContext::ElidedText(const QString& Text, int MaxWidth) const
{
    if (TextWidth(Text) <= MaxWidth)
        return Text;
    const QString Ellipsis = QStringLiteral("...");
    qsizetype N = Text.size();
    // Drops one character at a time from the end and measures again until the trimmed rest plus
    // "..." fits, so a long text costs one measurement per dropped character. If nothing fits, N
    // reaches 0 and only "..." is returned.
    while (N > 0 && TextWidth(Text.left(N).trimmed() + Ellipsis) > MaxWidth)
        --N;
    return Text.left(N).trimmed() + Ellipsis;
}

int TCellPaintContext::DrawTextFlags(TAlignment Alignment, TVerticalAlignment VerticalAlignment, bool SingleLine)
{
    // DT_NOPREFIX keeps "&" from being taken as an accelerator marker. A single line never wraps;
    // several lines break at words.
    int Flags = DT_EXPANDTABS | DT_NOPREFIX | (SingleLine ? DT_SINGLELINE : DT_WORDBREAK);
    if (Alignment == taRightJustify)
        Flags |= DT_RIGHT;
    else if (Alignment == taCenter)
        Flags |= DT_CENTER;
    if (VerticalAlignment == taAlignBottom)
        Flags |= DT_BOTTOM;
    else if (VerticalAlignment == taVerticalCenter)
        Flags |= DT_VCENTER;
    return Flags;
}

bool TCellPaintContext::DrawTextInRect(TRect R, const QString& Text, int Flags, TVerticalAlignment VerticalAlignment,
                                       const QString& AlternativeText) const
{
    AdjustRectToOrientation(Canvas, R);
    TRect Calc = R;
    // DT_CALCRECT only measures: Calc is set to the size the text needs, and nothing is drawn.
    Canvas->DrawText(Text, Calc, Flags | DT_CALCRECT);
    const bool Fits = Calc.Right <= R.Right && Calc.Bottom <= R.Bottom;
    // The text is moved down only when its height fits; a taller text keeps R's top so that its
    // start stays visible. For example, with R from 0 to 40 and a text 16 high, bottom alignment
    // sets Top to 24 and centring sets it to 12.
    if (R.Bottom >= Calc.Bottom) {
        if (VerticalAlignment == taAlignBottom)
            R.Top += R.Bottom - Calc.Bottom;
        else if (VerticalAlignment == taVerticalCenter)
            R.Top += (R.Bottom - Calc.Bottom) / 2;
    }
    Canvas->DrawText(!Fits && !AlternativeText.isEmpty() ? AlternativeText : Text, R, Flags);
    return Fits;
}

void TCellPaintContext::DrawCellText(const TRect& R, QString Text, bool KeepLineBreaks, TAlignment Alignment) const
{
    TRect T = R;
    // Two pixels of margin on every side, and one more on the right.
    InflateRect(T, -2, -2);
    --T.Right;
    // Only CR LF pairs become the configured separator; a lone LF stays as it is.
    if (RowLines == 1 && !KeepLineBreaks)
        Text.replace(QStringLiteral("\r\n"), VelmoCompConfig.vDBGridCfg.CellSingleLineEOLSeparator);
    // With one row line, DrawTextInRect gets taAlignTop and leaves R alone, so vertical placement
    // rests on the flags from RowVerticalAlign. Taller rows let DrawTextInRect shift R instead.
    if (RowLines == 1)
        DrawTextInRect(T, Text, DrawTextFlags(Alignment, RowVerticalAlign, true), taAlignTop, QString());
    else
        DrawTextInRect(T, Text, DrawTextFlags(Alignment, RowVerticalAlign, false), RowVerticalAlign, QString());
}

void TCellPaintContext::DrawColumnText(const TRect& R, const QString& Text, bool KeepLineBreaks) const
{
    DrawCellText(R, Text, KeepLineBreaks, Column ? Column->Alignment() : taLeftJustify);
}

void TCellPaintContext::DrawCellBitmap(TRect R, TBitmap* Bitmap, bool Shrink, const QString& Alignment) const
{
    // The bitmap passed in is itself resized to R.
    if (Shrink)
        ResizeBitmap(Bitmap, R.Right - R.Left, R.Bottom - R.Top, false);
    if (!Alignment.isEmpty()) {
        // Only the first letter counts, in any case, so "left" and "L" both pin the bitmap to R's
        // left edge. Any other letter keeps R whole, which centres the bitmap.
        const QChar A = Alignment.at(0).toUpper();
        if (A == u'L')
            R.Right = R.Left + Bitmap->Width();
        else if (A == u'R')
            R.Left = R.Right - Bitmap->Width();
    }
    // R is cut to the bitmap's height plus 4 at its top or bottom edge. This is skipped when the
    // rows are centred or when the bitmap leaves no such room.
    if ((RowLines > 1 || RowFixHeight > 0) && RowVerticalAlign != taVerticalCenter
        && Bitmap->Height() + 4 < R.Bottom - R.Top) {
        if (RowVerticalAlign == taAlignTop)
            R.Bottom = R.Top + Bitmap->Height() + 4;
        else
            R.Top = R.Bottom - Bitmap->Height() - 4;
    }
    Canvas->Record(QStringLiteral("CellBitmap"), R, clNone);
    DrawBitmap(Canvas, R, Bitmap);
}

void TCellPaintContext::DrawGlyph(const TRect& R, int Index) const
{
    // A recording canvas keeps which glyph went where.
    Canvas->Record(QStringLiteral("Glyph"), R, clNone, QString(), Index);
    // A glyph index with no bitmap is still recorded but is not drawn.
    if (const TBitmap* Glyph = GlobalGlyphs.BmpFromIndex(Index, ScaleRatio, CustomGlyphs))
        DrawBitmap(Canvas, R, Glyph);
}

void TCellPaintContext::DrawCellGlyph(const TRect& R, int Index) const
{
    Canvas->Record(QStringLiteral("Glyph"), R, Canvas->Font()->Color(), QString(), Index);
    const TBitmap* Glyph = GlobalGlyphs.BmpFromIndex(Index, ScaleRatio, CustomGlyphs);
    if (!Glyph)
        return;
    // The glyph is drawn from a copy, so recolouring never changes the shared glyph set.
    TBitmap Copy;
    Copy.Assign(Glyph);
    const TColor FontColour = Canvas->Font()->Color();
    // A selected cell, or a font of pure black or white, keeps the glyph's own colours.
    if (!(State & gdSelected) && RecolourGlyphs && !IsBlackOrWhite(FontColour)) {
        Copy.SetTransparent(Glyph->Transparent());
        Copy.SetSize(Glyph->Width(), Glyph->Height());
        Copy.Canvas()->Brush()->SetColor(FontColour);
        const TRect All = ::Rect(0, 0, Glyph->Width(), Glyph->Height());
        // BrushCopy paints the brush colour where the source is black, so the glyph's black parts
        // take the font colour.
        Copy.Canvas()->BrushCopy(All, Glyph, All, clBlack);
    }
    // Drawn unshrunk and centred through DrawCellBitmap, so the row's vertical alignment still
    // applies.
    DrawCellBitmap(R, &Copy, false, QString());
}
