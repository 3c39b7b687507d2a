/*
 * Tests the shared configuration object VelmoCompConfig and the built-in glyph table GlobalGlyphs
 * through their public calls. The fixture re-initialises the configuration after every test, so
 * hooks, keyword lists and custom glyph references set by one test cannot leak into the next. The
 * glyph tests cover slot sizes, index arithmetic, scaling by a stepped ratio, and the fallback
 * from a control's custom pictures to the global ones and then to the built-in ones. A derived
 * fixture opens a three-row table to drive DoExitControl, whose return of the focus only takes
 * effect once the event loop runs.
 */
#include "base/VelmoCompGlobalCfg.h"
#include "base/vtool.h"

#include "platform/db/ADODB.h"
#include "platform/vcl/Controls.h"
#include "support/SQLiteFiles.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class VelmoCompGlobalCfg : public ::testing::Test {
protected:
    // VelmoCompConfig is one global object shared by all tests. Re-initialising it here restores
    // the default keyword list and clears the assigned hooks, which is what Defaults and the
    // hook-free tests rely on whatever order they run in.
    void TearDown() override { InitVelmoCompConfig(); }
};

} // namespace

TEST_F(VelmoCompGlobalCfg, ReservedWordListIsTheFull180Words)
{
    const QString& Words = VelmoCompConfig.vDBToolCfg.SQLScript_ReservedKeywords;
    // 180 words joined by 179 commas, so 1327 characters means 1148 letters in total. A changed
    // word or separator breaks this count before the split checks run.
    EXPECT_EQ(Words.size(), 1327);
    const QStringList List = Words.split(u',');
    ASSERT_EQ(List.size(), 180);
    EXPECT_EQ(List.first(), QStringLiteral("ADD"));
    EXPECT_EQ(List.last(), QStringLiteral("WRITETEXT"));
    // Index 89 fixes a point in the middle of the list, so a word inserted or dropped in the first
    // half shows up here even when the first and last words still match.
    EXPECT_EQ(List.at(89), QStringLiteral("JOIN"));
    for (const QString& Word : List) {
        EXPECT_FALSE(Word.isEmpty());
        EXPECT_EQ(Word, Word.toUpper());
        EXPECT_FALSE(Word.contains(u' '));
    }
}

TEST_F(VelmoCompGlobalCfg, IsReservedKeyword)
{
    const struct {
        const char* Word;
        bool Expected;
    } Cases[] = {
        {"select", true},   {"SELECT", true},  {"WRITETEXT", true}, {"Add", true},
        {"order", true},    {"Delete", true},  {"DD", true},        {"TEXT", true},
        {"", true},         {"ADDX", false},   {"Name", false},     {"SELECTED", false},
        {"ADD,ALL", true},  {"PROJECT", false},
    };
    // Lower, upper and mixed case of a listed word all match, while a word with extra letters such
    // as ADDX or SELECTED does not.
    for (const auto& C : Cases)
        EXPECT_EQ(VelmoCompConfig.vDBToolCfg.IsReservedKeyword(QString::fromUtf8(C.Word)), C.Expected) << C.Word;
}

TEST_F(VelmoCompGlobalCfg, IsReservedKeywordReadsTheCurrentList)
{
    // The list is read on each call rather than cached, so replacing the string changes the answer
    // at once. Here SELECT stops being reserved and lower-case bar matches BAR.
    VelmoCompConfig.vDBToolCfg.SQLScript_ReservedKeywords = QStringLiteral("FOO,BAR");
    EXPECT_TRUE(VelmoCompConfig.vDBToolCfg.IsReservedKeyword(QStringLiteral("bar")));
    EXPECT_FALSE(VelmoCompConfig.vDBToolCfg.IsReservedKeyword(QStringLiteral("SELECT")));
}

TEST_F(VelmoCompGlobalCfg, GetConfigOnOffAuto)
{
    const struct {
        int Value;
        bool Auto;
        bool Expected;
    } Cases[] = {{0, true, true}, {-1, true, false}, {2, false, false}, {1, false, true}, {0, false, false}};
    // The cases show that 1 yields true, 0 yields the Auto flag (true in the first case, false in
    // the last), and other values such as -1 and 2 yield false.
    for (const auto& C : Cases)
        EXPECT_EQ(VelmoCompConfig.GetConfig_OnOffAuto(C.Value, C.Auto), C.Expected) << C.Value;
}

TEST_F(VelmoCompGlobalCfg, Defaults)
{
    // Passes only when the configuration is in its initialised state, which the fixture's TearDown
    // restores after every other test.
    const TVelmoCompConfig& C = VelmoCompConfig;
    EXPECT_EQ(C.vDBGridCfg.CellSingleLineEOLSeparator, QStringLiteral(" | "));
    EXPECT_EQ(C.vDBGridCfg.DefaultDrawingStyle, gdsThemed);
    EXPECT_EQ(C.vDBToolCfg.vDlg_DefaultFont, QStringLiteral("Tahoma"));
    EXPECT_EQ(C.vDBToolCfg.vDlg_DefaultSize, 8);
    EXPECT_EQ(C.vDBToolCfg.vDlg_GridDrawingStyle, gdsGradient);
    EXPECT_EQ(C.vDBComponentsCfg.RequeryCursorType, -17);
    EXPECT_EQ(C.vDBFilterCfg.BooleanString[0], QStringLiteral("false"));
    EXPECT_EQ(C.vDBFilterCfg.BooleanString[1], QStringLiteral("true"));
    EXPECT_EQ(C.vDBFilterCfg.FieldQuoteStart, u'[');
    EXPECT_EQ(C.vDBFilterCfg.FieldQuoteStop, u']');
    EXPECT_EQ(C.vDBFilterCfg.FilterWildCardChar, u'*');
    EXPECT_EQ(C.vDBFilterCfg.SQLWildCardChar, u'%');
    EXPECT_EQ(C.vDBFilterCfg.DecimalSeparator, u'.');
    EXPECT_EQ(C.PropSaveCfg.Suffix_BlockSaveItems, QStringLiteral("_nostore"));
    EXPECT_EQ(C.vGroupBoxCfg.DefaultCaptionColor, 0x808080);
    EXPECT_EQ(C.vGroupBoxCfg.DefaultCaptionHeight, 14);
    EXPECT_EQ(C.vGroupBoxCfg.DefaultBkColor, clBtnFace);
    EXPECT_EQ(C.Global_HelpDirectory, GetAppDir() + QStringLiteral("help/"));
    EXPECT_EQ(C.vDBSortCfg.DefaultPath, GetAppDir());
    EXPECT_EQ(C.RTFRepDlgCfg.LastLangVerIndex, -1);
    EXPECT_EQ(C.Global_CustomGlyphs, nullptr);
    EXPECT_FALSE(C.Global_OnVelmoCompGeneralEvent);
}

TEST_F(VelmoCompGlobalCfg, GeneralEventReachesTheHookWithItsFiveArguments)
{
    struct TCall {
        TObject* Sender;
        int EventID;
        TObject* Param1;
        TObject* Param2;
        QVariant Value;
    };
    std::vector<TCall> Calls;
    // The hook takes Value by reference, so the string it assigns must come back to the caller's
    // variable. The copy saved in Calls keeps the value it had on entry.
    VelmoCompConfig.Global_OnVelmoCompGeneralEvent = [&Calls](TObject* Sender, int EventID, TObject* Param1,
                                                               TObject* Param2, QVariant& Value) {
        Calls.push_back({Sender, EventID, Param1, Param2, Value});
        Value = QStringLiteral("changed");
    };
    TObject Sender, P1, P2;
    QVariant Value(42);
    // gevDialogShow arrives at the hook as EventID 1001, and both object parameters are passed
    // through unchanged.
    VelmoCompConfig.DoVelmoCompGeneralEvent(&Sender, gevDialogShow, &P1, &P2, Value);
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Sender, &Sender);
    EXPECT_EQ(Calls[0].EventID, 1001);
    EXPECT_EQ(Calls[0].Param1, &P1);
    EXPECT_EQ(Calls[0].Param2, &P2);
    EXPECT_EQ(Calls[0].Value, QVariant(42));
    EXPECT_EQ(Value, QVariant(QStringLiteral("changed")));

    // The simple form fills in the missing arguments: both parameters arrive as null and Value as
    // QVariant(0), while gevComponentCreated arrives as 1101.
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(&Sender, gevComponentCreated);
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[1].Sender, &Sender);
    EXPECT_EQ(Calls[1].EventID, 1101);
    EXPECT_EQ(Calls[1].Param1, nullptr);
    EXPECT_EQ(Calls[1].Param2, nullptr);
    EXPECT_EQ(Calls[1].Value, QVariant(0));
}

TEST_F(VelmoCompGlobalCfg, GeneralEventWithoutHookDoesNothing)
{
    TObject Sender;
    QVariant Value(7);
    // With no hook assigned, both calls must return without touching Value, so it is still 7
    // afterwards.
    VelmoCompConfig.DoVelmoCompGeneralEvent(&Sender, gevComponentLoaded, nullptr, nullptr, Value);
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(&Sender, gevComponentLoaded);
    EXPECT_EQ(Value, QVariant(7));
}

TEST_F(VelmoCompGlobalCfg, ProcOnHelpIsCalledOnlyWhenAssigned)
{
    // This first call runs before any help hook is set and must simply do nothing. The null form
    // is accepted because the hook below ignores it.
    VelmoCompConfig.DoProcOnHelp(nullptr, 5);
    int Context = 0;
    VelmoCompConfig.Global_ProcOnHelp = [&Context](TForm*, int HelpContext) { Context = HelpContext; };
    VelmoCompConfig.DoProcOnHelp(nullptr, 5);
    EXPECT_EQ(Context, 5);
}

TEST_F(VelmoCompGlobalCfg, LookStyles)
{
    const char* const Names[] = {"(default)",    "Blue Office",  "Blue Nave",         "Blue Vista",
                                 "Silver Light", "Silver Dark",  "Silver Monochrome", "Black Office",
                                 "Olive",        "Yellow",       "Orange",            "Green",
                                 "Brown",        "Khaki"};
    // The names list the style table in the order of its indexes, so the name found at each index
    // shows whether the table has been reordered.
    for (int I = 0; I < GridLookStyleCount; ++I)
        EXPECT_EQ(GridLookStyleDefs[static_cast<size_t>(I)].StyleName, QString::fromLatin1(Names[I]));

    // The default style uses system colours, and clNone for odd rows means they get no separate
    // background.
    const TGridLookStyleDef& Default = GridLookStyleDefs[grs_Default];
    EXPECT_EQ(Default.GradientStartColor, 0xFFFFFF);
    EXPECT_EQ(Default.GradientEndColor, 0xD6D6D6);
    EXPECT_EQ(Default.TitleFontColor, clWindowText);
    EXPECT_EQ(Default.TextBkColor, clWindow);
    EXPECT_EQ(Default.TextBkColorActiveRow, clInfoBk);
    EXPECT_EQ(Default.TextBkColorOddRow, clNone);

    const TGridLookStyleDef& Navy = GridLookStyleDefs[grsBlueNavy];
    const TColor NavyRow[] = {Navy.GradientStartColor, Navy.GradientEndColor, Navy.TitleFontColor,
                              Navy.TextFontColor,      Navy.TextBkColor,      Navy.TextBkColorActiveRow,
                              Navy.TextBkColorOddRow};
    const TColor NavyExpected[] = {0xE5CBA0, 0xBE8D47, clWindowText, 0xAF6900, 0xF7F3ED, 0xE4D5BE, 0xF4EEE5};
    for (int I = 0; I < 7; ++I)
        EXPECT_EQ(NavyRow[I], NavyExpected[I]) << I;

    EXPECT_EQ(GridLookStyleDefs[grsBlueOffice].TextBkColorOddRow, clNone);
    EXPECT_EQ(GridLookStyleDefs[grsKhaki].TextFontColor, 0x33444D);
    EXPECT_EQ(GridLookStyleDefs[grsOrange].TextBkColorOddRow, 0xEFF3F7);
}

namespace {

// Builds an owned bitmap of one solid colour in 32-bit RGB, used as custom glyph input of a known
// size.
std::unique_ptr<TBitmap> SolidBitmap(int Width, int Height, QRgb Color)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Color);
    auto Bmp = std::make_unique<TBitmap>();
    Bmp->SetImage(Image);
    return Bmp;
}

} // namespace

TEST_F(VelmoCompGlobalCfg, BuiltInGlyphsHaveTheirSizesAndTransparency)
{
    const struct {
        int First, Last, Width, Height;
    } Groups[] = {{0, 3, 11, 11},  {4, 15, 16, 11},  {16, 23, 6, 11},  {24, 25, 12, 10}, {26, 27, 8, 8},
                  {28, 29, 12, 12}, {30, 31, 12, 10}, {32, 33, 16, 16}, {34, 35, 12, 12}};
    for (const auto& G : Groups) {
        for (int Slot = G.First; Slot <= G.Last; ++Slot) {
            const TBitmap* Bmp = GlobalGlyphs.BmpArray.at(static_cast<size_t>(Slot)).get();
            EXPECT_EQ(Bmp->Width(), G.Width) << Slot;
            EXPECT_EQ(Bmp->Height(), G.Height) << Slot;
            // Slots 2 and 3 are the two check marks (see GlyphIndexes), and they are the only
            // built-in glyphs drawn without a see-through colour.
            EXPECT_EQ(Bmp->Transparent(), Slot != 2 && Slot != 3) << Slot;
        }
    }
    // Slot 33 is also what ButtonIndex returns for ERASE, so the resource name and the button
    // lookup refer to the same slot.
    EXPECT_EQ(GlyphResourceName(33), QStringLiteral("VBTNERASE16"));
}

TEST_F(VelmoCompGlobalCfg, GlyphLookupBySize)
{
    const struct {
        double Ratio;
        double Recalc;
        int SortSize;    // the 11 x 11 sort mark
        int MemoWidth;   // the 16 x 11 memo mark
        int MemoHeight;
    } Cases[] = {
        {1.0, 1.0, 11, 16, 11},  {1.25, 1.0, 11, 16, 11}, {1.49, 1.0, 11, 16, 11}, {1.5, 1.5, 16, 24, 16},
        {1.75, 1.5, 16, 24, 16}, {2.0, 2.0, 22, 32, 22},  {2.25, 2.0, 22, 32, 22}, {3.1, 3.0, 33, 48, 33},
    };
    for (const auto& C : Cases) {
        // Each listed ratio maps to the largest half step not above it. For example, 1.49 gives
        // 1.0 and 1.75 gives 1.5, while 2.25 gives 2.0 and 3.1 gives 3.0.
        EXPECT_DOUBLE_EQ(GlobalGlyphs.RecalcScaleRatio(C.Ratio), C.Recalc) << C.Ratio;
        const TBitmap* Sort = GlobalGlyphs.BmpFromIndex(GlobalGlyphs.SortIndex(false), C.Ratio, nullptr);
        ASSERT_NE(Sort, nullptr);
        // Sizes are truncated after scaling: the 11-pixel mark at 1.5 is 16.5, which becomes 16,
        // and at 3.0 it becomes 33.
        EXPECT_EQ(Sort->Width(), C.SortSize) << C.Ratio;
        EXPECT_EQ(Sort->Height(), C.SortSize) << C.Ratio;
        // At scale 1 the stored bitmap itself is returned. Any other scale returns the single
        // shared ResizedBmp, so the Sort pointer is checked here, before the Memo lookup reuses
        // that bitmap.
        if (C.Recalc == 1.0)
            EXPECT_EQ(Sort, GlobalGlyphs.BmpArray[0].get());
        else
            EXPECT_EQ(Sort, GlobalGlyphs.ResizedBmp.get());
        const TBitmap* Memo = GlobalGlyphs.BmpFromIndex(GlobalGlyphs.MemoIndex(false, 1), C.Ratio, nullptr);
        EXPECT_EQ(Memo->Width(), C.MemoWidth) << C.Ratio;
        EXPECT_EQ(Memo->Height(), C.MemoHeight) << C.Ratio;
    }
    EXPECT_EQ(GlobalGlyphs.SortWidth(1.0), 11);
    EXPECT_EQ(GlobalGlyphs.SortWidth(1.5), 16);
    // The filter glyph in slot 24 is 12 wide, so at 2.0 it becomes 24.
    EXPECT_EQ(GlobalGlyphs.FilterWidth(2.0), 24);
    // The ellipsis index lies outside the built-in table, as do 40 and -1. With no custom glyphs,
    // each of these lookups returns null instead of a bitmap.
    EXPECT_EQ(GlobalGlyphs.BmpFromIndex(GlyphEllipsisIndex, 1.0, nullptr), nullptr);
    EXPECT_EQ(GlobalGlyphs.BmpFromIndex(40, 2.0, nullptr), nullptr);
    EXPECT_EQ(GlobalGlyphs.BmpFromIndex(-1, 1.0, nullptr), nullptr);
}

TEST_F(VelmoCompGlobalCfg, ScaledGlyphKeepsItsSeeThroughColourExact)
{
    const TBitmap* Original = GlobalGlyphs.BmpArray[7].get();
    const TColor Key = Original->TransparentColor();
    // At 2.0 the glyph is redrawn into the shared ResizedBmp, the same object the next assertion
    // compares against.
    const TBitmap* Scaled = GlobalGlyphs.BmpFromIndex(7, 2.0, nullptr);
    ASSERT_EQ(Scaled, GlobalGlyphs.ResizedBmp.get());
    EXPECT_TRUE(Scaled->Transparent());
    EXPECT_EQ(Scaled->TransparentColor(), Key);
    // Every scaled pixel is one of the original's colours: no blend at the edges, no second see-through colour.
    const QImage Source = Original->ToImage().convertToFormat(QImage::Format_RGB32);
    const QImage Target = Scaled->ToImage().convertToFormat(QImage::Format_RGB32);
    // Each target pixel must equal the source pixel at half its coordinates, so every source pixel
    // becomes a 2 by 2 block. That keeps the see-through key colour exact, with no blended edge
    // colours.
    for (int Y = 0; Y < Target.height(); ++Y) {
        for (int X = 0; X < Target.width(); ++X)
            EXPECT_EQ(Target.pixel(X, Y), Source.pixel(X / 2, Y / 2)) << X << "," << Y;
    }
    // A glyph that was opaque at scale 1 stays opaque after scaling.
    const TBitmap* Check = GlobalGlyphs.BmpFromIndex(GlobalGlyphs.CheckIndex(true), 2.0, nullptr);
    EXPECT_FALSE(Check->Transparent());
}

TEST_F(VelmoCompGlobalCfg, GlyphLookupByStyleFallsBackFromControlToGlobalToBuiltIn)
{
    TvCustomGlyphs Control;
    TvCustomGlyphs Global;
    auto Blue = SolidBitmap(16, 11, qRgb(0, 0, 255));
    auto Red = SolidBitmap(20, 14, qRgb(255, 0, 0));

    // Empty custom pictures leave the built-in slots.
    for (int Slot : {7, 8, 9})
        EXPECT_EQ(GlobalGlyphs.BmpFromIndex(Slot, 1.0, &Control), GlobalGlyphs.BmpArray[static_cast<size_t>(Slot)].get());

    Global.SetMemo(Blue.get());
    // Turning on global use stores this component's address in the configuration, which makes its
    // pictures the second source after the control's.
    Global.SetUseAsGlobalGlyphs(true);
    EXPECT_EQ(VelmoCompConfig.Global_CustomGlyphs, &Global);
    for (int Slot : {7, 8, 9})
        EXPECT_EQ(GlobalGlyphs.BmpFromIndex(Slot, 1.0, &Control), Global.Memo());
    EXPECT_TRUE(Global.Memo()->Transparent());
    // Slot 4 is MemoIndex(true, 0), a slot the custom memo picture does not replace, so it stays
    // built-in.
    EXPECT_EQ(GlobalGlyphs.BmpFromIndex(4, 1.0, &Control), GlobalGlyphs.BmpArray[4].get());

    Control.SetMemo(Red.get());
    for (int Slot : {7, 8, 9})
        EXPECT_EQ(GlobalGlyphs.BmpFromIndex(Slot, 1.0, &Control), Control.Memo());
    // With no control given, the lookup goes straight to the global custom glyphs.
    EXPECT_EQ(GlobalGlyphs.BmpFromIndex(7, 1.0, nullptr), Global.Memo());
    // Custom pictures are scaled by the stepped ratio too: 20 by 14 at 1.5 becomes 30 by 21.
    const TBitmap* Scaled = GlobalGlyphs.BmpFromIndex(8, 1.5, &Control);
    EXPECT_EQ(Scaled->Width(), 30);
    EXPECT_EQ(Scaled->Height(), 21);

    // Slots no custom picture replaces stay built-in; the ellipsis exists only as a custom picture.
    Control.SetBtnEllipsis(Blue.get());
    EXPECT_EQ(GlobalGlyphs.BmpFromIndex(18, 1.0, &Control), GlobalGlyphs.BmpArray[18].get());
    EXPECT_EQ(GlobalGlyphs.BmpFromIndex(GlobalGlyphs.EllipsisIndex(), 1.0, &Control), Control.BtnEllipsis());

    // Switching off leaves the global reference as it is.
    Global.SetUseAsGlobalGlyphs(false);
    EXPECT_EQ(VelmoCompConfig.Global_CustomGlyphs, &Global);
}

// The configuration only borrows the global custom glyphs: a freed component must not stay behind there.
TEST_F(VelmoCompGlobalCfg, FreedCustomGlyphsAreNoLongerGlobal)
{
    auto Blue = SolidBitmap(16, 11, qRgb(0, 0, 255));
    {
        // Global is destroyed at the end of this block while it is still the global glyph source,
        // which must reset the configuration's reference to null.
        TvCustomGlyphs Global;
        Global.SetMemo(Blue.get());
        Global.SetUseAsGlobalGlyphs(true);
    }
    EXPECT_EQ(VelmoCompConfig.Global_CustomGlyphs, nullptr);
    EXPECT_EQ(GlobalGlyphs.BmpFromIndex(7, 1.0, nullptr), GlobalGlyphs.BmpArray[7].get());

    TvCustomGlyphs Kept;
    Kept.SetUseAsGlobalGlyphs(true);
    {
        // Destroying a component that was never made global leaves the current global reference
        // alone.
        TvCustomGlyphs Other;
    }
    EXPECT_EQ(VelmoCompConfig.Global_CustomGlyphs, &Kept);
}

TEST_F(VelmoCompGlobalCfg, GlyphIndexes)
{
    const TvGlyphsRec& G = GlobalGlyphs;
    const struct {
        int Actual, Expected;
    } Cases[] = {
        {G.SortIndex(false), 0},        {G.SortIndex(true), 1},         {G.CheckIndex(false), 2},
        {G.CheckIndex(true), 3},        {G.MemoIndex(true, 0), 4},      {G.MemoIndex(true, 2), 6},
        {G.MemoIndex(false, 0), 7},     {G.MemoIndex(false, 2), 9},     {G.PictureIndex(true, 1), 11},
        {G.PictureIndex(false, 2), 15}, {G.FilterIndex(false), 24},     {G.FilterIndex(true), 25},
        {G.FilterBarIndex(false), 26},  {G.FilterBarIndex(true), 27},   {G.TitleExIndex(false), 16},
        {G.TitleExIndex(true), 17},     {G.EllipsisIndex(), 101},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(C.Actual, C.Expected);

    // In the cases, an active row shows the edit mark (19) or the insert mark (20) whatever the
    // flags say. An active row in browse state picks by flag: multi 23, read-only 21, otherwise
    // 18. An inactive row shows 22 only when multi, and -1 otherwise.
    const struct {
        bool Active, Multi, ReadOnly;
        TDataSetState State;
        int Expected;
    } Indicators[] = {
        {true, false, false, dsEdit, 19},    {true, true, true, dsEdit, 19},    {true, false, false, dsInsert, 20},
        {true, true, false, dsBrowse, 23},   {true, true, true, dsBrowse, 23},  {true, false, true, dsBrowse, 21},
        {true, false, false, dsBrowse, 18},  {false, true, false, dsEdit, 22},  {false, false, true, dsInsert, -1},
        {false, false, false, dsBrowse, -1},
    };
    for (const auto& I : Indicators)
        EXPECT_EQ(G.RecordIndicatorIndex(I.Active, I.Multi, I.ReadOnly, I.State), I.Expected)
            << I.Active << I.Multi << I.ReadOnly << I.State;

    const struct {
        const char* Name;
        int Expected;
    } Buttons[] = {{"ERASE", 33}, {"erase", 33}, {"CB", 29}, {"SEEK", 32}, {"Format", 30},
                   {"LOOKUP", 35}, {"VDBMARKUP", -1}, {"NOPE", -1}, {"", -1}};
    for (const auto& B : Buttons)
        EXPECT_EQ(G.ButtonIndex(QString::fromLatin1(B.Name)), B.Expected) << B.Name;
}

namespace {

// A table with a text in each state an exit check tells apart: a value, NULL and an empty text.
class DoExitControl : public VelmoCompGlobalCfg {
protected:
    // The fixture records are 1 with 'x', 2 with NULL and 3 with an empty text, so SetRecNo picks
    // the state to test.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        const QString FileName = Dir.filePath(QStringLiteral("exit.db"));
        // RunSQL returns an error text, which is empty on success. Comparing it as a std::string
        // prints the message if setup fails.
        ASSERT_EQ(RunSQL(FileName, QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Name VARCHAR(20));"
                                                  "INSERT INTO T (Name) VALUES ('x'), (NULL), ('');"))
                      .toStdString(),
                  "");
        // The connection, table and controls are all created with Owner as their owner, so they
        // are released together with it.
        auto* Conn = new TADOConnection(&Owner);
        Conn->SetConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + FileName);
        Conn->SetLoginPrompt(false);
        Table = new TADOTable(&Owner);
        Table->SetConnection(Conn);
        Table->SetTableName(QStringLiteral("T"));
        Table->Open();
        Name = Table->FieldByName(QStringLiteral("Name"));
        Name->SetRequired(true);
        A = new TWinControl(&Owner);
        B = new TWinControl(&Owner);
    }

    // Dir is declared before Owner, so Owner and the open table are destroyed first and the
    // temporary folder is removed only after that.
    QTemporaryDir Dir;
    TComponent Owner;
    TADOTable* Table = nullptr;
    TField* Name = nullptr;
    TWinControl* A = nullptr;
    TWinControl* B = nullptr;
};

} // namespace

TEST_F(DoExitControl, AsksOnlyForAnEmptyRequiredField)
{
    TvDBComponentsCfg& Cfg = VelmoCompConfig.vDBComponentsCfg;
    // With no ExitControlEvent assigned, leaving the control is always allowed.
    EXPECT_TRUE(Cfg.DoExitControl(A, Name)); // no handler

    int Calls = 0;
    bool Allow = true;
    Cfg.ExitControlEvent = [&](TObject* Sender, TField* Field, bool& CanExit) {
        ++Calls;
        EXPECT_EQ(Sender, A);
        EXPECT_EQ(Field, Name);
        // The handler is always offered CanExit as true, so a handler that leaves it alone allows
        // the exit.
        EXPECT_TRUE(CanExit);
        CanExit = Allow;
    };
    const struct {
        int Record;
        bool Required;
        bool Allow;
        bool Expected;
        int Calls;
    } Cases[] = {
        {1, true, false, true, 0},  // a text
        {2, false, false, true, 0}, // not required
        {2, true, true, true, 1},   // NULL, the handler lets it go
        {3, true, true, true, 1},   // empty text, the handler lets it go
    };
    for (const auto& C : Cases) {
        Table->SetRecNo(C.Record);
        Name->SetRequired(C.Required);
        Allow = C.Allow;
        Calls = 0;
        EXPECT_EQ(Cfg.DoExitControl(A, Name), C.Expected) << C.Record;
        EXPECT_EQ(Calls, C.Calls) << C.Record;
    }
    // A control with no field behind it may always be left.
    EXPECT_TRUE(Cfg.DoExitControl(A, nullptr));
}

// Two empty required controls: leaving the first sends the focus back; the second one's exit, caused by that,
// must not send it back again.
TEST_F(DoExitControl, RefusalSendsTheFocusBackWithoutPingPong)
{
    TvDBComponentsCfg& Cfg = VelmoCompConfig.vDBComponentsCfg;
    std::vector<TObject*> Asked;
    Cfg.ExitControlEvent = [&Asked](TObject* Sender, TField*, bool& CanExit) {
        Asked.push_back(Sender);
        CanExit = false;
    };
    Table->SetRecNo(2);
    // A refusal returns false and queues the focus move back to A, which runs only when events are
    // processed.
    EXPECT_FALSE(Cfg.DoExitControl(A, Name));
    // B loses the focus as a result of the pending move back to A, so its exit is allowed without
    // calling the handler.
    EXPECT_TRUE(Cfg.DoExitControl(B, Name));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], A);

    QCoreApplication::processEvents();
    // Once the queued focus change has run, the next exit is judged normally, so B is asked and
    // refused.
    EXPECT_FALSE(Cfg.DoExitControl(B, Name));
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[1], B);
    // Runs the second queued focus change before the fixture frees the controls.
    QCoreApplication::processEvents();
}
