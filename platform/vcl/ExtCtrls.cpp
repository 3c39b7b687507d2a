/*
 * Implements several controls: a bevelled panel, a splitter that resizes its neighbour by
 * dragging, a speed button on a QToolButton whose down state is exclusive within its group, an
 * image that fits its picture into the client area, a radio group that rebuilds Qt radio buttons
 * from a string list, and a combo box of named colours. The panel, splitter and image draw on the
 * canvas. The speed button, radio group and colour box hand their state to Qt widgets and read it
 * back from them. Setters invalidate after a change, and the panel's also realign, so painting and
 * child layout follow the new values.
 */
#include "platform/vcl/ExtCtrls.h"

#include "platform/rtl/Classes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>

// ---- TPanel

TPanel::TPanel(TComponent* AOwner)
    : TCustomControl(AOwner)
{
    // Default size of a new panel.
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelOuter(TBevelCut V)
{
    FBevelOuter = V;
    // Realign is needed because the bevel and border widths feed AdjustClientRect, which sets the
    // area aligned children get.
    Realign();
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut V)
{
    FBevelInner = V;
    Realign();
    Invalidate();
}

void TPanel::SetBevelWidth(int V)
{
    FBevelWidth = V;
    Realign();
    Invalidate();
}

void TPanel::SetBorderWidth(int V)
{
    FBorderWidth = V;
    Realign();
    Invalidate();
}

void TPanel::SetAlignment(TAlignment V)
{
    // Alignment only moves the caption, so a repaint is enough and children need no realign.
    FAlignment = V;
    Invalidate();
}

int TPanel::BevelSize() const
{
    // Each bevel that is not bvNone counts once. Raised outer and lowered inner at width 2 with
    // border 3 give 2+2+3 = 7.
    return (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0) + FBorderWidth;
}

void TPanel::AdjustClientRect(TRect& R)
{
    TCustomControl::AdjustClientRect(R);
    const int B = BevelSize();
    // Shrinks every side by the bevel size, so children aligned inside never cover the bevels or
    // border.
    InflateRect(R, -B, -B);
}

void TPanel::Paint()
{
    TRect R = ClientRect();
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(R);
    // Each pass draws the top-left and bottom-right edges in opposite colours and then shrinks the
    // rectangle by one pixel, so a width of 2 gives two nested rings. Raised puts the highlight at
    // the top left.
    auto Bevel = [&](TBevelCut Cut) {
        if (Cut == bvNone)
            return;
        const TColor TopLeft = Cut == bvRaised ? clBtnHighlight : clBtnShadow;
        const TColor BottomRight = Cut == bvRaised ? clBtnShadow : clBtnHighlight;
        for (int i = 0; i < FBevelWidth; ++i) {
            Canvas()->Pen()->SetColor(TopLeft);
            Canvas()->MoveTo(R.Left, R.Bottom - 1);
            Canvas()->LineTo(R.Left, R.Top);
            Canvas()->LineTo(R.Right - 1, R.Top);
            Canvas()->Pen()->SetColor(BottomRight);
            Canvas()->MoveTo(R.Right - 1, R.Top);
            Canvas()->LineTo(R.Right - 1, R.Bottom - 1);
            Canvas()->LineTo(R.Left - 1, R.Bottom - 1);
            InflateRect(R, -1, -1);
        }
    };
    Bevel(FBevelOuter);
    // The border gap is not drawn; the fill colour shows through between the two bevels.
    InflateRect(R, -FBorderWidth, -FBorderWidth);
    Bevel(FBevelInner);
    if (Caption().isEmpty())
        return;
    Canvas()->Brush()->SetStyle(bsClear);
    // Any alignment other than left or right centres the caption.
    const int H = FAlignment == taLeftJustify ? DT_LEFT : FAlignment == taRightJustify ? DT_RIGHT : DT_CENTER;
    Canvas()->DrawText(Caption(), R, H | DT_VCENTER | DT_SINGLELINE);
}

// ---- TSplitter

TSplitter::TSplitter(TComponent* AOwner)
    : TGraphicControl(AOwner)
{
    // A new splitter sits on the left, 3 pixels wide.
    SetAlign(alLeft);
    SetBounds(0, 0, 3, 100);
}

// The control aligned on the same side that touches the splitter's leading edge.
TControl* TSplitter::FindControl() const
{
    // Returns the first visible sibling with the same alignment whose edge meets the splitter. For
    // alLeft, a panel at Left 0 with Width 120 touches a splitter at Left 120.
    if (!Parent())
        return nullptr;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        TControl* C = Parent()->Controls(i);
        if (C == this || !C->Visible() || C->Align() != Align())
            continue;
        const bool Touches = (Align() == alLeft && C->Left() + C->Width() == Left())
            || (Align() == alRight && C->Left() == Left() + Width())
            || (Align() == alTop && C->Top() + C->Height() == Top())
            || (Align() == alBottom && C->Top() == Top() + Height());
        if (Touches)
            return C;
    }
    return nullptr;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    FControl = FindControl();
    // Screen coordinates are used because the aligned splitter moves with the control it resizes,
    // which would shift its own client coordinates during the drag.
    const TPoint P = ClientToScreen(Point(X, Y));
    FDownPos = Horizontal() ? P.Y : P.X;
    // The start size is only recorded when a neighbour was found; MouseMove does nothing without
    // one.
    if (FControl)
        FStartSize = Horizontal() ? FControl->Height() : FControl->Width();
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FControl || !(Shift & ssLeft))
        return;
    const TPoint P = ClientToScreen(Point(X, Y));
    int Delta = (Horizontal() ? P.Y : P.X) - FDownPos;
    // For right and bottom splitters, moving towards the neighbour shrinks it. Dragging a right
    // splitter 30 pixels left gives Delta -30, negated to 30, so a 200-wide control becomes 230.
    if (Align() == alRight || Align() == alBottom)
        Delta = -Delta;
    // FMinSize is the only bound; the size can grow without limit.
    const int Size = std::max(FMinSize, FStartSize + Delta);
    if (Horizontal())
        FControl->SetHeight(Size);
    else
        FControl->SetWidth(Size);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // OnMoved fires on any release that follows a press which found a neighbour, even one with no
    // movement.
    const bool Moved = FControl != nullptr;
    FControl = nullptr;
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (Moved && OnMoved)
        OnMoved(this);
}

void TSplitter::Paint()
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
}

// ---- TSpeedButton

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TControl(AOwner)
{
    auto* W = new THookedWidget<QToolButton>(this);
    // With NoFocus, clicking the button leaves focus on the control that had it.
    W->setFocusPolicy(Qt::NoFocus);
    SetWidget(W);
    SetBounds(0, 0, 23, 22);
    QObject::connect(W, &QToolButton::clicked, this, [this] { Guard([this] { Pressed(); }); });
}

void TSpeedButton::SetGroupIndex(int V)
{
    FGroupIndex = V;
    // Only grouped buttons (index not 0) can stay down.
    static_cast<QToolButton*>(Widget())->setCheckable(V != 0);
}

bool TSpeedButton::Down() const
{
    return static_cast<QToolButton*>(Widget())->isChecked();
}

void TSpeedButton::SetDown(bool V)
{
    // Ignored for group 0. Setting down releases every other speed button of the same group under
    // the same parent; setting up touches no other button.
    if (FGroupIndex == 0)
        return;
    static_cast<QToolButton*>(Widget())->setChecked(V);
    if (V && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* B = qobject_cast<TSpeedButton*>(Parent()->Controls(i)); B && B != this
                && B->FGroupIndex == FGroupIndex)
                static_cast<QToolButton*>(B->Widget())->setChecked(false);
}

bool TSpeedButton::Flat() const
{
    return static_cast<QToolButton*>(Widget())->autoRaise();
}

void TSpeedButton::SetFlat(bool V)
{
    static_cast<QToolButton*>(Widget())->setAutoRaise(V);
}

void TSpeedButton::TextChanged()
{
    static_cast<QToolButton*>(Widget())->setText(TControl::GetText());
}

void TSpeedButton::Pressed()
{
    // With buttons A (down) and B in group 1, clicking B checks it and SetDown releases A.
    // Clicking A again unchecks it in Qt, and this puts it back unless AllowAllUp.
    if (FGroupIndex != 0) {
        // Qt toggled it already; a grouped button pressed while down stays down unless all may be up.
        if (!Down() && !FAllowAllUp)
            static_cast<QToolButton*>(Widget())->setChecked(true);
        SetDown(Down());
    }
    Click();
}

// ---- TImage

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>())
{
    SetBounds(0, 0, 105, 105);
    // Any change to the picture repaints the image.
    FPicture->OnChange = [this](TObject*) { Invalidate(); };
}

TImage::~TImage() = default;

void TImage::SetStretch(bool V)
{
    FStretch = V;
    Invalidate();
}

void TImage::SetProportional(bool V)
{
    FProportional = V;
    Invalidate();
}

void TImage::SetCenter(bool V)
{
    FCenter = V;
    Invalidate();
}

void TImage::SetTransparent(bool V)
{
    FTransparent = V;
    Invalidate();
}

// As the class library places it: stretched (keeping the aspect when proportional, never enlarging a smaller
// picture then), else at its own size; centred on request.
TRect TImage::DestRect() const
{
    int W = FPicture->Width();
    int H = FPicture->Height();
    const int CW = ClientWidth();
    const int CH = ClientHeight();
    if (FStretch || (FProportional && (W > CW || H > CH))) {
        // A picture with a zero side cannot keep its aspect, so it fills the client area.
        if (FProportional && W > 0 && H > 0) {
            const double XY = static_cast<double>(W) / H;
            if (CW / XY <= CH) {
                W = CW;
                H = static_cast<int>(CW / XY);
            } else {
                H = CH;
                W = static_cast<int>(CH * XY);
            }
        } else {
            W = CW;
            H = CH;
        }
    }
    TRect R = Rect(0, 0, W, H);
    if (FCenter)
        OffsetRect(R, (CW - W) / 2, (CH - H) / 2);
    return R;
}

void TImage::Paint()
{
    // When transparent, the background fill is skipped.
    if (!FTransparent) {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
    if (const TGraphic* G = FPicture->Graphic())
        Canvas()->StretchDraw(DestRect(), G);
}

// ---- TRadioGroup

TRadioGroup::TRadioGroup(TComponent* AOwner)
    : TGroupBox(AOwner), FItems(std::make_unique<TStringList>())
{
    // Parented on the group box's widget, so Qt deletes it with that widget.
    FGroup = new QButtonGroup(Widget());
    // Ids are item indexes (assigned in UpdateButtons), so a click sets the index directly.
    QObject::connect(FGroup, &QButtonGroup::idClicked, this, [this](int Id) { FItemIndex = Id; });
    // Every change to the items rebuilds the buttons.
    FItems->OnChange = [this](TObject*) { UpdateButtons(); };
}

TRadioGroup::~TRadioGroup() = default;

TStrings* TRadioGroup::Items() const
{
    return FItems.get();
}

QStringList TRadioGroup::ItemsList() const
{
    return FItems->ToStringList();
}

void TRadioGroup::SetItemsList(const QStringList& V)
{
    FItems->SetStringList(V);
}

void TRadioGroup::SetItemIndex(int V)
{
    // Out of range gives -1 with no button checked; with 3 buttons, 5 gives -1.
    FItemIndex = V >= 0 && V < static_cast<int>(FButtons.size()) ? V : -1;
    // An exclusive group cannot clear its last checked button.
    FGroup->setExclusive(false);
    for (size_t i = 0; i < FButtons.size(); ++i)
        FButtons[i]->setChecked(static_cast<int>(i) == FItemIndex);
    FGroup->setExclusive(true);
}

void TRadioGroup::SetColumns(int V)
{
    // The clamp keeps the column count at least 1, so ArrangeButtons never divides by zero.
    FColumns = std::clamp(V, 1, 16);
    ArrangeButtons();
}

void TRadioGroup::UpdateButtons()
{
    // Deleting a button also removes it from the QButtonGroup.
    for (QRadioButton* B : FButtons)
        delete B;
    FButtons.clear();
    for (int i = 0; i < FItems->Count(); ++i) {
        auto* B = new QRadioButton(FItems->Strings(i), Widget());
        FGroup->addButton(B, i);
        B->show();
        FButtons.push_back(B);
    }
    // The old index is kept if it still names a button, else it becomes -1.
    SetItemIndex(FItemIndex);
    ArrangeButtons();
}

// Column by column, each as high as the client area allows.
void TRadioGroup::ArrangeButtons()
{
    if (FButtons.empty())
        return;
    TRect R = ClientRect();
    AdjustClientRect(R);
    const int Count = static_cast<int>(FButtons.size());
    // Rows is the ceiling of count over columns: 5 items in 2 columns give 3 rows, and item 3
    // lands in column 1, row 0.
    const int Rows = (Count + FColumns - 1) / FColumns;
    const int ColWidth = std::max(1, R.Width() / FColumns);
    const int RowHeight = std::max(1, R.Height() / Rows);
    // Each button is inset 6 pixels from its column's left edge and made 8 pixels narrower than
    // the column.
    for (int i = 0; i < Count; ++i)
        FButtons[static_cast<size_t>(i)]->setGeometry(R.Left + 6 + (i / Rows) * ColWidth, R.Top + (i % Rows) * RowHeight,
                                                      std::max(1, ColWidth - 8), RowHeight);
}

void TRadioGroup::Resize()
{
    // After the base handles the resize, the buttons are laid out again for the new client area.
    TGroupBox::Resize();
    ArrangeButtons();
}

// ---- TColorBox

namespace {

struct TNamedColor {
    TColor Color;
    const char* Name;
};

// Item 0, black, is the one selected at construction.
constexpr TNamedColor StandardColors[] = {
    {clBlack, "Black"}, {clMaroon, "Maroon"}, {clGreen, "Green"},   {clOlive, "Olive"},
    {clNavy, "Navy"},   {clPurple, "Purple"}, {clTeal, "Teal"},     {clGray, "Gray"},
    {clSilver, "Silver"}, {clRed, "Red"},     {clLime, "Lime"},     {clYellow, "Yellow"},
    {clBlue, "Blue"},   {clFuchsia, "Fuchsia"}, {clAqua, "Aqua"},   {clWhite, "White"},
};

} // namespace

TColorBox::TColorBox(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* W = new THookedWidget<QComboBox>(this);
    SetWidget(W);
    SetTabStop(true);
    SetBounds(0, 0, 145, 22);
    SetColor(clWindow);
    for (const TNamedColor& C : StandardColors)
        AddColor(C.Color, QString::fromLatin1(C.Name));
    W->setCurrentIndex(0);
}

QComboBox* TColorBox::Box() const
{
    return static_cast<QComboBox*>(Widget());
}

void TColorBox::AddColor(TColor Color, const QString& Name)
{
    QPixmap Sample(16, 12);
    Sample.fill(ColorToQColor(Color));
    // The temporary painter draws the outline and finishes at the end of the statement, before the
    // pixmap becomes an icon.
    QPainter(&Sample).drawRect(0, 0, 15, 11);
    // The colour is stored as item data, which Selected and SetSelected look up.
    Box()->addItem(QIcon(Sample), Name, Color);
}

TColor TColorBox::Selected() const
{
    const QVariant V = Box()->currentData();
    // An empty box has no current data, so it reports clBlack.
    return V.isValid() ? V.toInt() : clBlack;
}

void TColorBox::SetSelected(TColor V)
{
    int Index = Box()->findData(V);
    // A colour not in the list is appended and named by its value as eight hex digits after "$";
    // 0x123456 becomes "$00123456". Later calls with that colour find this item.
    if (Index < 0) {
        AddColor(V, QStringLiteral("$%1").arg(static_cast<quint32>(V), 8, 16, QLatin1Char('0')).toUpper());
        Index = Box()->count() - 1;
    }
    Box()->setCurrentIndex(Index);
}
