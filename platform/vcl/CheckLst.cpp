/*
 * Gives each item of the list box a check box and reports the user's clicks on it through
 * OnClickCheck. The constructor makes each inserted item checkable and unchecked, and the
 * accessors read or write an item's check state and enabled flag by index. Each change made by
 * code sets FSetting around it, so the widget's itemChanged signal, which fires for those changes
 * too, does not reach ClickCheck.
 */
#include "platform/vcl/CheckLst.h"

#include <QListWidget>

TCheckListBox::TCheckListBox(TComponent* AOwner)
    : TListBox(AOwner)
{
    auto* L = static_cast<QListWidget*>(Widget());
    ListItems()->OnItemInserted = [this, L](int Index) {
        // Making the item checkable and unchecking it changes its data and so can emit
        // itemChanged; the raised flag keeps an insertion from firing OnClickCheck.
        FSetting = true;
        QListWidgetItem* Item = L->item(Index);
        Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
        Item->setCheckState(Qt::Unchecked);
        FSetting = false;
    };
    QObject::connect(L, &QListWidget::itemChanged, this, [this] {
        if (!FSetting)
            Guard([this] { ClickCheck(); });
    });
}

namespace {

QListWidgetItem* ItemOf(const TCheckListBox* Box, int Index)
{
    Box->Items()->Strings(Index); // raises for an index out of range
    return static_cast<QListWidget*>(Box->Widget())->item(Index);
}

} // namespace

bool TCheckListBox::Checked(int Index) const
{
    return State(Index) == cbChecked;
}

void TCheckListBox::SetChecked(int Index, bool V)
{
    SetState(Index, V ? cbChecked : cbUnchecked);
}

TCheckBoxState TCheckListBox::State(int Index) const
{
    // A partial check reads as grayed; any other Qt state reads as unchecked.
    switch (ItemOf(this, Index)->checkState()) {
    case Qt::Checked: return cbChecked;
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
    }
}

void TCheckListBox::SetState(int Index, TCheckBoxState V)
{
    FSetting = true;
    ItemOf(this, Index)->setCheckState(V == cbChecked ? Qt::Checked : V == cbGrayed ? Qt::PartiallyChecked
                                                                                    : Qt::Unchecked);
    FSetting = false;
}

bool TCheckListBox::ItemEnabled(int Index) const
{
    return ItemOf(this, Index)->flags() & Qt::ItemIsEnabled;
}

void TCheckListBox::SetItemEnabled(int Index, bool V)
{
    FSetting = true;
    QListWidgetItem* Item = ItemOf(this, Index);
    // The flag is added or removed without touching the item's other flags, so it stays
    // user-checkable either way.
    Item->setFlags(V ? Item->flags() | Qt::ItemIsEnabled : Item->flags() & ~Qt::ItemIsEnabled);
    FSetting = false;
}

void TCheckListBox::ClickCheck()
{
    if (OnClickCheck)
        OnClickCheck(this);
}
