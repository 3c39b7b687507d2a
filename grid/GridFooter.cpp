// The footer's views of the aggregates: the strip under the cells, per column its text mask with the aggregates put
// in, aligned and styled by the field's footer parameters (a text too wide for its cell runs on over neighbours that
// have nothing of their own; a simple text over the whole strip); the title popup; and a second grid serving as the
// footer, kept under the grid's columns.
#include "grid/GridFooter.h"

#include "base/vpictool.h"
#include "base/vtool.h"
#include "grid/vDBGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <typeinfo>

namespace {

// A left press on the grid that closes its title popup is a click on the grid, as it is anywhere else in the window:
// the popup would swallow it, and the first click on a title after the popup would be lost. Watches the presses
// that reach any popup while the title popup shows.
class TPopupClickThrough : public QObject {
public:
    TPopupClickThrough(QMenu* Menu, QWidget* View) : QObject(Menu), FView(View)
    {
        connect(Menu, &QMenu::aboutToShow, this, [this] { qApp->installEventFilter(this); });
        connect(Menu, &QMenu::aboutToHide, this, [this] { qApp->removeEventFilter(this); });
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::MouseButtonPress || !qobject_cast<QMenu*>(Watched) || !FView)
            return false;
        const auto* Press = static_cast<const QMouseEvent*>(Event);
        const QPoint Global = Press->globalPosition().toPoint();
        QWidget* Under = QApplication::widgetAt(Global);
        if (Press->button() != Qt::LeftButton || !Under || (Under != FView && !FView->isAncestorOf(Under)))
            return false;
        // Qt lets no such press through here; where it would, it must not arrive twice.
        static_cast<QWidget*>(Watched)->setAttribute(Qt::WA_NoMouseReplay);
        const QPointF Local = FView->mapFromGlobal(Global);
        const Qt::KeyboardModifiers Modifiers = Press->modifiers();
        QTimer::singleShot(0, FView, [View = FView, Local, Global, Modifiers] {
            if (!View)
                return;
            QMouseEvent Down(QEvent::MouseButtonPress, Local, Global, Qt::LeftButton, Qt::LeftButton, Modifiers);
            QApplication::sendEvent(View, &Down);
            QMouseEvent Up(QEvent::MouseButtonRelease, Local, Global, Qt::LeftButton, Qt::NoButton, Modifiers);
            if (View)
                QApplication::sendEvent(View, &Up);
        });
        return false;
    }

private:
    QPointer<QWidget> FView;
};

} // namespace

TGridFooter::TGridFooter(TvDBGrid& Grid)
    : FGrid(Grid)
{
    FTitlePopup = new TPopupMenu(&Grid);
    new TPopupClickThrough(FTitlePopup->Menu(), Grid.Viewport());
}

TGridFooter::~TGridFooter()
{
    // A footer grid that outlives its master must not reach back into it.
    if (FFooterGrid && FFooterGrid->FFooter && FFooterGrid->FFooter->FMasterGrid == &FGrid)
        FFooterGrid->FFooter->FMasterGrid.clear();
}

// ---- the aggregates

void TGridFooter::Recalculate(bool UseForPopup)
{
    FUseCalculatedForPopup = UseForPopup;
    std::vector<TField*> Fields;
    for (int i = 0; i < FGrid.Columns()->Count(); ++i)
        Fields.push_back(FGrid.Columns()->Items(i)->Field());
    if (FGrid.OnRecalculateSummaryResult)
        FAggregates.Supply(Fields,
                           [this](TSummaryResults& SR) { FGrid.OnRecalculateSummaryResult(&FGrid, SR.Field, SR); });
    else {
        const bool Distinct = FGrid.OptionsEx2()->FixedCell()->TitlePopupDistinctValues()
            && TGridAggregates::AsksDistinct(FGrid.TitlePopupItems()->Text());
        TDataSet* DS = FGrid.IsActive() ? FGrid.GridDataSet() : nullptr;
        if (DS && std::any_of(Fields.begin(), Fields.end(), [](const TField* F) { return F; })) {
            const TCursorRestorer Cursor(SetHourGlass());
            FGrid.AnnouncedScan(srAggregates, [&] { FAggregates.Calculate(DS, Fields, Distinct, PickedTest()); });
        }
        else
            FAggregates.Calculate(nullptr, Fields, Distinct, {});
    }
    FGrid.PaintFooter();
}

TGridAggregates::TPickedTest TGridFooter::PickedTest() const
{
    // The library's grid picks the records of SelectedRows: with none there, no record needs asking. A grid
    // derived from it may pick its own way, so it is asked for each record.
    if (typeid(FGrid) == typeid(TvDBGrid) && FGrid.SelectedRows()->Count() == 0)
        return {};
    return [this] { return FGrid.IsRowSelected(true, 0); };
}

QString TGridFooter::TagsReplaced(TField* Field, const QString& Mask)
{
    QString Text = Mask;
    QString Values;
    ReplaceTags(Text, Field, FAggregates.Of(Field), true, Values);
    return Text;
}

void TGridFooter::ReplaceTags(QString& Text, TField* Field, const TSummaryResults& SR, bool ForFooter,
                              QString& Values)
{
    TGridAggregates::TTagTextHook Hook;
    if (FGrid.OnGetSummaryResult)
        Hook = [this, ForFooter](TField* F, const TSummaryResults& R, const QString& Tag, QString& S) {
            FGrid.OnGetSummaryResult(&FGrid, F, R, Tag, ForFooter, S);
        };
    TGridAggregates::ReplaceTags(Text, Field, SR, Hook, Values);
}

// ---- the strip

void TGridFooter::Paint()
{
    if (!FGrid.Visible() || !FGrid.FooterRow()->FooterVisible())
        return;
    TFooterRow* Footer = FGrid.FooterRow();
    TCanvas* C = FGrid.Canvas();
    const TRect R = Footer->FooterRect();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(FGrid.Color());
    C->FillRect(R);
    bool DefaultDrawing = true;
    QString Simple = Footer->SimpleText();
    if (FGrid.OnDrawFooterRow)
        FGrid.OnDrawFooterRow(&FGrid, R, Simple, DefaultDrawing);
    if (!DefaultDrawing)
        return;
    TColor LineColor = Footer->CellLinesColor();
    if (LineColor == clNone)
        LineColor = FGrid.DrawingStyle() != gdsClassic ? static_cast<TColor>(0xF0F0F0) : static_cast<TColor>(0xC0C0C0);
    const TColor BackColor = Footer->Color() == clNone ? FGrid.Color() : Footer->Color();
    DrawBackgrounds(BackColor, LineColor);
    DrawTexts(BackColor);
    if (!Simple.isEmpty())
        DrawSimpleText(R, Simple);
}

void TGridFooter::DrawBackgrounds(TColor BackColor, TColor LineColor)
{
    TCanvas* C = FGrid.Canvas();
    for (int ACol = 0; ACol < FGrid.ColCount(); ++ACol) {
        const TRect Cell = FGrid.FooterRow()->FooterCellRect(ACol);
        if (Cell.Right - Cell.Left < 3)
            continue;
        if (ACol == FGrid.IndicatorColIndex()) {
            TRect Inner = Cell;
            InflateRect(Inner, -1, -1);
            FGrid.DrawCellBackground(Inner, FGrid.FixedColor(), gdFixed, ACol, -2);
        }
        else {
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(BackColor);
            C->FillRect(Cell);
        }
        if (FGrid.FooterRow()->ShowCellLines())
            DrawFrame(C, Cell, LineColor);
    }
}

bool TGridFooter::CellText(int ACol, const TRect& Cell, QString& Text, TAlignment& Align)
{
    TCanvas* C = FGrid.Canvas();
    TFooterRow* Footer = FGrid.FooterRow();
    C->SetFont(Footer->Font());
    TField* Field = nullptr;
    const int DataCol = FGrid.RawToDataColumn(ACol);
    if (ACol == FGrid.IndicatorColIndex()) {
        if (Footer->ParentFont())
            C->SetFont(FGrid.FixedColText()->Font());
        Align = FGrid.FixedColText()->TextAlign();
        Text = Footer->FixedColText();
    }
    else if (DataCol >= 0 && DataCol < FGrid.Columns()->Count()) {
        TColumn* Column = FGrid.Columns()->Items(DataCol);
        Field = Column->Field();
        if (Footer->ParentFont())
            C->SetFont(Column->Font());
        Align = Column->Alignment();
        Text = Field ? Footer->GetFooterText(Field) : QString();
    }
    else
        return false;
    if (Footer->BoldText())
        C->Font()->SetStyle(C->Font()->Style() | fsBold);
    if (Field)
        TFooterRow::UseFooterParams(Footer->GetFooterParams(Field), Align, C->Font());
    bool DefaultDrawing = true;
    if (FGrid.OnDrawFooterCell)
        FGrid.OnDrawFooterCell(&FGrid, Cell, DataCol, Field, Text, DefaultDrawing);
    return DefaultDrawing && !Text.isEmpty();
}

void TGridFooter::DrawTexts(TColor BackColor)
{
    TCanvas* C = FGrid.Canvas();
    TFooterRow* Footer = FGrid.FooterRow();
    const TRect Strip = Footer->FooterRect();
    int LastRight = 0;
    for (int ACol = 0; ACol < FGrid.ColCount(); ++ACol) {
        TRect Cell = Footer->FooterCellRect(ACol);
        if (Cell.Right - Cell.Left < 3)
            continue;
        if (ACol == FGrid.IndicatorColIndex())
            LastRight = Cell.Right + 3;
        QString Text;
        TAlignment Align = taLeftJustify;
        if (!CellText(ACol, Cell, Text, Align))
            continue;
        Cell.Left += 3;
        Cell.Right -= 3;
        ++Cell.Top;
        --Cell.Bottom;
        C->Brush()->SetStyle(bsClear);
        const int LineHeight = FGrid.CanvasTextHeight(QStringLiteral("Wg"));
        if (Cell.Bottom - Cell.Top >= 2 * LineHeight) {
            Text.replace(u'|', QStringLiteral("\r\n"));
            const int Flags = TvDBGrid::DrawTextFlags(Align, taVerticalCenter, false);
            FGrid.DrawTextInRect(Cell, Text, Flags, taVerticalCenter, QStringLiteral("###"));
            LastRight = Cell.Right + 3;
            continue;
        }
        const int Width = FGrid.CanvasTextWidth(Text);
        if (ACol > FGrid.IndicatorColIndex() && Width > Cell.Right - Cell.Left) {
            if (Align != taRightJustify) {
                // Runs on over the following columns that show nothing of their own.
                int Right = Cell.Right;
                for (int Next = ACol + 1; Next < FGrid.ColCount(); ++Next) {
                    const int DataCol = FGrid.RawToDataColumn(Next);
                    const TDBGridColumns* Columns = FGrid.Columns();
                    const TField* F = DataCol < Columns->Count() ? Columns->Items(DataCol)->Field() : nullptr;
                    if (F && Footer->IsFooterDefined(F))
                        break;
                    Right = std::max(Right, Footer->FooterCellRect(Next).Right - 3);
                }
                Cell.Right = std::min({Right, Cell.Left + Width + 2, Strip.Right});
            }
            else if (Cell.Left - LastRight > 3)
                Cell.Left = std::max(LastRight, Cell.Right - Width - 2);
            if (Footer->ShowCellLines()) {
                C->Brush()->SetStyle(bsSolid);
                C->Brush()->SetColor(BackColor);
                C->FillRect(Cell);
                C->Brush()->SetStyle(bsClear);
            }
        }
        const int Flags = TvDBGrid::DrawTextFlags(Align, taVerticalCenter, true) | DT_END_ELLIPSIS;
        FGrid.DrawTextInRect(Cell, Text, Flags, taVerticalCenter, QString());
        LastRight = Cell.Right + 3;
    }
    C->Brush()->SetStyle(bsSolid);
}

void TGridFooter::DrawSimpleText(const TRect& Strip, const QString& Text)
{
    TCanvas* C = FGrid.Canvas();
    TFooterRow* Footer = FGrid.FooterRow();
    TRect R = Strip;
    if (FGrid.IndicatorColIndex() >= 0)
        R.Left = Footer->FooterCellRect(FGrid.IndicatorColIndex()).Right;
    const TRect Last = Footer->FooterCellRect(FGrid.ColCount() - 1);
    R.Right = std::min(Last.Right, Strip.Right);
    InflateRect(R, -2, -1);
    C->SetFont(Footer->Font());
    if (Footer->BoldText())
        C->Font()->SetStyle(C->Font()->Style() | fsBold);
    C->Brush()->SetStyle(bsClear);
    const int Flags = TvDBGrid::DrawTextFlags(Footer->SimpleTextAlign(), taVerticalCenter, true) | DT_END_ELLIPSIS;
    FGrid.DrawTextInRect(R, Text, Flags, taVerticalCenter, QString());
    C->Brush()->SetStyle(bsSolid);
}

// ---- the title popup

void TGridFooter::PopupTitle(int DataCol, const QPoint& At)
{
    FillTitlePopup(DataCol);
    if (FTitlePopup && FTitlePopup->Items()->Count() > 0)
        FTitlePopup->Popup(At.x(), At.y());
}

void TGridFooter::FillTitlePopup(int DataCol)
{
    if (!FTitlePopup)
        return;
    TMenuItem* Root = FTitlePopup->Items();
    Root->Clear();
    const TStrings* Lines = FGrid.TitlePopupItems();
    if (Lines->Count() == 0)
        FGrid.FillDefaultTitlePopupItems();
    const TOptionsFixedCell* FixedCell = FGrid.OptionsEx2()->FixedCell();
    if (!FixedCell->TitlePopup() || Lines->Text().trimmed().isEmpty())
        return;
    TColumn* Column = FGrid.Columns()->Items(DataCol);
    TField* Field = Column->Field();
    if (!FUseCalculatedForPopup)
        Recalculate(false);
    const TSummaryResults SR = FAggregates.Of(Field);
    // Menu texts mark a shortcut letter with "&": one taken from the data must show as itself.
    const auto Escaped = [](QString S) { return S.replace(u'&', QStringLiteral("&&")); };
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
    for (int i = 0; i < Lines->Count(); ++i) {
        QString Line = Lines->Strings(i).trimmed();
        const bool Distinct = TGridAggregates::AsksDistinct(Line);
        if (Distinct && !FixedCell->TitlePopupDistinctValues())
            continue;
        QString Values;
        ReplaceTags(Line, Field, SR, false, Values);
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
    if (Item && Item->Tag() >= 2 && !Item->Hint().isEmpty())
        QGuiApplication::clipboard()->setText(Item->Hint());
}

// ---- the footer grid

void TGridFooter::SetFooterGrid(TvDBGrid* Footer, const QString& Prefix, bool ShowHSBarMaster, bool ShowHSBarFooter)
{
    if (FFooterGrid && FFooterGrid != Footer && FFooterGrid->FFooter->FMasterGrid == &FGrid)
        FFooterGrid->FFooter->FMasterGrid.clear();
    FFooterGrid = Footer == &FGrid ? nullptr : Footer;
    FFooterGridFieldPrefix = Prefix;
    if (!FFooterGrid)
        return;
    FFooterGrid->FreeNotification(&FGrid);
    FFooterGrid->FFooter->FMasterGrid = &FGrid;
    FGrid.SetHorzScrollBar(ShowHSBarMaster);
    FFooterGrid->SetHorzScrollBar(ShowHSBarFooter);
    FFooterGrid->SetOptions(FFooterGrid->Options() & ~TDBGridOptions(dgColumnResize));
    SyncFooterGrid();
}

void TGridFooter::TopLeftChanged()
{
    if (FFooterGrid)
        Follow(FFooterGrid, FGrid.LeftCol());
    if (FMasterGrid)
        FMasterGrid->FFooter->Follow(FMasterGrid, FGrid.LeftCol());
}

void TGridFooter::Follow(TvDBGrid* Other, int Col)
{
    // The grid that scrolled is not scrolled back.
    if (FUpdating)
        return;
    const QScopedValueRollback Updating(FUpdating, true);
    Other->SetLeftCol(Col);
}

void TGridFooter::Removed(const TComponent* Component)
{
    if (FFooterGrid == Component)
        FFooterGrid.clear();
    if (FMasterGrid == Component)
        FMasterGrid.clear();
}

void TGridFooter::SyncFooterGrid()
{
    if (!FFooterGrid || FUpdating)
        return;
    const QScopedValueRollback Updating(FUpdating, true);
    TDBGridColumns* Own = FGrid.Columns();
    TDBGridColumns* Theirs = FFooterGrid->Columns();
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
    FFooterGrid->SetLeftCol(FGrid.LeftCol());
}
