#pragma once
// The library's data-aware edit: a caption label bound to the field that moves with the edit, a background that
// tells whether the record can be typed into, a check on leaving, the whole text as hint when it does not fit,
// and two optional picture buttons inside its frame that run a handler or open the text as a web address, a mail
// address or a document.

#include "controls/vDBComponents.h"
#include "controls/vDBComponents_BoundLabel.h"
#include "platform/core/ComponentRef.h"
#include "platform/dbctrls/DBCtrls.h"

#include <memory>

class TvDBEdit;
class TCustomImageList;
class TPopupMenu;

class TvDBEditButton : public QObject, public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int DisabledImageIndex READ DisabledImageIndex WRITE SetDisabledImageIndex)
    Q_PROPERTY(int HotImageIndex READ HotImageIndex WRITE SetHotImageIndex)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int PressedImageIndex READ PressedImageIndex WRITE SetPressedImageIndex)
    Q_PROPERTY(TPopupMenu* DropDownMenu READ DropDownMenu WRITE SetDropDownMenu)
    Q_PROPERTY(TButtonClickAction ButtonClickAction READ ButtonClickAction WRITE SetButtonClickAction)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
public:
    enum TButtonPosition { bpLeft, bpRight };
    enum TButtonClickAction { caClick, caHTTP, caMailTo, caFile };
    Q_ENUM(TButtonClickAction)
    enum TButtonState { bsNormal, bsHot, bsPushed };
    class TGlyph;

    TvDBEditButton(TvDBEdit* EditControl, TButtonPosition APosition);
    ~TvDBEditButton() override;

    int DisabledImageIndex() const { return FDisabledImageIndex; }
    void SetDisabledImageIndex(int Value);
    int HotImageIndex() const { return FHotImageIndex; }
    void SetHotImageIndex(int Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int PressedImageIndex() const { return FPressedImageIndex; }
    void SetPressedImageIndex(int Value);
    TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TPopupMenu* Value) { FDropDownMenu = Value; }
    TButtonClickAction ButtonClickAction() const { return FButtonClickAction; }
    void SetButtonClickAction(TButtonClickAction Value) { FButtonClickAction = Value; }
    bool Enabled() const;
    void SetEnabled(bool Value);
    bool Visible() const;
    void SetVisible(bool Value);
    QString Hint() const;
    void SetHint(const QString& Value);
    TButtonPosition Position() const { return FPosition; }

    // The visible part: a control inside the edit.
    TGlyph* Glyph() const { return FGlyph.get(); }
    TButtonState State() const;
    // The image the glyph shows in its present state; -1 for none.
    int CurrentImageIndex() const;
    // Sizes and places the glyph after the edit's images and size.
    virtual void UpdateBounds();
    void Assign(const TPersistent* Source) override;

private:
    friend class TvDBEdit;
    void Click();
    void Invalidate();

    TvDBEdit* FEditControl;
    std::unique_ptr<TGlyph> FGlyph;
    TButtonPosition FPosition;
    int FDisabledImageIndex = -1;
    int FHotImageIndex = -1;
    int FImageIndex = -1;
    int FPressedImageIndex = -1;
    TComponentRef<TPopupMenu> FDropDownMenu;
    TButtonClickAction FButtonClickAction = caClick;
};

class TvDBEditButton::TGlyph : public TCustomControl {
public:
    explicit TGlyph(TvDBEditButton* AButton);
    TvDBEditButton::TButtonState State() const { return FState; }

protected:
    void Paint() override;
    void Click() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void VisibleChanged() override;

private:
    void SetState(TvDBEditButton::TButtonState Value);

    TvDBEditButton* FButton;
    TvDBEditButton::TButtonState FState = TvDBEditButton::bsNormal;
};

// What a button's click opens for the edit's Text: an http or https address, a mail address or a local
// document; empty when there is nothing to open. A document that is a program is refused (an Exception).
QString EditButtonTarget(TvDBEditButton::TButtonClickAction Action, const QString& Text);

class TvDBEdit : public TDBEdit {
    Q_OBJECT
    Q_PROPERTY(int ReadOnlyColor READ ReadOnlyColor WRITE SetReadOnlyColor)
    Q_PROPERTY(TDBBoundLabel* DBEditLabel READ DBEditLabel)
    Q_PROPERTY(QString DefaultPrefix READ DefaultPrefix WRITE SetDefaultPrefix)
    Q_PROPERTY(TCustomImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(TvDBEditButton* LeftButton READ LeftButton)
    Q_PROPERTY(TvDBEditButton* RightButton READ RightButton)
public:
    explicit TvDBEdit(TComponent* AOwner = nullptr);
    ~TvDBEdit() override;

    TColor ReadOnlyColor() const { return FReadOnlyColor; }
    void SetReadOnlyColor(TColor Value) { FReadOnlyColor = Value; }
    TDBBoundLabel* DBEditLabel() const { return FDBEditLabel; }
    QString DefaultPrefix() const { return FDefaultPrefix; }
    void SetDefaultPrefix(const QString& Value);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TvDBEditButton* LeftButton() const { return FLeftButton.get(); }
    TvDBEditButton* RightButton() const { return FRightButton.get(); }
    TvDataLink* StateLink() const { return FStateLink.get(); }

    // Binds the edit and its own state link; the colour and label follow at once.
    void SetDataSource(TDataSource* ADataSource, const QString& ADataField);
    void SetDataSource(TDataSource* Value) override;
    void SetDataField(const QString& Value) override;
    void SetReadOnly(bool V) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetParent(TWinControl* AParent) override;
    void Loaded() override;
    virtual void UpdateState(TObject* Sender);
    // The inner text margins: the images' width + 2 on the side of a visible button.
    virtual void UpdateEditMargins();
    bool WidgetEvent(QEvent* Event) override;

    TNotifyEvent OnLeftButtonClick;
    TNotifyEvent OnRightButtonClick;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DoExit() override;
    void EnabledChanged() override;
    void VisibleChanged() override;
    void ColorChanged() override;
    void FontChanged() override;
    void Resize() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ImagesChanged();

    TColor FOldColor = clWindow;
    TColor FReadOnlyColor = clBtnFace;
    TComponentRef<TDBBoundLabel> FDBEditLabel;
    QString FDefaultPrefix;
    TComponentRef<TCustomImageList> FImages;
    QMetaObject::Connection FImageChange;
    std::unique_ptr<TvDBEditButton> FLeftButton;
    std::unique_ptr<TvDBEditButton> FRightButton;
    std::unique_ptr<TvDataLink> FStateLink;
    bool FApplyingStateColor = false;
};

void RegisterDBEditClasses();
