/*
 * Builds menus as a tree of TMenuItem nodes over QAction and QMenu, and converts shortcuts between
 * key-plus-flag integers and Qt key sequences. Each item owns one QAction. Each change to an
 * item's FItems vector calls Rebuild, which refills the Qt menu showing those sub-items. A TMenu
 * holds a root item whose FMenu points back at it, so any item finds its menu by walking up
 * FParent links. Items added under an attached root are registered with the owner control's
 * widget. Each derived menu supplies its Qt widget through MenuWidget and frees the items in its
 * own destructor while that widget still exists.
 */
#include "platform/vcl/Menus.h"

#include "platform/vcl/Controls.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

TShortCut TextToShortCut(const QString& Text)
{
    const QKeySequence Seq(Text, QKeySequence::PortableText);
    if (Seq.isEmpty())
        return 0;
    // Only the first key combination counts: "Ctrl+K, Ctrl+C" gives the shortcut for Ctrl+K, and
    // Meta has no flag, so it is dropped.
    const QKeyCombination C = Seq[0];
    const Word Key = QtKeyToVirtualKey(C.key());
    // A key with no virtual-key equivalent makes the whole text unknown, so its modifiers are not
    // returned alone.
    if (Key == 0)
        return 0;
    TShortCut S = Key;
    if (C.keyboardModifiers() & Qt::ShiftModifier)
        S |= scShift;
    if (C.keyboardModifiers() & Qt::ControlModifier)
        S |= scCtrl;
    if (C.keyboardModifiers() & Qt::AltModifier)
        S |= scAlt;
    return S;
}

namespace {

QKeySequence ToKeySequence(TShortCut S)
{
    // The key sits in the low byte and the flags above it: for scCtrl | 0x41 the mask leaves 0x41,
    // and the Ctrl test below adds the modifier back.
    const int Key = VirtualKeyToQtKey(static_cast<Word>(S & 0xFF));
    // An unmapped key gives an empty sequence, so SetShortCut clears the action's shortcut and
    // ShortCutToText returns an empty string.
    if (Key == 0)
        return {};
    Qt::KeyboardModifiers M;
    if (S & scShift)
        M |= Qt::ShiftModifier;
    if (S & scCtrl)
        M |= Qt::ControlModifier;
    if (S & scAlt)
        M |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(M, static_cast<Qt::Key>(Key)));
}

} // namespace

QString ShortCutToText(TShortCut ShortCut)
{
    return ToKeySequence(ShortCut).toString(QKeySequence::PortableText);
}

// ---- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner)
    : TComponent(AOwner), FAction(new QAction(this))
{
    QObject::connect(FAction, &QAction::triggered, this, [this] {
        try {
            Click();
        } catch (...) {
            ShowEventException(this);
        }
    });
}

TMenuItem::~TMenuItem()
{
    // The sub-items are freed first; then the item leaves its parent, so neither the parent's list
    // nor its Qt menu still holds it.
    Clear();
    if (FParent)
        FParent->Remove(this);
}

void TMenuItem::SetCaption(const QString& V)
{
    FCaption = V;
    FAction->setSeparator(IsLine());
    // A line shows no text beside it.
    FAction->setText(IsLine() ? QString() : V);
}

bool TMenuItem::Checked() const
{
    return FAction->isChecked();
}

void TMenuItem::SetChecked(bool V)
{
    // Once checkable, the action stays checkable even when unchecked, so a later click still
    // toggles it.
    FAction->setCheckable(V || FAutoCheck || FAction->isCheckable());
    FAction->setChecked(V);
    // Only siblings under the same parent with RadioItem set and the same GroupIndex are cleared;
    // items elsewhere in the tree keep their state.
    if (V && FRadioItem && FParent)
        for (TMenuItem* Other : FParent->FItems)
            if (Other != this && Other->FRadioItem && Other->FGroupIndex == FGroupIndex)
                Other->FAction->setChecked(false);
}

bool TMenuItem::Enabled() const
{
    return FAction->isEnabled();
}

void TMenuItem::SetEnabled(bool V)
{
    FAction->setEnabled(V);
}

bool TMenuItem::Visible() const
{
    return FAction->isVisible();
}

void TMenuItem::SetVisible(bool V)
{
    FAction->setVisible(V);
}

void TMenuItem::SetAutoCheck(bool V)
{
    FAutoCheck = V;
    FAction->setCheckable(V || FAction->isChecked());
}

void TMenuItem::SetShortCut(TShortCut V)
{
    FShortCut = V;
    FAction->setShortcut(ToKeySequence(V));
}

void TMenuItem::SetHint(const QString& V)
{
    FHint = V;
    FAction->setStatusTip(V);
}

int TMenuItem::MenuIndex() const
{
    return FParent ? FParent->IndexOf(this) : -1;
}

int TMenuItem::IndexOf(const TMenuItem* Item) const
{
    const auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : static_cast<int>(It - FItems.begin());
}

void TMenuItem::Add(TMenuItem* Item)
{
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item)
{
    // An item has one parent at a time. Moving it within the same parent removes it first, so
    // Count() and the clamp below see the shorter list.
    if (Item->FParent)
        Item->FParent->Remove(Item);
    // An out-of-range index appends or prepends: Insert(99, X) on three items puts X at index 3.
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    Rebuild();
    // Only a tree already under a TMenu registers the new item with the owner's widget.
    if (TMenu* M = Menu())
        M->ItemAdded(Item);
}

void TMenuItem::Remove(TMenuItem* Item)
{
    const auto It = std::find(FItems.begin(), FItems.end(), Item);
    if (It == FItems.end())
        return;
    FItems.erase(It);
    Item->FParent = nullptr;
    Rebuild();
}

void TMenuItem::Delete(int Index)
{
    // Items uses at(), so a bad index throws std::out_of_range before anything is removed.
    Remove(Items(Index));
}

void TMenuItem::Clear()
{
    // Each child's destructor removes it from FItems, which shrinks the vector and ends the loop;
    // grandchildren are freed by their own parents' destructors.
    while (!FItems.empty())
        delete FItems.back();
}

void TMenuItem::Click()
{
    // When reached through the action's triggered signal, Qt has already toggled a checkable
    // action, so that state is kept. A radio item is forced on, so clicking a checked one leaves
    // it checked and clears its group.
    if (FAutoCheck)
        SetChecked(FAction->isChecked() || FRadioItem);
    if (OnClick)
        OnClick(this);
}

QMenu* TMenuItem::SubMenu()
{
    if (!FSubMenu)
        FSubMenu = std::make_unique<QMenu>();
    return FSubMenu.get();
}

TMenu* TMenuItem::Menu() const
{
    const TMenuItem* Root = this;
    // Only the root built by TMenu has FMenu set, so an item in a detached tree gives nullptr.
    while (Root->FParent)
        Root = Root->FParent;
    return Root->FMenu;
}

// The Qt menu shows the sub-items in their order; the root item's Qt menu is the menu's own.
void TMenuItem::Rebuild()
{
    // Only a menu's root item fills the menu's own widget (bar or popup); every other item fills
    // its sub-menu.
    QWidget* Target = (FMenu && FMenu->Items() == this) ? FMenu->MenuWidget() : nullptr;
    if (!Target) {
        // A leaf that never had sub-items gets no QMenu.
        if (FItems.empty() && !FSubMenu)
            return;
        Target = SubMenu();
        // An emptied item detaches its sub-menu, so it shows as a plain entry.
        FAction->setMenu(FItems.empty() ? nullptr : FSubMenu.get());
    }
    // The Qt menu is emptied and refilled, so its order always matches FItems.
    for (QAction* A : Target->actions())
        Target->removeAction(A);
    for (TMenuItem* Item : FItems)
        Target->addAction(Item->FAction);
}

// ---- menus

TMenu::TMenu(TComponent* AOwner)
    : TComponent(AOwner), FItems(new TMenuItem(nullptr))
{
    FItems->FMenu = this;
}

TMenu::~TMenu()
{
    // TPopupMenu and TMainMenu have already called DestroyItems, which nulls FItems, so this then
    // deletes nullptr.
    DestroyItems();
}

void TMenu::DestroyItems()
{
    delete FItems;
    FItems = nullptr;
}

// The items' shortcuts act in the owner: a form's menus in the whole form, a control's popup menu while the control
// has the focus (so that each memo's "Select all" is its own, not one of several in the form).
void TMenu::ItemAdded(TMenuItem* Item)
{
    if (auto* C = qobject_cast<TControl*>(Owner()); C && C->Widget()) {
        // A form's actions keep Qt's default window-wide shortcut context.
        if (!C->inherits("TForm"))
            Item->Action()->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        C->Widget()->addAction(Item->Action());
        // Sub-items that came with the added item are registered too, recursively.
        for (int i = 0; i < Item->Count(); ++i)
            ItemAdded(Item->Items(i));
    }
}

TPopupMenu::TPopupMenu(TComponent* AOwner)
    : TMenu(AOwner), FMenu(std::make_unique<QMenu>())
{
    // Exceptions from OnPopup go to ShowEventException instead of leaving Qt's signal.
    QObject::connect(FMenu.get(), &QMenu::aboutToShow, this, [this] {
        try {
            if (OnPopup)
                OnPopup(this);
        } catch (...) {
            ShowEventException(this);
        }
    });
}

TPopupMenu::~TPopupMenu()
{
    DestroyItems();
}

QWidget* TPopupMenu::MenuWidget()
{
    return FMenu.get();
}

void TPopupMenu::Popup(int X, int Y)
{
    FMenu->popup(QPoint(X, Y));
}

TMainMenu::TMainMenu(TComponent* AOwner)
    : TMenu(AOwner), FBar(new QMenuBar)
{
}

TMainMenu::~TMainMenu()
{
    DestroyItems();
    // FBar is null here when the form, as its parent, has already destroyed the bar; deleting it
    // then does nothing.
    delete FBar.data();
}

QWidget* TMainMenu::MenuWidget()
{
    return FBar;
}
