#pragma once
// A tool bar: a strip of small buttons laid out side by side in the order they were put on it, with pictures
// from the bar's image list, captions when asked, separators and check buttons.

#include "platform/core/ComponentRef.h"
#include "platform/vcl/Controls.h"

class TCustomImageList;
class TToolBar;

// In a namespace only so that the form loader knows the enumeration and the set by name; the code uses them
// unqualified.
namespace ToolBarTypes {
Q_NAMESPACE
enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
Q_ENUM_NS(TToolButtonStyle)
// Which edges of the bar get a line.
enum TEdgeBorder { ebLeft = 1, ebTop = 2, ebRight = 4, ebBottom = 8 };
Q_DECLARE_FLAGS(TEdgeBorders, TEdgeBorder)
Q_FLAG_NS(TEdgeBorders)
} // namespace ToolBarTypes
Q_DECLARE_OPERATORS_FOR_FLAGS(ToolBarTypes::TEdgeBorders)
using ToolBarTypes::TToolButtonStyle;
using enum ToolBarTypes::TToolButtonStyle;
using ToolBarTypes::TEdgeBorder;
using ToolBarTypes::TEdgeBorders;
using enum ToolBarTypes::TEdgeBorder;

class TToolButton : public TControl {
    Q_OBJECT
    Q_PROPERTY(TToolButtonStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
public:
    explicit TToolButton(TComponent* AOwner = nullptr);

    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle V);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int V);
    // Only a check button stays down.
    bool Down() const;
    void SetDown(bool V);
    bool IsSeparator() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }
    TToolBar* ToolBar() const;
    void SetParent(TWinControl* AParent) override;

    // Takes the bar's pictures, caption setting and flatness.
    void UpdateLook();

protected:
    bool ClicksOnRelease() const override { return false; }
    void TextChanged() override;

private:
    TToolButtonStyle FStyle = tbsButton;
    int FImageIndex = -1;
};

class TToolBar : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(TCustomImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE SetShowCaptions)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Wrapable READ Wrapable WRITE SetWrapable)
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
    Q_PROPERTY(int ButtonHeight READ ButtonHeight WRITE SetButtonHeight)
    Q_PROPERTY(TEdgeBorders EdgeBorders READ EdgeBorders WRITE SetEdgeBorders)
public:
    explicit TToolBar(TComponent* AOwner = nullptr);
    ~TToolBar() override;

    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* V);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool V);
    bool Flat() const { return FFlat; }
    void SetFlat(bool V);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool V);
    // The bar takes the size its buttons need (its height, or its width when it stands upright).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool V);
    // Kept; the buttons always stay on one line.
    bool Wrapable() const { return FWrapable; }
    void SetWrapable(bool V) { FWrapable = V; }
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int V);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int V);
    TEdgeBorders EdgeBorders() const { return FEdgeBorders; }
    void SetEdgeBorders(TEdgeBorders V);
    // Lays the buttons out one below the other instead of side by side.
    bool Vertical() const { return FVertical; }
    void SetVertical(bool V);

    int ButtonCount() const;
    TToolButton* Buttons(int Index) const;
    // The buttons' pictures, captions or flatness changed.
    void UpdateButtons();

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    int EdgeWidth(TEdgeBorder Edge) const { return (FEdgeBorders & Edge) ? 2 : 0; }

    TComponentRef<TCustomImageList> FImages;
    QMetaObject::Connection FImagesChange;
    bool FShowCaptions = false;
    bool FFlat = true;
    bool FTransparent = false;
    bool FAutoSize = false;
    bool FWrapable = true;
    bool FVertical = false;
    bool FLaying = false;
    int FButtonWidth = 23;
    int FButtonHeight = 22;
    TEdgeBorders FEdgeBorders = ebTop;
};

void RegisterToolBarClasses();
