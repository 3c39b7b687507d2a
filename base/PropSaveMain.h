#pragma once
// Persistence of forms and controls: TPropSaveMain hooks its form's events and, through the settings store, reads
// the form's place and state and the state of chosen controls when the form opens and saves them when it closes.
// A property saver (TCustomPropSave) holds the names of its components and reads, saves or deletes each one's
// state under one section named by the component's key.

#include "base/PropSaveFile.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRef.h"
#include "platform/vcl/Types.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TForm;
class TPropSaveMain;
class TPositionPropSave;
class TStdCtrlPropSave;

enum TPropSaveAction { psaRead, psaSave, psaDelete };
// In a namespace only so that the form loader knows the enumeration by name; the code uses it unqualified.
namespace PropSaveMainTypes {
Q_NAMESPACE
enum TPropSaveEvents { pseFormCreateDestroy, pseFormShowHide, pseNone };
Q_ENUM_NS(TPropSaveEvents)
} // namespace PropSaveMainTypes
using PropSaveMainTypes::TPropSaveEvents;
using enum PropSaveMainTypes::TPropSaveEvents;

using TOnReadSaveProp = std::function<void(TPropSaveFile* PSFile, const QString& Key)>;
using TOnGetKeyString = std::function<void(TComponent* Comp, QString& Key)>;
using TOnProcComponents = std::function<void(TObject* Sender, TPropSaveAction psAction)>;

// The abstract saver of a list of named components.
class TCustomPropSave : public TComponent {
    Q_OBJECT
    Q_PROPERTY(TPropSaveMain* PropSaveMain READ PropSaveMain WRITE SetPropSaveMain)
    Q_PROPERTY(bool Disable READ Disable WRITE SetDisable)
    Q_PROPERTY(QStringList Components READ ComponentsList WRITE SetComponentsList)
public:
    explicit TCustomPropSave(TComponent* AOwner = nullptr);
    ~TCustomPropSave() override;
    void Loaded() override;

    TPropSaveMain* PropSaveMain() const { return FPropSaveMain; }
    void SetPropSaveMain(TPropSaveMain* Value);
    bool Disable() const { return FDisable; }
    void SetDisable(bool Value) { FDisable = Value; }
    // One line per component: "Name", "Owner.Name", and with ".*" also every control below it. The owned
    // components of TComponent stay reachable as TComponent::Components(i).
    TStrings* Components() const { return FComponents.get(); }
    void SetComponents(const TStrings* Value);
    QStringList ComponentsList() const;
    void SetComponentsList(const QStringList& Value);

    // A disabled component is always processed with psaDelete.
    void AddDisabledComponent(TComponent* Comp);
    void RemoveDisabledComponent(TComponent* Comp);

    // The section of Comp: the form key, ".", and its owners' names up to the form, each followed by ".".
    QString GetKey(TComponent* Comp) const;
    void ProcComps(TPropSaveAction psAction);
    void ProcComp(TPropSaveAction psAction, TComponent* Comp, bool ProcChild);
    bool PropsIsStored(TComponent* Comp) const;

    virtual void DoProcComp(TPropSaveAction psAction, TPropSaveFile* PSFile, const QString& Key, TComponent* Comp);
    virtual bool CanSave(TComponent* Comp);

    TOnGetKeyString OnGetKeyString;
    TOnProcComponents OnProcComponents;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TPropSaveFile* Store() const;

private:
    TComponent* FindByPath(const QString& Line) const;
    bool IsDisabled(TComponent* Comp) const;

    TPropSaveMain* FPropSaveMain = nullptr;
    bool FDisable = false;
    std::unique_ptr<TStringList> FComponents;
    std::vector<QPointer<TComponent>> FDisableComponents;
};

// Bounds that a restored rectangle must stay in.
class TLimitRect : public QObject, public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Right READ Right WRITE SetRight)
    Q_PROPERTY(int Bottom READ Bottom WRITE SetBottom)
    Q_PROPERTY(int MinWidthHeight READ MinWidthHeight WRITE SetMinWidthHeight)
public:
    int Left() const { return FLeft; }
    void SetLeft(int V) { FLeft = V; }
    int Top() const { return FTop; }
    void SetTop(int V) { FTop = V; }
    int Right() const { return FRight; }
    void SetRight(int V) { FRight = V; }
    int Bottom() const { return FBottom; }
    void SetBottom(int V) { FBottom = V; }
    int MinWidthHeight() const { return FMinWidthHeight; }
    void SetMinWidthHeight(int V) { FMinWidthHeight = V; }

    // R moved and cut to fit.
    TRect Limit(const TRect& R) const;

private:
    int FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;
    int FMinWidthHeight = 30;
};

// Keeps the bounds of controls in the section key + "_XY".
class TPositionPropSave : public TCustomPropSave {
    Q_OBJECT
    Q_PROPERTY(bool LimitToRect READ LimitToRect WRITE SetLimitToRect)
    Q_PROPERTY(TLimitRect* LimitRect READ LimitRect)
public:
    explicit TPositionPropSave(TComponent* AOwner = nullptr);
    ~TPositionPropSave() override;

    bool LimitToRect() const { return FLimitToRect; }
    void SetLimitToRect(bool Value) { FLimitToRect = Value; }
    TLimitRect* LimitRect() const { return FLimitRect.get(); }

    void DoProcComp(TPropSaveAction psAction, TPropSaveFile* PSFile, const QString& Key, TComponent* Comp) override;
    bool CanSave(TComponent* Comp) override;

private:
    bool FLimitToRect = false;
    std::unique_ptr<TLimitRect> FLimitRect;
};

// Keeps the state of the standard controls.
class TStdCtrlPropSave : public TCustomPropSave {
    Q_OBJECT
public:
    explicit TStdCtrlPropSave(TComponent* AOwner = nullptr) : TCustomPropSave(AOwner) {}

    void DoProcComp(TPropSaveAction psAction, TPropSaveFile* PSFile, const QString& Key, TComponent* Comp) override;
    bool CanSave(TComponent* Comp) override;
};

// The per-form driver.
class TPropSaveMain : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString FormKey READ FormKey WRITE SetFormKey)
    Q_PROPERTY(TPropSaveFile* PropSaveFile READ PropSaveFile WRITE SetPropSaveFile)
    Q_PROPERTY(bool FormSavePos READ FormSavePos WRITE SetFormSavePos)
    Q_PROPERTY(bool FormLimitToScreen READ FormLimitToScreen WRITE SetFormLimitToScreen)
    Q_PROPERTY(TPositionPropSave* CtrlPosition READ CtrlPosition)
    Q_PROPERTY(TStdCtrlPropSave* StdCtrl READ StdCtrl)
    Q_PROPERTY(TPropSaveEvents PropSaveEvents READ PropSaveEvents WRITE SetPropSaveEvents)
public:
    explicit TPropSaveMain(TComponent* AOwner = nullptr);
    ~TPropSaveMain() override;
    void Loaded() override;

    QString FormKey() const { return FFormKey; }
    void SetFormKey(const QString& Value) { FFormKey = Value; }
    TPropSaveFile* PropSaveFile() const { return FPropSaveFile; }
    void SetPropSaveFile(TPropSaveFile* Value);
    bool FormSavePos() const { return FFormSavePos; }
    void SetFormSavePos(bool Value) { FFormSavePos = Value; }
    bool FormLimitToScreen() const { return FFormLimitToScreen; }
    void SetFormLimitToScreen(bool Value) { FFormLimitToScreen = Value; }
    TPositionPropSave* CtrlPosition() const { return FCtrlPosition; }
    TStdCtrlPropSave* StdCtrl() const { return FStdCtrl; }
    TPropSaveEvents PropSaveEvents() const { return FPropSaveEvents; }
    void SetPropSaveEvents(TPropSaveEvents Value) { FPropSaveEvents = Value; }

    QString GetFormKey() const;
    bool FormIsSaved() const;
    // The whole read or save now, also when the store has DisableAll.
    void ReadProperties() { ReadSave(psaRead, true); }
    void SaveProperties() { ReadSave(psaSave, true); }

    TOnReadSaveProp OnSaveProperties;
    TOnReadSaveProp OnReadProperties;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TCustomPropSave;
    void ReadSave(TPropSaveAction Action, bool Forced);
    void ReadSaveFormPos(TPropSaveAction Action);
    void HookForm();
    void FormRead(TObject* Sender);
    void FormSave(TObject* Sender);
    void FormActivate(TObject* Sender);

    QString FFormKey;
    TPropSaveFile* FPropSaveFile = nullptr;
    bool FFormSavePos = true;
    bool FFormLimitToScreen = true;
    TPositionPropSave* FCtrlPosition = nullptr;
    TStdCtrlPropSave* FStdCtrl = nullptr;
    TPropSaveEvents FPropSaveEvents = pseFormCreateDestroy;

    TComponentRef<TForm> OwnForm;
    bool WasRead = false;
    TNotifyEvent oldOnRead;
    TNotifyEvent oldOnSave;
    TNotifyEvent oldOnActivate;
    bool WasFormPosSaved = false;
    TRect FormPosRect;
    bool IsMaximized = false;
};

// Makes the driver and the savers known to the form loader.
void RegisterPropSaveMain();
