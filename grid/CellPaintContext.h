#pragma once
// What the paint of one cell of the library grid hands down to its drawing routines and presenters.

#include "base/VelmoCompGlobalCfg.h"
#include "grid/vDBGridTypes.h"
#include "grid/vGridTextMeasurer.h"
#include "platform/dbctrls/DBGrids.h"

// The data image a cell shows instead of (or beside) its text, as its settings, conditions or handlers chose it.
struct TDataImageDef {
    bool UseDataImage = false;
    int ImageIndex = -1;
    QString ImageAlignment;
    QString ShowText;
};

// Made at the top of a cell's paint and passed down: the canvas, the cell and its row, and the grid's settings for
// laying out a cell's text, pictures and glyphs. It lives as long as the cell's paint and holds nothing between
// paints.
struct TCellPaintContext {
    TCanvas* Canvas = nullptr;

    // The cell: its rectangle, the raw row of the grid, and for a data cell its column, field and state.
    TRect Rect;
    int Row = -1;
    TColumn* Column = nullptr;
    TField* Field = nullptr;
    TGridDrawState State = 0;
    // The row holds the dataset's current record; the row is the one under the mouse.
    bool ActiveRow = false;
    bool HotTrackRow = false;
    // The cell is painted highlighted.
    bool Highlight = false;
    // The data image of a data cell; nullptr outside one.
    const TDataImageDef* ImageDef = nullptr;

    // The grid's settings.
    int RowLines = 1;
    int RowFixHeight = 0;
    TVerticalAlignment RowVerticalAlign = taAlignTop;
    double ScaleRatio = 1.0;
    const TvCustomGlyphs* CustomGlyphs = nullptr;
    TGlyphLookStyles GlyphLookStyle = glsStandard;
    // Glyphs may take the cell's font colour (not while rows are picked).
    bool RecolourGlyphs = true;
    TColor LinkFontColor = clNone;
    const TvGridTextMeasurer* Measurer = nullptr;
    bool RightToLeft = false;

    // Text width as the grid measures it.
    int TextWidth(const QString& Text) const;
    // Text cut to MaxWidth with "..." at its end; Text itself when it fits.
    QString ElidedText(const QString& Text, int MaxWidth) const;
    static int DrawTextFlags(TAlignment Alignment, TVerticalAlignment VerticalAlignment, bool SingleLine);
    // Draws Text into R, placed vertically as VerticalAlignment says when it fits; AlternativeText instead when
    // Text does not fit and it is given. True when Text fits.
    bool DrawTextInRect(TRect R, const QString& Text, int Flags, TVerticalAlignment VerticalAlignment,
                        const QString& AlternativeText) const;
    // A cell's text inside R less its margins, on the grid's row lines.
    void DrawCellText(const TRect& R, QString Text, bool KeepLineBreaks, TAlignment Alignment) const;
    // The same aligned as the cell's column.
    void DrawColumnText(const TRect& R, const QString& Text, bool KeepLineBreaks) const;
    // A bitmap in R: shrunk to it with Shrink, at the side the first letter of Alignment names ("L", "R"), else
    // centred; in a row taller than one line placed as the rows' vertical alignment says.
    void DrawCellBitmap(TRect R, TBitmap* Bitmap, bool Shrink, const QString& Alignment) const;
    // The glyph of slot Index of the grid's glyph set, centred in R.
    void DrawGlyph(const TRect& R, int Index) const;
    // The same in a data cell: its black takes the cell's font colour, unless the cell is selected or rows are
    // picked.
    void DrawCellGlyph(const TRect& R, int Index) const;
};

// Makes a cell's context the one in progress while it lives, and puts the one before back.
class TCellPaintScope {
public:
    TCellPaintScope(const TCellPaintContext*& Slot, const TCellPaintContext* Cell)
        : FSlot(Slot), FBefore(Slot)
    {
        FSlot = Cell;
    }
    ~TCellPaintScope() { FSlot = FBefore; }
    TCellPaintScope(const TCellPaintScope&) = delete;
    TCellPaintScope& operator=(const TCellPaintScope&) = delete;

private:
    const TCellPaintContext*& FSlot;
    const TCellPaintContext* FBefore;
};
