/*
 * Draws a combo box's items as aligned columns and runs a pause timer that lets its owner reload
 * items and complete the text. TDisplayedItems pairs each combo item with a line of its own list
 * and splits the result at the separator. It measures the column widths once and caches them until
 * Invalidate, which every setter, every edit of its list and every change to the combo's model
 * calls. TvComboBoxEx owner-draws through it and widens the drop-down to the measured width. It
 * also moves a list that would cross the desktop's right edge back onto the screen. Each Change
 * restarts the timer, and when it fires, OnUpdateTimer and then OnUpdateLoadItems run.
 */
#include "controls/vImprovedComps_ComboBox.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vpictool.h"
#include "base/vtool.h"
#include "platform/vcl/Application.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>

namespace {

constexpr TColor SeparatorColor = 0x808080;

int VerticalScrollBarWidth(const TControl* C)
{
    return C->Widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, C->Widget());
}

// The first column of Text, cut off; a text of blanks has no more columns.
bool NextColumn(QString& Text, const QString& Separator, QString& Column)
{
    // Trimming first means trailing blanks or separators end the columns rather than yielding
    // empty ones.
    if (Trim(Text).isEmpty())
        return false;
    Column = CutToken(Text, Separator, true);
    return true;
}

} // namespace

// ---- TDisplayedItems

TDisplayedItems::TDisplayedItems(TvComboBoxEx* AComboBox)
    : AComboBox(AComboBox), FListItems(std::make_unique<TStringList>())
{
    // Edits made to ListItems() directly, bypassing the setters, also drop the cached widths.
    FListItems->OnChange = [this](TObject*) { Invalidate(); };
}

TDisplayedItems::~TDisplayedItems() = default;

void TDisplayedItems::Invalidate()
{
    FColumnsWidthCalculated = false;
    AComboBox->Invalidate();
}

TStrings* TDisplayedItems::ListItems() const
{
    return FListItems.get();
}

void TDisplayedItems::SetListItems(const TStrings* Value)
{
    FListItems->Assign(Value);
    Invalidate();
}

QStringList TDisplayedItems::ListItemsList() const
{
    return FListItems->ToStringList();
}

void TDisplayedItems::SetListItemsList(const QStringList& Value)
{
    FListItems->SetStringList(Value);
    Invalidate();
}

void TDisplayedItems::SetAddItemAsFirstColumn(bool V)
{
    FAddItemAsFirstColumn = V;
    Invalidate();
}

void TDisplayedItems::SetColumnSeparator(const QString& V)
{
    FColumnSeparator = V;
    Invalidate();
}

void TDisplayedItems::SetDrawColumnLine(bool V)
{
    FDrawColumnLine = V;
    Invalidate();
}

QString TDisplayedItems::Separator() const
{
    return FColumnSeparator.isEmpty() || FColumnSeparator == QLatin1String("#9") ? QStringLiteral("\t")
                                                                                : FColumnSeparator;
}

QString TDisplayedItems::ItemText(int Index) const
{
    const TStrings* Items = AComboBox->Items();
    if (Index < 0 || Index >= Items->Count())
        return QString();
    // An item past the last line shows its plain text, even with AddItemAsFirstColumn.
    if (Index >= FListItems->Count())
        return Items->Strings(Index);
    // Example: item "Berlin" and line "DE\t3.6" give "Berlin\tDE\t3.6", which is three columns.
    if (FAddItemAsFirstColumn)
        return Items->Strings(Index) + Separator() + FListItems->Strings(Index);
    return FListItems->Strings(Index);
}

const std::vector<int>& TDisplayedItems::ColumnsWidth()
{
    if (FColumnsWidthCalculated)
        return FColumnsWidth;
    TCanvas* Canvas = AComboBox->Canvas();
    Canvas->SetFont(AComboBox->Font());
    // Starts with one zero width, so an empty list still has one column and DrawListItem's loop
    // runs at least once.
    FColumnsWidth.assign(1, 0);
    const QString Sep = Separator();
    for (int i = 0; i < AComboBox->Items()->Count(); ++i) {
        QString Text = ItemText(i);
        QString Column;
        // The vector grows as longer lines turn up. For example, a column text 12 px wide makes
        // that column at least 16.
        for (size_t c = 0; NextColumn(Text, Sep, Column); ++c) {
            if (c >= FColumnsWidth.size())
                FColumnsWidth.push_back(0);
            FColumnsWidth[c] = std::max(FColumnsWidth[c], Canvas->TextWidth(Column) + AItemSpace);
        }
    }
    FColumnsWidthCalculated = true;
    return FColumnsWidth;
}

int TDisplayedItems::GetMaxItemWidth(int DropDownCount)
{
    int W = 0;
    for (int C : ColumnsWidth())
        W += C + AItemSpace;
    // More items than visible rows means the list shows a vertical scroll bar.
    if (AComboBox->Items()->Count() > DropDownCount)
        W += VerticalScrollBarWidth(AComboBox);
    return std::max(W, AComboBox->Width());
}

void TDisplayedItems::DrawListItem(int Index, TOwnerDrawState State, const TRect& Rect,
                                   const TGetListItemProps& GetListItemProps)
{
    TCanvas* Canvas = AComboBox->Canvas();
    QString Text = ItemText(Index);
    TBitmap Bmp;
    bool SeparatorTop = false, SeparatorBottom = false;
    // The pen is set before the handler runs, so the handler can change the separator colour.
    Canvas->Pen()->SetColor(SeparatorColor);
    TRect R = Rect;
    if (GetListItemProps)
        GetListItemProps(AComboBox, Canvas, Index, State, R, Text, &Bmp, SeparatorTop, SeparatorBottom);
    // A handler that empties the text has drawn the item itself.
    if (!Text.isEmpty() || !GetListItemProps) {
        // The whole Rect is cleared, even when the handler shrank R.
        Canvas->FillRect(Rect);
        // The text starts after a 2 px margin, the bitmap and another 2 px.
        int X = R.Left + 2 + Bmp.Width() + 2;
        const std::vector<int>& Widths = ColumnsWidth();
        const QString Sep = Separator();
        for (size_t c = 0; c < Widths.size(); ++c) {
            QString Column;
            // A line with fewer columns leaves later cells empty, but X still advances, so the
            // columns stay aligned.
            if (NextColumn(Text, Sep, Column))
                Canvas->TextOut(X, R.Top, Column);
            X += Widths[c];
            // Lines are drawn only between columns, never after the last one.
            if (FDrawColumnLine && c + 1 < Widths.size()) {
                Canvas->MoveTo(X, R.Top);
                Canvas->LineTo(X, R.Bottom);
            }
            X += AItemSpace;
        }
    }
    if (Bmp.Width() > 0)
        DrawBitmap(Canvas, Bounds(R.Left + 2, R.Top, Bmp.Width(), R.Height()), &Bmp);
    if (SeparatorTop) {
        Canvas->MoveTo(Rect.Left, Rect.Top);
        Canvas->LineTo(Rect.Right, Rect.Top);
    }
    if (SeparatorBottom) {
        Canvas->MoveTo(Rect.Left, Rect.Bottom - 2);
        Canvas->LineTo(Rect.Right, Rect.Bottom - 2);
    }
}

// ---- TvComboBoxEx

TvComboBoxEx::TvComboBoxEx(TComponent* AOwner)
    : TComboBox(AOwner), FDisplayedItems(std::make_unique<TDisplayedItems>(this)),
      IntTimer(std::make_unique<TTimer>())
{
    IntTimer->SetEnabled(false);
    IntTimer->OnTimer = [this](TObject*) { TimerExpired(); };
    // The measured columns go with every change of the items, so that the list opens as wide as its items now.
    QAbstractItemModel* Model = static_cast<QComboBox*>(Widget())->model();
    const auto Remeasure = [this] { FDisplayedItems->Invalidate(); };
    QObject::connect(Model, &QAbstractItemModel::rowsInserted, this, Remeasure);
    QObject::connect(Model, &QAbstractItemModel::rowsRemoved, this, Remeasure);
    QObject::connect(Model, &QAbstractItemModel::dataChanged, this, Remeasure);
    QObject::connect(Model, &QAbstractItemModel::modelReset, this, Remeasure);
    // FScaleRatio is still 1 here, so this is the unscaled height.
    SetItemHeight(FItemHeightEx);
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentCreated);
}

TvComboBoxEx::~TvComboBoxEx() = default;

void TvComboBoxEx::Loaded()
{
    TComboBox::Loaded();
    VelmoCompConfig.DoVelmoCompGeneralEventSimple(this, gevComponentLoaded);
}

bool TvComboBoxEx::IsOwnerDrawn() const
{
    return OnGetListItemProps || FDisplayedItems->ListItems()->Count() > 0;
}

void TvComboBoxEx::SetItemHeightEx(int V)
{
    if (V == FItemHeightEx)
        return;
    FItemHeightEx = V;
    // Example: 20 at a ratio of 1.25 gives 25 pixels.
    SetItemHeight(static_cast<int>(V * FScaleRatio));
}

void TvComboBoxEx::ChangeScale(int M, int D)
{
    TComboBox::ChangeScale(M, D);
    if (M == D || D == 0)
        return;
    FScaleRatio = FScaleRatio * M / D;
    SetItemHeight(static_cast<int>(FItemHeightEx * FScaleRatio));
}

QString TvComboBoxEx::SelectedText() const
{
    if (Style() != csDropDownList)
        return Text();
    const int I = ItemIndex();
    return I >= 0 ? Items()->Strings(I) : QString();
}

void TvComboBoxEx::ResetTimer(bool SetActive, bool CallEventNow)
{
    IntTimer->SetEnabled(false);
    IntTimer->SetInterval(FUpdateTimerDelay);
    IntTimer->SetEnabled(SetActive);
    if (CallEventNow)
        IntTimer->Timer();
}

void TvComboBoxEx::AddTextToItems(const QString& AText)
{
    const QString T = Trim(AText.isEmpty() ? Text() : AText);
    if (T.size() > 1 && Items()->IndexOf(T) < 0)
        Items()->Add(T);
}

void TvComboBoxEx::RemoveTextFromItems(const QString& AText)
{
    const int I = Items()->IndexOf(Trim(AText.isEmpty() ? Text() : AText));
    if (I >= 0)
        Items()->Delete(I);
}

void TvComboBoxEx::KeyDown(Word& Key, TShiftState Shift)
{
    TComboBox::KeyDown(Key, Shift);
    // Stored after the inherited handling, so a key a handler used up (set to 0) is stored as 0.
    FLastKeyDown = Key;
}

// A change typed with Enter waits for nothing; one that comes from the list runs the handler at once.
void TvComboBoxEx::Change()
{
    TComboBox::Change();
    // Enter alone starts nothing. A change picked from the list restarts the delay and fires at
    // once. Other typing restarts the delay. FJustClosed is cleared so that only the first change
    // after closing fires at once.
    if (FJustClosed || FLastKeyDown != VK_RETURN)
        ResetTimer(true, FJustClosed);
    FJustClosed = false;
}

void TvComboBoxEx::DropDown()
{
    if (FDropDownAutoWidth)
        SetDroppedWidth(std::max(Width(), std::min(FDropDownMaxWidth, FDisplayedItems->GetMaxItemWidth(DropDownCount()))));
    TComboBox::DropDown();
}

void TvComboBoxEx::CloseUp()
{
    TComboBox::CloseUp();
    FJustClosed = true;
}

// A list that would stick out beyond the desktop's right edge ends at the combo box's right edge instead.
void TvComboBoxEx::ListPlaced(TRect& ListBounds)
{
    TComboBox::ListPlaced(ListBounds);
    // Without a Screen there is no desktop to measure against.
    if (!Screen || ListBounds.Right <= Screen->DesktopRect().Right)
        return;
    const int ComboRight = ClientToScreen(Point(Width(), 0)).X;
    // Example: with the list's right edge at 2000, the desktop's at 1920 and the combo's at 1900,
    // the list moves 100 px left.
    OffsetRect(ListBounds, -(ListBounds.Right - ComboRight), 0);
}

void TvComboBoxEx::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    // The edit part keeps the default drawing, even when the list is owner-drawn.
    if (IsOwnerDrawn() && !(State & odComboBoxEdit))
        FDisplayedItems->DrawListItem(Index, State, Rect, OnGetListItemProps);
    else
        TComboBox::DrawItem(Index, Rect, State);
}

namespace {

// Closes the items' update bracket however the handler ends.
struct TItemsUpdate {
    explicit TItemsUpdate(TStrings* S) : Items(S) { Items->BeginUpdate(); }
    ~TItemsUpdate() { Items->EndUpdate(); }
    TStrings* Items;
};

} // namespace

void TvComboBoxEx::TimerExpired()
{
    IntTimer->SetEnabled(false);
    if (OnUpdateTimer)
        OnUpdateTimer(this);
    if (!OnUpdateLoadItems)
        return;
    const QString Typed = Text();
    const int Caret = SelStart();
    // Text after the caret may be an earlier completion. For example, "Ber|lin" with the caret at
    // 3 passes "Ber", and a caret at 0 passes the whole text.
    const QString CurText = Caret > 0 ? Typed.left(Caret) : Typed;
    QString NewText;
    {
        // The inner scope closes the update bracket before SetText runs.
        const TItemsUpdate Update(Items());
        OnUpdateLoadItems(this, CurText, NewText);
    }
    if (!NewText.isEmpty())
        SetText(NewText);
    // The completed tail is selected; a text that does not go on from the typed one gets the caret at its end.
    const QString Now = Text();
    if (Now.startsWith(CurText, Qt::CaseInsensitive)) {
        // Example: "ber" typed and "Berlin" now gives a selection from 3 with length 3, which is
        // "lin".
        SetSelStart(static_cast<int>(CurText.size()));
        SetSelLength(static_cast<int>(Now.size() - CurText.size()));
    } else {
        SetSelStart(static_cast<int>(Now.size()));
    }
    // SetText fires Change, which restarts the timer; stopping it here keeps the completion from
    // firing again.
    ResetTimer(false, false);
}
