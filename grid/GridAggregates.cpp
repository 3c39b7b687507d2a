// The aggregates: one calculation computes every column's sum, extremes, average and counts (over all records and
// over the picked ones) and, when asked, the most frequent texts. A column stored as numbers adds up straight from
// the dataset's store; the others, and the picked records, are read record by record without moving the cursor.
#include "grid/GridAggregates.h"

#include "controls/vdbtool.h"
#include "platform/db/DB.h"
#include "platform/db/RowReader.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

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
    // Start beyond any value, so that the extremes need no test for the first one.
    double Min = std::numeric_limits<double>::infinity();
    double Max = -std::numeric_limits<double>::infinity();
    int CountValues = 0;
    int CountEmpty = 0;

    void Add(double V)
    {
        Min = std::min(Min, V);
        Max = std::max(Max, V);
        Sum += V;
        ++CountValues;
    }
    // The extremes; 0 without values.
    double Lowest() const { return CountValues ? Min : 0; }
    double Highest() const { return CountValues ? Max : 0; }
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
        // Added up in locals that stay in registers through the loop: the sum in extended precision, as Add keeps
        // it, each extreme in a register of its own, taken without a branch. They start from FAll and take the
        // values in the same order as Add would, so that the results are the same to the last bit.
        long double sum = FAll.Sum;
        double lowest = FAll.Min;
        double highest = FAll.Max;
        int values = 0;
        int empty = 0;
        const auto value = [&](double V) {
            lowest = std::min(lowest, V);
            highest = std::max(highest, V);
            sum += V;
            ++values;
        };
        if (!DS.ForEachViewNumber(FField, value, [&empty] { ++empty; }))
            return false;
        FAll.Sum = sum;
        FAll.Min = lowest;
        FAll.Max = highest;
        FAll.CountValues += values;
        FAll.CountEmpty += empty;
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
        SR.Min = FAll.Lowest();
        SR.Max = FAll.Highest();
        SR.Avg = FAll.Average(Round);
        SR.CountValues = FAll.CountValues;
        SR.CountEmpty = FAll.CountEmpty;
        SR.SelSum = static_cast<double>(FSel.Sum);
        SR.SelMin = FSel.Lowest();
        SR.SelMax = FSel.Highest();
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

// Adds every record of DS's view to Columns. The picked records are found first (none without a test); the
// columns stored as numbers then add up their column at once and read only the picked records, and one walk
// serves the others (distinct texts, fields read through the dataset).
void AddRecords(TDataSet& DS, const std::vector<TColumnSums*>& Columns, const TGridAggregates::TPickedTest& Picked)
{
    TRowReader Reader(&DS);
    std::vector<int> PickedRows;
    if (Picked)
        for (int n = 0; Reader.Seek(n); ++n)
            if (Picked())
                PickedRows.push_back(n);
    std::vector<TColumnSums*> ByRecord;
    for (TColumnSums* Column : Columns) {
        if (!Column->AddStored(DS)) {
            ByRecord.push_back(Column);
            continue;
        }
        for (const int n : PickedRows)
            if (Reader.Seek(n))
                Column->AddPicked();
    }
    std::size_t Next = 0;
    for (int n = 0; !ByRecord.empty() && Reader.Seek(n); ++n) {
        const bool IsSel = Next < PickedRows.size() && PickedRows[Next] == n;
        Next += IsSel;
        for (TColumnSums* Column : ByRecord)
            Column->Add(IsSel);
    }
}

} // namespace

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

void TGridAggregates::Calculate(TDataSet* DataSet, const std::vector<TField*>& Fields, bool Distinct,
                                const TPickedTest& Picked)
{
    std::vector<TSummaryResults> Results(Fields.size());
    // A column without a field has nothing to add; the columns after it still count.
    std::vector<TColumnSums> Sums;
    Sums.reserve(Fields.size());
    std::vector<TColumnSums*> Columns;
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        Results[i].Field = Fields[i];
        if (Fields[i])
            Columns.push_back(&Sums.emplace_back(Fields[i], Distinct));
    }
    if (DataSet && DataSet->Active() && !Columns.empty())
        AddRecords(*DataSet, Columns, Picked);
    for (std::size_t i = 0, Column = 0; i < Fields.size(); ++i)
        if (Fields[i])
            Sums[Column++].Store(Results[i]);
    FResults = std::move(Results);
}

void TGridAggregates::Supply(const std::vector<TField*>& Fields, const std::function<void(TSummaryResults&)>& Fill)
{
    std::vector<TSummaryResults> Results(Fields.size());
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        Results[i].Field = Fields[i];
        Fill(Results[i]);
    }
    FResults = std::move(Results);
}

TSummaryResults TGridAggregates::Of(const TField* Field) const
{
    if (Field)
        for (const TSummaryResults& SR : FResults)
            if (SR.Field == Field)
                return SR;
    return {};
}

// ---- the tags

bool TGridAggregates::AsksDistinct(const QString& Text)
{
    return Text.contains(DistinctTag, Qt::CaseInsensitive);
}

void TGridAggregates::ReplaceTags(QString& Text, TField* Field, const TSummaryResults& SR, const TTagTextHook& Hook,
                                  QString& Values)
{
    Values.clear();
    QString Found[stTagCount];
    bool Present[stTagCount] = {};
    for (int Tag = 0; Tag < stTagCount; ++Tag) {
        if (!Text.contains(TagNames[Tag], Qt::CaseInsensitive))
            continue;
        QString S = TagText(Tag, Field, SR);
        if (Hook)
            Hook(Field, SR, TagNames[Tag], S);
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

