/*
 * Keeps each component in its owner's list, and pairs of components in each other's
 * free-notification lists. The constructor joins the owner, whose Notification(opInsert) then runs
 * down through the owner's components. Destruction first marks the whole owned tree csDestroying
 * and tells each free-notification partner. It then frees the owned components from the last one
 * back, and finally leaves the owner, which passes opRemove on to its remaining components.
 */
#include "platform/core/Component.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner)
    : QObject(AOwner), FOwner(AOwner)
{
    if (FOwner)
        FOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying();
    // Iterates a copy, since RemoveFreeNotification erases from FFreeNotifies on each pass.
    for (TComponent* c : std::vector<TComponent*>(FFreeNotifies)) {
        RemoveFreeNotification(c);
        c->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::Destroying()
{
    if (FComponentState & csDestroying)
        return;
    FComponentState |= csDestroying;
    for (TComponent* c : FComponents)
        c->Destroying();
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* child = FComponents.back();
        FComponents.pop_back();
        // Cleared so the child's destructor does not ask this owner, whose list no longer holds
        // it, to remove it again.
        child->FOwner = nullptr;
        child->Free();
    }
}

void TComponent::Free()
{
    BeforeDestruction();
    delete this;
}

void TComponent::BeforeDestruction()
{
    Destroying();
}

void TComponent::SetName(const QString& Value)
{
    if (Value == Name())
        return;
    if (FOwner && !Value.isEmpty()) {
        TComponent* other = FOwner->FindComponent(Value);
        if (other && other != this)
            throw Exception(QStringLiteral("A component named %1 already exists.").arg(Value));
    }
    setObjectName(Value);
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
    // Components with the same owner are skipped: the owner's Notification reaches them anyway.
    if (!AComponent || AComponent == this || (FOwner && AComponent->FOwner == FOwner))
        return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(AComponent);
        // The call back adds this to the partner's list and stops there, since the partner is
        // already found here.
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

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    // A copy, so a handler that frees or adds components does not disturb the loop.
    for (TComponent* c : std::vector<TComponent*>(FComponents))
        c->Notification(AComponent, Operation);
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    FComponents.push_back(AComponent);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    Notification(AComponent, opRemove);
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), AComponent), FComponents.end());
}
