#include "platform/core/Component.h"
#include "platform/core/ComponentRef.h"

#include <gtest/gtest.h>

namespace {

class Images : public TComponent {
public:
    using TComponent::TComponent;
    int Count = 3;
};

// Holds a reference to an image list, as a control does, and forgets it when told of its removal.
class Holder : public TComponent {
public:
    using TComponent::TComponent;
    TComponentRef<Images> List;
    bool Matched = false;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        // The list is in the middle of its destruction here and no longer an Images: compared, never used.
        if (Operation == opRemove && AComponent == List) {
            Matched = true;
            List = nullptr;
        }
    }
};

} // namespace

TEST(ComponentRef, IsComparedWithAComponentThatIsBeingFreed)
{
    TComponent form1;
    TComponent form2;
    auto* list = new Images(&form1);
    auto* other = new Images(&form1);
    auto* holder = new Holder(&form2);
    holder->List = list;
    list->FreeNotification(holder);
    other->FreeNotification(holder);
    EXPECT_EQ(holder->List->Count, 3);

    delete other; // not the one it holds
    EXPECT_FALSE(holder->Matched);
    EXPECT_EQ(holder->List.get(), list);

    delete list;
    EXPECT_TRUE(holder->Matched);
    EXPECT_TRUE(holder->List.isNull());
}

TEST(ComponentRef, ClearsItselfWhenTheComponentIsFreedWithoutNotification)
{
    auto* list = new Images;
    TComponentRef<Images> ref = list;
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref == list);
    EXPECT_FALSE(ref == nullptr);
    delete list;
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(ref.get(), nullptr);
}
