/*
 * Lookup lists over a list dataset. A link forwards the dataset's open/close, change and scroll
 * notifications to the control. The control finds its key field and list fields by name, moves the
 * cursor to the record matching its key value, and takes a new key value from the current record
 * when the user picks one. The list box shows FRowCount records from the link's buffer and keeps a
 * vertical QScrollBar in step with the cursor. The user picks by mouse, arrow keys or typed prefix
 * search. The popup variant passes its widget events and mouse-ups through the popup helpers.
 */
#include "platform/dbctrls/DBLookup.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

// The pause after which typing starts a new search.
constexpr qint64 SearchResetMs = 1500;

// ---- TLookupListLink ---------------------------------------------------------------------------------------------

void TLookupListLink::ActiveChanged()
{
    FControl->ListLinkActiveChanged();
}

void TLookupListLink::DataSetChanged()
{
    FControl->ListLinkDataChanged();
}

// A scroll changes which records the buffer holds, so it is handled like a data change.
void TLookupListLink::DataSetScrolled(int)
{
    FControl->ListLinkDataChanged();
}

// ---- TDBLookupControl --------------------------------------------------------------------------------------------

TDBLookupControl::TDBLookupControl(TComponent* AOwner)
    : TCustomControl(AOwner)
    , FListLink(std::make_unique<TLookupListLink>(this))
{
}

TDBLookupControl::~TDBLookupControl()
{
    // Detaches the link from its data source before the control goes away.
    FListLink->SetDataSource(nullptr);
}

void TDBLookupControl::SetListSource(TDataSource* Value)
{
    // Each of these setters resolves the fields again at once, so ListSource, KeyField and
    // ListField can be set in any order.
    FListLink->SetDataSource(Value);
    ListLinkActiveChanged();
}

void TDBLookupControl::SetKeyField(const QString& Value)
{
    FKeyFieldName = Value;
    ListLinkActiveChanged();
}

void TDBLookupControl::SetListField(const QString& Value)
{
    FListFieldName = Value;
    ListLinkActiveChanged();
}

std::vector<TField*> TDBLookupControl::ListFields() const
{
    std::vector<TField*> Result;
    // The list is empty while the list is inactive.
    if (FListActive)
        for (const TComponentRef<TField>& F : FListFields)
            Result.push_back(F.data());
    return Result;
}

int TDBLookupControl::GetTextHeight() const
{
    return QFontMetrics(Widget()->font()).height();
}

// The key field and the list fields (the key field when no list field is named) of the open list dataset; the
// list is active only when all of them exist.
void TDBLookupControl::ResolveFields()
{
    // State is cleared first, so every early return below leaves the list inactive with no fields.
    FKeyField = nullptr;
    FListFields.clear();
    FListActive = false;
    TDataSet* DS = FListLink->Active() ? FListLink->DataSet() : nullptr;
    // A key name made only of spaces counts as none.
    if (!DS || FKeyFieldName.trimmed().isEmpty())
        return;
    FKeyField = DS->FindField(FKeyFieldName.trimmed());
    if (!FKeyField)
        return;
    // Names are split on ';' and each is trimmed: "Name; City" looks up "Name" and "City". A
    // single missing name empties the list and keeps the list inactive.
    const QString Names = FListFieldName.trimmed().isEmpty() ? FKeyFieldName : FListFieldName;
    for (const QString& Name : Names.split(u';', Qt::SkipEmptyParts)) {
        TField* F = DS->FindField(Name.trimmed());
        if (!F) {
            FListFields.clear();
            return;
        }
        FListFields.emplace_back(F);
    }
    FListActive = !FListFields.empty();
}

void TDBLookupControl::ListLinkActiveChanged()
{
    ResolveFields();
    // Once the fields resolve, the cursor moves to the record holding the current key.
    if (FListActive)
        LocateKey();
    ListLinkDataChanged();
}

void TDBLookupControl::SetKeyValue(const QVariant& Value)
{
    FKeyValue = Value;
    if (FListActive)
        LocateKey();
    KeyValueChanged();
}

bool TDBLookupControl::LocateKey()
{
    // A null or invalid key locates nothing and leaves the cursor where it is.
    if (!FListActive || FKeyValue.isNull() || !FKeyValue.isValid())
        return false;
    try {
        // Options 0 asks for an exact, case-sensitive match; an exception from Locate counts as
        // not found.
        return FListLink->DataSet()->Locate(FKeyField->FieldName(), FKeyValue, 0);
    } catch (const std::exception&) {
        return false;
    }
}

void TDBLookupControl::SelectCurrent()
{
    // On an empty dataset the key value stays as it was.
    if (!FListActive || FListLink->DataSet()->IsEmpty())
        return;
    FKeyValue = FKeyField->Value();
    KeyValueChanged();
}

// ---- TDBLookupListBox --------------------------------------------------------------------------------------------

TDBLookupListBox::TDBLookupListBox(TComponent* AOwner)
    : TDBLookupControl(AOwner)
{
    SetColor(clWindow);
    // The bar takes no focus, so keys keep going to the list.
    FScrollBar = new QScrollBar(Qt::Vertical, Widget());
    FScrollBar->setFocusPolicy(Qt::NoFocus);
    FScrollBar->hide();
    // FScrolling is true only while UpdateScrollBar sets the value, so only a move made by the
    // user scrolls the dataset.
    QObject::connect(FScrollBar, &QScrollBar::valueChanged, Widget(), [this](int Value) {
        if (!FScrolling)
            Guard([this, Value] { ScrollTo(Value); });
    });
    ListLink()->SetBufferCount(FRowCount);
    SetRowCount(FRowCount);
}

void TDBLookupListBox::SetRowCount(int Value)
{
    // At least one row is always kept; the height is rows times text height plus the frame on both
    // sides.
    FRowCount = std::max(1, Value);
    ListLink()->SetBufferCount(FRowCount);
    SetHeight(FRowCount * GetTextHeight() + 2 * FrameWidth);
    UpdateScrollBar();
}

TRect TDBLookupListBox::ClientRect() const
{
    // The client area excludes the frame on both sides and the scroll bar while it shows.
    const int Bar = FScrollBar && !FScrollBar->isHidden() ? FScrollBar->width() : 0;
    return Rect(0, 0, std::max(0, Width() - 2 * FrameWidth - Bar), std::max(0, Height() - 2 * FrameWidth));
}

void TDBLookupListBox::Resize()
{
    TDBLookupControl::Resize();
    PlaceScrollBar();
}

void TDBLookupListBox::PlaceScrollBar()
{
    const int W = Widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    FScrollBar->setGeometry(Width() - FrameWidth - W, FrameWidth, W, std::max(0, Height() - 2 * FrameWidth));
}

// The bar stands for the first record shown among all of them; it shows only when not all fit.
void TDBLookupListBox::UpdateScrollBar()
{
    TDataSet* DS = ListActive() ? ListLink()->DataSet() : nullptr;
    const int Count = DS ? DS->ViewCount() : 0;
    const bool Show = Count > FRowCount;
    FScrolling = true;
    if (Show) {
        // With 20 records and 5 rows the range is 0 to 15. The value is the cursor's index minus
        // its row in the window, which is the top record's index.
        FScrollBar->setRange(0, Count - FRowCount);
        FScrollBar->setPageStep(FRowCount);
        FScrollBar->setValue(std::max(0, DS->CursorIndex() - ListLink()->ActiveRecord()));
    }
    FScrolling = false;
    // The bar is placed and shown or hidden only when its visibility must change.
    if (Show == FScrollBar->isHidden()) {
        PlaceScrollBar();
        FScrollBar->setVisible(Show);
    }
}

// Scrolls the rows so that FirstRecord is the top one; the cursor moves to the edge of the rows, the chosen
// record stays.
void TDBLookupListBox::ScrollTo(int FirstRecord)
{
    if (!ListActive())
        return;
    TDataSet* DS = ListLink()->DataSet();
    const int Cursor = DS->CursorIndex();
    // With 5 rows and the cursor at index 10 on row 2, First is 8. ScrollTo(6) moves by -4 to
    // index 6. ScrollTo(9) moves by 3 to index 13, the bottom row of the window 9 to 13.
    const int First = Cursor - ListLink()->ActiveRecord();
    if (FirstRecord < First)
        DS->MoveBy(FirstRecord - Cursor);
    else if (FirstRecord > First)
        DS->MoveBy(FirstRecord + FRowCount - 1 - Cursor);
}

void TDBLookupListBox::ListLinkActiveChanged()
{
    TDBLookupControl::ListLinkActiveChanged();
    UpdateScrollBar();
}

void TDBLookupListBox::ListLinkDataChanged()
{
    UpdateScrollBar();
    Invalidate();
}

// The frame is drawn here; the rows are painted by Paint in client coordinates inside it.
bool TDBLookupListBox::WidgetEvent(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::Paint: {
        QPainter P(Widget());
        P.setPen(ColorToQColor(clWindowFrame));
        P.drawRect(0, 0, Width() - 1, Height() - 1);
        const TRect R = ClientRect();
        // Shifts the origin inside the frame and clips, so Paint works in client coordinates and
        // cannot draw over the frame or the bar.
        P.translate(FrameWidth, FrameWidth);
        P.setClipRect(0, 0, R.Width(), R.Height());
        Canvas()->BeginPaint(&P);
        Canvas()->SetFont(Font());
        Canvas()->Brush()->SetColor(Color());
        Guard([this] { Paint(); });
        Canvas()->EndPaint();
        return true;
    }
    case QEvent::Wheel: {
        // Each wheel event scrolls one record whatever the size of its delta; a positive delta
        // scrolls toward the start.
        const int Delta = static_cast<QWheelEvent*>(Event)->angleDelta().y();
        if (Delta != 0 && ListActive())
            Guard([this, Delta] { ScrollTo(FScrollBar->value() + (Delta > 0 ? -1 : 1)); });
        return true;
    }
    default: return TDBLookupControl::WidgetEvent(Event);
    }
}

// The list fields of each record side by side, the chosen record highlighted.
void TDBLookupListBox::Paint()
{
    TCanvas* C = Canvas();
    const TRect Client = ClientRect();
    const int RowHeight = GetTextHeight();
    // The loop points ActiveRecord at each row in turn, so the current row is kept here and put
    // back afterwards.
    const int Current = RecordIndex();
    const std::vector<TField*> Fields = ListFields();
    for (int I = 0; I < FRowCount; ++I) {
        const TRect Row = Rect(0, I * RowHeight, Client.Right, (I + 1) * RowHeight);
        C->Brush()->SetColor(Color());
        C->Font()->SetColor(ShownFontColor());
        // Rows past the buffered records are only filled.
        if (I >= RecordCount()) {
            C->FillRect(Row);
            continue;
        }
        ListLink()->SetActiveRecord(I);
        // The highlight follows the key value, not the cursor, so it stays on the chosen record
        // while the cursor is elsewhere.
        if (!KeyValue().isNull() && ListKeyField()->Value() == KeyValue()) {
            C->Brush()->SetColor(clHighlight);
            C->Font()->SetColor(clHighlightText);
        }
        C->FillRect(Row);
        int X = 0;
        for (size_t J = 0; J < Fields.size(); ++J) {
            // Each field but the last is DisplayWidth digit widths plus 8 pixels wide:
            // DisplayWidth 10 with a 7-pixel "0" gives 78. The last field takes the rest of the
            // row.
            const int W = J + 1 == Fields.size() ? Client.Right - X
                                                 : Fields[J]->DisplayWidth() * C->TextWidth(QStringLiteral("0")) + 8;
            C->TextRect(Rect(X, Row.Top, X + W, Row.Bottom), X + 2, Row.Top, Fields[J]->DisplayText());
            X += W;
        }
    }
    // Restored only when records exist, as Current would name no row otherwise.
    if (RecordCount() > 0)
        ListLink()->SetActiveRecord(Current);
}

void TDBLookupListBox::SelectItemAt(int X, int Y)
{
    (void)X;
    if (!ListActive() || RecordCount() == 0)
        return;
    // The row comes from Y and is clamped to the last record: with 16-pixel rows, Y 40 is row 2,
    // and a click below the records picks the last one.
    const int Row = std::clamp(Y / std::max(1, GetTextHeight()), 0, RecordCount() - 1);
    const int Delta = Row - RecordIndex();
    if (Delta != 0)
        ListLink()->DataSet()->MoveBy(Delta);
    SelectCurrent();
}

void TDBLookupListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TDBLookupControl::MouseDown(Button, Shift, X, Y);
    // The frame is subtracted, so row positions are reckoned in client coordinates.
    if (Button == mbLeft)
        SelectItemAt(X - FrameWidth, Y - FrameWidth);
}

void TDBLookupListBox::MouseMove(TShiftState Shift, int X, int Y)
{
    TDBLookupControl::MouseMove(Shift, X, Y);
    const TRect R = ClientRect();
    // Dragging with the left button held picks rows while the pointer is over the client area.
    if ((Shift & ssLeft) && R.Contains(Point(X - FrameWidth, Y - FrameWidth)))
        SelectItemAt(X - FrameWidth, Y - FrameWidth);
}

void TDBLookupListBox::KeyDown(Word& Key, TShiftState Shift)
{
    TDBLookupControl::KeyDown(Key, Shift);
    if (!ListActive() || (Shift & (ssAlt | ssCtrl)))
        return;
    int Delta = 0;
    switch (Key) {
    case VK_UP: Delta = -1; break;
    case VK_DOWN: Delta = 1; break;
    // PageUp and PageDown move one less than a window, so one row from the old window stays in
    // view.
    case VK_PRIOR: Delta = 1 - FRowCount; break;
    case VK_NEXT: Delta = FRowCount - 1; break;
    // INT_MAX stands for Home and End, which go to the first and last record.
    case VK_HOME: Delta = -INT_MAX; break;
    case VK_END: Delta = INT_MAX; break;
    default: return;
    }
    FSearchText.clear();
    TDataSet* DS = ListLink()->DataSet();
    if (Delta == -INT_MAX)
        DS->First();
    else if (Delta == INT_MAX)
        DS->Last();
    else if (!KeyValue().isNull() || Delta < 0)
        DS->MoveBy(Delta);
    SelectCurrent();
    Key = 0;
}

// Typing searches the first list field for a text that begins with what was typed.
void TDBLookupListBox::KeyPress(QChar& Key)
{
    TDBLookupControl::KeyPress(Key);
    // Control characters are ignored, except backspace (8).
    if (!ListActive() || Key.isNull() || (Key < QChar(32) && Key != QChar(8)))
        return;
    // After a pause longer than SearchResetMs, typing starts a new search.
    if (!FSearchTime.isValid() || FSearchTime.elapsed() > SearchResetMs)
        FSearchText.clear();
    FSearchTime.start();
    // Backspace drops the last character, turning "abc" into "ab"; any other key is added to the
    // end.
    const QString Text = Key == QChar(8) ? FSearchText.left(FSearchText.size() - 1) : FSearchText + Key;
    // The key is consumed here, so it goes no further.
    Key = QChar();
    if (Text.isEmpty()) {
        FSearchText.clear();
        return;
    }
    bool Found = false;
    try {
        // A case-insensitive prefix search on the first list field; an exception counts as not
        // found.
        Found = ListLink()->DataSet()->Locate(ListFields().front()->FieldName(), Text,
                                              loCaseInsensitive | loPartialKey);
    } catch (const std::exception&) {
        Found = false;
    }
    // On a miss the saved text stays unchanged, so the next key extends the last prefix that was
    // found.
    if (Found) {
        FSearchText = Text;
        SelectCurrent();
    }
}

// ---- TPopupDataList ----------------------------------------------------------------------------------------------

TPopupDataList::TPopupDataList(TComponent* AOwner)
    : TDBLookupListBox(AOwner)
{
    MakePopupWindow(this);
}

bool TPopupDataList::WidgetEvent(QEvent* Event)
{
    return PopupEvent(this, Event, [&] { return TDBLookupListBox::WidgetEvent(Event); });
}

void TPopupDataList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TDBLookupListBox::MouseUp(Button, Shift, X, Y);
    // The popup helper gets the position in client coordinates, with the frame subtracted.
    PopupMouseUp(this, Button, X - FrameWidth, Y - FrameWidth);
}
