#pragma once
// A cell presenter drawn without a grid: a field of an in-memory table, a column over it and a cell of a small
// white bitmap, measured with fixed widths; the drawing is recorded and can be read back as pixels.

#include "GridFixture.h"
#include "grid/CellPresenter.h"

class TCellPresenterFixture : public ::testing::Test {
protected:
    static constexpr int Width = 100;
    static constexpr int Height = 20;

    // Creates and fills the table of CreateSql and opens it.
    void Open(const QString& CreateSql, const QString& InsertSql)
    {
        Conn = NewMemoryDatabase(&Owner);
        Conn->Execute(CreateSql);
        Conn->Execute(InsertSql);
        Table = NewTableOf(Conn, CreateSql.section(u' ', 2, 2));
        Table->Open();
    }
    // The cell of field Name in record RecNo.
    void Cell(const char* Name, int RecNo)
    {
        Table->SetRecNo(RecNo);
        Column.SetField(Table->FieldByName(QString::fromLatin1(Name)));
        Context.Field = Column.Field();
    }
    // Draws the cell with P on white; Content is where the text goes (the cell unless given).
    std::vector<TCanvasRecord> Draw(const TCellPresenter& P, bool& DefaultText, TRect* Content = nullptr)
    {
        Bitmap.SetSize(Width, Height);
        TCanvas* C = Bitmap.Canvas();
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(clWhite);
        C->FillRect(Context.Rect);
        C->ClearRecords();
        C->StartRecording();
        TRect Own = Context.Rect;
        P.Draw(Context, Content ? *Content : Own, DefaultText);
        C->StopRecording();
        return C->Records();
    }
    QImage Image() const { return Bitmap.ToImage(); }
    // The pixels of Colour in R of the drawn cell.
    int Pixels(const QRect& R, const QColor& Colour) const
    {
        const QImage I = Image();
        int N = 0;
        for (int Y = R.top(); Y <= R.bottom(); ++Y)
            for (int X = R.left(); X <= R.right(); ++X)
                N += I.pixelColor(X, Y).rgb() == Colour.rgb() ? 1 : 0;
        return N;
    }

    TComponent Owner;
    TADOConnection* Conn = nullptr;
    TADOTable* Table = nullptr;
    TColumn Column {nullptr};
    TBitmap Bitmap;
    TFixedTextMeasurer Measurer;
    TCellPaintContext Context = [this] {
        TCellPaintContext C;
        C.Canvas = Bitmap.Canvas();
        C.Rect = Rect(0, 0, Width, Height);
        C.Column = &Column;
        C.Measurer = &Measurer;
        return C;
    }();
};
