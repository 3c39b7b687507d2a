// Data images chosen by value and drawn without a grid.
#include "CellPresenterFixture.h"

#include "grid/DataImageCellPresenter.h"
#include "platform/vcl/ImgList.h"

namespace {

class DataImageCellPresenterTest : public TCellPresenterFixture {
protected:
    void SetUp() override
    {
        Open(QStringLiteral("CREATE TABLE Stock (Id INTEGER PRIMARY KEY, Qty INTEGER, Label VARCHAR(10))"),
             QStringLiteral("INSERT INTO Stock VALUES (1, 5, 'a'), (2, 3, 'b'), (3, 12, 'c'), (4, 7, 'd')"));
        // Image 0 blue, image 1 green; the black bottom-left pixel goes transparent.
        Images.SetSize(10, 10);
        // The two images differ only in fill colour, so counting green or blue pixels tells which
        // index was drawn.
        for (const QColor& C : {QColor(0, 0, 255), QColor(0, 255, 0)}) {
            QImage I(10, 10, QImage::Format_ARGB32);
            I.fill(C);
            I.setPixelColor(0, 9, Qt::black);
            Images.AddImage(I);
        }
    }
    // Loads the given ini text as the presenter's settings; the test calls it again to swap in
    // another set before the next lookups.
    void Set(const char* Ini)
    {
        TStringList L;
        L.SetText(QString::fromLatin1(Ini));
        Settings.SetStrings(&L);
    }
    // Moves the cell to the field and record and asks the presenter which definition applies,
    // without drawing anything.
    TDataImageDef Found(const char* Field, int RecNo)
    {
        Cell(Field, RecNo);
        TDataImageDef Def;
        Presenter.Find(Context.Field, Def);
        return Def;
    }

    TMemIniFile Settings;
    TImageList Images;
    TComponentRef<TImageList> ImagesRef {&Images};
    // Settings and ImagesRef are declared above the presenter, so they are constructed before they
    // are passed to it.
    TDataImageCellPresenter Presenter {Settings, ImagesRef};
};

TEST_F(DataImageCellPresenterTest, TheValueItselfComesFirstThenTheComparisonsInTheirOrderThenTheDefault)
{
    // Qty 5 matches its exact entry. Qty 3 hits "<5" before "<=4" because comparisons are tried in
    // order. Qty 12 takes the third entry. Qty 7 matches nothing and falls to "*".
    Set("[Qty]\n5=1\n<5=0\n>~10=2\n<=4=9\n*=3\n");
    // The section lookup ignores case: "qty" finds [Qty].
    EXPECT_TRUE(Presenter.HasSettings(QStringLiteral("qty")));
    EXPECT_FALSE(Presenter.HasSettings(QStringLiteral("Label")));
    const int Expected[] = {1, 0, 2, 3}; // Qty 5, 3, 12, 7
    for (int RecNo = 1; RecNo <= 4; ++RecNo) {
        const TDataImageDef Def = Found("Qty", RecNo);
        EXPECT_TRUE(Def.UseDataImage) << RecNo;
        EXPECT_EQ(Def.ImageIndex, Expected[RecNo - 1]) << RecNo;
        EXPECT_TRUE(Def.ShowText.isEmpty()) << RecNo;
    }
    // An entry that is no integer is a text; an image with an alignment goes beside the value; a text field
    // matches by its text only.
    Set("[Qty]\n5=High\n3=1\nCfg_Align=A\n[Label]\n<5=1\nb=0\n");
    TDataImageDef Def = Found("Qty", 1);
    // A non-integer entry gives index -2 and carries its text.
    EXPECT_EQ(Def.ImageIndex, -2);
    EXPECT_EQ(Def.ShowText, QStringLiteral("High"));
    Def = Found("Qty", 2);
    EXPECT_EQ(Def.ImageIndex, 1);
    EXPECT_EQ(Def.ShowText, QStringLiteral("3"));
    // Label 'a' is a text, so the "<5" comparison is not applied and nothing matches.
    EXPECT_FALSE(Found("Label", 1).UseDataImage);
    EXPECT_EQ(Found("Label", 2).ImageIndex, 0);
}

TEST_F(DataImageCellPresenterTest, TheImageGoesOppositeTheTextAndAnIndexOutsideTheListDrawsTheTextAlone)
{
    // Qty 3 maps to index 7, past the two images in the list.
    Set("[Qty]\n5=1\n3=7\nCfg_Align=A\n");
    bool DefaultText = true;
    TDataImageDef Def = Found("Qty", 1);
    // Draw reads the definition through this pointer, so reassigning Def below changes what the
    // next draw uses.
    Context.ImageDef = &Def;
    std::vector<TCanvasRecord> R = Draw(Presenter, DefaultText);
    EXPECT_FALSE(DefaultText);
    // The number is right-aligned: the image goes left.
    EXPECT_EQ(Texts(R, Context.Rect), QStringList {"5"});
    EXPECT_GT(Pixels(QRect(0, 0, 10, Height), QColor(0, 255, 0)), 50);
    EXPECT_EQ(Pixels(QRect(10, 0, Width - 10, Height), QColor(0, 255, 0)), 0);

    Def = Found("Qty", 2);
    R = Draw(Presenter, DefaultText);
    EXPECT_EQ(Texts(R, Context.Rect), QStringList {"3"});
    // An index outside the list draws no image record, only the text.
    EXPECT_TRUE(In(R, Context.Rect, "DataImage").empty());
}

} // namespace
