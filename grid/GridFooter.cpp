// The footer's views of the aggregates: the strip under the cells, per column its text mask with the aggregates put
// in, aligned and styled by the field's footer parameters (a text too wide for its cell runs on over neighbours that
// have nothing of their own; a simple text over the whole strip); the title popup; and a second grid serving as the
// footer, kept under the grid's columns.
#include "grid/GridFooter.h"

#include "base/vpictool.h"
#include "base/vtool.h"
#include "grid/vDBGridOptions.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/vcl/Menus.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>

namespace {

// A left press on the grid that closes its title popup is a click on the grid, as it is anywhere else in the window:
// the popup would swallow it, and the first click on a title after the popup would be lost. Watches the presses
// that reach any popup while the title popup shows.
class TPopupClickThrough : public QObject {
public:
    // Parented to the menu, the filter is freed with it. It is installed on the whole application
    // only between aboutToShow and aboutToHide, so presses are watched only while the popup shows.
    TPopupClickThrough(QMenu* Menu, QWidget* View) : QObject(Menu), FView(View)
    {
        connect(Menu, &QMenu::aboutToShow, this, [this] { qApp->installEventFilter(this); });
        connect(Menu, &QMenu::aboutToHide, this, [this] { qApp->removeEventFilter(this); });
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // Only presses delivered to a menu are looked at, and none once the view is gone, which
        // FView, a QPointer, reports as null.
        if (Event->type() != QEvent::MouseButtonPress || !qobject_cast<QMenu*>(Watched) || !FView)
            return false;
        const auto* Press = static_cast<const QMouseEvent*>(Event);
        const QPoint Global = Press->globalPosition().toPoint();
        // The widget under the press's screen position decides: only a left press over the view or
        // a widget inside it is relayed; any other press goes on as Qt handles it.
        QWidget* Under = QApplication::widgetAt(Global);
        if (Press->button() != Qt::LeftButton || !Under || (Under != FView && !FView->isAncestorOf(Under)))
            return false;
        // Qt lets no such press through here; where it would, it must not arrive twice.
        static_cast<QWidget*>(Watched)->setAttribute(Qt::WA_NoMouseReplay);
        // The position is mapped to view coordinates now; the press and release are sent to the
        // view after the event loop turns, once the popup has closed.
        const QPointF Local = FView->mapFromGlobal(Global);
        const Qt::KeyboardModifiers Modifiers = Press->modifiers();
        QTimer::singleShot(0, FView, [View = FView, Local, Global, Modifiers] {
            if (!View)
                return;
            QMouseEvent Down(QEvent::MouseButtonPress, Local, Global, Qt::LeftButton, Qt::LeftButton, Modifiers);
            QApplication::sendEvent(View, &Down);
            QMouseEvent Up(QEvent::MouseButtonRelease, Local, Global, Qt::LeftButton, Qt::NoButton, Modifiers);
            // The view is checked again before the release because handling the press may have
            // destroyed it.
            if (View)
                QApplication::sendEvent(View, &Up);
        });
        // The menu still gets the press as usual, so it closes as before.
        return false;
    }

private:
    QPointer<QWidget> FView;
};

} // namespace

TGridFooter::TGridFooter(std::unique_ptr<IGridFooterHost> Host)
    : FHost(std::move(Host))
{
    // The popup belongs to the grid's control, and the click-through filter belongs to the popup's
    // menu.
    FTitlePopup = new TPopupMenu(FHost->Control());
    new TPopupClickThrough(FTitlePopup->Menu(), FHost->View());
}

TGridFooter::~TGridFooter()
{
    // Neither grid of a couple reaches back into the other once it goes.
    if (FFooterGrid)
        FFooterGrid->FMasterGrid = nullptr;
    if (FMasterGrid)
        FMasterGrid->FFooterGrid = nullptr;
}

// ---- the aggregates

void TGridFooter::Recalculate(bool UseForPopup)
{
    // Tells FillTitlePopup whether these results serve the popup or must be recalculated when it
    // opens.
    FUseCalculatedForPopup = UseForPopup;
    // A hidden field is left out as a column without one: nothing is added up of it.
    std::vector<TField*> Fields;
    // One entry per column, in column order, so the results line up with the columns; a masked
    // field goes in as nullptr.
    for (int i = 0; i < FHost->Columns()->Count(); ++i) {
        TField* F = FHost->Columns()->Items(i)->Field();
        Fields.push_back(FHost->Mask(F) ? nullptr : F);
    }
    // A supplier from the host provides the results. Otherwise they are computed, with distinct
    // values only when the popup lists them and its items ask for them.
    if (const auto Supplier = FHost->AggregatesSupplier())
        FAggregates.Supply(Fields, Supplier);
    else {
        const bool Distinct =
            FHost->TitlePopupDistinctValues() && TGridAggregates::AsksDistinct(FHost->TitlePopupItems()->Text());
        TDataSet* DS = FHost->Active() ? FHost->DataSet() : nullptr;
        // A scan runs only on an active dataset with at least one field to add up; otherwise
        // Calculate gets no dataset and no picked test. The hourglass cursor lasts until Cursor
        // leaves scope.
        if (DS && std::any_of(Fields.begin(), Fields.end(), [](const TField* F) { return F; })) {
            const TCursorRestorer Cursor(SetHourGlass());
            FHost->Scan([&] { FAggregates.Calculate(DS, Fields, Distinct, FHost->PickedTest()); });
        }
        else
            FAggregates.Calculate(nullptr, Fields, Distinct, {});
    }
    FHost->RepaintFooter();
}

QString TGridFooter::TagsReplaced(TField* Field, const QString& Mask)
{
    // A masked field's footer is the mask's text in place of any aggregate.
    if (const std::optional<QString> Hidden = FHost->Mask(Field))
        return *Hidden;
    QString Text = Mask;
    // Values, which the title popup keeps as the text to copy, is not needed for the footer.
    QString Values;
    ReplaceTags(Text, Field, FAggregates.Of(Field), true, Values);
    return Text;
}

void TGridFooter::ReplaceTags(QString& Text, TField* Field, const TSummaryResults& SR, bool ForFooter,
                              QString& Values)
{
    // ForFooter picks the host's tag texts for the footer or for the popup.
    TGridAggregates::ReplaceTags(Text, Field, SR, FHost->TagText(ForFooter), Values);
}

// ---- the strip

void TGridFooter::Paint()
{
    TFooterRow* Footer = FHost->FooterRow();
    if (!FHost->Showing() || !Footer->FooterVisible())
        return;
    TCanvas* C = FHost->PaintContext().Canvas;
    const TRect R = Footer->FooterRect();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(FHost->Color());
    C->FillRect(R);
    QString Simple = Footer->SimpleText();
    // The host can end the drawing here by returning false, after the strip has been filled with
    // the grid's colour.
    if (!FHost->DrawFooterRow(R, Simple))
        return;
    TColor LineColor = Footer->CellLinesColor();
    if (LineColor == clNone)
        LineColor = FHost->Classic() ? static_cast<TColor>(0xC0C0C0) : static_cast<TColor>(0xF0F0F0);
    // clNone for the footer's colour means the grid's colour.
    const TColor BackColor = Footer->Color() == clNone ? FHost->Color() : Footer->Color();
    DrawBackgrounds(BackColor, LineColor);
    DrawTexts(BackColor);
    // The simple text is drawn last, over the cell texts.
    if (!Simple.isEmpty())
        DrawSimpleText(R, Simple);
}

void TGridFooter::DrawBackgrounds(TColor BackColor, TColor LineColor)
{
    TCanvas* C = FHost->PaintContext().Canvas;
    const TFooterRow* Footer = FHost->FooterRow();
    for (int ACol = 0; ACol < FHost->ColCount(); ++ACol) {
        const TRect Cell = Footer->FooterCellRect(ACol);
        // Cells under 3 pixels wide are skipped, here and in DrawTexts, so squeezed columns draw
        // nothing.
        if (Cell.Right - Cell.Left < 3)
            continue;
        if (ACol == FHost->IndicatorCol()) {
            TRect Inner = Cell;
            InflateRect(Inner, -1, -1);
            // The indicator cell gets the fixed background, inset by 1 pixel, inside its frame.
            FHost->DrawFixedBackground(Inner, ACol);
        }
        else {
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(BackColor);
            C->FillRect(Cell);
        }
        if (Footer->ShowCellLines())
            DrawFrame(C, Cell, LineColor);
    }
}

bool TGridFooter::CellText(TCanvas* C, int ACol, const TRect& Cell, QString& Text, TAlignment& Align)
{
    TFooterRow* Footer = FHost->FooterRow();
    C->SetFont(Footer->Font());
    TField* Field = nullptr;
    const int DataCol = FHost->DataColumn(ACol);
    // The indicator column shows the footer's fixed text in the fixed column's alignment; a data
    // column shows its field's footer text in the column's alignment; any other grid column gets
    // no text.
    if (ACol == FHost->IndicatorCol()) {
        if (Footer->ParentFont())
            C->SetFont(FHost->FixedColText()->Font());
        Align = FHost->FixedColText()->TextAlign();
        Text = Footer->FixedColText();
    }
    else if (DataCol >= 0 && DataCol < FHost->Columns()->Count()) {
        TColumn* Column = FHost->Columns()->Items(DataCol);
        Field = Column->Field();
        if (Footer->ParentFont())
            C->SetFont(Column->Font());
        Align = Column->Alignment();
        Text = Field ? Footer->GetFooterText(Field) : QString();
    }
    else
        return false;
    // Order matters: the footer's or the parent's font first, then bold, then the field's footer
    // parameters, which may change the alignment and the font again.
    if (Footer->BoldText())
        C->Font()->SetStyle(C->Font()->Style() | fsBold);
    if (Field)
        TFooterRow::UseFooterParams(Footer->GetFooterParams(Field), Align, C->Font());
    // The host may change the text or veto the cell by returning false; an empty text also draws
    // nothing.
    return FHost->DrawFooterCell(Cell, DataCol, Field, Text) && !Text.isEmpty();
}

void TGridFooter::DrawTexts(TColor BackColor)
{
    const TCellPaintContext Paint = FHost->PaintContext();
    TCanvas* C = Paint.Canvas;
    TFooterRow* Footer = FHost->FooterRow();
    const TRect Strip = Footer->FooterRect();
    // Right edge plus 3 of the last text drawn; a right-aligned text that overflows runs left only
    // to there, so it never covers the text before it.
    int LastRight = 0;
    for (int ACol = 0; ACol < FHost->ColCount(); ++ACol) {
        TRect Cell = Footer->FooterCellRect(ACol);
        if (Cell.Right - Cell.Left < 3)
            continue;
        if (ACol == FHost->IndicatorCol())
            LastRight = Cell.Right + 3;
        QString Text;
        TAlignment Align = taLeftJustify;
        if (!CellText(C, ACol, Cell, Text, Align))
            continue;
        // The text keeps 3 pixels clear at each side and 1 pixel at the top and bottom.
        Cell.Left += 3;
        Cell.Right -= 3;
        ++Cell.Top;
        --Cell.Bottom;
        C->Brush()->SetStyle(bsClear);
        const int LineHeight = Paint.Measurer->TextHeight(C, QStringLiteral("Wg"));
        // A cell at least two lines tall takes "|" as a line break and wraps its text inside the
        // cell, without running over its neighbours.
        if (Cell.Bottom - Cell.Top >= 2 * LineHeight) {
            Text.replace(u'|', QStringLiteral("\r\n"));
            const int Flags = TCellPaintContext::DrawTextFlags(Align, taVerticalCenter, false);
            Paint.DrawTextInRect(Cell, Text, Flags, taVerticalCenter, QStringLiteral("###"));
            LastRight = Cell.Right + 3;
            continue;
        }
        const int Width = Paint.TextWidth(Text);
        // Only a data column's text wider than its cell overflows; every other text is cut with an
        // ellipsis.
        if (ACol > FHost->IndicatorCol() && Width > Cell.Right - Cell.Left) {
            if (Align != taRightJustify) {
                // Runs on over the following columns that show nothing of their own.
                int Right = Cell.Right;
                // A left or centred text extends right through the following cells whose field
                // defines no footer of its own, stopping at the first that does. Example: Left
                // 103, Right 177, text 150 wide, the next cell ending at 300: Right becomes
                // min(297, 103 + 152 = 255, Strip.Right), so 255 in a wide strip.
                for (int Next = ACol + 1; Next < FHost->ColCount(); ++Next) {
                    const int DataCol = FHost->DataColumn(Next);
                    const TDBGridColumns* Columns = FHost->Columns();
                    const TField* F = DataCol < Columns->Count() ? Columns->Items(DataCol)->Field() : nullptr;
                    if (F && Footer->IsFooterDefined(F))
                        break;
                    Right = std::max(Right, Footer->FooterCellRect(Next).Right - 3);
                }
                Cell.Right = std::min({Right, Cell.Left + Width + 2, Strip.Right});
            }
            else if (Cell.Left - LastRight > 3)
                Cell.Left = std::max(LastRight, Cell.Right - Width - 2);
            // With cell lines the widened rectangle is refilled, so the lines it crosses do not
            // show through the text.
            if (Footer->ShowCellLines()) {
                C->Brush()->SetStyle(bsSolid);
                C->Brush()->SetColor(BackColor);
                C->FillRect(Cell);
                C->Brush()->SetStyle(bsClear);
            }
        }
        // A single line still too wide ends in an ellipsis.
        const int Flags = TCellPaintContext::DrawTextFlags(Align, taVerticalCenter, true) | DT_END_ELLIPSIS;
        Paint.DrawTextInRect(Cell, Text, Flags, taVerticalCenter, QString());
        LastRight = Cell.Right + 3;
    }
    // The brush is left solid for the painting that follows.
    C->Brush()->SetStyle(bsSolid);
}

void TGridFooter::DrawSimpleText(const TRect& Strip, const QString& Text)
{
    const TCellPaintContext Paint = FHost->PaintContext();
    TCanvas* C = Paint.Canvas;
    TFooterRow* Footer = FHost->FooterRow();
    TRect R = Strip;
    // The simple text spans from the indicator column's right edge to the last cell's right edge
    // within the strip, inset by 2 and 1 pixels.
    if (FHost->IndicatorCol() >= 0)
        R.Left = Footer->FooterCellRect(FHost->IndicatorCol()).Right;
    const TRect Last = Footer->FooterCellRect(FHost->ColCount() - 1);
    R.Right = std::min(Last.Right, Strip.Right);
    InflateRect(R, -2, -1);
    C->SetFont(Footer->Font());
    if (Footer->BoldText())
        C->Font()->SetStyle(C->Font()->Style() | fsBold);
    C->Brush()->SetStyle(bsClear);
    const int Flags =
        TCellPaintContext::DrawTextFlags(Footer->SimpleTextAlign(), taVerticalCenter, true) | DT_END_ELLIPSIS;
    Paint.DrawTextInRect(R, Text, Flags, taVerticalCenter, QString());
    C->Brush()->SetStyle(bsSolid);
}

// ---- the title popup

void TGridFooter::PopupTitle(int DataCol, const QPoint& At)
{
    FillTitlePopup(DataCol);
    // An empty menu is not shown.
    if (FTitlePopup && FTitlePopup->Items()->Count() > 0)
        FTitlePopup->Popup(At.x(), At.y());
}

void TGridFooter::FillTitlePopup(int DataCol)
{
    if (!FTitlePopup)
        return;
    TMenuItem* Root = FTitlePopup->Items();
    Root->Clear();
    const TStrings* Lines = FHost->TitlePopupItems();
    // With no lines, the host is asked for its defaults before the checks below.
    if (Lines->Count() == 0)
        FHost->FillDefaultTitlePopupItems();
    if (!FHost->TitlePopup() || Lines->Text().trimmed().isEmpty())
        return;
    // DataCol is used as a column index without a check, so callers must pass one within the
    // columns.
    TColumn* Column = FHost->Columns()->Items(DataCol);
    TField* Field = Column->Field();
    // Results calculated for the footer alone are recalculated for the popup as it opens.
    if (!FUseCalculatedForPopup)
        Recalculate(false);
    const TSummaryResults SR = FAggregates.Of(Field);
    // Menu texts mark a shortcut letter with "&": one taken from the data must show as itself.
    const auto Escaped = [](QString S) { return S.replace(u'&', QStringLiteral("&&")); };
    // Tags: 1 marks items that copy nothing (the heading, separators, the masked text, headers of
    // distinct values); 2 marks items whose Hint is the text TitlePopupItemClick copies.
    const auto AddItem = [this](TMenuItem* Parent, const QString& Caption, int Tag, const QString& Hint) {
        auto* Item = new TMenuItem(FTitlePopup);
        Item->SetCaption(Caption);
        Item->SetTag(Tag);
        Item->SetHint(Hint);
        Item->OnClick = [this](TObject* Sender) { TitlePopupItemClick(Sender); };
        Parent->Add(Item);
        return Item;
    };
    AddItem(Root, Escaped(Column->Title()->Caption() + u':'), 1, QString())->SetEnabled(false);
    AddItem(Root, QStringLiteral("-"), 1, QString());
    // A masked field shows only its heading and the mask's text, no aggregates.
    if (const std::optional<QString> Hidden = FHost->Mask(Field)) {
        AddItem(Root, Escaped(*Hidden), 1, QString())->SetEnabled(false);
        return;
    }
    for (int i = 0; i < Lines->Count(); ++i) {
        QString Line = Lines->Strings(i).trimmed();
        const bool Distinct = TGridAggregates::AsksDistinct(Line);
        // Lines asking for distinct values are dropped when the popup does not list them.
        if (Distinct && !FHost->TitlePopupDistinctValues())
            continue;
        QString Values;
        ReplaceTags(Line, Field, SR, false, Values);
        // A line of "-" stays a separator and is not escaped.
        TMenuItem* Item = AddItem(Root, Line == u"-" ? Line : Escaped(Line), Distinct ? 1 : 2, Values);
        if (!Distinct)
            continue;
        // A frequent text copies itself.
        for (const TDistinctValues& D : SR.DistinctValues)
            AddItem(Item, Escaped(QStringLiteral("%1 (%2)").arg(D.Value).arg(D.Count)), 2, D.Value);
    }
}

void TGridFooter::TitlePopupItemClick(TObject* Sender)
{
    // An item without a text to copy leaves the clipboard as it is.
    const auto* Item = dynamic_cast<const TMenuItem*>(Sender);
    // Only tag-2 items with a text in their Hint copy it.
    if (Item && Item->Tag() >= 2 && !Item->Hint().isEmpty())
        QGuiApplication::clipboard()->setText(Item->Hint());
}

// ---- the footer grid

void TGridFooter::SetFooterGrid(TGridFooter* Footer, const QString& Prefix, bool ShowHSBarMaster,
                                bool ShowHSBarFooter)
{
    // The old footer grid forgets this grid first; passing this grid itself or null just ends the
    // couple.
    if (FFooterGrid)
        FFooterGrid->FMasterGrid = nullptr;
    FFooterGrid = Footer == this ? nullptr : Footer;
    FFooterGridFieldPrefix = Prefix;
    if (!FFooterGrid)
        return;
    // A footer grid serves one grid at a time: the grid it served before lets go of it.
    if (FFooterGrid->FMasterGrid)
        FFooterGrid->FMasterGrid->FFooterGrid = nullptr;
    FFooterGrid->FMasterGrid = this;
    FHost->ShowHorzScrollBar(ShowHSBarMaster);
    FFooterGrid->FHost->ShowHorzScrollBar(ShowHSBarFooter);
    // The footer grid's columns are locked against sizing, since SyncFooterGrid copies their
    // widths from this grid's columns.
    FFooterGrid->FHost->LockColumnSizing();
    SyncFooterGrid();
}

void TGridFooter::TopLeftChanged()
{
    // When this grid scrolls, its footer grid is given the same left column.
    if (FFooterGrid)
        Follow(*FFooterGrid, FHost->LeftCol());
    if (FMasterGrid)
        FMasterGrid->Follow(*FMasterGrid, FHost->LeftCol());
}

void TGridFooter::Follow(TGridFooter& Other, int Col)
{
    // The grid that scrolled is not scrolled back.
    if (FUpdating)
        return;
    // FUpdating is restored to false when Follow returns, so only the scroll it causes is ignored.
    const QScopedValueRollback Updating(FUpdating, true);
    Other.FHost->SetLeftCol(Col);
}

void TGridFooter::SyncFooterGrid()
{
    // FUpdating also keeps changes to the columns made here from starting another sync.
    if (!FFooterGrid || FUpdating)
        return;
    const QScopedValueRollback Updating(FUpdating, true);
    TDBGridColumns* Own = FHost->Columns();
    TDBGridColumns* Theirs = FFooterGrid->FHost->Columns();
    // Columns made for the fields become the footer grid's own: adding one would drop them.
    if (Theirs->State() == csDefault)
        Theirs->SetState(csCustomized);
    Theirs->BeginUpdate();
    for (int I = 0; I < Own->Count(); ++I) {
        const TColumn* Master = Own->Items(I);
        const QString Name = FFooterGridFieldPrefix + Master->FieldName();
        TColumn* Match = nullptr;
        TColumn* Unbound = nullptr;
        for (int J = I; J < Theirs->Count() && !Match; ++J) {
            TColumn* C = Theirs->Items(J);
            if (AnsiSameText(C->FieldName(), Name))
                Match = C;
            else if (C->FieldName().isEmpty())
                Unbound = C;
        }
        if (!Match)
            Match = Unbound ? Unbound : Theirs->Add();
        Match->SetIndex(I);
        Match->SetVisible(Master->Visible());
        // A hidden column reports no width; the footer column keeps its own meanwhile.
        if (Master->Visible())
            Match->SetWidth(Master->Width());
    }
    Theirs->EndUpdate();
    // Last, the footer grid scrolls to this grid's left column.
    FFooterGrid->FHost->SetLeftCol(FHost->LeftCol());
}
