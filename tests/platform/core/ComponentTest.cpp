/*
 * Tests how TComponent owns, frees, names and notifies its components, using Probe, which writes
 * each notification it handles and its own destruction into one QStringList that the test then
 * compares with the expected order. A Probe is owned by another Probe or by none, and it watches
 * at most one component through Watched, which Notification clears on removal. The entry "free X!"
 * marks a component that was deleted directly, while "free X" marks one freed through Free or by
 * its owner. Free notifications reach siblings under the same owner, and reach other owners'
 * components only after FreeNotification.
 */
#include "platform/rtl/SysUtils.h"
#include "platform/core/Component.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Logs the notifications it receives and its own destruction into a shared list.
class Probe : public TComponent {
public:
    Probe(TComponent* AOwner, const QString& AName, QStringList& ALog) : TComponent(AOwner), Log(ALog)
    {
        SetName(AName);
    }
    ~Probe() override
    {
        // The derived destructor runs before TComponent's, so Name() still answers here; the tests
        // expect "!" only for a plain delete, where csDestroying has not been set yet.
        Log << QStringLiteral("free %1%2").arg(Name(), (ComponentState() & csDestroying) ? QString() : QStringLiteral("!"));
    }
    TComponent* Watched = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        // The base call comes first so TComponent does its own bookkeeping; only the removal of
        // the watched component is logged, and Watched is cleared so the test can see that the
        // notice arrived.
        if (Operation == opRemove && AComponent == Watched) {
            Log << QStringLiteral("%1 lost %2").arg(Name(), Watched->Name());
            Watched = nullptr;
        }
    }

private:
    // Held by reference, so every test declares its list before any Probe and keeps it alive until
    // the last Probe is freed.
    QStringList& Log;
};

} // namespace

TEST(Component, OwnsInCreationOrderAndFreesLastFirst)
{
    QStringList log;
    auto* owner = new Probe(nullptr, QStringLiteral("Form"), log);
    auto* a = new Probe(owner, QStringLiteral("A"), log);
    auto* b = new Probe(owner, QStringLiteral("B"), log);
    new Probe(a, QStringLiteral("A1"), log);
    ASSERT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->Components(0), a);
    EXPECT_EQ(owner->Components(1), b);
    EXPECT_EQ(b->Owner(), owner);
    // The lookup ignores case: "b" finds "B".
    EXPECT_EQ(owner->FindComponent(QStringLiteral("b")), b);
    EXPECT_EQ(owner->FindComponent(QStringLiteral("A1")), nullptr) << "only the directly owned";
    // The owner logs first, then its components, last created first; A1 is freed inside A, so it
    // comes after A.
    owner->Free();
    EXPECT_EQ(log, QStringList({"free Form", "free B", "free A", "free A1"}));
}

TEST(Component, FreeingOneTellsTheOwnersOtherComponents)
{
    QStringList log;
    Probe owner(nullptr, QStringLiteral("Form"), log);
    auto* a = new Probe(&owner, QStringLiteral("A"), log);
    auto* b = new Probe(&owner, QStringLiteral("B"), log);
    b->Watched = a;
    delete a;
    // A's own log line comes first, and B hears of it after that; the owner then counts one
    // component.
    EXPECT_EQ(log, QStringList({"free A!", "B lost A"}));
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(b->Watched, nullptr);
}

TEST(Component, FreeNotificationAcrossOwners)
{
    QStringList log;
    Probe form1(nullptr, QStringLiteral("Form1"), log);
    Probe form2(nullptr, QStringLiteral("Form2"), log);
    auto* images = new Probe(&form1, QStringLiteral("Images"), log);
    auto* button = new Probe(&form2, QStringLiteral("Button"), log);
    auto* other = new Probe(&form2, QStringLiteral("Other"), log);
    button->Watched = images;
    images->FreeNotification(button);
    other->Watched = images; // asked for nothing: hears nothing
    delete images;
    EXPECT_EQ(log, QStringList({"free Images!", "Button lost Images"}));
    // Other still holds the freed pointer, which is only compared here and never used.
    EXPECT_EQ(other->Watched, images);
    other->Watched = nullptr;

    // Removing the request, or freeing the listener first, leaves nothing dangling.
    log.clear();
    auto* list2 = new Probe(&form1, QStringLiteral("List2"), log);
    list2->FreeNotification(button);
    // Withdrawing the request means deleting List2 logs no "Button lost List2".
    list2->RemoveFreeNotification(button);
    button->Watched = list2;
    delete list2;
    EXPECT_EQ(log, QStringList({"free List2!"}));
    button->Watched = nullptr;

    log.clear();
    auto* list3 = new Probe(&form1, QStringLiteral("List3"), log);
    list3->FreeNotification(button);
    // Deleting the listener must also take it off List3's notification list.
    delete button;
    delete list3; // must not notify the freed button
    EXPECT_EQ(log, QStringList({"free Button!", "free List3!"}));
}

TEST(Component, NamesAreUniqueWithinTheOwner)
{
    QStringList log;
    Probe owner(nullptr, QStringLiteral("Form"), log);
    auto* a = new Probe(&owner, QStringLiteral("Edit1"), log);
    auto* b = new Probe(&owner, QStringLiteral("Edit2"), log);
    // Names clash regardless of case; a failed rename throws and keeps the old name, but a
    // component may rename itself in another case, and an empty name is never found.
    EXPECT_THROW(b->SetName(QStringLiteral("EDIT1")), Exception);
    EXPECT_EQ(b->Name(), QStringLiteral("Edit2"));
    a->SetName(QStringLiteral("edit1")); // its own name in another case
    EXPECT_EQ(owner.FindComponent(QStringLiteral("EDIT1")), a);
    b->SetName(QString());
    EXPECT_EQ(owner.FindComponent(QString()), nullptr);
}

TEST(Component, LoadedClearsLoading)
{
    TComponent c;
    c.SetComponentState(csLoading);
    c.Loaded();
    EXPECT_EQ(c.ComponentState() & csLoading, 0);
    c.SetTag(7);
    EXPECT_EQ(c.Tag(), 7);
}
