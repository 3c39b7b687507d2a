#pragma once
// TvGroupBox: the library's group box. It draws its own frame and caption band, folds down to the band and
// unfolds, takes files dropped from the desktop, and lays out its children in proportion to its size
// (TAutoResizeChild: how the box places its children; TAutoResizePos: where a nested box sits in its parent).

#include "base/VelmoCompGlobalCfg.h"
#include "platform/core/ComponentRef.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timer.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TPicture;
class TStringList;
class TvGroupBox;

// In a namespace only so that the form loader knows the enumerations by name; the code uses them unqualified.
namespace vGroupBoxTypes {
Q_NAMESPACE
enum TCaptionPosition { cpTop, cpBottom, cpLeft, cpRight };
Q_ENUM_NS(TCaptionPosition)
enum TMinMaxBtnType { mmbNone, mmbRound, mmbRect, mmbPicture };
Q_ENUM_NS(TMinMaxBtnType)
enum TBackgroundPictureType { bkpNone, bkpCenter, bkpStretch, bkpTile };
Q_ENUM_NS(TBackgroundPictureType)
enum TSetChildrenValueTypes { chvSetVisibility, chvSetEnability, chvSetColor, chvSetDataSource };
Q_ENUM_NS(TSetChildrenValueTypes)
// How a child is placed across the box (despite the name): in a column, at a border, or stretched to the right.
enum TvGroupBoxVerticalAlignment {
    gbvaNothing, gbvaColumn, gbvaColumnLeft, gbvaColumnRight, gbvaLeft, gbvaRight, gbvaExpand
};
Q_ENUM_NS(TvGroupBoxVerticalAlignment)
// How a child is placed down the box (despite the name): stretched to the bottom or standing on it.
enum TvGroupBoxHorizontalAlignment { gbhaNothing, gbhaExpand, gbhaBottom };
Q_ENUM_NS(TvGroupBoxHorizontalAlignment)
} // namespace vGroupBoxTypes

using vGroupBoxTypes::TBackgroundPictureType;
using vGroupBoxTypes::TCaptionPosition;
using vGroupBoxTypes::TMinMaxBtnType;
using vGroupBoxTypes::TSetChildrenValueTypes;
using vGroupBoxTypes::TvGroupBoxHorizontalAlignment;
using vGroupBoxTypes::TvGroupBoxVerticalAlignment;
using enum vGroupBoxTypes::TBackgroundPictureType;
using enum vGroupBoxTypes::TCaptionPosition;
using enum vGroupBoxTypes::TMinMaxBtnType;
using enum vGroupBoxTypes::TSetChildrenValueTypes;
using enum vGroupBoxTypes::TvGroupBoxHorizontalAlignment;
using enum vGroupBoxTypes::TvGroupBoxVerticalAlignment;

using TDrawControl = std::function<void(TWinControl* WinControl, const TRect& Rect)>;
using TDropFilesEvent = std::function<void(TObject* Sender, int X, int Y)>;

// Where a nested box sits on its parent box's grid of percentage columns and rows.
class TAutoResizePos : public QObject, public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int ColumnIndexFrom READ ColumnIndexFrom WRITE SetColumnIndexFrom)
    Q_PROPERTY(int ColumnIndexTo READ ColumnIndexTo WRITE SetColumnIndexTo)
    Q_PROPERTY(int RowIndexFrom READ RowIndexFrom WRITE SetRowIndexFrom)
    Q_PROPERTY(int RowIndexTo READ RowIndexTo WRITE SetRowIndexTo)
    Q_PROPERTY(bool LastColumn READ LastColumn WRITE SetLastColumn)
    Q_PROPERTY(bool LastRow READ LastRow WRITE SetLastRow)
public:
    explicit TAutoResizePos(TvGroupBox* AOwner) : FOwner(AOwner) {}

    // Negative values count as 0; From above To raises To, To below From lowers From.
    int ColumnIndexFrom() const { return FColumnIndexFrom; }
    void SetColumnIndexFrom(int V);
    int ColumnIndexTo() const { return FColumnIndexTo; }
    void SetColumnIndexTo(int V);
    int RowIndexFrom() const { return FRowIndexFrom; }
    void SetRowIndexFrom(int V);
    int RowIndexTo() const { return FRowIndexTo; }
    void SetRowIndexTo(int V);
    // The box reaches to the parent's right (bottom) border spacing.
    bool LastColumn() const { return FLastColumn; }
    void SetLastColumn(bool V);
    bool LastRow() const { return FLastRow; }
    void SetLastRow(bool V);

private:
    void Changed();

    TvGroupBox* FOwner;
    int FColumnIndexFrom = 0;
    int FColumnIndexTo = 0;
    int FRowIndexFrom = 0;
    int FRowIndexTo = 0;
    bool FLastColumn = false;
    bool FLastRow = false;
};

// How a box lays out its children: a line of ChildCompsPos per ordinary child, a grid of percentages for nested
// boxes. Spacings are pixels at 96 pixels per inch.
class TAutoResizeChild : public QObject, public TPersistent {
    Q_OBJECT
    Q_PROPERTY(bool AutoResizeActive READ AutoResizeActive WRITE SetAutoResizeActive)
    Q_PROPERTY(int AutoResizeDelay READ AutoResizeDelay WRITE SetAutoResizeDelay)
    Q_PROPERTY(bool AutoSetTabOrder READ AutoSetTabOrder WRITE SetAutoSetTabOrder)
    Q_PROPERTY(int ColSpacing READ ColSpacing WRITE SetColSpacing)
    Q_PROPERTY(int RowSpacing READ RowSpacing WRITE SetRowSpacing)
    Q_PROPERTY(int BorderSpacing READ BorderSpacing WRITE SetBorderSpacing)
    Q_PROPERTY(int BorderLeftAddSpacing READ BorderLeftAddSpacing WRITE SetBorderLeftAddSpacing)
    Q_PROPERTY(QStringList ColWidthsPercent READ ColWidthsPercentList WRITE SetColWidthsPercentList)
    Q_PROPERTY(QStringList RowHeightsPercent READ RowHeightsPercentList WRITE SetRowHeightsPercentList)
    Q_PROPERTY(QStringList ChildCompsPos READ ChildCompsPosList WRITE SetChildCompsPosList)
public:
    explicit TAutoResizeChild(TvGroupBox* AOwner);
    ~TAutoResizeChild() override;

    bool AutoResizeActive() const { return FAutoResizeActive; }
    void SetAutoResizeActive(bool V);
    // Milliseconds between a resize and the layout; 0 lays out at once.
    int AutoResizeDelay() const { return FAutoResizeDelay; }
    void SetAutoResizeDelay(int V) { FAutoResizeDelay = V; }
    // The laid-out windowed children take the tab order of their lines.
    bool AutoSetTabOrder() const { return FAutoSetTabOrder; }
    void SetAutoSetTabOrder(bool V) { FAutoSetTabOrder = V; }
    int ColSpacing() const { return FColSpacing; }
    void SetColSpacing(int V);
    int RowSpacing() const { return FRowSpacing; }
    void SetRowSpacing(int V);
    int BorderSpacing() const { return FBorderSpacing; }
    void SetBorderSpacing(int V);
    int BorderLeftAddSpacing() const { return FBorderLeftAddSpacing; }
    void SetBorderLeftAddSpacing(int V);

    // One integer percentage per line, line 1 for column (row) 1.
    TStrings* ColWidthsPercent() const;
    void SetColWidthsPercent(const TStrings* V);
    TStrings* RowHeightsPercent() const;
    void SetRowHeightsPercent(const TStrings* V);
    // One line per child: its name, "=", then V;ColumnIndexFrom;ColumnIndexTo;ReduceWidth;H;ReduceHeight.
    TStrings* ChildCompsPos() const;
    void SetChildCompsPos(const TStrings* V);

    QStringList ColWidthsPercentList() const;
    void SetColWidthsPercentList(const QStringList& V);
    QStringList RowHeightsPercentList() const;
    void SetRowHeightsPercentList(const QStringList& V);
    QStringList ChildCompsPosList() const;
    void SetChildCompsPosList(const QStringList& V);

    // The percentage of column (row) Index, 1-based; 0 beyond the list, for a line that is no integer, and for
    // a negative one.
    int GetColWidthPercent(int ColIndex) const;
    int GetRowHeightPercent(int RowIndex) const;

private:
    // Lays out again when active; Repaint for the settings that the guide lines show.
    void Changed(bool Repaint);

    TvGroupBox* FOwner;
    bool FAutoResizeActive = false;
    int FAutoResizeDelay = 100;
    int FColSpacing = 4;
    int FRowSpacing = 4;
    int FBorderSpacing = 8;
    int FBorderLeftAddSpacing = 0;
    std::unique_ptr<TStringList> FColWidthsPercent;
    std::unique_ptr<TStringList> FRowHeightsPercent;
    std::unique_ptr<TStringList> FChildCompsPos;
    bool FAutoSetTabOrder = true;
};

// A placement line's six fields.
struct TChildCompPos {
    TvGroupBoxVerticalAlignment VerticalAlign = gbvaNothing;
    int ColumnIndexFrom = 0;
    int ColumnIndexTo = 0;
    int ReduceWidth = 0;
    TvGroupBoxHorizontalAlignment HorizontalAlign = gbhaNothing;
    int ReduceHeight = 0;
};

class TvGroupBox : public TGroupBox {
    Q_OBJECT
    Q_PROPERTY(bool AutoEnableChildren READ AutoEnableChildren WRITE SetAutoEnableChildren)
    Q_PROPERTY(bool AutoHint READ AutoHint WRITE SetAutoHint)
    Q_PROPERTY(int ClientRectTop READ ClientRectTop WRITE SetClientRectTop)
    Q_PROPERTY(TFrameType FrameType READ FrameType WRITE SetFrameType)
    Q_PROPERTY(int FrameColor READ FrameColor WRITE SetFrameColor)
    Q_PROPERTY(int CaptionHeight READ CaptionHeight WRITE SetCaptionHeight)
    Q_PROPERTY(int CaptionColor READ CaptionColor WRITE SetCaptionColor)
    Q_PROPERTY(int CaptionFontColor READ CaptionFontColor WRITE SetCaptionFontColor)
    Q_PROPERTY(int CaptionDisableFontColor READ CaptionDisableFontColor WRITE SetCaptionDisableFontColor)
    Q_PROPERTY(TFont* CaptionFont READ CaptionFont)
    Q_PROPERTY(bool CaptionParentFont READ CaptionParentFont WRITE SetCaptionParentFont)
    Q_PROPERTY(TAlignment CaptionAlignment READ CaptionAlignment WRITE SetCaptionAlignment)
    Q_PROPERTY(vGroupBoxTypes::TCaptionPosition CaptionPosition READ CaptionPosition WRITE SetCaptionPosition)
    Q_PROPERTY(int GradientColorFrom READ GradientColorFrom WRITE SetGradientColorFrom)
    Q_PROPERTY(int GradientColorTo READ GradientColorTo WRITE SetGradientColorTo)
    Q_PROPERTY(TGradientType GradientType READ GradientType WRITE SetGradientType)
    Q_PROPERTY(vGroupBoxTypes::TMinMaxBtnType MinMaxBtnType READ MinMaxBtnType WRITE SetMinMaxBtnType)
    Q_PROPERTY(vGroupBoxTypes::TBackgroundPictureType BackgroundPictureType READ BackgroundPictureType
                   WRITE SetBackgroundPictureType)
    Q_PROPERTY(bool UseTabColor READ UseTabColor WRITE SetUseTabColor)
    Q_PROPERTY(bool Minimized READ Minimized WRITE SetMinimized)
    Q_PROPERTY(bool MinimizeAnimate READ MinimizeAnimate WRITE SetMinimizeAnimate)
    Q_PROPERTY(int AutoMinimizeTime READ AutoMinimizeTime WRITE SetAutoMinimizeTime)
    Q_PROPERTY(int AutoMaximizeTime READ AutoMaximizeTime WRITE SetAutoMaximizeTime)
    Q_PROPERTY(bool ShowSizeGrip READ ShowSizeGrip WRITE SetShowSizeGrip)
    Q_PROPERTY(bool EnableDropFile READ EnableDropFile WRITE SetEnableDropFile)
    Q_PROPERTY(TAutoResizePos* AutoResizePos READ AutoResizePos)
    Q_PROPERTY(TAutoResizeChild* AutoResizeChild READ AutoResizeChild)
public:
    explicit TvGroupBox(TComponent* AOwner = nullptr);
    ~TvGroupBox() override;

    // Kept for descriptions; the children follow the box's enabled state through their parent, and each keeps
    // its own for when the box is enabled again.
    bool AutoEnableChildren() const { return FAutoEnableChildren; }
    void SetAutoEnableChildren(bool V) { FAutoEnableChildren = V; }
    // The caption shows the application's current hint.
    bool AutoHint() const { return FAutoHint; }
    void SetAutoHint(bool V);
    // 0 or more: the top of the client area for aligned children.
    int ClientRectTop() const { return FClientRectTop; }
    void SetClientRectTop(int V);
    TFrameType FrameType() const { return FFrameType; }
    void SetFrameType(TFrameType V);
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor V);
    // Pixels at 96 pixels per inch; 0: no band, the caption stands in the box.
    int CaptionHeight() const { return FCaptionHeight; }
    void SetCaptionHeight(int V);
    TColor CaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(TColor V);
    // clNone: the caption font's own colour.
    TColor CaptionFontColor() const { return FCaptionFontColor; }
    void SetCaptionFontColor(TColor V);
    TColor CaptionDisableFontColor() const { return FCaptionDisableFontColor; }
    void SetCaptionDisableFontColor(TColor V);
    TFont* CaptionFont() const { return FCaptionFont.get(); }
    void SetCaptionFont(const TFont* V) { FCaptionFont->Assign(V); }
    // The caption font follows Font; changing the caption font switches this off.
    bool CaptionParentFont() const { return FCaptionParentFont; }
    void SetCaptionParentFont(bool V);
    TAlignment CaptionAlignment() const { return FCaptionAlignment; }
    void SetCaptionAlignment(TAlignment V);
    TCaptionPosition CaptionPosition() const { return FCaptionPosition; }
    void SetCaptionPosition(TCaptionPosition V);
    TColor GradientColorFrom() const { return FGradientColorFrom; }
    void SetGradientColorFrom(TColor V);
    TColor GradientColorTo() const { return FGradientColorTo; }
    void SetGradientColorTo(TColor V);
    TGradientType GradientType() const { return FGradientType; }
    void SetGradientType(TGradientType V);
    TMinMaxBtnType MinMaxBtnType() const { return FMinMaxBtnType; }
    void SetMinMaxBtnType(TMinMaxBtnType V);
    // The button's picture while folded, and while unfolded (mmbPicture).
    TPicture* MinBtnPicture() const { return FMinBtnPicture.get(); }
    void SetMinBtnPicture(const TPicture* V);
    TPicture* MaxBtnPicture() const { return FMaxBtnPicture.get(); }
    void SetMaxBtnPicture(const TPicture* V);
    TPicture* BackgroundPicture() const { return FBackgroundPicture.get(); }
    void SetBackgroundPicture(const TPicture* V);
    TBackgroundPictureType BackgroundPictureType() const { return FBackgroundPictureType; }
    void SetBackgroundPictureType(TBackgroundPictureType V);
    // The configuration's background colour of tab pages.
    bool UseTabColor() const { return FUseTabColor; }
    void SetUseTabColor(bool V);
    // Folded down to the caption band.
    bool Minimized() const { return FMinimized; }
    void SetMinimized(bool V);
    bool MinimizeAnimate() const { return FMinimizeAnimate; }
    void SetMinimizeAnimate(bool V) { FMinimizeAnimate = V; }
    // Milliseconds the mouse must stay away (over) before CheckAutoMinimize folds (unfolds) the box.
    int AutoMinimizeTime() const { return FAutoMinimizeTime; }
    void SetAutoMinimizeTime(int V) { FAutoMinimizeTime = V; }
    int AutoMaximizeTime() const { return FAutoMaximizeTime; }
    void SetAutoMaximizeTime(int V) { FAutoMaximizeTime = V; }
    bool ShowSizeGrip() const { return FShowSizeGrip; }
    void SetShowSizeGrip(bool V);
    // The box takes files dropped from the desktop (while enabled).
    bool EnableDropFile() const { return FEnableDropFile; }
    void SetEnableDropFile(bool V);
    TAutoResizePos* AutoResizePos() const { return FAutoResizePos.get(); }
    TAutoResizeChild* AutoResizeChild() const { return FAutoResizeChild.get(); }

    double ScaleRatio() const { return FScaleRatio; }
    // The caption height as drawn.
    int ScaledCaptionHeight() const { return FScaledCaptionHeight; }
    // The files of the last drop, in the desktop's order, and where they were dropped (client coordinates).
    int DropFilesCount() const;
    QString DropFileNames(int I) const { return GetDropFileNames(I); }
    QString GetDropFileNames(int I) const;
    TPoint DropPoint() const { return FDropPoint; }
    // The first child whose bounds hold DropPoint; nullptr for none.
    TControl* DropControl() const;
    // The unfolded height (width for a sideways fold) at 96 pixels per inch.
    int OriginSize() const { return FOriginSize; }
    void SetOriginSize(int V) { FOriginSize = V; }
    // Where the minimize button was last drawn (client coordinates).
    TRect BtnRect() const { return FBtnRect; }

    // One step of folding by the mouse's place: the owner calls it now and then.
    void CheckAutoMinimize();
    // Sets Value on every descendant but those whose Tag is ExcludeTag and theirs; chvSetDataSource and P change
    // nothing.
    void SetAllChildren(TSetChildrenValueTypes SetChildrenValueType, const QVariant& Value, void* P, int ExcludeTag);

    // Lays the children out now.
    void RefreshAutoPosition();
    // The value of a ChildCompsPos line; with CompName also stored for that child and laid out.
    QString SetAutoResizeChildComponentPos(const QString& CompName, TvGroupBoxVerticalAlignment VerticalAlign,
                                           int ColumnIndexFrom, int ColumnIndexTo, int ReduceWidth,
                                           TvGroupBoxHorizontalAlignment HorizontalAlign, int ReduceHeight);
    // The line of CompName ("*" and a value: that value itself); false, Pos untouched, when there is none.
    bool GetAutoResizeChildComponentPos(const QString& CompName, TChildCompPos& Pos) const;

    void Loaded() override;
    void ChangeScale(int M, int D) override;
    bool PaintsItself() const override { return true; }

    TDrawControl OnDrawControl;
    TNotifyEvent OnMinimizeChange;
    // Hides the control library's event of the same name: this one gets the drop point only.
    TDropFilesEvent OnDropFiles;
    TChangeScaleEvent OnChangeScale;
    TNotifyEvent OnRefreshAutoPosition;

protected:
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Resize() override;
    void DropFiles(const QStringList& Files, const TPoint& At) override;
    virtual void DoDropFiles();
    void EnabledChanged() override;
    void FontChanged() override;
    void ParentFontChanged() override;
    void TextChanged() override { Invalidate(); }

private:
    friend class TAutoResizePos;
    int S(int X) const;
    int FoldedSize() const;
    bool FoldsSideways() const;
    void Fold();
    void Unfold();
    void MoveTo(const TRect& Bounds);
    void RealignAndInvalidate();
    void UpdateDropAcceptance();
    TRect LayoutRect();
    void LayoutNestedBoxes(const TRect& R);
    void LayoutChildren(const TRect& R);
    void PaintButton(const TRect& C);
    void PaintCaption(TRect C);
    void PaintFrame();

    std::optional<int64_t> FWaitStart;
    TFrameType FFrameType = ft3D;
    TColor FFrameColor = clWindowFrame;
    int FCaptionHeight = 14;
    TColor FCaptionColor = 0x808080;
    TColor FCaptionFontColor = clWhite;
    TColor FCaptionDisableFontColor = clBtnShadow;
    std::unique_ptr<TFont> FCaptionFont;
    bool FCaptionParentFont = true;
    TAlignment FCaptionAlignment = taCenter;
    TCaptionPosition FCaptionPosition = cpTop;
    int FScaledCaptionHeight = 14;
    TColor FGradientColorFrom = clBtnFace;
    TColor FGradientColorTo = clBtnFace;
    TGradientType FGradientType = TGradientType::gtNone;
    TMinMaxBtnType FMinMaxBtnType = mmbNone;
    std::unique_ptr<TPicture> FMinBtnPicture;
    std::unique_ptr<TPicture> FMaxBtnPicture;
    std::unique_ptr<TPicture> FBackgroundPicture;
    TBackgroundPictureType FBackgroundPictureType = bkpNone;
    bool FUseTabColor = false;
    bool FMinimizeAnimate = false;
    int FAutoMinimizeTime = 0;
    int FAutoMaximizeTime = 0;
    bool FShowSizeGrip = false;
    TRect FBtnRect;
    bool FMinimized = false;
    bool FMinimizing = false;
    int FOriginSize = 0;
    // Visible of each child when the box folded, kept by child, so that children added, removed or moved while
    // folded do not take another's state.
    std::vector<std::pair<TComponentRef<TControl>, bool>> FControlsVisibility;
    std::unique_ptr<TAutoResizePos> FAutoResizePos;
    std::unique_ptr<TAutoResizeChild> FAutoResizeChild;
    bool FEnableDropFile = false;
    TPoint FDropPoint;
    QStringList FDropFilesList;
    std::unique_ptr<TTimer> IntTimer;
    double FScaleRatio = 1.0;
    bool FRefPosImmediately = false;
    bool FAutoEnableChildren = true;
    bool FAutoHint = false;
    int FClientRectTop = -1;
    QMetaObject::Connection FHintConnection;
};
