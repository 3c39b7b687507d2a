/*
 * Keeps the tree of owned components next to Qt's parent tree. A component joins its owner's list
 * when it is built, and leaves it when it is destroyed, after deleting the components it owns.
 * Free notifications are kept in the lists of both components, so whichever goes first tells the
 * other through Notification.
 */
#include "platform/vcl/Component.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner)
    : QObject(AOwner), FOwner(AOwner)
{
    if (FOwner)
        FOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Set first, so any Notification reached below can see in ComponentState that this component
    // is going.
    FComponentState |= csDestroying;
    // Tell everyone who asked, and the owner's other components, before the children go.
    for (TComponent* c : std::vector<TComponent*>(FFreeNotifies)) {
        c->RemoveFreeNotification(this);
        c->Notification(this, opRemove);
    }
    FFreeNotifies.clear();
    while (!FComponents.empty()) {
        TComponent* child = FComponents.back();
        FComponents.pop_back();
        // This is cleared before the delete, so the child's destructor does not call
        // RemoveComponent on this half-destroyed owner.
        child->FOwner = nullptr;
        delete child;
    }
    if (FOwner)
        FOwner->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const QString& AName) const
{
    if (AName.isEmpty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (c->Name().compare(AName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    // The pair settles after one round trip: the call back finds this component already listed and
    // stops.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(AComponent);
        AComponent->FreeNotification(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
    if (it != FFreeNotifies.end()) {
        FFreeNotifies.erase(it);
        AComponent->RemoveFreeNotification(this);
    }
}

void TComponent::Loaded()
{
    FComponentState &= ~csLoading;
}

void TComponent::Notification(TComponent*, TOperation)
{
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    FComponents.push_back(AComponent);
    for (TComponent* c : FComponents)
        if (c != AComponent)
            c->Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), AComponent), FComponents.end());
    for (TComponent* c : FComponents)
        c->Notification(AComponent, opRemove);
}
