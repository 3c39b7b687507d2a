#pragma once
// Panels, splitters, speed buttons and images.

#include "platform/vcl/Picture.h"
#include "platform/vcl/StdCtrls.h"

#include <memory>
#include <vector>

class QButtonGroup;
class QComboBox;
class QRadioButton;
class TStringList;

// In a namespace only so that the form loader knows the enumeration by name; the code uses it unqualified.
namespace ExtCtrlsTypes {
Q_NAMESPACE
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TBevelCut)
} // namespace ExtCtrlsTypes
using ExtCtrlsTypes::TBevelCut;
using enum ExtCtrlsTypes::TBevelCut;

class TPanel : public TCustomControl {
    Q_OBJECT
    Q_PROPERTY(TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(bool ParentBackground READ ParentBackground WRITE SetParentBackground)
public:
    explicit TPanel(TComponent* AOwner = nullptr);

    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut V);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut V);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int V);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int V);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment V);
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool V) { FParentBackground = V; }

protected:
    void Paint() override;
    void TextChanged() override { Invalidate(); }
    // The bevels and the border are not for the children.
    void AdjustClientRect(TRect& Rect) override;

private:
    int BevelSize() const;
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TAlignment FAlignment = taCenter;
    bool FParentBackground = true;
};

// Drags to resize the control aligned just before it on the same side.
class TSplitter : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(int MinSize READ MinSize WRITE SetMinSize)
public:
    explicit TSplitter(TComponent* AOwner = nullptr);

    int MinSize() const { return FMinSize; }
    void SetMinSize(int V) { FMinSize = V; }

    TNotifyEvent OnMoved;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;

private:
    TControl* FindControl() const;
    bool Horizontal() const { return Align() == alTop || Align() == alBottom; }

    int FMinSize = 30;
    TControl* FControl = nullptr;
    int FDownPos = 0;
    int FStartSize = 0;
};

class TSpeedButton : public TControl {
    Q_OBJECT
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
public:
    explicit TSpeedButton(TComponent* AOwner = nullptr);

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int V);
    // A button of a group stays down; pressing it lets the others of its group up.
    bool Down() const;
    void SetDown(bool V);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool V) { FAllowAllUp = V; }
    bool Flat() const;
    void SetFlat(bool V);

protected:
    bool ClicksOnRelease() const override { return false; }
    void TextChanged() override;

private:
    void Pressed();
    int FGroupIndex = 0;
    bool FAllowAllUp = false;
};

class TImage : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Proportional READ Proportional WRITE SetProportional)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
public:
    explicit TImage(TComponent* AOwner = nullptr);
    ~TImage() override;

    TPicture* Picture() const { return FPicture.get(); }
    void SetPicture(const TPicture* V) { FPicture->Assign(V); }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool V);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool V);
    bool Center() const { return FCenter; }
    void SetCenter(bool V);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool V);
    // Where the picture is drawn in the client area.
    TRect DestRect() const;

protected:
    void Paint() override;

private:
    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FProportional = false;
    bool FCenter = false;
    bool FTransparent = false;
};

// A group box whose items are radio buttons, laid out top to bottom in Columns columns; one may be chosen.
class TRadioGroup : public TGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ ItemsList WRITE SetItemsList)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
public:
    explicit TRadioGroup(TComponent* AOwner = nullptr);
    ~TRadioGroup() override;

    TStrings* Items() const;
    QStringList ItemsList() const;
    void SetItemsList(const QStringList& V);
    // -1 when no button is chosen.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int V);
    int Columns() const { return FColumns; }
    void SetColumns(int V);

protected:
    void Resize() override;

private:
    void UpdateButtons();
    void ArrangeButtons();

    std::unique_ptr<TStringList> FItems;
    std::vector<QRadioButton*> FButtons;
    QButtonGroup* FGroup = nullptr;
    int FItemIndex = -1;
    int FColumns = 1;
};

// A drop-down list of the standard colours, each shown with its name and a sample.
class TColorBox : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(int Selected READ Selected WRITE SetSelected)
public:
    explicit TColorBox(TComponent* AOwner = nullptr);

    // A colour that is not in the list is added at its end under its hexadecimal value.
    TColor Selected() const;
    void SetSelected(TColor V);

private:
    void AddColor(TColor Color, const QString& Name);
    QComboBox* Box() const;
};
