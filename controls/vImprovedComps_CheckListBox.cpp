/*
 * Gives every check list box of the program one shared check box size, and lets a click or double
 * click on an item toggle its mark. The size comes from a proxy style that is set on each box's
 * list. Each box's rows take their height from a delegate that reads the box's FItemHeight.
 * ChangeScale turns the accumulated scale ratio into that item height and a check size, then
 * re-lays out every box. MouseDown stores each press position in FLastDown, and DblClick later
 * reads it.
 */
#include "controls/vImprovedComps_CheckListBox.h"

#include "platform/core/ComponentRef.h"
#include "platform/rtl/System.h"

#include <QApplication>
#include <QListWidget>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

namespace {

int& SharedCheckSize()
{
    // Process-wide: SetCheckSize writes it, and the style and every box read it.
    static int Size = 0; // 0: the style's own size
    return Size;
}

// The application's style with the shared check box size; one for all check list boxes.
class TCheckSizeStyle : public QProxyStyle {
public:
    // The proxy wraps a new instance of the application's style, made by name, and is parented to
    // qApp so the application deletes it.
    TCheckSizeStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) { setParent(qApp); }
    int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override
    {
        if ((Metric == PM_IndicatorWidth || Metric == PM_IndicatorHeight) && SharedCheckSize() > 0)
            return SharedCheckSize();
        return QProxyStyle::pixelMetric(Metric, Option, Widget);
    }
};

QStyle* CheckSizeStyle()
{
    // Created on first use and then shared by every list.
    static TComponentRef<TCheckSizeStyle> Style;
    if (!Style)
        Style = new TCheckSizeStyle;
    return Style;
}

// Items of one fixed height, as an owner-drawn list box has.
class TFixedHeightDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the box's FItemHeight, so a later ChangeScale changes the row height
    // without a new delegate.
    TFixedHeightDelegate(const int& Height, QObject* Parent) : QStyledItemDelegate(Parent), FHeight(Height) {}
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QSize S = QStyledItemDelegate::sizeHint(Option, Index);
        if (FHeight > 0)
            S.setHeight(FHeight);
        return S;
    }

private:
    const int& FHeight;
};

QListWidget* ListOf(const TvCheckListBox* Box)
{
    return static_cast<QListWidget*>(Box->Widget());
}

} // namespace

TvCheckListBox::TvCheckListBox(TComponent* AOwner)
    : TCheckListBox(AOwner)
{
    QListWidget* L = ListOf(this);
    L->setStyle(CheckSizeStyle());
    L->setItemDelegate(new TFixedHeightDelegate(FItemHeight, L));
}

bool TvCheckListBox::IsItemCheckable(int Index) const
{
    return Index >= 0 && Index < Items()->Count() && ItemEnabled(Index);
}

void TvCheckListBox::SetCheckSize(int Size)
{
    SharedCheckSize() = Size;
    // Every live widget is scanned, and each one whose control is a TvCheckListBox re-lays out its
    // items, so the new indicator size shows at once.
    for (QWidget* W : QApplication::allWidgets())
        if (auto* Box = qobject_cast<TvCheckListBox*>(FindControl(W)))
            ListOf(Box)->doItemsLayout();
}

int TvCheckListBox::CheckSize()
{
    return SharedCheckSize();
}

void TvCheckListBox::ChangeScale(int M, int D)
{
    // Any call, even one with M == D, moves the rows from the style's own height to a fixed 16.
    if (FItemHeight == 0)
        FItemHeight = 16;
    TCheckListBox::ChangeScale(M, D);
    if (M == D || D == 0)
        return;
    // The ratio accumulates over calls: 96 to 144 gives 1.5, so FItemHeight is 24 and the check
    // size is Round(19.2) = 19.
    FScaleRatio = FScaleRatio * M / D;
    FItemHeight = static_cast<int>(FScaleRatio * 16);
    SetCheckSize(static_cast<int>(Round(FItemHeight * 0.8)));
}

// Whether P (control coordinates) lies on the check box of item Index.
bool TvCheckListBox::OnCheckBox(int Index, const TPoint& P) const
{
    QListWidget* L = ListOf(this);
    QListWidgetItem* Item = L->item(Index);
    if (!Item)
        return false;
    QStyleOptionViewItem Opt;
    Opt.initFrom(L->viewport());
    Opt.rect = L->visualItemRect(Item);
    // The option is built like a painted row, so the style returns the indicator rectangle where
    // it is actually drawn.
    Opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    Opt.text = Item->text();
    Opt.font = L->font();
    const QRect Box = L->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &Opt, L);
    // Item rectangles are in viewport coordinates, so P is mapped there from the list's own
    // coordinates.
    return Box.contains(L->viewport()->mapFrom(L, ToQPoint(P)));
}

// The item under P (control coordinates): the one a press there selects; -1 for none.
int TvCheckListBox::RowAt(const TPoint& P) const
{
    QListWidget* L = ListOf(this);
    return L->row(L->itemAt(L->viewport()->mapFrom(L, ToQPoint(P))));
}

void TvCheckListBox::Toggle(int Index)
{
    SetChecked(Index, !Checked(Index));
    ClickCheck();
}

// The check box itself toggles by the list's own handling; these modes add the rest of the item.
void TvCheckListBox::DblClick()
{
    TCheckListBox::DblClick();
    // DblClick gets no position, so it uses the second press, which MouseDown stored.
    const int Index = RowAt(FLastDown);
    if (FCheckboxUpdateMode == chmItemDblClick && IsItemCheckable(Index) && !OnCheckBox(Index, FLastDown)) {
        Toggle(Index);
        Click();
    }
}

void TvCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Stored before any early return, so every press is recorded for DblClick.
    FLastDown = Point(X, Y);
    TCheckListBox::MouseDown(Button, Shift, X, Y);
    // Shift must be exactly the left button, so a Ctrl or Shift click that extends the selection
    // does not toggle.
    if (FCheckboxUpdateMode != chmItemClick || Button != mbLeft || Shift != ssLeft)
        return;
    const int Index = RowAt(FLastDown);
    if (IsItemCheckable(Index) && !OnCheckBox(Index, FLastDown))
        Toggle(Index);
}
