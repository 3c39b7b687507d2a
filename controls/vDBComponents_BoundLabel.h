#pragma once
// The companions that a data-aware control carries and moves with itself: its caption label bound to the field
// (marking required fields), a markup label beside it, the settings of a picture field's button bar, and the
// speed button used as a part of a control.

#include "base/vHTMLLabel.h"
#include "platform/core/ComponentRef.h"
#include "platform/db/DB.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

class TBitmap;
class TCustomImageList;

// In a namespace only so that the form loader knows the enumerations by name; the code uses them unqualified.
namespace vBoundLabelTypes {
Q_NAMESPACE
enum TLabelPos { lpTopLeft, lpTopCenter, lpTopRight, lpLeftTop, lpLeftCenter, lpLeftBottom };
Q_ENUM_NS(TLabelPos)
enum TBtnPos { bpTopLeft, bpTopRight, bpBottomLeft, bpBottomRight, bpLeftTop, bpLeftBottom, bpRightTop, bpRightBottom };
Q_ENUM_NS(TBtnPos)
} // namespace vBoundLabelTypes
using vBoundLabelTypes::TLabelPos;
using enum vBoundLabelTypes::TLabelPos;
using vBoundLabelTypes::TBtnPos;
using enum vBoundLabelTypes::TBtnPos;

// Where a label of Size stands at Position beside Control, with the margins Margins when given: a top label one
// pixel above the control, a left one three pixels before it.
TPoint BoundLabelPlace(TLabelPos Position, const TRect& Control, TSize Size, const TMargins* Margins);

class TDBBoundLabel : public TCustomLabel {
    Q_OBJECT
    Q_PROPERTY(QString OwnCaption READ OwnCaption WRITE SetOwnCaption)
    Q_PROPERTY(bool ShowRequiredBold READ ShowRequiredBold WRITE SetShowRequiredBold)
    Q_PROPERTY(bool ShowRequiredMark READ ShowRequiredMark WRITE SetShowRequiredMark)
    Q_PROPERTY(int RequiredMarkColor READ RequiredMarkColor WRITE SetRequiredMarkColor)
    Q_PROPERTY(int RequiredMarkSpace READ RequiredMarkSpace WRITE SetRequiredMarkSpace)
    Q_PROPERTY(TLabelPos Position READ Position WRITE SetPosition)
    Q_PROPERTY(QString FieldCaptionSuffix READ FieldCaptionSuffix WRITE SetFieldCaptionSuffix)
public:
    // Named "SubDBLabel"; the owner (the data-aware control) places, shows and frees it.
    explicit TDBBoundLabel(TComponent* AOwner);

    QString OwnCaption() const { return FOwnCaption; }
    void SetOwnCaption(const QString& Value);
    bool ShowRequiredBold() const { return FShowRequiredBold; }
    void SetShowRequiredBold(bool Value);
    bool ShowRequiredMark() const { return FShowRequiredMark; }
    void SetShowRequiredMark(bool Value);
    TColor RequiredMarkColor() const { return FRequiredMarkColor; }
    void SetRequiredMarkColor(TColor Value);
    int RequiredMarkSpace() const { return FRequiredMarkSpace; }
    void SetRequiredMarkSpace(int Value);
    TLabelPos Position() const { return FPosition; }
    void SetPosition(TLabelPos Value);
    QString FieldCaptionSuffix() const { return FFieldCaptionSuffix; }
    void SetFieldCaptionSuffix(const QString& Value);
    // The bound field; cleared when the field goes.
    TField* Field() const { return FField; }

    // Binds the label to the field FieldName of DataSource's dataset (none when missing) and shows its label.
    void SetField(TDataSource* DataSource, const QString& FieldName);
    // Shows the display label of another field instead.
    void SetLabelField(TDataSource* DataSource, const QString& FieldName);
    void RefreshCaption(bool RecalcBounds);
    // The owner hides or shows: a label switched off by the developer stays off.
    void ChangeVisible(bool AVisible);
    void StoreVisible() { FOldVisible = Visible(); }
    void UpdatePosition(bool RecalcBounds);

protected:
    void DoDrawText(TRect& R, int Flags) override;
    void AdjustBounds() override;
    void VisibleChanged() override;

private:
    TComponentRef<TField> FField;
    QString FOwnCaption;
    QString FLabelFieldCaption;
    QString FFieldCaptionSuffix = QStringLiteral(":");
    TLabelPos FPosition = lpTopLeft;
    bool FOldVisible = true;
    bool FShowRequiredBold = false;
    bool FShowRequiredMark = true;
    TColor FRequiredMarkColor = clRed;
    int FRequiredMarkSpace = 2;
    bool FPlacing = false;
};

// A markup label that stands beside its owner control.
class TBoundLabel : public TvHTMLLabel {
    Q_OBJECT
    Q_PROPERTY(TLabelPos Position READ Position WRITE SetPosition)
public:
    explicit TBoundLabel(TComponent* AOwner);

    TLabelPos Position() const { return FPosition; }
    void SetPosition(TLabelPos Value);
    // Places the label beside its owner; the owner calls it after each change of its own bounds.
    void UpdatePosition();

protected:
    void AdjustBounds() override;

private:
    TLabelPos FPosition = lpTopLeft;
    bool FPlacing = false;
};

// The settings of a picture field's bar of four buttons (fit, zoom in, zoom out, edit). Every change calls
// RefreshEvent, which the owner sets right after creating the object.
class TBoundButtons : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Captions READ Captions WRITE SetCaptions)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(TBtnPos Position READ Position WRITE SetPosition)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(bool ShowGlyphs READ ShowGlyphs WRITE SetShowGlyphs)
    Q_PROPERTY(TCustomImageList* Images READ Images WRITE SetImages)
public:
    // Named "SubBoundButtons".
    explicit TBoundButtons(TComponent* AOwner);
    ~TBoundButtons() override;

    QString Captions() const { return FCaptions; }
    void SetCaptions(const QString& Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TBtnPos Position() const { return FPosition; }
    void SetPosition(TBtnPos Value);
    // Also sizes every button of the owner's button bar.
    int Size() const { return FSize; }
    void SetSize(int Value);
    bool ShowGlyphs() const { return FShowGlyphs; }
    void SetShowGlyphs(bool Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // The bar whose buttons Size sizes, given by the owner.
    void SetButtonBar(TWinControl* Bar) { FButtonBar = Bar; }

    TNotifyEvent RefreshEvent;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    template <class T>
    void Store(T& Field, const T& Value);
    void Refresh();

    QString FCaptions = QStringLiteral("Fit;+;-;Edit");
    bool FVisible = false;
    bool FFlat = true;
    bool FTransparent = true;
    TBtnPos FPosition = bpBottomLeft;
    int FSize = 23;
    bool FShowGlyphs = false;
    TComponentRef<TCustomImageList> FImages;
    QMetaObject::Connection FImageChange;
    TComponentRef<TWinControl> FButtonBar;
};

// A speed button that is a part of a control; it can show a glyph.
class TBoundSpeedButton : public TSpeedButton {
    Q_OBJECT
public:
    explicit TBoundSpeedButton(TComponent* AOwner);
    // The picture on the button (its bottom-left pixel's colour transparent); nullptr clears it.
    void SetGlyph(const TBitmap* Glyph);
};
