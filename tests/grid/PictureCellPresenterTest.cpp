// A picture cell drawn without a grid: the glyph that tells whether it is empty, or the picture in the cell.
#include "CellPresenterFixture.h"

#include "grid/PictureCellPresenter.h"

#include <QBuffer>

namespace {

// A 40 x 40 PNG, red, as an SQL literal.
QString RedPicture()
{
    // The picture is encoded as PNG into an in-memory buffer, and its bytes are written as hex
    // inside x'…', the SQL form of a blob literal. This lets the INSERT carry binary data as text.
    QImage Image(40, 40, QImage::Format_RGB32);
    Image.fill(QColor(255, 0, 0));
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return QStringLiteral("x'") + QString::fromLatin1(Bytes.toHex()) + u'\'';
}

class PictureCellPresenterTest : public TCellPresenterFixture {
protected:
    void SetUp() override
    {
        // Record 1 holds a picture that decodes, record 2 a NULL, and record 3 a single byte that
        // is no picture. Together they give the presenters a full, an empty and an undecodable
        // value.
        Open(QStringLiteral("CREATE TABLE Photos (Id INTEGER PRIMARY KEY, Photo BLOB)"),
             QStringLiteral("INSERT INTO Photos VALUES (1, %1), (2, NULL), (3, x'00')").arg(RedPicture()));
    }
    std::vector<TCanvasRecord> DrawPhoto(int RecNo, bool ShowContent)
    {
        Cell("Photo", RecNo);
        bool DefaultText = true;
        std::vector<TCanvasRecord> R = Draw(TPictureCellPresenter(ShowContent), DefaultText);
        EXPECT_FALSE(DefaultText);
        return R;
    }
};

TEST_F(PictureCellPresenterTest, TheGlyphTellsAnEmptyPicture)
{
    for (const int RecNo : {1, 2}) {
        const std::vector<TCanvasRecord> G = In(DrawPhoto(RecNo, false), Context.Rect, "Glyph");
        ASSERT_EQ(G.size(), 1u);
        // The empty flag passed to the glyph set is true only for record 2. So the NULL blob must
        // pick the empty glyph and the stored picture the other one.
        EXPECT_EQ(G[0].Flags, GlobalGlyphs.PictureIndex(RecNo == 2, Context.GlyphLookStyle));
    }
}

TEST_F(PictureCellPresenterTest, ThePictureIsShrunkIntoTheCellAndWhatIsNoPictureShowsNothing)
{
    DrawPhoto(1, true);
    // Shrunk to the cell's height, centred.
    EXPECT_EQ(Pixels(QRect(0, 0, Width, Height), QColor(255, 0, 0)), Height * Height);
    // The 40 x 40 picture shrinks to Height x Height. The first count shows no more red is drawn
    // than that, and the second shows all of it lies in the square starting at (Width - Height) /
    // 2.
    EXPECT_EQ(Pixels(QRect((Width - Height) / 2, 0, Height, Height), QColor(255, 0, 0)), Height * Height);
    for (const int RecNo : {2, 3}) {
        EXPECT_TRUE(In(DrawPhoto(RecNo, true), Context.Rect, "CellBitmap").empty()) << RecNo;
        EXPECT_EQ(Pixels(QRect(0, 0, Width, Height), Qt::white), Width * Height) << RecNo;
    }
}

} // namespace
