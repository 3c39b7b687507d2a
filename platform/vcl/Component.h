#pragma once
// TComponent over QObject: the owner is the Qt parent and the Name is the objectName.

#include "platform/rtl/System.h"

#include <QObject>
#include <QString>
#include <vector>

enum TComponentStateItem { csLoading = 1, csReading = 2, csWriting = 4, csDestroying = 8, csDesigning = 16 };
using TComponentState = int;

enum TOperation { opInsert, opRemove };

class TComponent : public QObject, public TPersistent {
    Q_OBJECT
public:
    explicit TComponent(TComponent* AOwner = nullptr);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    QString Name() const { return objectName(); }
    void SetName(const QString& Value) { setObjectName(Value); }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const { return FComponents.at(static_cast<size_t>(Index)); }
    // Case-insensitive, as the class library's lookup by name.
    TComponent* FindComponent(const QString& AName) const;

    TComponentState ComponentState() const { return FComponentState; }
    void SetComponentState(TComponentState Value) { FComponentState = Value; }

    // Free notification: AComponent is told by Notification(this, opRemove) when this component goes.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    // Called by the form loader once every property of the description is set.
    virtual void Loaded();

protected:
    virtual void Notification(TComponent* AComponent, TOperation Operation);

private:
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    TComponentState FComponentState = 0;
    int FTag = 0;
};
