// Footer aggregates: one walk over the records computes every column's sum, extremes, average, counts (over all
// records and over the picked ones) and, when the title popup asks for them, the most frequent texts. The footer
// and the title popup show them through text masks with tags; the popup copies a value to the clipboard. A second
// grid may serve as the footer, kept under this grid's columns.
#include "grid/vDBGrid.h"

#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "platform/db/RowReader.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxDistinctValues = 25;
const QString DistinctTag = QStringLiteral("%DISTINCTVALUES");

// The tags in the order they are replaced.
enum TSummaryTag {
    stSum, stMin, stMax, stAvg, stCountVal, stCountNull, stCountAll, stSelSum, stSelMin, stSelMax, stSelAvg,
    stSelCountVal, stSelCountNull, stSelCountAll, stDistinctValues, stTagCount
};
const QString TagNames[stTagCount] = {
    QStringLiteral("%SUM"), QStringLiteral("%MIN"), QStringLiteral("%MAX"), QStringLiteral("%AVG"),
    QStringLiteral("%COUNTVAL"), QStringLiteral("%COUNTNULL"), QStringLiteral("%COUNTALL"),
    QStringLiteral("%SELSUM"), QStringLiteral("%SELMIN"), QStringLiteral("%SELMAX"), QStringLiteral("%SELAVG"),
    QStringLiteral("%SELCOUNTVAL"), QStringLiteral("%SELCOUNTNULL"), QStringLiteral("%SELCOUNTALL"), DistinctTag};

enum class TValueKind { Number, DateTime, Boolean, Other };

TValueKind KindOf(const TField* F)
{
    if (dynamic_cast<const TNumericField*>(F))
        return TValueKind::Number;
    if (IsDateTimeField(F))
        return TValueKind::DateTime;
    if (dynamic_cast<const TBooleanField*>(F))
        return TValueKind::Boolean;
    return TValueKind::Other;
}

// The value of a number, date or boolean field as a float; false for a null. Stored numbers are read straight
// from the dataset's rows, the rest through the field.
bool ReadValue(const TField* F, TValueKind Kind, double& V)
{
    if (const TDataSet* DS = F->DataSet(); DS && DS->GetFieldFloat(F, V))
        return true;
    if (F->IsNull())
        return false;
    V = Kind == TValueKind::Boolean ? (F->AsBoolean() ? 1 : 0) : F->AsFloat();
    return true;
}

// Running sums of one side (all records, or the picked ones). The sum is kept in extended precision: a column
// of values near the largest double neither overflows on the way nor loses its average.
struct TRunning {
    long double Sum = 0;
    double Min = 0;
    double Max = 0;
    int CountValues = 0;
    int CountEmpty = 0;

    void Add(double V)
    {
        if (CountValues == 0 || V < Min)
            Min = V;
        if (CountValues == 0 || V > Max)
            Max = V;
        Sum += V;
        ++CountValues;
    }
    double Average(bool Round) const
    {
        if (CountValues == 0)
            return 0;
        const auto A = static_cast<double>(Sum / CountValues);
        return Round ? RoundSignificant(A) : A;
    }
};

// One column's accumulation over the walk.
class TColumnSums {
public:
    TColumnSums(TField* F, bool Distinct) : FField(F), FKind(KindOf(F)), FDistinct(Distinct) {}

    // Adds every record's value to the sums of all records, read straight from a column stored as numbers; false,
    // nothing added, for a field read otherwise or texts to count.
    bool AddStored(const TDataSet& DS)
    {
        if (FDistinct || FKind == TValueKind::Other)
            return false;
        // Summed in a local, which stays in registers through the loop.
        TRunning All = FAll;
        if (!DS.ForEachViewNumber(FField, [&All](double V) { All.Add(V); }, [&All] { ++All.CountEmpty; }))
            return false;
        FAll = All;
        return true;
    }

    // Adds the current record's value to the picked records' sums only.
    void AddPicked()
    {
        double V = 0;
        if (ReadValue(FField, FKind, V))
            FSel.Add(V);
        else
            ++FSel.CountEmpty;
    }

    void Add(bool IsSel)
    {
        double V = 0;
        const bool HasValue = FKind == TValueKind::Other ? !FField->IsNull() : ReadValue(FField, FKind, V);
        if (!HasValue) {
            ++FAll.CountEmpty;
            FSel.CountEmpty += IsSel;
            return;
        }
        if (FKind == TValueKind::Other) {
            ++FAll.CountValues;
            FSel.CountValues += IsSel;
        }
        else {
            FAll.Add(V);
            if (IsSel)
                FSel.Add(V);
        }
        if (FDistinct)
            AddDistinct(FField->DisplayText());
    }

    void Store(TSummaryResults& SR)
    {
        // The date of an average keeps its time of day: six significant digits would round it to 2.4 hours.
        const bool Round = FKind != TValueKind::DateTime;
        SR.Sum = static_cast<double>(FAll.Sum);
        SR.Min = FAll.Min;
        SR.Max = FAll.Max;
        SR.Avg = FAll.Average(Round);
        SR.CountValues = FAll.CountValues;
        SR.CountEmpty = FAll.CountEmpty;
        SR.SelSum = static_cast<double>(FSel.Sum);
        SR.SelMin = FSel.Min;
        SR.SelMax = FSel.Max;
        SR.SelAvg = FSel.Average(Round);
        SR.SelCountValues = FSel.CountValues;
        SR.SelCountEmpty = FSel.CountEmpty;
        SR.DistinctValueCount = static_cast<int>(FTexts.size());
        // The most frequent first, ties by text without regard to case.
        const auto Before = [](const TDistinctValues& A, const TDistinctValues& B) {
            return A.Count != B.Count ? A.Count > B.Count : AnsiCompareText(A.Value, B.Value) < 0;
        };
        const auto Kept = std::min<std::size_t>(FTexts.size(), MaxDistinctValues);
        std::partial_sort(FTexts.begin(), FTexts.begin() + static_cast<std::ptrdiff_t>(Kept), FTexts.end(), Before);
        SR.DistinctValues.assign(FTexts.begin(), FTexts.begin() + static_cast<std::ptrdiff_t>(Kept));
    }

private:
    void AddDistinct(const QString& Text)
    {
        // Texts that differ only in case count as one; the first one met is shown.
        const QString Key = AnsiUpperCase(Text);
        if (const auto It = FIndex.constFind(Key); It != FIndex.cend()) {
            ++FTexts[static_cast<std::size_t>(It.value())].Count;
            return;
        }
        FIndex.insert(Key, static_cast<int>(FTexts.size()));
        FTexts.push_back({Text, 1});
    }

    TField* FField;
    TValueKind FKind;
    bool FDistinct;
    TRunning FAll;
    TRunning FSel;
    QHash<QString, int> FIndex;
    std::vector<TDistinctValues> FTexts;
};

// The text of one tag for Field; an extreme or average of a column without values shows nothing.
QString TagText(int Tag, const TField* Field, const TSummaryResults& SR)
{
    switch (Tag) {
    case stCountVal: return QString::number(SR.CountValues);
    case stCountNull: return QString::number(SR.CountEmpty);
    case stCountAll: return QString::number(static_cast<qint64>(SR.CountValues) + SR.CountEmpty);
    case stSelCountVal: return QString::number(SR.SelCountValues);
    case stSelCountNull: return QString::number(SR.SelCountEmpty);
    case stSelCountAll: return QString::number(static_cast<qint64>(SR.SelCountValues) + SR.SelCountEmpty);
    case stDistinctValues: return QString::number(SR.DistinctValueCount);
    default: break;
    }
    if (!Field)
        return {};
    const bool Sel = Tag >= stSelSum;
    const bool IsSum = Tag == stSum || Tag == stSelSum;
    const double Values[] = {SR.Sum, SR.Min, SR.Max, SR.Avg, 0, 0, 0, SR.SelSum, SR.SelMin, SR.SelMax, SR.SelAvg};
    const double V = Values[Tag];
    // An application's own results (OnRecalculateSummaryResult) may come without counts: a value it set shows.
    if (!IsSum && (Sel ? SR.SelCountValues : SR.CountValues) == 0 && V == 0)
        return {};
    switch (KindOf(Field)) {
    case TValueKind::Number:
        return FormatFloat(static_cast<const TNumericField*>(Field)->DisplayFormat(), V);
    case TValueKind::DateTime:
        return IsSum ? QString() : FormatDateTime(static_cast<const TDateTimeField*>(Field)->DisplayFormat(), V);
    case TValueKind::Boolean:
        if (IsSum)
            return QString::number(static_cast<qint64>(std::llround(V)));
        return V != 0 ? FormatFloat(QStringLiteral("0.000"), V) : QStringLiteral("0");
    case TValueKind::Other:
        break;
    }
    return {};
}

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

void TvDBGrid::LetTitlePopupClicksThrough()
{
    if (FTitlePopup && FTitlePopup->Menu())
        new TPopupClickThrough(FTitlePopup->Menu(), Viewport());
}

double RoundSignificant(double V)
{
    if (V == 0 || !std::isfinite(V))
        return V;
    int D = 0;
    while (D > -15 && std::fabs(V) < std::pow(10.0, D + 5))
        --D;
    return RoundTo(V, D);
}

// ---- the calculation

void TvDBGrid::RecalculateSummaryResults(bool UseCalculatedSummaryForPopup)
{
    FUseCalculatedSummaryForPopup = UseCalculatedSummaryForPopup;
    FCalculateDistinctValues = FOptionsEx2->FixedCell()->TitlePopupDistinctValues()
        && FTitlePopupItems->Text().contains(DistinctTag, Qt::CaseInsensitive);
    const int N = Columns()->Count();
    std::vector<TSummaryResults> Results(static_cast<std::size_t>(N));
    for (int i = 0; i < N; ++i)
        Results[static_cast<std::size_t>(i)].Field = Columns()->Items(i)->Field();
    if (OnRecalculateSummaryResult) {
        for (TSummaryResults& SR : Results)
            OnRecalculateSummaryResult(this, SR.Field, SR);
    }
    else {
        // A column without a field has nothing to add; the columns after it still count.
        std::vector<std::pair<TColumnSums, TSummaryResults*>> Sums;
        for (TSummaryResults& SR : Results)
            if (SR.Field)
                Sums.emplace_back(TColumnSums(SR.Field, FCalculateDistinctValues), &SR);
        if (TDataSet* DS = GridDataSet(); !Sums.empty() && DS && IsActive()) {
            // The picked records are found first; the columns stored as numbers then add up their column at once
            // and read only the picked records, and one walk serves the others (distinct texts, fields read through
            // the dataset).
            const TCursorRestorer Cursor(SetHourGlass());
            AnnouncedScan(srAggregates, [&] {
                TRowReader Reader(DS);
                std::vector<int> Picked;
                for (int n = 0; Reader.Seek(n); ++n)
                    if (IsRowSelected(true, 0))
                        Picked.push_back(n);
                std::vector<TColumnSums*> ByRecord;
                for (auto& Column : Sums) {
                    if (!Column.first.AddStored(*DS)) {
                        ByRecord.push_back(&Column.first);
                        continue;
                    }
                    for (const int n : Picked)
                        if (Reader.Seek(n))
                            Column.first.AddPicked();
                }
                std::size_t Next = 0;
                for (int n = 0; !ByRecord.empty() && Reader.Seek(n); ++n) {
                    const bool IsSel = Next < Picked.size() && Picked[Next] == n;
                    Next += IsSel;
                    for (TColumnSums* Column : ByRecord)
                        Column->Add(IsSel);
                }
            });
        }
        for (auto& [Column, SR] : Sums)
            Column.Store(*SR);
    }
    FSummaryResultsArr = std::move(Results);
    PaintFooter();
}

TSummaryResults TvDBGrid::SummaryResults(const TField* Fld, bool Recalculate)
{
    if (Recalculate)
        RecalculateSummaryResults(false);
    if (Fld)
        for (const TSummaryResults& SR : FSummaryResultsArr)
            if (SR.Field == Fld)
                return SR;
    return {};
}

TSummaryResults TvDBGrid::SummaryResults(const TColumn* Column, bool Recalculate)
{
    return SummaryResults(Column ? Column->Field() : nullptr, Recalculate);
}

// ---- the tags

void TvDBGrid::ReplaceSummaryTags(QString& Text, TField* Field, const TSummaryResults& SR, bool ForFooter,
                                  QString& Values)
{
    Values.clear();
    QString Found[stTagCount];
    bool Present[stTagCount] = {};
    for (int Tag = 0; Tag < stTagCount; ++Tag) {
        if (!Text.contains(TagNames[Tag], Qt::CaseInsensitive))
            continue;
        QString S = TagText(Tag, Field, SR);
        if (OnGetSummaryResult)
            OnGetSummaryResult(this, Field, SR, TagNames[Tag], ForFooter, S);
        Present[Tag] = true;
        Found[Tag] = S;
        if (!Values.isEmpty())
            Values += QStringLiteral("; ");
        Values += S;
    }
    // One pass from left to right: a replacement that holds a tag stays as it is.
    QString Result;
    qsizetype Pos = 0;
    while (Pos < Text.size()) {
        const qsizetype At = Text.indexOf(u'%', Pos);
        if (At < 0)
            break;
        Result += QStringView(Text).mid(Pos, At - Pos);
        int Match = -1;
        for (int Tag = 0; Tag < stTagCount; ++Tag)
            if (Present[Tag] && QStringView(Text).mid(At).startsWith(TagNames[Tag], Qt::CaseInsensitive)
                && (Match < 0 || TagNames[Tag].size() > TagNames[Match].size()))
                Match = Tag;
        if (Match < 0) {
            Result += u'%';
            Pos = At + 1;
            continue;
        }
        Result += Found[Match];
        Pos = At + TagNames[Match].size();
    }
    Result += QStringView(Text).mid(Pos);
    Text = Result;
}

QString TvDBGrid::FooterTagsReplaced(TField* Field, const QString& Mask)
{
    QString Text = Mask;
    QString Values;
    ReplaceSummaryTags(Text, Field, SummaryResults(Field, false), true, Values);
    return Text;
}

// ---- the title popup

void TvDBGrid::DoContextPopup(const TPoint& MousePos, bool& Handled)
{
    const TGridCoord Cell = MouseCoord(MousePos.X, MousePos.Y);
    if (TitleRowIndex() < 0 || Cell.Y != TitleRowIndex() || Cell.X < 0) {
        TDBGrid::DoContextPopup(MousePos, Handled);
        return;
    }
    const QPoint At = Viewport()->mapToGlobal(ToQPoint(MousePos));
    const int DataCol = RawToDataColumn(Cell.X);
    if (DataCol >= 0 && DataCol < Columns()->Count()) {
        FillTitlePopup(DataCol);
        if (FTitlePopup && FTitlePopup->Items()->Count() > 0)
            FTitlePopup->Popup(At.x(), At.y());
    }
    else if (FTitleExPopupMenu) {
        FTitleExPopupMenu->SetPopupComponent(this);
        FTitleExPopupMenu->Popup(At.x(), At.y());
    }
    Handled = true;
    TDBGrid::DoContextPopup(MousePos, Handled);
}

void TvDBGrid::FillTitlePopup(int DataCol)
{
    if (!FTitlePopup)
        return;
    TMenuItem* Root = FTitlePopup->Items();
    Root->Clear();
    if (FTitlePopupItems->Count() == 0)
        FillDefaultTitlePopupItems();
    const TOptionsFixedCell* FixedCell = FOptionsEx2->FixedCell();
    if (!FixedCell->TitlePopup() || FTitlePopupItems->Text().trimmed().isEmpty())
        return;
    TColumn* Column = Columns()->Items(DataCol);
    TField* Field = Column->Field();
    const TSummaryResults SR = SummaryResults(Field, !FUseCalculatedSummaryForPopup);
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
    for (int i = 0; i < FTitlePopupItems->Count(); ++i) {
        QString Line = FTitlePopupItems->Strings(i).trimmed();
        const bool Distinct = Line.contains(DistinctTag, Qt::CaseInsensitive);
        if (Distinct && !FixedCell->TitlePopupDistinctValues())
            continue;
        QString Values;
        ReplaceSummaryTags(Line, Field, SR, false, Values);
        TMenuItem* Item = AddItem(Root, Line == u"-" ? Line : Escaped(Line), Distinct ? 1 : 2, Values);
        if (!Distinct)
            continue;
        // A frequent text copies itself.
        for (const TDistinctValues& D : SR.DistinctValues)
            AddItem(Item, Escaped(QStringLiteral("%1 (%2)").arg(D.Value).arg(D.Count)), 2, D.Value);
    }
}

void TvDBGrid::TitlePopupItemClick(TObject* Sender)
{
    // An item without a text to copy leaves the clipboard as it is.
    const auto* Item = dynamic_cast<const TMenuItem*>(Sender);
    if (Item && Item->Tag() >= 2 && !Item->Hint().isEmpty())
        QGuiApplication::clipboard()->setText(Item->Hint());
}

// ---- scrolling and the footer grid

void TvDBGrid::SetLeftCol(int ALeftCol)
{
    TDBGrid::SetLeftCol(ALeftCol);
}

int TvDBGrid::GetFieldNameColumnIndex(const QString& FieldName) const
{
    for (int i = 0; i < Columns()->Count(); ++i)
        if (AnsiSameText(Columns()->Items(i)->FieldName(), FieldName))
            return i;
    return -1;
}

void TvDBGrid::TopLeftChanged()
{
    TDBGrid::TopLeftChanged();
    PaintFooter();
    FTitleLineText->PosRight = 0;
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
    // While the footer grid is the one that scrolled, it is not scrolled back.
    if (FFooterGrid && !FooterGridUpdating) {
        FooterGridUpdating = true;
        FFooterGrid->SetLeftCol(LeftCol());
        FooterGridUpdating = false;
    }
    if (NotifyTopLeftChanged)
        NotifyTopLeftChanged(this);
}

void TvDBGrid::SetFooterDBGrid(TvDBGrid* FooterDBGrid, const QString& FooterFieldPrefix, bool ShowHSBarMaster,
                               bool ShowHSBarFooter)
{
    if (FFooterGrid && FFooterGrid != FooterDBGrid)
        FFooterGrid->NotifyTopLeftChanged = nullptr;
    FFooterGrid = FooterDBGrid == this ? nullptr : FooterDBGrid;
    FFooterGridFieldPrefix = FooterFieldPrefix;
    if (!FFooterGrid)
        return;
    FFooterGrid->FreeNotification(this);
    // Either grid may go first: the handler holds the master weakly.
    FFooterGrid->NotifyTopLeftChanged = [Master = TComponentRef<TvDBGrid>(this)](TObject* Sender) {
        auto* Footer = dynamic_cast<TvDBGrid*>(Sender);
        if (!Master || !Footer || Master->FooterGridUpdating)
            return;
        Master->FooterGridUpdating = true;
        Master->SetLeftCol(Footer->LeftCol());
        Master->FooterGridUpdating = false;
    };
    SetHorzScrollBar(ShowHSBarMaster);
    FFooterGrid->SetHorzScrollBar(ShowHSBarFooter);
    FFooterGrid->SetOptions(FFooterGrid->Options() & ~TDBGridOptions(dgColumnResize));
    SyncFooterGrid();
}

void TvDBGrid::SyncFooterGrid()
{
    if (!FFooterGrid || FooterGridUpdating)
        return;
    FooterGridUpdating = true;
    struct TDone {
        TvDBGrid* G;
        ~TDone() { G->FooterGridUpdating = false; }
    } Done {this};
    TDBGridColumns* Own = Columns();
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
    FFooterGrid->SetLeftCol(LeftCol());
}
