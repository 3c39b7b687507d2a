#pragma once
// Menus over QMenu and QAction: items in a tree, shortcuts that work in the whole form, popups.

#include "platform/core/Component.h"

#include <QMenuBar>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TMenu;

// A key with scShift, scCtrl and scAlt, as the class library stores shortcuts.
using TShortCut = int;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
// "Ctrl+S" and back; an unknown text gives 0.
TShortCut TextToShortCut(const QString& Text);
QString ShortCutToText(TShortCut ShortCut);

class TMenuItem : public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool AutoCheck READ AutoCheck WRITE SetAutoCheck)
    Q_PROPERTY(bool RadioItem READ RadioItem WRITE SetRadioItem)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(int ShortCut READ ShortCut WRITE SetShortCut)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TMenuItem(TComponent* AOwner = nullptr);
    ~TMenuItem() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& V);
    bool Checked() const;
    void SetChecked(bool V);
    bool Enabled() const;
    void SetEnabled(bool V);
    bool Visible() const;
    void SetVisible(bool V);
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool V);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool V) { FRadioItem = V; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int V) { FGroupIndex = V; }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut V);
    QString Hint() const { return FHint; }
    void SetHint(const QString& V);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int V) { FImageIndex = V; }
    bool IsLine() const { return FCaption == QLatin1String("-"); }

    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const;
    int IndexOf(const TMenuItem* Item) const;
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    void Remove(TMenuItem* Item);
    void Delete(int Index);
    // Frees the sub-items.
    void Clear();
    // Fires OnClick (checking the item first when AutoCheck is on).
    virtual void Click();

    TNotifyEvent OnClick;

    QAction* Action() const { return FAction; }
    // The sub-menu of an item with sub-items; created on demand.
    QMenu* SubMenu();

private:
    friend class TMenu;
    void Rebuild();
    TMenu* Menu() const;

    QString FCaption;
    QPointer<QAction> FAction;
    std::unique_ptr<QMenu> FSubMenu;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;
    bool FAutoCheck = false;
    bool FRadioItem = false;
    int FGroupIndex = 0;
    TShortCut FShortCut = 0;
    QString FHint;
    int FImageIndex = -1;
};

class TMenu : public TComponent {
    Q_OBJECT
public:
    explicit TMenu(TComponent* AOwner = nullptr);
    ~TMenu() override;

    TMenuItem* Items() const { return FItems; }

protected:
    friend class TMenuItem;
    // The Qt menu that shows the top-level items.
    virtual QWidget* MenuWidget() = 0;
    void ItemAdded(TMenuItem* Item);
    // Frees the items while the Qt menu still exists (each menu class calls it in its destructor).
    void DestroyItems();

private:
    TMenuItem* FItems;
};

class TPopupMenu : public TMenu {
    Q_OBJECT
    Q_PROPERTY(bool AutoPopup READ AutoPopup WRITE SetAutoPopup)
public:
    explicit TPopupMenu(TComponent* AOwner = nullptr);
    ~TPopupMenu() override;

    // Shows the menu at the screen point; does not wait for a choice.
    virtual void Popup(int X, int Y);
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* V) { FPopupComponent = V; }
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool V) { FAutoPopup = V; }
    QMenu* Menu() const { return FMenu.get(); }

    TNotifyEvent OnPopup;

protected:
    QWidget* MenuWidget() override;

private:
    std::unique_ptr<QMenu> FMenu;
    QPointer<TComponent> FPopupComponent;
    bool FAutoPopup = true;
};

class TMainMenu : public TMenu {
    Q_OBJECT
public:
    explicit TMainMenu(TComponent* AOwner = nullptr);
    ~TMainMenu() override;

    QMenuBar* MenuBar() const { return FBar; }

protected:
    QWidget* MenuWidget() override;

private:
    // The form shows the bar as its child, so either may go first.
    QPointer<QMenuBar> FBar;
};
