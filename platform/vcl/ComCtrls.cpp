/*
 * Wraps Qt widgets as the class library's common controls: a progress bar and a track bar over
 * QProgressBar and QSlider, a page control with its tab sheets and a plain tab control over a
 * QTabBar row, and a date-time picker over QDateTimeEdit. A TPageControl keeps its sheets in
 * FPages; a sheet joins or leaves through SetPageControl, which calls InsertPage or RemovePage,
 * and each change to pages, captions or tab visibility rebuilds the tab bar in UpdateTabs. While
 * code changes the tab bar or the picker's value, FUpdatingTabs and FSetting mute their signals,
 * so TabClicked and the picker's OnChange see user actions.
 */
#include "platform/vcl/ComCtrls.h"

#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStyle>
#include <QSlider>
#include <QTabBar>
#include <algorithm>
#include <cmath>

namespace {

// The row of tabs both tab controls show on their host widget.
QTabBar* NewTabRow(QWidget* Host)
{
    auto* Bar = new QTabBar(Host);
    Bar->setDrawBase(true);
    Bar->setExpanding(false);
    return Bar;
}

// Across the control's top, inside its 2-pixel frame.
void PlaceTabRow(QTabBar* Bar, int ControlWidth, int RowHeight)
{
    // The row starts at (2, 2) and is 4 pixels narrower than the control; on a control narrower
    // than 4 pixels its width stays at zero.
    Bar->setGeometry(2, 2, std::max(0, ControlWidth - 4), RowHeight);
}

} // namespace

// ---- TProgressBar

namespace {

QProgressBar* BarOf(const TProgressBar* Bar)
{
    return static_cast<QProgressBar*>(Bar->Widget());
}

} // namespace

TProgressBar::TProgressBar(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QProgressBar>(this);
    W->setRange(0, 100);
    W->setValue(0);
    W->setTextVisible(false);
    SetWidget(W);
    SetBounds(0, 0, 150, 17);
}

int TProgressBar::Min() const
{
    return BarOf(this)->minimum();
}

void TProgressBar::SetMin(int V)
{
    BarOf(this)->setMinimum(V);
}

int TProgressBar::Max() const
{
    return BarOf(this)->maximum();
}

void TProgressBar::SetMax(int V)
{
    BarOf(this)->setMaximum(V);
}

int TProgressBar::Position() const
{
    // When the widget reports a value below its minimum, Position gives Min instead, so it never
    // falls below Min.
    return std::max(BarOf(this)->value(), Min());
}

void TProgressBar::SetPosition(int V)
{
    // The upper bound is at least Min, so clamp always gets a valid range even when Max is below
    // Min; with Min 0 and Max 100, V 150 stores 100 and V -5 stores 0.
    BarOf(this)->setValue(std::clamp(V, Min(), std::max(Min(), Max())));
}

// ---- TTrackBar

namespace {

QSlider* SliderOf(const TTrackBar* Bar)
{
    return static_cast<QSlider*>(Bar->Widget());
}

} // namespace

TTrackBar::TTrackBar(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QSlider>(this, Qt::Horizontal);
    W->setRange(0, 10);
    W->setPageStep(2);
    W->setTickPosition(QSlider::TicksBelow);
    W->setTickInterval(1);
    SetWidget(W);
    SetTabStop(true);
    SetBounds(0, 0, 150, 45);
    // OnChange fires for every value change: a drag, a key, SetPosition, or SetMin and SetMax when
    // they push the value back into range.
    QObject::connect(W, &QSlider::valueChanged, this, [this] {
        Guard([this] {
            if (OnChange)
                OnChange(this);
        });
    });
}

int TTrackBar::Min() const
{
    return SliderOf(this)->minimum();
}

void TTrackBar::SetMin(int V)
{
    SliderOf(this)->setMinimum(V);
}

int TTrackBar::Max() const
{
    return SliderOf(this)->maximum();
}

void TTrackBar::SetMax(int V)
{
    SliderOf(this)->setMaximum(V);
}

int TTrackBar::Position() const
{
    return SliderOf(this)->value();
}

void TTrackBar::SetPosition(int V)
{
    SliderOf(this)->setValue(V);
}

int TTrackBar::PageSize() const
{
    return SliderOf(this)->pageStep();
}

void TTrackBar::SetPageSize(int V)
{
    SliderOf(this)->setPageStep(V);
}

int TTrackBar::LineSize() const
{
    return SliderOf(this)->singleStep();
}

void TTrackBar::SetLineSize(int V)
{
    SliderOf(this)->setSingleStep(V);
}

int TTrackBar::Frequency() const
{
    return SliderOf(this)->tickInterval();
}

void TTrackBar::SetFrequency(int V)
{
    SliderOf(this)->setTickInterval(V);
}

// ---- TTabSheet

namespace {

// The keys the sheet's controls leave alone go on to the page control and the form, not to the scroll bars.
class TSheetArea : public THookedWidget<QScrollArea> {
public:
    using THookedWidget::THookedWidget;

protected:
    void keyPressEvent(QKeyEvent* Event) override { Event->ignore(); }
};

} // namespace

TTabSheet::TTabSheet(TComponent* AOwner)
    : TWinControl(AOwner)
{
    // The sheet's controls live in FContent, which Resize sizes to ClientRect; the area scrolls
    // when its visible room is smaller than FMinClientSize. Sheets start hidden, and the page
    // control shows only the active one.
    auto* W = new TSheetArea(this);
    W->setFrameShape(QFrame::NoFrame);
    W->setFocusPolicy(Qt::NoFocus);
    W->setWidgetResizable(false);
    W->setAutoFillBackground(true);
    FContent = new QWidget;
    FContent->setAutoFillBackground(true);
    W->setWidget(FContent);
    SetWidget(W);
    SetVisible(false);
}

void TTabSheet::SetMinClientSize(const QSize& V)
{
    FMinClientSize = V;
    // Resize recomputes ClientRect and resizes the content to it.
    Resize();
}

// The visible area, or the least room where that is smaller; a scroll bar that the one needs narrows the other.
TRect TTabSheet::ClientRect() const
{
    const auto* Area = static_cast<const QScrollArea*>(Widget());
    const QSize Full = Area->maximumViewportSize();
    const int Bar = Area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Area);
    QSize View = Full;
    // Two passes settle the bars. With Full 300x200, a 16-pixel bar and a minimum of 400x190, pass
    // one finds only the width short and takes 16 from the height (300x184); pass two then finds
    // 190 > 184 and takes 16 from the width too (284x184).
    for (int Pass = 0; Pass < 2; ++Pass) {
        const QSize Need = View.expandedTo(FMinClientSize);
        View = QSize(Full.width() - (Need.height() > View.height() ? Bar : 0),
                     Full.height() - (Need.width() > View.width() ? Bar : 0));
    }
    // Each side is the larger of the visible room and the minimum, so the example above gives
    // 400x190; the last expandedTo keeps a negative viewport size out.
    const QSize Extent = View.expandedTo(FMinClientSize).expandedTo(QSize(0, 0));
    return Rect(0, 0, Extent.width(), Extent.height());
}

void TTabSheet::Resize()
{
    const TRect C = ClientRect();
    FContent->resize(C.Width(), C.Height());
    TWinControl::Resize();
}

TTabSheet::~TTabSheet()
{
    // Leaving the page control takes the sheet out of its FPages, so the control keeps no pointer
    // to a destroyed sheet.
    SetPageControl(nullptr);
}

void TTabSheet::SetParent(TWinControl* AParent)
{
    TWinControl::SetParent(AParent);
    // A parent that is not a TPageControl gives nullptr, which detaches the sheet from any page
    // control it had.
    SetPageControl(qobject_cast<TPageControl*>(AParent));
}

void TTabSheet::SetPageControl(TPageControl* V)
{
    if (V == FPageControl)
        return;
    if (FPageControl)
        FPageControl->RemovePage(this);
    FPageControl = V;
    if (V) {
        if (Parent() != V)
            TWinControl::SetParent(V);
        V->InsertPage(this);
    }
}

void TTabSheet::SetTabVisible(bool V)
{
    FTabVisible = V;
    if (FPageControl)
        FPageControl->UpdateTabs();
}

int TTabSheet::PageIndex() const
{
    if (!FPageControl)
        return -1;
    const auto& P = FPageControl->FPages;
    // The index counts every sheet, including those whose tab is hidden, so it can differ from the
    // tab bar's index.
    return static_cast<int>(std::find(P.begin(), P.end(), this) - P.begin());
}

void TTabSheet::SetPageIndex(int V)
{
    if (FPageControl)
        FPageControl->MovePage(this, V);
}

void TTabSheet::TextChanged()
{
    if (FPageControl)
        FPageControl->UpdateTabs();
}

// ---- TPageControl

TPageControl::TPageControl(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QWidget>(this);
    FTabBar = NewTabRow(W);
    SetWidget(W);
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
    QObject::connect(FTabBar, &QTabBar::currentChanged, this, [this](int Index) {
        // Index changes that UpdateTabs or SelectActiveTab make are ignored; a user's click goes
        // to TabClicked, which maps the bar's index back to a sheet.
        if (!FUpdatingTabs)
            Guard([this, Index] { TabClicked(Index); });
    });
}

TPageControl::~TPageControl()
{
    // The remaining sheets forget the control, so a later SetPageControl call or a sheet's
    // destruction does not call back into it.
    for (TTabSheet* P : FPages)
        P->FPageControl = nullptr;
}

void TPageControl::InsertPage(TTabSheet* Page)
{
    FPages.push_back(Page);
    UpdateTabs();
    // The first sheet inserted becomes the active page; later ones are only laid out again.
    if (!FActivePage)
        SetActivePage(Page);
    else
        Realign();
}

void TPageControl::RemovePage(TTabSheet* Page)
{
    const auto It = std::find(FPages.begin(), FPages.end(), Page);
    if (It == FPages.end())
        return;
    FPages.erase(It);
    // Removing the active page leaves no page active; no other sheet is shown in its place, and
    // UpdateTabs then selects no tab.
    if (FActivePage == Page) {
        FActivePage = nullptr;
        Page->SetVisible(false);
    }
    UpdateTabs();
}

void TPageControl::MovePage(TTabSheet* Page, int Index)
{
    const auto It = std::find(FPages.begin(), FPages.end(), Page);
    if (It == FPages.end())
        return;
    FPages.erase(It);
    // PageCount is taken after the erase, so a large index puts the sheet last and a negative one
    // puts it first.
    Index = std::clamp(Index, 0, PageCount());
    FPages.insert(FPages.begin() + Index, Page);
    UpdateTabs();
}

// The tab bar shows the visible tabs; tab i of the bar stands for the i-th sheet whose tab is visible.
void TPageControl::UpdateTabs()
{
    FUpdatingTabs = true;
    // The bar is rebuilt from scratch, so its indices skip sheets with hidden tabs: sheets A, B
    // (tab hidden) and C give tab 0 for A and tab 1 for C.
    while (FTabBar->count() > 0)
        FTabBar->removeTab(0);
    for (TTabSheet* P : FPages)
        if (P->TabVisible())
            FTabBar->addTab(P->Caption());
    // With no visible tab the row hides, and DisplayRect then gives its room to the sheets.
    FTabBar->setVisible(FTabBar->count() > 0);
    SelectActiveTab();
    Realign();
}

TRect TPageControl::DisplayRect() const
{
    const bool Tabs = FTabBar->count() > 0;
    const int TabRow = FTabHeight > 0 ? FTabHeight : 20;
    const int Top = Tabs ? TabRow + 4 : 4;
    // Sheets sit 4 pixels in from each edge, below the row when it has tabs: a 289x193 control
    // with the default 20-pixel row gives (4, 24)-(285, 189). The max calls keep Right at least
    // Left and Bottom at least Top on tiny controls.
    return Rect(4, Top, std::max(4, Width() - 4), std::max(Top, Height() - 4));
}

void TPageControl::AlignControls(TControl*, TRect&)
{
    const TRect D = DisplayRect();
    PlaceTabRow(FTabBar, Width(), FTabHeight > 0 ? FTabHeight : 20);
    // Every sheet gets the same bounds, hidden ones included.
    for (TTabSheet* P : FPages)
        P->SetBounds(D.Left, D.Top, D.Width(), D.Height());
}

void TPageControl::SetTabHeight(int V)
{
    FTabHeight = V;
    Realign();
}

void TPageControl::SetTabWidth(int V)
{
    FTabWidth = V;
    // A caption longer than the width widens its tab rather than being cut.
    FTabBar->setStyleSheet(V > 0 ? QStringLiteral("QTabBar::tab { min-width: %1px; }").arg(V) : QString());
}

void TPageControl::SetActivePage(TTabSheet* V)
{
    // A sheet of another page control is ignored; nullptr is accepted and hides every sheet.
    // Unlike ChangeTo, this neither asks OnChanging nor fires OnChange.
    if (V && V->PageControl() != this)
        return;
    FActivePage = V;
    ShowActivePage();
    UpdateTabs();
}

int TPageControl::ActivePageIndex() const
{
    return FActivePage ? FActivePage->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int V)
{
    SetActivePage(V >= 0 && V < PageCount() ? Pages(V) : nullptr);
}

void TPageControl::ShowActivePage()
{
    for (TTabSheet* P : FPages)
        P->SetVisible(P == FActivePage);
    Realign();
}

void TPageControl::TabClicked(int Index)
{
    TTabSheet* Target = nullptr;
    for (TTabSheet* P : FPages)
        if (P->TabVisible() && Index-- == 0)
            Target = P;
    ChangeTo(Target);
}

bool TPageControl::ChangeTo(TTabSheet* Target)
{
    if (!Target || Target == FActivePage)
        return false;
    // The bar may have selected the chosen tab already; while the change is asked for (a question may show), the
    // tab of the page still shown is the selected one.
    SelectActiveTab();
    if (!CanChange())
        return false;
    FActivePage = Target;
    ShowActivePage();
    // The bar is selected again because ShowActivePage does not touch it.
    SelectActiveTab();
    Change();
    return true;
}

void TPageControl::SelectNextPage(bool GoForward)
{
    std::vector<TTabSheet*> Shown;
    for (TTabSheet* P : FPages)
        if (P->TabVisible())
            Shown.push_back(P);
    if (Shown.empty())
        return;
    const auto It = std::find(Shown.begin(), Shown.end(), FActivePage);
    const int N = static_cast<int>(Shown.size());
    // With no active page among the visible tabs, forward starts just before the first tab and
    // backward at index 0, which then wraps to the last.
    const int At = It == Shown.end() ? (GoForward ? -1 : 0) : static_cast<int>(It - Shown.begin());
    // The double modulo wraps negative values: with N 3, At 0 and going backward, ((-1) % 3 + 3) %
    // 3 gives 2, the last tab.
    ChangeTo(Shown[static_cast<size_t>(((At + (GoForward ? 1 : -1)) % N + N) % N)]);
}

bool TPageControl::PageKey(Word Key, TShiftState Shift)
{
    QWidget* Focus = QApplication::focusWidget();
    // Keys are taken only while the focus is on this control or inside it; false leaves the key to
    // others.
    if (!Focus || !(Focus == Widget() || Widget()->isAncestorOf(Focus)))
        return false;
    // Page Up and Shift+Tab go back; any other key goes forward.
    const bool Back = Key == VK_PRIOR || (Key == VK_TAB && (Shift & ssShift));
    const bool WasOnPage = FActivePage && FActivePage->Widget()->isAncestorOf(Focus);
    SelectNextPage(!Back);
    // The focus left with the page it was on: the row of tabs takes it, so that the keys go on from there.
    if (WasOnPage && !(FActivePage && FActivePage->Widget()->isAncestorOf(QApplication::focusWidget())))
        FTabBar->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void TPageControl::SelectActiveTab()
{
    int Index = 0;
    for (TTabSheet* P : FPages) {
        if (P == FActivePage)
            break;
        // Counts the visible tabs before the active sheet, the same numbering UpdateTabs builds;
        // when no page is active, or its tab is hidden, no tab is selected (-1).
        Index += P->TabVisible() ? 1 : 0;
    }
    FUpdatingTabs = true;
    FTabBar->setCurrentIndex(FActivePage && FActivePage->TabVisible() ? Index : -1);
    FUpdatingTabs = false;
}

bool TPageControl::CanChange()
{
    bool Allow = true;
    // A handler sets Allow to false to keep the current page.
    if (OnChanging)
        OnChanging(this, Allow);
    return Allow;
}

void TPageControl::Change()
{
    if (OnChange)
        OnChange(this);
}

// ---- TTabControl

namespace {
constexpr int TabRowHeight = 22;
}

TTabControl::TTabControl(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QWidget>(this);
    FTabBar = NewTabRow(W);
    SetWidget(W);
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

QStringList TTabControl::Tabs() const
{
    QStringList L;
    for (int i = 0; i < FTabBar->count(); ++i)
        L << FTabBar->tabText(i);
    return L;
}

void TTabControl::SetTabs(const QStringList& V)
{
    const int Old = TabIndex();
    while (FTabBar->count() > 0)
        FTabBar->removeTab(0);
    for (const QString& T : V)
        FTabBar->addTab(T);
    // The old selection is kept while it still exists, else the last tab is selected: old index 4
    // with three new tabs selects 2, and an empty list gives -1.
    FTabBar->setCurrentIndex(Old < FTabBar->count() ? Old : FTabBar->count() - 1);
}

int TTabControl::TabIndex() const
{
    return FTabBar->currentIndex();
}

void TTabControl::SetTabIndex(int V)
{
    // An index out of range clears the selection instead of being clamped.
    FTabBar->setCurrentIndex(V >= 0 && V < FTabBar->count() ? V : -1);
}

void TTabControl::AdjustClientRect(TRect& R)
{
    TWinControl::AdjustClientRect(R);
    // The client area starts below the tab row plus 2 pixels and is inset 2 pixels on every side,
    // matching PlaceTabRow's 2-pixel frame.
    R.Top += TabRowHeight + 2;
    InflateRect(R, -2, -2);
}

void TTabControl::AlignControls(TControl* AControl, TRect& R)
{
    PlaceTabRow(FTabBar, Width(), TabRowHeight);
    TWinControl::AlignControls(AControl, R);
}

// ---- TDateTimePicker

TDateTimePicker::TDateTimePicker(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QDateTimeEdit>(this);
    W->setCalendarPopup(true);
    // The calendar is ours so that a day chosen in it is known before the calendar closes on the choice: a day
    // clicked, or taken with Enter, is a pick; Escape or a click elsewhere closes the calendar without one.
    auto* Calendar = new QCalendarWidget(W);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QObject::connect(Calendar, &QCalendarWidget::clicked, this, [this] { FPicked = true; });
    QObject::connect(Calendar, &QCalendarWidget::activated, this, [this] { FPicked = true; });
    W->setCalendarWidget(Calendar);
    SetWidget(W);
    SetTabStop(true);
    SetBounds(0, 0, 186, 21);
    SetColor(clWindow);
    SetKind(dtkDate);
    W->setDateTime(QDateTime::currentDateTime());
    QObject::connect(W, &QDateTimeEdit::dateTimeChanged, this, [this] {
        // SetDateTime raises FSetting, so values set by code do not fire OnChange; edits by the
        // user do.
        if (!FSetting && OnChange)
            Guard([this] { OnChange(this); });
    });
}

namespace {

// Tells its picker when the calendar window shows and when it hides.
class TCalendarCloseFilter : public QObject {
public:
    TCalendarCloseFilter(QObject* Parent, std::function<void()> OnShow, std::function<void()> OnHide)
        : QObject(Parent), FOnShow(std::move(OnShow)), FOnHide(std::move(OnHide))
    {
    }
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show)
            FOnShow();
        else if (Event->type() == QEvent::Hide)
            FOnHide();
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void()> FOnShow;
    std::function<void()> FOnHide;
};

} // namespace

void TDateTimePicker::DropDown()
{
    auto* W = static_cast<QDateTimeEdit*>(Widget());
    if (!W->calendarPopup())
        return;
    // The edit opens its calendar on a press of its arrow button, at its right end.
    const QPointF At(W->width() - 4, W->height() / 2);
    // FPicked is cleared before opening, so a pick from an earlier drop-down does not count for
    // this one.
    FPicked = false;
    QMouseEvent Press(QEvent::MouseButtonPress, At, W->mapToGlobal(At), Qt::LeftButton, Qt::LeftButton, {});
    // The press is sent synchronously, so by the next line the popup window either exists or it
    // does not.
    QCoreApplication::sendEvent(W, &Press);
    QCalendarWidget* Calendar = W->calendarWidget();
    // Nothing is hooked when there is no calendar, when it is not a window of its own, or when its
    // window was hooked by an earlier DropDown; the property marks a hooked window.
    if (!Calendar || Calendar->window() == W->window() || Calendar->window()->property("closeWatched").toBool())
        return;
    QWidget* Popup = Calendar->window();
    Popup->setProperty("closeWatched", true);
    // The filter is a child of the popup window; on each show it clears FPicked, and on each hide
    // it calls OnCloseUp whether or not a day was picked.
    FCloseWatch = new TCalendarCloseFilter(
        Popup, [this] { FPicked = false; },
        [this] {
            if (OnCloseUp)
                Guard([this] { OnCloseUp(this); });
        });
    Popup->installEventFilter(FCloseWatch);
}

TDateTimePicker::~TDateTimePicker()
{
    delete FCloseWatch;
}

TDateTime TDateTimePicker::DateTime() const
{
    return QDateTimeToDateTime(static_cast<QDateTimeEdit*>(Widget())->dateTime());
}

void TDateTimePicker::SetDateTime(TDateTime V)
{
    FSetting = true;
    static_cast<QDateTimeEdit*>(Widget())->setDateTime(DateTimeToQDateTime(V));
    FSetting = false;
}

TDateTime TDateTimePicker::Date() const
{
    // TDateTime counts days, with the time of day as the fraction, so floor drops the time:
    // 45000.75 gives 45000, and Time gives 0.75, that is 18:00.
    return std::floor(DateTime());
}

void TDateTimePicker::SetDate(TDateTime V)
{
    // Takes only V's whole days and keeps the current time of day.
    SetDateTime(std::floor(V) + Time());
}

TDateTime TDateTimePicker::Time() const
{
    const TDateTime D = DateTime();
    return D - std::floor(D);
}

void TDateTimePicker::SetTime(TDateTime V)
{
    // Takes only V's fraction and keeps the current day.
    SetDateTime(Date() + (V - std::floor(V)));
}

void TDateTimePicker::SetKind(TDateTimeKind V)
{
    FKind = V;
    auto* W = static_cast<QDateTimeEdit*>(Widget());
    // The program's date and time formats: "m" is the month in a date and "n" the minutes in a time.
    QString Date = FormatSettings.ShortDateFormat;
    // A short date format "dd/mm/yyyy" with "." as separator becomes "dd.MM.yyyy" for Qt; a time
    // "hh:nn:ss" becomes "hh:mm:ss" with the time separator.
    Date.replace(QLatin1Char('m'), QLatin1Char('M')).replace(QLatin1Char('/'), FormatSettings.DateSeparator);
    QString Time = FormatSettings.LongTimeFormat;
    Time.replace(QLatin1Char('n'), QLatin1Char('m')).replace(QLatin1Char(':'), FormatSettings.TimeSeparator);
    W->setDisplayFormat(V == dtkDate ? Date : Time);
    // Only the date kind gets a calendar; DropDown returns early for a time picker.
    W->setCalendarPopup(V == dtkDate);
}

void TDateTimePicker::SetShowCheckbox(bool V)
{
    if (V == ShowCheckbox())
        return;
    auto* W = static_cast<QDateTimeEdit*>(Widget());
    if (V) {
        FCheckBox = new QCheckBox(W);
        // The box takes no focus, so keys stay with the edit.
        FCheckBox->setFocusPolicy(Qt::NoFocus);
        FCheckBox->show();
        QObject::connect(FCheckBox, &QCheckBox::toggled, this, [this](bool On) {
            // UpdateChecked blocks the signal while it sets the box; this check also skips a
            // toggle that already matches FChecked.
            if (On == FChecked)
                return;
            FChecked = On;
            UpdateChecked();
            if (OnChange)
                Guard([this] { OnChange(this); });
        });
    } else {
        delete FCheckBox;
        FCheckBox = nullptr;
    }
    UpdateChecked();
    Resize();
}

void TDateTimePicker::SetChecked(bool V)
{
    FChecked = V;
    UpdateChecked();
}

void TDateTimePicker::UpdateChecked()
{
    auto* W = static_cast<QDateTimeEdit*>(Widget());
    // Without a check box the edit is always editable; with one, only while it is checked.
    const bool Editable = FChecked || !FCheckBox;
    if (FCheckBox) {
        // Blocking the signal keeps this setChecked call from reaching the toggled handler and
        // firing OnChange.
        const QSignalBlocker Quiet(FCheckBox);
        FCheckBox->setChecked(FChecked);
    }
    W->setReadOnly(!Editable);
    if (auto* Line = W->findChild<QLineEdit*>()) {
        Line->setEnabled(Editable);
        // The left text margin leaves room for the check box, which sits over the edit's left end.
        Line->setTextMargins(FCheckBox ? FCheckBox->sizeHint().width() : 0, 0, 0, 0);
    }
}

void TDateTimePicker::Resize()
{
    TWinControl::Resize();
    if (FCheckBox) {
        const QSize S = FCheckBox->sizeHint();
        // The box sits 2 pixels from the left and is centred vertically: a height of 21 and a
        // 13-pixel-high hint give y 4.
        FCheckBox->setGeometry(2, std::max(0, (Height() - S.height()) / 2), S.width(), S.height());
    }
}
