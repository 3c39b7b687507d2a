#pragma once
// Page controls with tab sheets, and the date and time picker.

#include "platform/vcl/Controls.h"

#include <QPointer>
#include <QStringList>

class QCheckBox;
class QTabBar;
class TPageControl;

class TTabSheet : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(bool TabVisible READ TabVisible WRITE SetTabVisible)
    Q_PROPERTY(int PageIndex READ PageIndex WRITE SetPageIndex)
public:
    explicit TTabSheet(TComponent* AOwner = nullptr);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* V);
    // A sheet placed in a page control becomes one of its pages.
    void SetParent(TWinControl* AParent) override;
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool V);
    int PageIndex() const;
    void SetPageIndex(int V);
    // The least room the sheet's controls are laid out in; a sheet shown smaller scrolls them.
    QSize MinClientSize() const { return FMinClientSize; }
    void SetMinClientSize(const QSize& V);
    TRect ClientRect() const override;

protected:
    QWidget* ClientWidget() const override { return FContent; }
    void Resize() override;
    void TextChanged() override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    QWidget* FContent = nullptr;
    QSize FMinClientSize;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(TTabSheet* ActivePage READ ActivePage WRITE SetActivePage)
    Q_PROPERTY(int ActivePageIndex READ ActivePageIndex WRITE SetActivePageIndex)
    Q_PROPERTY(int TabHeight READ TabHeight WRITE SetTabHeight)
    Q_PROPERTY(int TabWidth READ TabWidth WRITE SetTabWidth)
    Q_PROPERTY(bool MultiLine READ MultiLine WRITE SetMultiLine)
public:
    explicit TPageControl(TComponent* AOwner = nullptr);
    ~TPageControl() override;

    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int Index) const { return FPages.at(static_cast<size_t>(Index)); }
    TTabSheet* ActivePage() const { return FActivePage; }
    void SetActivePage(TTabSheet* V);
    int ActivePageIndex() const;
    void SetActivePageIndex(int V);
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int V);
    // The least width of a tab (0: as its caption needs); a longer caption widens its tab.
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int V);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool V) { FMultiLine = V; }

    // OnChanging may refuse a change of page that the user asks for; OnChange follows an accepted one.
    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

    // The next page whose tab shows (the previous one when not GoForward), round the end, asked for and told as a
    // click on its tab is.
    void SelectNextPage(bool GoForward);

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
    virtual bool CanChange();
    virtual void Change();
    // Ctrl+Tab and Ctrl+PgDn show the next page, Ctrl+Shift+Tab and Ctrl+PgUp the previous one, while the focus is
    // on the page control or on one of its pages.
    bool PageKey(Word Key, TShiftState Shift) override;

private:
    friend class TTabSheet;
    // Shows Target as the user's choice: OnChanging may refuse it.
    bool ChangeTo(TTabSheet* Target);
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void MovePage(TTabSheet* Page, int Index);
    void UpdateTabs();
    void ShowActivePage();
    // Where the sheets lie: inside the frame, below the row of tabs.
    TRect DisplayRect() const;
    void TabClicked(int Index);
    // Selects the active page's tab in the bar, telling nobody.
    void SelectActiveTab();

    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    QTabBar* FTabBar = nullptr;
    int FTabHeight = 0;
    int FTabWidth = 0;
    bool FMultiLine = false;
    bool FUpdatingTabs = false;
};

// A row of tabs over one client area; the program shows what belongs to the chosen tab.
class TTabControl : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(QStringList Tabs READ Tabs WRITE SetTabs)
    Q_PROPERTY(int TabIndex READ TabIndex WRITE SetTabIndex)
public:
    explicit TTabControl(TComponent* AOwner = nullptr);

    QStringList Tabs() const;
    void SetTabs(const QStringList& V);
    // -1 only while there are no tabs.
    int TabIndex() const;
    void SetTabIndex(int V);

protected:
    // Below the row of tabs.
    void AdjustClientRect(TRect& Rect) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;

private:
    QTabBar* FTabBar = nullptr;
};

// A bar that shows Position between Min and Max.
class TProgressBar : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
public:
    explicit TProgressBar(TComponent* AOwner = nullptr);

    int Min() const;
    void SetMin(int V);
    int Max() const;
    void SetMax(int V);
    // Kept within Min .. Max.
    int Position() const;
    void SetPosition(int V);
};

// A slider with tick marks below it. OnChange follows every change of Position, from code as from the user.
class TTrackBar : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(int PageSize READ PageSize WRITE SetPageSize)
    Q_PROPERTY(int LineSize READ LineSize WRITE SetLineSize)
    Q_PROPERTY(int Frequency READ Frequency WRITE SetFrequency)
public:
    explicit TTrackBar(TComponent* AOwner = nullptr);

    int Min() const;
    void SetMin(int V);
    int Max() const;
    void SetMax(int V);
    // Kept within Min .. Max.
    int Position() const;
    void SetPosition(int V);
    // The step of Page Up and Page Down, and of the arrow keys.
    int PageSize() const;
    void SetPageSize(int V);
    int LineSize() const;
    void SetLineSize(int V);
    // A tick mark every Frequency positions.
    int Frequency() const;
    void SetFrequency(int V);

    TNotifyEvent OnChange;
};

// In a namespace only so that the form loader knows the enumeration by name; the code uses it unqualified.
namespace ComCtrlsTypes {
Q_NAMESPACE
enum TDateTimeKind { dtkDate, dtkTime };
Q_ENUM_NS(TDateTimeKind)
} // namespace ComCtrlsTypes
using ComCtrlsTypes::TDateTimeKind;
using enum ComCtrlsTypes::TDateTimeKind;

class TDateTimePicker : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(double DateTime READ DateTime WRITE SetDateTime)
    Q_PROPERTY(TDateTimeKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(bool ShowCheckbox READ ShowCheckbox WRITE SetShowCheckbox)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
public:
    explicit TDateTimePicker(TComponent* AOwner = nullptr);
    // Takes away the calendar's close watch: the calendar closes as the edit goes, when nothing of the picker
    // or of its owner may be called any more.
    ~TDateTimePicker() override;

    TDateTime DateTime() const;
    void SetDateTime(TDateTime V);
    // The whole days of DateTime, and its time of day.
    TDateTime Date() const;
    void SetDate(TDateTime V);
    TDateTime Time() const;
    void SetTime(TDateTime V);
    TDateTimeKind Kind() const { return FKind; }
    void SetKind(TDateTimeKind V);
    // A check box at the left lets the user say "no date"; unchecked, the value is greyed and cannot be edited.
    bool ShowCheckbox() const { return FCheckBox != nullptr; }
    void SetShowCheckbox(bool V);
    bool Checked() const { return FChecked; }
    void SetChecked(bool V);

    // Opens the calendar of a date picker.
    void DropDown();
    // Whether the calendar last closed by a day the user chose, not by Escape or a click elsewhere.
    bool Picked() const { return FPicked; }

    TNotifyEvent OnChange;
    // The calendar closed.
    TNotifyEvent OnCloseUp;

protected:
    void Resize() override;

private:
    void UpdateChecked();
    TDateTimeKind FKind = dtkDate;
    QCheckBox* FCheckBox = nullptr;
    QPointer<QObject> FCloseWatch;
    bool FChecked = true;
    bool FSetting = false;
    bool FPicked = false;
};
