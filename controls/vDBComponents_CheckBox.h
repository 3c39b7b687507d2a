#pragma once
// The library's data-aware check box: a caption taken from the field that widens the box to fit, a look of a
// disabled box while the field cannot be changed, and the field written right after each click when asked.

#include "controls/vDBComponents.h"
#include "platform/dbctrls/DBCtrls.h"

#include <memory>

class TvDBCheckBox : public TDBCheckBox {
    Q_OBJECT
    Q_PROPERTY(bool ShowFieldCaption READ ShowFieldCaption WRITE SetShowFieldCaption)
    Q_PROPERTY(int ReadOnlyColor READ ReadOnlyColor WRITE SetReadOnlyColor)
    Q_PROPERTY(QString DefaultPrefix READ DefaultPrefix WRITE SetDefaultPrefix)
    Q_PROPERTY(bool ShowDisabledIfReadOnly READ ShowDisabledIfReadOnly WRITE SetShowDisabledIfReadOnly)
    Q_PROPERTY(bool UpdateAfterClick READ UpdateAfterClick WRITE SetUpdateAfterClick)
public:
    explicit TvDBCheckBox(TComponent* AOwner = nullptr);
    ~TvDBCheckBox() override;

    bool ShowFieldCaption() const { return FShowFieldCaption; }
    void SetShowFieldCaption(bool Value);
    // Kept for form descriptions; the box's look does not depend on it.
    TColor ReadOnlyColor() const { return FReadOnlyColor; }
    void SetReadOnlyColor(TColor Value) { FReadOnlyColor = Value; }
    QString DefaultPrefix() const { return FDefaultPrefix; }
    void SetDefaultPrefix(const QString& Value);
    bool ShowDisabledIfReadOnly() const { return FShowDisabledIfReadOnly; }
    void SetShowDisabledIfReadOnly(bool Value) { FShowDisabledIfReadOnly = Value; }
    bool UpdateAfterClick() const { return FUpdateAfterClick; }
    void SetUpdateAfterClick(bool Value) { FUpdateAfterClick = Value; }
    TvDataLink* StateLink() const { return FStateLink.get(); }

    // Binds the box and its own state link.
    void SetDataSource(TDataSource* DS) override;
    void SetDataField(const QString& Value) override;
    void Loaded() override;
    virtual void UpdateState(TObject* Sender);
    // With ShowFieldCaption: the field's display label ("FieldLabel" without a field) as caption, the box made
    // wide enough for it in its own font.
    void RefreshFieldCaption();
    // Enabled, but drawn with a grey caption because the field cannot be changed.
    bool LooksReadOnly() const;
    bool WidgetEvent(QEvent* Event) override;

protected:
    void Click() override;

private:
    bool FShowFieldCaption = false;
    TColor FReadOnlyColor = clBtnFace;
    QString FDefaultPrefix;
    bool FShowDisabledIfReadOnly = false;
    bool FUpdateAfterClick = false;
    std::unique_ptr<TvDataLink> FStateLink;
};

void RegisterDBCheckBoxClasses();
