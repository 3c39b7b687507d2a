#pragma once
// The library's one global configuration record, read wherever a library-wide default is needed, with the
// library-wide event through which components announce their creation and loading and dialogs their showing.

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Bitmap.h"
#include "platform/core/Component.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Types.h"

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TColumn;
class TDataSet;
class TField;
class TForm;
class TPicture;
class TStrings;
class TWinControl;
class TvCustomGlyphs;

// Identifiers of the library-wide event.
constexpr int gevDialogShow = 1001;
constexpr int gevDialogActivate = 1002;
constexpr int gevDialogClose = 1009;
constexpr int gevComponentCreated = 1101;
constexpr int gevComponentLoaded = 1102;

// The library's published enumerations, in a namespace only so that the form loader knows them by name; the code
// uses them unqualified.
namespace VelmoCompTypes {
Q_NAMESPACE
// Of a fixed size: a style read from a settings file may lie outside the list and is kept as read.
enum TGridLookStyles : int {
    grs_Default, grsBlueOffice, grsBlueNavy, grsBlueVista, grsSilverLight, grsSilverDark, grsSilverMonochrome,
    grsBlackOffice, grsOlive, grsYellow, grsOrange, grsGreen, grsBrown, grsKhaki
};
Q_ENUM_NS(TGridLookStyles)
enum TGlyphLookStyles { glsStandard, glsFlatBlack, glsFlatGray };
Q_ENUM_NS(TGlyphLookStyles)
enum TvLinkType { ltNone, ltUserDefined, ltHTTP, ltMailTo };
Q_ENUM_NS(TvLinkType)
enum TvDataBarText { dbtValue, dbtPercent, dbtNothing };
Q_ENUM_NS(TvDataBarText)
enum TvStatusBarType { sbtProgressBar, sbtDots, sbtCircles, sbtEllipses, sbtSignalStrength, sbtPie };
Q_ENUM_NS(TvStatusBarType)
enum TCheckboxUpdateMode { chmCheckboxClick, chmItemDblClick, chmItemClick };
Q_ENUM_NS(TCheckboxUpdateMode)
enum TFrameType { ft3D, ftSingleLine, ftDoubleLine, ftNone };
Q_ENUM_NS(TFrameType)
// Scoped: its gtNone would clash with the picture types' gtNone.
enum class TGradientType { gtNone, gtVertical, gtHorizontal };
Q_ENUM_NS(TGradientType)
enum TActionAfter { aaNone, aaShow, aaPrint };
Q_ENUM_NS(TActionAfter)
} // namespace VelmoCompTypes
using VelmoCompTypes::TGridLookStyles;
using enum VelmoCompTypes::TGridLookStyles;
using VelmoCompTypes::TGlyphLookStyles;
using enum VelmoCompTypes::TGlyphLookStyles;
using VelmoCompTypes::TvLinkType;
using enum VelmoCompTypes::TvLinkType;
using VelmoCompTypes::TvDataBarText;
using enum VelmoCompTypes::TvDataBarText;
using VelmoCompTypes::TvStatusBarType;
using enum VelmoCompTypes::TvStatusBarType;
using VelmoCompTypes::TCheckboxUpdateMode;
using enum VelmoCompTypes::TCheckboxUpdateMode;
using VelmoCompTypes::TFrameType;
using enum VelmoCompTypes::TFrameType;
using VelmoCompTypes::TGradientType;
using VelmoCompTypes::TActionAfter;
using enum VelmoCompTypes::TActionAfter;

constexpr int GridLookStyleCount = grsKhaki + 1;
enum TDateTimePickerAction { dpaSetDate, dpaGetDate, dpaShow, dpaHide };

using TVelmoCompGeneralEvent =
    std::function<void(TObject* Sender, int EventID, TObject* Param1, TObject* Param2, QVariant& Value)>;
using TProcOnHelp = std::function<void(TForm* Form, int HelpContext)>;
using TExitControlEvent = std::function<void(TObject* Sender, TField* Field, bool& CanExit)>;
using TAnchorClickEvent = std::function<void(TObject* Sender, const QString& LinkName)>;
using TLoadFieldsPropsProc = std::function<void(TDataSet* DS)>;
using TDateTimePickerCreate = std::function<void(TObject* Sender, TWinControl*& DateTimePicker,
                                                 TNotifyEvent OnChange, TNotifyEvent OnClose)>;
using TDateTimePickerEvent = std::function<void(TObject* Sender, TWinControl* DateTimePicker,
                                                TDateTimePickerAction Action, TDateTime& DateTime, bool& Done)>;
using TLinkClickEvent =
    std::function<void(TObject* Sender, TDataSet* DataSet, TColumn* Column, TField* Field, const QVariant& Value)>;
using TChangeScaleEvent = std::function<void(int M, int D, bool isDpiChange, double ScaleRatio)>;
using TGetParameter = std::function<void(TObject* Sender, QString& ParamStr)>;

// A link of the tag-markup label: its kind ("HREF" ...), its target and where it was drawn.
class TAnchorInfo : public TObject {
public:
    QString LinkType;
    QString LinkName;
    TRect Rect;
};

class TReportException : public Exception {
    using Exception::Exception;
};

struct TPropSaveCfg {
    QString Suffix_BlockSaveItems = QStringLiteral("_nostore");
    QString FieldList_UseNewWidth;
    bool Grids_UseGlobalSetting = false;
};

struct TvGroupBoxCfg {
    TColor DefaultCaptionColor = 0x808080;
    TColor DefaultFontColor = 0xFFFFFF;
    int DefaultCaptionHeight = 14;
    TColor DefaultBkColor = clBtnFace;
    bool UseSimpleTabColor = false;
};

struct TvDBComponentsCfg {
    bool JPGAsDefault = true;
    bool VisibilityFromField_AutoHide = false;
    bool VisibilityFromField_AutoShow = false;
    bool ReloadItemsShowCursor = false;
    std::int16_t RequeryCursorType = -17;
    TExitControlEvent ExitControlEvent;

    // False, with the focus sent back to Sender, when ExitControlEvent refuses to let an empty required field go.
    // While the focus is on its way back, the exit of the control it leaves is not checked: two such controls
    // would otherwise pull the focus back and forth for ever.
    bool DoExitControl(TWinControl* Sender, TField* F) const;
};

struct TvDBGridCfg {
    TGridDrawingStyle DefaultDrawingStyle = gdsThemed;
    TGridLookStyles DefaultGridLookStyle = grs_Default;
    TGlyphLookStyles DefaultGlyphLookStyle = glsStandard;
    bool FilterListUseColumnAlignment = true;
    bool FilterListBoldSelectAll = true;
    bool FilterMultiFieldForcedOn = false;
    QString CellSingleLineEOLSeparator = QStringLiteral(" | ");
};

// The default SQL reserved words: upper case, joined by commas.
extern const char* const DefaultReservedKeywords;

struct TvDBToolCfg {
    QString SQLScript_StringFieldQuotes = QStringLiteral("'");
    QString SQLScript_CommandSeparator = QStringLiteral("GO");
    QString SQLScript_BooleanTrueValue = QStringLiteral("1");
    QString SQLScript_BooleanFalseValue = QStringLiteral("0");
    QString SQLScript_ReservedKeywords = QString::fromLatin1(DefaultReservedKeywords);
    // Qt's file dialogs never change the current folder and are always sizeable: only this option is left.
    TOpenOptions FileDialog_Options = ofFileMustExist;
    TNotifyEvent FileDialog_InitDialogEvent;
    QString vDlg_DefaultFont = QStringLiteral("Tahoma");
    int vDlg_DefaultSize = 8;
    TAnchorClickEvent vDlg_AnchorClick;
    TGridDrawingStyle vDlg_GridDrawingStyle = gdsGradient;
    bool vDlg_BlockStoringGridFields = false;
    QString vpictool_LastFileName;
    bool BlobField_ftBlobAsMemo = true;

    // True when s followed by a comma occurs in the word list followed by a comma, without regard to case.
    bool IsReservedKeyword(const QString& s) const;
};

struct TvDBFieldDefaultsCfg {
    QString DefaultFloatDisplayFormat = QStringLiteral("#,##0.00");
    QString DefaultFloatEditFormat = QStringLiteral("0.00");
    QString DefaultBoolDisplayFormat = QStringLiteral("Yes;No");
    QString DefaultDateTimeDisplayFormat;
    QString DefaultTimeDisplayFormat = QStringLiteral("h:nn");
    TLoadFieldsPropsProc LoadFieldsPropsProc;
    TStrings* InternalSQLLog = nullptr; // not owned
    QString InternalLogSeparator = QStringLiteral(";");
};

struct TvDBFieldsCfg {
    TNotifyEvent OnSetDefaultGridColumns;
    bool SetFixedCol = false;
};

struct TvDBFilterCfg {
    QChar FilterWildCardChar = u'*';
    QChar SQLWildCardChar = u'%';
    QString FilterLikeOperator = QStringLiteral("LIKE");
    QString SQLLikeOperator = QStringLiteral("LIKE");
    QString NullEqualStr = QStringLiteral("=");
    QString DateFormat;
    std::array<QString, 2> BooleanString {QStringLiteral("false"), QStringLiteral("true")}; // [False], [True]
    QChar TableQuoteStart = u'[';
    QChar TableQuoteStop = u']';
    QChar FieldQuoteStart = u'[';
    QChar FieldQuoteStop = u']';
    bool ShowDelQuotes = false;
    bool ShowCaseSensitive = true;
    bool HideFieldNames = false;
    QChar DecimalSeparator = u'.';
};

struct TvDBFindCfg {
    bool ShowDelQuotes = false;
    TNotifyEvent OnFoundEvent;
    int LastOptIndex = 2;
    bool LastCaseSens = false;
    QString LastFindStr;
};

struct TvDBGridPropsCfg {
    bool HideCellParams = false;
    bool HideTitleFilterBtn = false;
    bool HideTitleFilterText = false;
    bool HideGridStyles = false;
    int HideTitleGroups = 0;
};

struct TvDBExportCfg {
    bool UseDisableControl = true;
};

struct TvDBPrintCfg {
    QString PrintData_Dir;
};

struct TvDBPrintDirectCfg {
    int HMarginMM = 20;
    int VMarginMM = 20;
    double LineSpaceRatio = 0.2;
    int PreviewMaxWidth = 1600;
    bool BooleanAsCheckBox = true;
};

struct TvDBSortCfg {
    bool SortFieldList = true;
    QString DefaultPath;
};

struct TRTFRepDlgCfg {
    int LastLangVerIndex = -1;
    bool ExportExcelNoFileName = true;
};

// The scrambling of stored passwords: one shift per position, chosen by the position modulo 10.
// The updater that reads exported projects must use the same values.
struct TvCodeStrCfg {
    std::array<std::uint8_t, 10> KeyTable {7, 13, 4, 19, 11, 2, 23, 5, 17, 9};
};

struct TVelmoCompConfig {
    TvCustomGlyphs* Global_CustomGlyphs = nullptr;
    TObject* Global_PropSaveFile = nullptr;
    TProcOnHelp Global_ProcOnHelp;
    QString Global_HelpDirectory;
    TObject* Global_HTMLHintComponent = nullptr;
    TPicture* Global_HTMLHintPicture = nullptr;
    TVelmoCompGeneralEvent Global_OnVelmoCompGeneralEvent;
    TPropSaveCfg PropSaveCfg;
    TvGroupBoxCfg vGroupBoxCfg;
    TvDBComponentsCfg vDBComponentsCfg;
    TvDBGridCfg vDBGridCfg;
    TvDBToolCfg vDBToolCfg;
    TvDBFieldDefaultsCfg vDBFieldDefaultsCfg;
    TvDBFieldsCfg vDBFieldsCfg;
    TvDBFilterCfg vDBFilterCfg;
    TvDBFindCfg vDBFindCfg;
    TvDBGridPropsCfg vDBGridPropsCfg;
    TvDBExportCfg vDBExportCfg;
    TvDBPrintCfg vDBPrintCfg;
    TvDBPrintDirectCfg vDBPrintDirectCfg;
    TvDBSortCfg vDBSortCfg;
    TRTFRepDlgCfg RTFRepDlgCfg;
    TvCodeStrCfg vCodeStrCfg;

    // -1 gives False, 1 gives True, anything else AutoValue.
    bool GetConfig_OnOffAuto(int CfgValue, bool AutoValue) const;
    void DoProcOnHelp(TForm* Form, int HelpContext) const;
    void DoVelmoCompGeneralEvent(TObject* Sender, int EventID, TObject* Param1, TObject* Param2,
                                 QVariant& Value) const;
    // The event with no parameters; whatever the handler writes into the value is dropped.
    void DoVelmoCompGeneralEventSimple(TObject* Sender, int EventID) const;
};

extern TVelmoCompConfig VelmoCompConfig;

// Sets every field of VelmoCompConfig to its default.
void InitVelmoCompConfig();
// The background of a themed tab page when styles are active; the button face otherwise.
TColor GetThemedBkColor();

// ---- Grid look styles

struct TGridLookStyleDef {
    QString StyleName;
    TColor GradientStartColor = clNone;
    TColor GradientEndColor = clNone;
    TColor TitleFontColor = clNone;
    TColor TextFontColor = clNone;
    TColor TextBkColor = clNone;
    TColor TextBkColorActiveRow = clNone;
    TColor TextBkColorOddRow = clNone; // clNone: the grid's own fallback
};

extern std::array<TGridLookStyleDef, GridLookStyleCount> GridLookStyleDefs;

void InitGridLookStyles();

// ---- Glyphs

constexpr int GlyphSlotCount = 36;
constexpr int GlyphEllipsisIndex = 101;

// Pictures that replace slots of the global glyph set, for one control or, with UseAsGlobalGlyphs, for all.
// An empty picture leaves its slots to the next source.
class TvCustomGlyphs : public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool UseAsGlobalGlyphs READ UseAsGlobalGlyphs WRITE SetUseAsGlobalGlyphs)
public:
    enum TPictureKind {
        gkSortUp, gkSortDown, gkCheckFalse, gkCheckTrue, gkMemoEmpty, gkMemo, gkPictureEmpty, gkPicture, gkFilter,
        gkFilterActive, gkFilterBar, gkFilterBarClear, gkBtnFormat, gkBtnEditWin, gkBtnLookupDetail,
        gkBtnLookupSelect, gkBtnEllipsis
    };
    static constexpr int PictureCount = gkBtnEllipsis + 1;

    explicit TvCustomGlyphs(TComponent* AOwner = nullptr);
    ~TvCustomGlyphs() override;

    // The picture of a kind; assigning copies the picture and keeps it transparent.
    TBitmap* Glyph(TPictureKind Kind) const { return FPictures[Kind].get(); }
    void SetGlyph(TPictureKind Kind, const TBitmap* Value);

    TBitmap* SortUp() const { return Glyph(gkSortUp); }
    void SetSortUp(const TBitmap* Value) { SetGlyph(gkSortUp, Value); }
    TBitmap* SortDown() const { return Glyph(gkSortDown); }
    void SetSortDown(const TBitmap* Value) { SetGlyph(gkSortDown, Value); }
    TBitmap* CheckFalse() const { return Glyph(gkCheckFalse); }
    void SetCheckFalse(const TBitmap* Value) { SetGlyph(gkCheckFalse, Value); }
    TBitmap* CheckTrue() const { return Glyph(gkCheckTrue); }
    void SetCheckTrue(const TBitmap* Value) { SetGlyph(gkCheckTrue, Value); }
    TBitmap* MemoEmpty() const { return Glyph(gkMemoEmpty); }
    void SetMemoEmpty(const TBitmap* Value) { SetGlyph(gkMemoEmpty, Value); }
    TBitmap* Memo() const { return Glyph(gkMemo); }
    void SetMemo(const TBitmap* Value) { SetGlyph(gkMemo, Value); }
    TBitmap* PictureEmpty() const { return Glyph(gkPictureEmpty); }
    void SetPictureEmpty(const TBitmap* Value) { SetGlyph(gkPictureEmpty, Value); }
    TBitmap* Picture() const { return Glyph(gkPicture); }
    void SetPicture(const TBitmap* Value) { SetGlyph(gkPicture, Value); }
    TBitmap* Filter() const { return Glyph(gkFilter); }
    void SetFilter(const TBitmap* Value) { SetGlyph(gkFilter, Value); }
    TBitmap* FilterActive() const { return Glyph(gkFilterActive); }
    void SetFilterActive(const TBitmap* Value) { SetGlyph(gkFilterActive, Value); }
    TBitmap* FilterBar() const { return Glyph(gkFilterBar); }
    void SetFilterBar(const TBitmap* Value) { SetGlyph(gkFilterBar, Value); }
    TBitmap* FilterBarClear() const { return Glyph(gkFilterBarClear); }
    void SetFilterBarClear(const TBitmap* Value) { SetGlyph(gkFilterBarClear, Value); }
    TBitmap* BtnFormat() const { return Glyph(gkBtnFormat); }
    void SetBtnFormat(const TBitmap* Value) { SetGlyph(gkBtnFormat, Value); }
    TBitmap* BtnEditWin() const { return Glyph(gkBtnEditWin); }
    void SetBtnEditWin(const TBitmap* Value) { SetGlyph(gkBtnEditWin, Value); }
    TBitmap* BtnLookupDetail() const { return Glyph(gkBtnLookupDetail); }
    void SetBtnLookupDetail(const TBitmap* Value) { SetGlyph(gkBtnLookupDetail, Value); }
    TBitmap* BtnLookupSelect() const { return Glyph(gkBtnLookupSelect); }
    void SetBtnLookupSelect(const TBitmap* Value) { SetGlyph(gkBtnLookupSelect, Value); }
    TBitmap* BtnEllipsis() const { return Glyph(gkBtnEllipsis); }
    void SetBtnEllipsis(const TBitmap* Value) { SetGlyph(gkBtnEllipsis, Value); }

    // True makes this component the configuration's global custom glyphs; False leaves that reference alone.
    bool UseAsGlobalGlyphs() const { return FUseAsGlobalGlyphs; }
    void SetUseAsGlobalGlyphs(bool Value);

    // The picture that replaces glyph slot GlyphIndex, when it is not empty; nullptr otherwise.
    TBitmap* SlotGlyph(int GlyphIndex) const;

private:
    std::array<std::unique_ptr<TBitmap>, PictureCount> FPictures;
    bool FUseAsGlobalGlyphs = false;
};

// The library's glyph set; scaled glyphs are drawn from one shared bitmap, valid until the next lookup.
struct TvGlyphsRec {
    std::vector<std::unique_ptr<TBitmap>> BmpArray;
    std::unique_ptr<TBitmap> ResizedBmp;
    double MinScaleRatioWhenResized = 1.5;
    double ScaleRatioStepForResize = 0.5;

    // 1.0 below the minimum ratio, else the ratio truncated to a multiple of the step.
    double RecalcScaleRatio(double ScaleRatio) const;
    // The glyph of a slot from the control's custom glyphs, the global ones or the built-in set, scaled in steps;
    // nullptr when there is none.
    TBitmap* BmpFromIndex(int GlyphIndex, double ScaleRatio, const TvCustomGlyphs* CustomGlyphs);

    int SortIndex(bool Desc) const { return Desc ? 1 : 0; }
    int SortWidth(double ScaleRatio) const;
    int CheckIndex(bool Checked) const { return Checked ? 3 : 2; }
    int MemoIndex(bool Empty, int TypeIndex) const { return (Empty ? 4 : 7) + TypeIndex; }
    int PictureIndex(bool Empty, int TypeIndex) const { return (Empty ? 10 : 13) + TypeIndex; }
    int FilterIndex(bool Active) const { return Active ? 25 : 24; }
    int FilterBarIndex(bool Active) const { return Active ? 27 : 26; }
    int FilterWidth(double ScaleRatio) const;
    int TitleExIndex(bool FilterActive) const { return FilterActive ? 17 : 16; }
    int EllipsisIndex() const { return GlyphEllipsisIndex; }
    // The record indicator: for the active record by the dataset's state (a TDataSetState), selection and
    // read-only; for another record only when selected; -1 for none.
    int RecordIndicatorIndex(bool ActiveRecord, bool Multiselected, bool ReadOnly, int State) const;
    // The highest button slot (28 to 35) whose picture name contains ButtonName upper-cased; -1 when none.
    int ButtonIndex(const QString& ButtonName) const;

private:
    int ScaledMaxWidth(int Slot1, int Slot2, double ScaleRatio) const;
};

extern TvGlyphsRec GlobalGlyphs;

// The picture name of a built-in glyph slot.
QString GlyphResourceName(int GlyphIndex);
void CreateGlobalGlyphs();
void FreeGlobalGlyphs();
