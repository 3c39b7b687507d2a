/*
 * Holds the global component configuration and fills it with start values, passes help requests
 * and general events on to optional global handlers, and keeps focus on a required field's control
 * when its exit handler refuses. It also builds the grid look styles from one default style plus
 * per-style colour overrides, and loads one bitmap per glyph slot from resources. A glyph lookup
 * tries a given custom glyph set, then the global custom set, then the loaded bitmaps, and scales
 * the result in steps into one shared bitmap. CreateGlobalGlyphs must run before any glyph lookup
 * or width, and FreeGlobalGlyphs drops the bitmaps again.
 */
#include "base/VelmoCompGlobalCfg.h"

#include "base/vtool.h"
#include "platform/core/ComponentRef.h"
#include "platform/db/DBTypes.h"
#include "platform/db/Fields.h"
#include "platform/vcl/Controls.h"

#include <QTimer>

#include <algorithm>

// A comma-separated list of SQL reserved words, with no comma after the last word.
const char* const DefaultReservedKeywords =
    "ADD,ALL,ALTER,AND,ANY,AS,ASC,AUTHORIZATION,BACKUP,BEGIN,BETWEEN,BREAK,BROWSE,BULK,BY,CASCADE,CASE,CHECK,"
    "CHECKPOINT,CLOSE,CLUSTERED,COALESCE,COLLATE,COLUMN,COMMIT,COMPUTE,CONSTRAINT,CONTAINS,CONTAINSTABLE,"
    "CONTINUE,CONVERT,CREATE,CROSS,CURRENT,CURRENT_DATE,CURRENT_TIME,CURRENT_TIMESTAMP,CURRENT_USER,CURSOR,"
    "DATABASE,DBCC,DEALLOCATE,DECLARE,DEFAULT,DELETE,DENY,DESC,DISK,DISTINCT,DISTRIBUTED,DOUBLE,DROP,DUMP,"
    "ELSE,END,ERRLVL,ESCAPE,EXCEPT,EXEC,EXECUTE,EXISTS,EXIT,EXTERNAL,FETCH,FILE,FILLFACTOR,FOR,FOREIGN,"
    "FREETEXT,FREETEXTTABLE,FROM,FULL,FUNCTION,GOTO,GRANT,GROUP,HAVING,HOLDLOCK,IDENTITY,IDENTITY_INSERT,"
    "IDENTITYCOL,IF,IN,INDEX,INNER,INSERT,INTERSECT,INTO,IS,JOIN,KEY,KILL,LEFT,LIKE,LINENO,LOAD,MERGE,"
    "NATIONAL,NOCHECK,NONCLUSTERED,NOT,NULL,NULLIF,OF,OFF,OFFSETS,ON,OPEN,OPENDATASOURCE,OPENQUERY,"
    "OPENROWSET,OPENXML,OPTION,OR,ORDER,OUTER,OVER,PERCENT,PIVOT,PLAN,PRECISION,PRIMARY,PRINT,PROC,PROCEDURE,"
    "PUBLIC,RAISERROR,READ,READTEXT,RECONFIGURE,REFERENCES,REPLICATION,RESTORE,RESTRICT,RETURN,REVERT,REVOKE,"
    "RIGHT,ROLLBACK,ROWCOUNT,ROWGUIDCOL,RULE,SAVE,SCHEMA,SECURITYAUDIT,SELECT,SESSION_USER,SET,SETUSER,"
    "SHUTDOWN,SOME,STATISTICS,SYSTEM_USER,TABLE,TABLESAMPLE,TEXTSIZE,THEN,TO,TOP,TRAN,TRANSACTION,TRIGGER,"
    "TRUNCATE,TSEQUAL,UNION,UNIQUE,UNPIVOT,UPDATE,UPDATETEXT,USE,USER,VALUES,VARYING,VIEW,WAITFOR,WHEN,WHERE,"
    "WHILE,WITH,WRITETEXT";

TVelmoCompConfig VelmoCompConfig;

bool TvDBToolCfg::IsReservedKeyword(const QString& s) const
{
    const QString Comma = QStringLiteral(",");
    // A comma is added to both sides, so a word only matches where the list has a comma right
    // after it: "TAB" misses "TABLE,", while the list's last word still matches.
    return PosStr(s + Comma, SQLScript_ReservedKeywords + Comma, 1, false) > 0;
}

// Reads a three-state setting: -1 is off, 1 is on, and any other value, such as 0, takes
// AutoValue.
bool TVelmoCompConfig::GetConfig_OnOffAuto(int CfgValue, bool AutoValue) const
{
    if (CfgValue == -1)
        return false;
    if (CfgValue == 1)
        return true;
    return AutoValue;
}

void TVelmoCompConfig::DoProcOnHelp(TForm* Form, int HelpContext) const
{
    if (Global_ProcOnHelp)
        Global_ProcOnHelp(Form, HelpContext);
}

// Value is passed in and out; with no global handler set it comes back unchanged.
void TVelmoCompConfig::DoVelmoCompGeneralEvent(TObject* Sender, int EventID, TObject* Param1, TObject* Param2,
                                               QVariant& Value) const
{
    if (Global_OnVelmoCompGeneralEvent)
        Global_OnVelmoCompGeneralEvent(Sender, EventID, Param1, Param2, Value);
}

void TVelmoCompConfig::DoVelmoCompGeneralEventSimple(TObject* Sender, int EventID) const
{
    QVariant Value(0);
    // Without a handler, Value is dropped here, so callers that need a result must use the full
    // overload.
    DoVelmoCompGeneralEvent(Sender, EventID, nullptr, nullptr, Value);
}

namespace {

// Set while a deferred refocus is waiting, so refusals cannot pile up.
bool FocusRestorePending = false;

} // namespace

// Returns true to let the focus leave. It only asks ExitControlEvent when a handler is set, the
// field is required and the field is null or its text is empty.
bool TvDBComponentsCfg::DoExitControl(TWinControl* Sender, TField* F) const
{
    // While a refocus is pending, every exit is let through, so the focus change made by that
    // refocus cannot set off a second refusal and timer.
    if (!ExitControlEvent || !F || !F->Required() || FocusRestorePending)
        return true;
    if (!F->IsNull() && !F->AsString().isEmpty())
        return true;
    bool CanExit = true;
    ExitControlEvent(Sender, F, CanExit);
    if (CanExit)
        return true;
    // The focus is still moving away; send it back once that move is done.
    FocusRestorePending = true;
    // A zero-delay timer runs after the current event has finished. The control is held by
    // reference, and the check skips the refocus when the reference no longer holds it; either way
    // the pending flag is cleared.
    QTimer::singleShot(0, [Control = TComponentRef<TWinControl>(Sender)] {
        if (Control)
            Control->SetFocus();
        FocusRestorePending = false;
    });
    return false;
}

TColor GetThemedBkColor()
{
    // No style services here: the classic face colour, as the class library gives without them.
    return clBtnFace;
}

void InitVelmoCompConfig()
{
    // Assigning a fresh object first resets every field to its default before the paths and colour
    // below are set.
    VelmoCompConfig = TVelmoCompConfig();
    VelmoCompConfig.Global_HelpDirectory = GetAppDir() + QStringLiteral("help/");
    VelmoCompConfig.vGroupBoxCfg.DefaultBkColor = GetThemedBkColor();
    VelmoCompConfig.vDBSortCfg.DefaultPath = GetAppDir();
}

// ---- Grid look styles

std::array<TGridLookStyleDef, GridLookStyleCount> GridLookStyleDefs;

namespace {

// One style's name and its seven colours, in the order the table rows give them.
struct TLookStyleRow {
    TGridLookStyles Style;
    const char* Name;
    TColor GradientStart, GradientEnd, TitleFont, TextFont, TextBk, ActiveRow, OddRow;
};

// Every style but the default; each row overrides all colours of the default one.
const TLookStyleRow LookStyleRows[] = {
    {grsBlueOffice, "Blue Office", 0xFDEDDD, 0xE0C092, clWindowText, 0x333333, 0xFFEFE8, 0x4EB3FE, clNone},
    {grsBlueNavy, "Blue Nave", 0xE5CBA0, 0xBE8D47, clWindowText, 0xAF6900, 0xF7F3ED, 0xE4D5BE, 0xF4EEE5},
    {grsBlueVista, "Blue Vista", 0xC0AF85, 0x866B29, 0xFFFFFF, 0x333333, 0xFEF9F6, 0xFCEFD6, clNone},
    {grsSilverLight, "Silver Light", 0xFAF4F3, 0xB79A9C, clWindowText, 0x333333, 0xF8F3F0, 0x8DE1FD, clNone},
    {grsSilverDark, "Silver Dark", 0xE1DBDC, 0x9F9A97, clWindowText, 0x333333, 0xF8F3F0, 0x8DE1FD, clNone},
    {grsSilverMonochrome, "Silver Monochrome", 0x5C5C5C, 0x444444, 0xFFFFFF, 0x333333, 0xF7F7F7, 0x989898, 0xEBEBEB},
    {grsBlackOffice, "Black Office", 0x9A9A9A, 0x3E403E, 0xFFFFFF, 0x333333, 0xF8F3F0, 0x8DE1FD, clNone},
    {grsOlive, "Olive", 0xEEFFFB, 0x91C3B7, 0x000000, 0x333333, 0xC7E6E4, 0x69C9F7, clNone},
    {grsYellow, "Yellow", 0x4DE7FF, 0x44D1FF, 0x1C2E8D, 0x333333, 0xFFFFFF, 0x66CCBB, clNone},
    {grsOrange, "Orange", 0x94C6FF, 0x1274F0, 0x000000, 0x333333, 0xFFFFFF, 0x589EFA, 0xEFF3F7},
    {grsGreen, "Green", 0xBCFDF3, 0x22B47C, 0x000000, 0x333333, 0xB2FAEC, 0x30F8C9, 0x97F9E6},
    {grsBrown, "Brown", 0x7DD4F4, 0x4087B9, 0x275183, 0x333333, 0xBFECFD, 0x77CCEC, 0xAAE6FC},
    {grsKhaki, "Khaki", 0x6F8897, 0x4D6372, 0xBBD9D9, 0x33444D, 0xDAEAEA, 0xA3C1CC, clNone},
};

} // namespace

// The default style is filled first, because each listed style starts as a copy of it.
void InitGridLookStyles()
{
    TGridLookStyleDef& Default = GridLookStyleDefs[grs_Default];
    Default = {QStringLiteral("(default)"), 0xFFFFFF, 0xD6D6D6, clWindowText, clWindowText, clWindow, clInfoBk,
               clNone};
    for (const TLookStyleRow& Row : LookStyleRows) {
        TGridLookStyleDef& Def = GridLookStyleDefs[Row.Style];
        // Copying the default first means any field of the style that is not set below keeps the
        // default's value.
        Def = Default;
        Def.StyleName = QString::fromLatin1(Row.Name);
        Def.GradientStartColor = Row.GradientStart;
        Def.GradientEndColor = Row.GradientEnd;
        Def.TitleFontColor = Row.TitleFont;
        Def.TextFontColor = Row.TextFont;
        Def.TextBkColor = Row.TextBk;
        Def.TextBkColorActiveRow = Row.ActiveRow;
        Def.TextBkColorOddRow = Row.OddRow;
    }
}

// ---- Glyphs

TvGlyphsRec GlobalGlyphs;

namespace {

// Indexed by glyph slot. The names are also the resource file names, and ButtonIndex searches
// them.
const char* const GlyphNames[GlyphSlotCount] = {
    "VDBMARKUP", "VDBMARKDOWN", "VDBCHECKEMPTY", "VDBCHECKED", "VDBMEMOEMPTY1", "VDBMEMOEMPTY2",
    "VDBMEMOEMPTY3", "VDBMEMO1", "VDBMEMO2", "VDBMEMO3", "VDBPICTUREEMPTY1", "VDBPICTUREEMPTY2",
    "VDBPICTUREEMPTY3", "VDBPICTURE1", "VDBPICTURE2", "VDBPICTURE3", "VDBTITLEEXSUM", "VDBTITLEEXFILTERED",
    "VDBINDICBROWSE", "VDBINDICEDIT", "VDBINDICINSERT", "VDBINDICREADONLY", "VDBINDICSELECTED",
    "VDBINDICSELACTIVE", "VDBFILTERBTN", "VDBFILTERBTNA", "VDBFILTERBAR", "VDBFILTERBARC", "VBTNCBADD12",
    "VBTNCBINS12", "VBTNFORMAT10", "VBTNEDITWIN10", "VBTNSEEK16", "VBTNERASE16", "VDBLOOKUPDETAIL12",
    "VDBLOOKUPSELECT12",
};

// Slots from 28 on are button glyphs; ButtonIndex only searches these.
constexpr int FirstButtonSlot = 28;

// The picture kind of TvCustomGlyphs that replaces a slot, or -1.
int PictureKindOfSlot(int GlyphIndex)
{
    using G = TvCustomGlyphs;
    // Some slots share one custom picture: slots 4 to 6 all map to gkMemoEmpty. Slots with no case
    // here, such as 16 to 23, 28, 29, 32 and 33, are never replaced by a custom set.
    switch (GlyphIndex) {
    case 0: return G::gkSortUp;
    case 1: return G::gkSortDown;
    case 2: return G::gkCheckFalse;
    case 3: return G::gkCheckTrue;
    case 4: case 5: case 6: return G::gkMemoEmpty;
    case 7: case 8: case 9: return G::gkMemo;
    case 10: case 11: case 12: return G::gkPictureEmpty;
    case 13: case 14: case 15: return G::gkPicture;
    case 24: return G::gkFilter;
    case 25: return G::gkFilterActive;
    case 26: return G::gkFilterBar;
    case 27: return G::gkFilterBarClear;
    case 30: return G::gkBtnFormat;
    case 31: return G::gkBtnEditWin;
    case 34: return G::gkBtnLookupDetail;
    case 35: return G::gkBtnLookupSelect;
    case GlyphEllipsisIndex: return G::gkBtnEllipsis;
    default: return -1;
    }
}

} // namespace

TvCustomGlyphs::TvCustomGlyphs(TComponent* AOwner)
    : TComponent(AOwner)
{
    // Each picture kind gets its own transparent bitmap up front, so SlotGlyph can use any kind
    // without a null check.
    for (auto& Picture : FPictures) {
        Picture = std::make_unique<TBitmap>();
        Picture->SetTransparent(true);
    }
}

TvCustomGlyphs::~TvCustomGlyphs()
{
    // Nobody may draw with these pictures once they are gone.
    if (VelmoCompConfig.Global_CustomGlyphs == this)
        VelmoCompConfig.Global_CustomGlyphs = nullptr;
}

void TvCustomGlyphs::SetGlyph(TPictureKind Kind, const TBitmap* Value)
{
    // Transparency is set again after Assign, so the picture stays transparent whatever Value
    // held.
    FPictures[Kind]->Assign(Value);
    FPictures[Kind]->SetTransparent(true);
}

void TvCustomGlyphs::SetUseAsGlobalGlyphs(bool Value)
{
    // Turning this off does not clear Global_CustomGlyphs; only the destructor does that.
    FUseAsGlobalGlyphs = Value;
    if (Value)
        VelmoCompConfig.Global_CustomGlyphs = this;
}

TBitmap* TvCustomGlyphs::SlotGlyph(int GlyphIndex) const
{
    const int Kind = PictureKindOfSlot(GlyphIndex);
    if (Kind < 0)
        return nullptr;
    TBitmap* Picture = FPictures[static_cast<size_t>(Kind)].get();
    // A picture of width 0 counts as not set, so the caller falls back to the next source.
    return Picture->Width() > 0 ? Picture : nullptr;
}

double TvGlyphsRec::RecalcScaleRatio(double ScaleRatio) const
{
    // With MinScaleRatioWhenResized 1.5 and step 0.5: a ratio of 1.4 gives 1.0 (no scaling); 1.75
    // gives Trunc(3.5)=3, so 1.5; 2.2 gives Trunc(4.4)=4, so 2.0.
    if (ScaleRatio < MinScaleRatioWhenResized)
        return 1.0;
    return static_cast<double>(Trunc(ScaleRatio / ScaleRatioStepForResize)) * ScaleRatioStepForResize;
}

// The order is the given custom set, then the global custom set, then the loaded slot bitmap; an
// index outside BmpArray with no custom picture gives null.
TBitmap* TvGlyphsRec::BmpFromIndex(int GlyphIndex, double ScaleRatio, const TvCustomGlyphs* CustomGlyphs)
{
    TBitmap* Glyph = CustomGlyphs ? CustomGlyphs->SlotGlyph(GlyphIndex) : nullptr;
    if (!Glyph && VelmoCompConfig.Global_CustomGlyphs)
        Glyph = VelmoCompConfig.Global_CustomGlyphs->SlotGlyph(GlyphIndex);
    if (!Glyph && GlyphIndex >= 0 && GlyphIndex < static_cast<int>(BmpArray.size()))
        Glyph = BmpArray[static_cast<size_t>(GlyphIndex)].get();
    const double R = RecalcScaleRatio(ScaleRatio);
    // Ratios that round down to 1.0 or less return the source bitmap itself, unscaled.
    if (!Glyph || R <= 1.0)
        return Glyph;
    // Nearest neighbour keeps the see-through colour exact, so no fringe and no other colour turns see-through.
    const QImage Scaled = Glyph->ToImage().scaled(static_cast<int>(Round(Glyph->Width() * R)),
                                                  static_cast<int>(Round(Glyph->Height() * R)),
                                                  Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The one shared ResizedBmp is overwritten on each scaled call, so a returned scaled bitmap
    // only stays valid until the next such call. Transparency is copied from the source after the
    // new image is set.
    ResizedBmp->SetTransparent(false);
    ResizedBmp->SetImage(Scaled.convertToFormat(QImage::Format_RGB32));
    ResizedBmp->SetTransparentColor(Glyph->TransparentColor());
    ResizedBmp->SetTransparent(Glyph->Transparent());
    return ResizedBmp.get();
}

int TvGlyphsRec::ScaledMaxWidth(int Slot1, int Slot2, double ScaleRatio) const
{
    // at() throws when a slot is out of range or the bitmaps are not loaded. For example, widths 9
    // and 11 at ratio 2.2 give 11 × 2.0 = 22.
    const int Width = std::max(BmpArray.at(static_cast<size_t>(Slot1))->Width(),
                               BmpArray.at(static_cast<size_t>(Slot2))->Width());
    return static_cast<int>(Round(Width * RecalcScaleRatio(ScaleRatio)));
}

int TvGlyphsRec::SortWidth(double ScaleRatio) const
{
    // Slots 0 and 1 are the sort-up and sort-down marks.
    return ScaledMaxWidth(0, 1, ScaleRatio);
}

int TvGlyphsRec::FilterWidth(double ScaleRatio) const
{
    // Slots 24 and 25 are the filter button and the active filter button.
    return ScaledMaxWidth(24, 25, ScaleRatio);
}

// Returns -1 for an inactive, unselected row. On the active row, edit (19) and insert (20) win
// over multiselect (23), which wins over read-only (21); otherwise it returns 18.
int TvGlyphsRec::RecordIndicatorIndex(bool ActiveRecord, bool Multiselected, bool ReadOnly, int State) const
{
    if (!ActiveRecord)
        return Multiselected ? 22 : -1;
    if (State == dsEdit)
        return 19;
    if (State == dsInsert)
        return 20;
    if (Multiselected)
        return 23;
    return ReadOnly ? 21 : 18;
}

int TvGlyphsRec::ButtonIndex(const QString& ButtonName) const
{
    // Scans down from the last slot and returns the first slot whose resource name PosStr finds
    // ButtonName in, so when several names match, the higher slot wins.
    for (int Slot = GlyphSlotCount - 1; Slot >= FirstButtonSlot; --Slot) {
        if (PosStr(ButtonName, GlyphResourceName(Slot), 1, false) > 0)
            return Slot;
    }
    return -1;
}

QString GlyphResourceName(int GlyphIndex)
{
    // An out-of-range index gives an empty name.
    if (GlyphIndex < 0 || GlyphIndex >= GlyphSlotCount)
        return QString();
    return QString::fromLatin1(GlyphNames[GlyphIndex]);
}

void CreateGlobalGlyphs()
{
    GlobalGlyphs.MinScaleRatioWhenResized = 1.5;
    GlobalGlyphs.ScaleRatioStepForResize = 0.5;
    // Clearing first means a second call replaces the bitmaps instead of adding more.
    GlobalGlyphs.BmpArray.clear();
    for (int Slot = 0; Slot < GlyphSlotCount; ++Slot) {
        auto Bmp = std::make_unique<TBitmap>();
        // The check boxes are opaque; every other glyph leaves its bottom-left colour out.
        Bmp->SetTransparent(Slot != 2 && Slot != 3);
        // Loads from the application's Qt resources, one file per slot, named after the slot.
        Bmp->LoadFromFile(QStringLiteral(":/glyphs/%1.bmp").arg(GlyphResourceName(Slot)));
        GlobalGlyphs.BmpArray.push_back(std::move(Bmp));
    }
    // Created here because BmpFromIndex writes every scaled glyph into it.
    GlobalGlyphs.ResizedBmp = std::make_unique<TBitmap>();
}

void FreeGlobalGlyphs()
{
    GlobalGlyphs.BmpArray.clear();
    GlobalGlyphs.ResizedBmp.reset();
}
