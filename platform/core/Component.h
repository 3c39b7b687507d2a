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
    // Marks this component and everything it owns as destroying, tells those who asked for free notification,
    // frees the owned components last-created first, and leaves the owner, which tells its other components.
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    QString Name() const { return objectName(); }
    // Raises an Exception when another component of the owner has the name (compared without case).
    void SetName(const QString& Value);

    // The owned components in the order they were created.
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const { return FComponents.at(static_cast<size_t>(Index)); }
    // Case-insensitive, as the class library's lookup by name.
    TComponent* FindComponent(const QString& AName) const;

    TComponentState ComponentState() const { return FComponentState; }
    void SetComponentState(TComponentState Value) { FComponentState = Value; }

    // Free notification: AComponent is told by Notification(this, opRemove) when this component goes, and the
    // other way round. Components of the same owner are told through the owner anyway.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    // Called by the form loader once every property of the description is set; clears csLoading.
    virtual void Loaded();

    // Runs BeforeDestruction while the whole object still stands, then deletes it. Owners free their
    // components this way too; a plain delete skips BeforeDestruction.
    void Free();
    // Marks this component and what it owns as destroying; an override (a form's OnDestroy) calls it.
    virtual void BeforeDestruction();

protected:
    // Told of components inserted into or removed from the owner, and of freed components that asked for free
    // notification. The base passes it on to the owned components: an override calls it.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

private:
    void Destroying();
    void DestroyComponents();
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    TComponentState FComponentState = 0;
    int FTag = 0;
};
