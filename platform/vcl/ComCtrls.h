#pragma once
// Page controls with tab sheets, and the date and time picker.

#include "platform/vcl/Controls.h"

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

protected:
    void TextChanged() override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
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
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int V);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool V) { FMultiLine = V; }

    // OnChanging may refuse a change of page that the user asks for; OnChange follows an accepted one.
    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
    virtual bool CanChange();
    virtual void Change();

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void MovePage(TTabSheet* Page, int Index);
    void UpdateTabs();
    void ShowActivePage();
    // Where the sheets lie: inside the frame, below the row of tabs.
    TRect DisplayRect() const;
    void TabClicked(int Index);

    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    QTabBar* FTabBar = nullptr;
    int FTabHeight = 0;
    int FTabWidth = 0;
    bool FMultiLine = false;
    bool FUpdatingTabs = false;
};

enum TDateTimeKind { dtkDate, dtkTime };

class TDateTimePicker : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(double DateTime READ DateTime WRITE SetDateTime)
    Q_PROPERTY(TDateTimeKind Kind READ Kind WRITE SetKind)
public:
    explicit TDateTimePicker(TComponent* AOwner = nullptr);

    TDateTime DateTime() const;
    void SetDateTime(TDateTime V);
    // The whole days of DateTime, and its time of day.
    TDateTime Date() const;
    void SetDate(TDateTime V);
    TDateTime Time() const;
    void SetTime(TDateTime V);
    TDateTimeKind Kind() const { return FKind; }
    void SetKind(TDateTimeKind V);

    TNotifyEvent OnChange;

private:
    TDateTimeKind FKind = dtkDate;
    bool FSetting = false;
};
