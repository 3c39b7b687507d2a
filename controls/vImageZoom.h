#pragma once
// TvImageZoom: a picture in a window of its own with zoom, fit to window, quarter-turn rotation, scroll bars,
// dragging the visible part with the mouse, a centred background text and a built-in popup menu with picture
// information, resolution change, the picture editor, zoom, clipboard and file commands.

#include "base/vpictool.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Picture.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QScrollBar;
class TPopupMenu;
class TMenuItem;

enum TTypeScrollbar { tsNone, tsHorz, tsVert, tsBoth };
// In a namespace only so that the form loader knows the enumerations by name; the code uses them unqualified.
namespace vImageZoomTypes {
Q_NAMESPACE
enum TRotateType { rt0, rt090, rt180, rt270 };
Q_ENUM_NS(TRotateType)
enum TImageShowEditor { ieShowModal, ieShowNoModal, ieEditModal, ieNone };
Q_ENUM_NS(TImageShowEditor)
} // namespace vImageZoomTypes
using vImageZoomTypes::TRotateType;
using enum vImageZoomTypes::TRotateType;
using vImageZoomTypes::TImageShowEditor;
using enum vImageZoomTypes::TImageShowEditor;

// The visible part of the rotated picture in picture pixels and the rectangle it takes in the control.
struct TScaleInfo {
    TSize SrcSize;
    TPoint SrcOffset;
    TSize DstSize;
    TPoint DstOffset;
};

// What the picture's geometry depends on; the two functions below are the control's own arithmetic.
struct TZoomGeometry {
    TSize Rotated;          // the picture's size after rotation
    int Width = 0;          // the control's size
    int Height = 0;
    int ScrollBarSize = 0;  // the thickness of a scroll bar
    int Zoom = 100;
    bool LockOriginalZoom = false;
    bool ReduceToFit = false;
    bool EnlargeToFit = false;
    bool Stretch = false;
    bool ScrollBar = false;
};

// The zoom in percent that the picture is drawn at.
double EffectiveZoom(const TZoomGeometry& G);
// The visible geometry at InternalZoom with the picture scrolled to Offset; tells whether the scroll bars are
// shown and whether the picture is larger than the control.
TScaleInfo ComputeScaleInfo(const TZoomGeometry& G, double InternalZoom, const TPoint& Offset,
                            TTypeScrollbar& ScrollBars, bool& CanDrag);

using TProgressEvent = std::function<void(TObject* Sender, int Stage, int PercentDone, bool RedrawNow,
                                          const TRect& R, const QString& Msg)>;

class TvImageZoom : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(bool IncrementalDisplay READ IncrementalDisplay WRITE SetIncrementalDisplay)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool ScrollBar READ ScrollBar WRITE SetScrollBar)
    Q_PROPERTY(bool LockOriginalZoom READ LockOriginalZoom WRITE SetLockOriginalZoom)
    Q_PROPERTY(int Zoom READ Zoom WRITE SetZoom)
    Q_PROPERTY(bool EnlargeToFit READ EnlargeToFit WRITE SetEnlargeToFit)
    Q_PROPERTY(bool ReduceToFit READ ReduceToFit WRITE SetReduceToFit)
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(TRotateType RotateType READ RotateType WRITE SetRotateType)
    Q_PROPERTY(bool DragAndMove READ DragAndMove WRITE SetDragAndMove)
    Q_PROPERTY(int DragCursor READ DragCursor WRITE SetDragCursor)
    Q_PROPERTY(int BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int BackgroundColor READ BackgroundColor WRITE SetBackgroundColor)
    Q_PROPERTY(QString BackgroundText READ BackgroundText WRITE SetBackgroundText)
    Q_PROPERTY(bool ShowBackgroundText READ ShowBackgroundText WRITE SetShowBackgroundText)
    Q_PROPERTY(TImageShowEditor ShowEditor READ ShowEditor WRITE SetShowEditor)
    Q_PROPERTY(bool ShowPopupMenu READ ShowPopupMenu WRITE SetShowPopupMenu)
    Q_PROPERTY(bool UseFocus READ UseFocus WRITE SetUseFocus)
    Q_PROPERTY(bool SaveInJPG READ SaveInJPG WRITE SetSaveInJPG)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool ParentBackground READ ParentBackground WRITE SetParentBackground)
public:
    explicit TvImageZoom(TComponent* AOwner = nullptr);
    ~TvImageZoom() override;
    void Loaded() override;

    TPicture* Picture() const { return FPicture.get(); }
    // Copies Value; a picture set this way is of a kind not known yet.
    void SetPicture(const TPicture* Value);

    bool IncrementalDisplay() const { return FIncrementalDisplay; }
    void SetIncrementalDisplay(bool V) { FIncrementalDisplay = V; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool V);
    TPoint ZoomOffset() const { return FZoomOffset; }
    void SetZoomOffset(const TPoint& Value);
    bool ScrollBar() const { return FScrollBar; }
    void SetScrollBar(bool V);
    bool LockOriginalZoom() const { return FLockOriginalZoom; }
    void SetLockOriginalZoom(bool V);
    int Zoom() const { return FZoom; }
    // Values below 1 are ignored.
    void SetZoom(int V);
    bool EnlargeToFit() const { return FEnlargeToFit; }
    void SetEnlargeToFit(bool V);
    bool ReduceToFit() const { return FReduceToFit; }
    void SetReduceToFit(bool V);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool V);
    TRotateType RotateType() const { return FRotateType; }
    void SetRotateType(TRotateType V);
    bool DragAndMove() const { return FDragAndMove; }
    void SetDragAndMove(bool V) { FDragAndMove = V; }
    int DragCursor() const { return FDragCursor; }
    void SetDragCursor(int V) { FDragCursor = V; }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor V);
    TColor BackgroundColor() const { return FBackgroundColor; }
    // Any colour but clNone also stops taking the parent's colour and background.
    void SetBackgroundColor(TColor V);
    QString BackgroundText() const { return FBackgroundText; }
    void SetBackgroundText(const QString& V);
    bool ShowBackgroundText() const { return FShowBackgroundText; }
    void SetShowBackgroundText(bool V);
    TImageShowEditor ShowEditor() const { return FShowEditor; }
    void SetShowEditor(TImageShowEditor V) { FShowEditor = V; }
    bool ShowPopupMenu() const { return FShowPopupMenu; }
    void SetShowPopupMenu(bool V);
    bool UseFocus() const { return FUseFocus; }
    void SetUseFocus(bool V) { FUseFocus = V; }
    bool SaveInJPG() const { return FSaveInJPG; }
    void SetSaveInJPG(bool V) { FSaveInJPG = V; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool V) { FReadOnly = V; }
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool V);

    // ReduceToFit and EnlargeToFit together.
    bool AutoFit() const { return FReduceToFit && FEnlargeToFit; }
    void SetAutoFit(bool V);

    // The zoom the picture is drawn at, in percent.
    double InternalZoom() const { return FInternalZoom; }
    // Both scroll bars are shown (tsBoth) or none (tsNone).
    TTypeScrollbar TypeScrollBar() const { return FTypeScrollBar; }
    // The client area: the control less the scroll bars it shows.
    TRect ClientRect() const override;
    QScrollBar* HorzScrollBar() const { return FHorzBar; }
    QScrollBar* VertScrollBar() const { return FVertBar; }
    TPopupMenu* BuiltInMenu() const { return FPopupMenu; }

    TScaleInfo ScaleInfo();
    // Between control and picture pixels, for the part of the picture on show; an empty picture maps nothing.
    int XSrc2Pict(int X);
    int YSrc2Pict(int Y);
    int XPict2Src(int X);
    int YPict2Src(int Y);
    TPoint Src2Pict(const TPoint& P);
    TPoint Pict2Src(const TPoint& P);
    void Fit();
    void MoveToCenter();
    void ZoomIn(int Percent, bool Center);
    void ZoomOut(int Percent, bool Center);
    // The text of the menu's first item: the picture's kind, size and zoom.
    QString PictureInfo();

    // The kind of the current picture as far as known (gtNone: none or not determined yet).
    TvGraphicType ImgGraphicType = gtNone;
    // The last file name used by load or save.
    QString LastFileName;

    TProgressEvent OnProgress;
    TNotifyEvent OnPaint;
    TNotifyEvent OnChangeZoom;

    virtual void DoChangeZoom();
    virtual void DoResize();
    virtual bool CanModify();
    virtual void PopupMenuPopup(TObject* Sender);
    virtual void PopupMenuClick(TObject* Sender);
    virtual TMenuItem* FindPopupItem(int Tag);
    virtual bool CutImageToClipboard();
    virtual bool CopyImageToClipboard();
    virtual bool PasteImageFromClipboard();
    // An empty name asks for one.
    virtual bool SaveAsFile(const QString& FileName);
    virtual bool LoadFromFile(const QString& FileName);
    // Ratio in percent; 0 asks for one.
    virtual bool ResizePic(double ratio);
    virtual bool ShowEditorWindow();

protected:
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoEnter() override;
    void DoExit() override;
    void ParentColorChanged() override;
    // Recomputes the zoom after a change of the picture.
    virtual void PictureChanged();

private:
    TSize RotatedSize() const;
    TZoomGeometry Geometry() const;
    void UpdateZoom();
    void UpdateScrollBars();
    void PlaceScrollBars();
    void ScrollAction(QScrollBar* Bar, int Action);
    void BuildPopupMenu();
    const QImage& WorkingImage();
    TColor FillColor() const;
    void PaintPicture(const TScaleInfo& SI);
    void PaintBackgroundText(TRect R);
    bool PictureKnown() const { return ImgGraphicType >= gtBMP; }

    bool FUseFocus = false;
    bool FScrollBar = false;
    TTypeScrollbar FTypeScrollBar = tsNone;
    TPoint FZoomOffset;
    double FInternalZoom = 100;
    bool FLockOriginalZoom = false;
    int FZoom = 100;
    std::unique_ptr<TPicture> FPicture;
    bool FIncrementalDisplay = false;
    bool FTransparent = false;
    bool FDrawing = false;
    bool FEnlargeToFit = false;
    bool FReduceToFit = false;
    bool FStretch = false;
    TRotateType FRotateType = rt0;
    TColor FBorderColor = clWindowFrame;
    TColor FBackgroundColor = clNone;
    QString FBackgroundText;
    bool FShowBackgroundText = true;
    TImageShowEditor FShowEditor = ieShowModal;
    bool FCanDrag = false;
    bool FDragAndMove = true;
    int FDragCursor = 0;
    bool FSaveInJPG = false;
    bool FShowPopupMenu = true;
    bool FirstOpenMenu = true;
    bool FIsDraging = false;
    TPoint FDragStartPoint;
    TPoint FDragStartOffset;
    bool FReadOnly = false;
    bool FParentBackground = false;
    TPopupMenu* FPopupMenu = nullptr;
    QScrollBar* FHorzBar = nullptr;
    QScrollBar* FVertBar = nullptr;
    // The picture turned by RotateType, made again only when the picture or the rotation changes.
    QImage FWorking;
    bool FWorkingValid = false;
};

// Makes the control and its value names known to the form loader.
void RegisterImageZoom();
