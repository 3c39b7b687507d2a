#include "platform/db/DB.h"
#include "platform/db/InnerState.h"
#include "platform/db/FilterExpr.h"
#include "platform/db/FilterTerm.h"
#include "platform/db/RowStore.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

TBookmark EncodeBookmark(qint64 Identity)
{
    TBookmark b(sizeof(qint64), Qt::Uninitialized);
    std::memcpy(b.data(), &Identity, sizeof(qint64));
    return b;
}

bool DecodeBookmark(const TBookmark& B, qint64& Identity)
{
    if (B.size() != static_cast<qsizetype>(sizeof(qint64)))
        return false;
    std::memcpy(&Identity, B.constData(), sizeof(qint64));
    return true;
}

bool IsTextValue(const QVariant& V)
{
    return V.typeId() == QMetaType::QString;
}

// Compares a stored value with a key as Locate does: texts by the options, other values by the field's type.
bool KeyMatches(const TField* Field, const QVariant& Value, const QVariant& Key, TLocateOptions Options)
{
    bool valueNull = !Value.isValid() || Value.isNull();
    bool keyNull = !Key.isValid() || Key.isNull();
    if (valueNull || keyNull)
        return valueNull && keyNull;
    if (IsTextValue(Value)) {
        QString v = Value.toString();
        QString k = Key.toString();
        Qt::CaseSensitivity cs = (Options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (Options & loPartialKey)
            return v.startsWith(k, cs);
        return v.compare(k, cs) == 0;
    }
    if (Value.typeId() == QMetaType::QByteArray)
        return Value.toByteArray() == Key.toByteArray();
    bool ok = false;
    double k = Key.toDouble(&ok);
    if (!ok) {
        try {
            k = Field->ConvertValue(Key).toDouble();
        } catch (const Exception&) {
            return false;
        }
    }
    return Value.toDouble() == k;
}

}  // namespace

// ---- The visible rows ------------------------------------------------------------------------------------------

bool TDataSet::RowInRange(TRowStore::Row R) const
{
    for (const TRangeKey& key : FRange) {
        QVariant v = FStore.Value(R, key.Column);
        bool vNull = !v.isValid() || v.isNull();
        bool kNull = !key.Value.isValid() || key.Value.isNull();
        if (vNull || kNull) {
            return false;
        }
        if (IsTextValue(v) ? v.toString() != key.Value.toString() : v.toDouble() != key.Value.toDouble())
            return false;
    }
    return true;
}

bool TDataSet::RowPasses(TRowStore::Row R) const
{
    if (!FFiltered)
        return true;
    auto* self = const_cast<TDataSet*>(this);
    TInnerState inner(self->FState, self->FInnerRow, dsFilter, R);
    if (FFilterExpr && !FFilterExpr->Matches(FStore, R))
        return false;
    if (OnFilterRecord) {
        bool accept = true;
        OnFilterRecord(self, accept);
        return accept;
    }
    return true;
}

void TDataSet::BuildView()
{
    FView.clear();
    FViewPosValid = false;
    TRowStore::Row count = FStore.RowCount();
    const bool plain = FRange.empty() && !FFiltered;
    // A filter over stored columns alone reads them straight, with no record to set for each row.
    const bool selected = !plain && FRange.empty() && FFilterExpr && !OnFilterRecord && FFilterExpr->Select(FStore, FView);
    if (!selected) {
        FView.reserve(count);
        for (TRowStore::Row r = 0; r < count; ++r) {
            if (FStore.Deleted(r))
                continue;
            if (plain || (RowInRange(r) && RowPasses(r)))
                FView.push_back(r);
        }
    }
    FViewInOrder = FSortKeys.empty();
    if (!FViewInOrder)
        SortView();
}

namespace {

// A visible row with a key of its first sort column, made so that comparing Key, then Tail orders the rows
// as the column's values do (taking Descending into account) and equal values by their stored order: most
// comparisons touch nothing else.
struct TSortEntry {
    std::uint64_t Key;
    std::uint64_t Tail;  // the key's Rest (see TRowStore::SortKey) above the row, in the low 32 bits

    TRowStore::Row Row() const { return static_cast<TRowStore::Row>(Tail); }
    // Null values take 0 and so come first; others their Rest plus 1.
    std::uint32_t Rank() const { return static_cast<std::uint32_t>(Tail >> 32); }
    bool operator<(const TSortEntry& B) const { return Key != B.Key ? Key < B.Key : Tail < B.Tail; }
};

// Texts equal in their first kMaxKeyDepth keys are compared whole.
constexpr int kMaxKeyDepth = 4;

// Sorts the visible rows by the sort keys: by the key of the first column, then by its next keys where texts
// share their beginnings, then by the other columns; equal rows keep their stored order.
class TViewSorter {
public:
    TViewSorter(const TRowStore& Store, const std::vector<TDataSet::TSortKey>& Keys)
        : FStore(Store), FKeys(Keys), FColumn(Keys.front().Column), FDescending(Keys.front().Descending)
    {
    }

    void Sort(std::vector<TRowStore::Row>& View)
    {
        std::vector<TSortEntry> entries(View.size());
        // Keys are read in stored order, which walks the store's memory once from start to end.
        std::vector<TRowStore::Row> rows(View);
        if (!std::is_sorted(rows.begin(), rows.end()))
            std::sort(rows.begin(), rows.end());
        for (std::size_t i = 0; i < rows.size(); ++i)
            Fill(entries[i], rows[i], 0);
        SortRange(entries.begin(), entries.end(), 0);
        for (std::size_t i = 0; i < View.size(); ++i)
            View[i] = entries[i].Row();
    }

private:
    using TIter = std::vector<TSortEntry>::iterator;

    void Fill(TSortEntry& E, TRowStore::Row R, int Depth) const
    {
        std::uint64_t key = 0;
        std::uint32_t rank = 0;
        if (!FStore.IsNull(R, FColumn)) {
            std::uint8_t rest = 0;
            key = FStore.SortKey(R, FColumn, true, Depth, rest);
            rank = rest + 1u;
        }
        if (FDescending) {
            key = ~key;
            rank = 255 - rank;
        }
        E.Key = key;
        E.Tail = (std::uint64_t(rank) << 32) | R;
    }

    std::uint32_t Rest(const TSortEntry& E) const { return (FDescending ? 255 - E.Rank() : E.Rank()) - 1; }
    bool IsNull(const TSortEntry& E) const { return E.Rank() == (FDescending ? 255u : 0u); }
    static bool SameKey(const TSortEntry& A, const TSortEntry& B) { return A.Key == B.Key && A.Rank() == B.Rank(); }

    // Many entries are first spread by 16 bits of their keys, below the bits all of them share, into buckets
    // that are then sorted alone: the cost per entry stays nearly the same as their number grows.
    static void SortEntries(TIter Begin, TIter End)
    {
        const std::size_t n = static_cast<std::size_t>(End - Begin);
        if (n < 4096) {
            std::sort(Begin, End);
            return;
        }
        std::uint64_t differ = 0;
        for (TIter e = Begin; e != End; ++e)
            differ |= e->Key ^ Begin->Key;
        if (differ == 0) {
            std::sort(Begin, End);
            return;
        }
        const int shift = std::max(0, 64 - std::countl_zero(differ) - 16);
        auto bucket = [shift](const TSortEntry& E) { return static_cast<std::size_t>((E.Key >> shift) & 0xFFFF); };
        std::vector<std::size_t> start(65537, 0);
        for (TIter e = Begin; e != End; ++e)
            ++start[bucket(*e) + 1];
        for (std::size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        std::vector<TSortEntry> spread(n);
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (TIter e = Begin; e != End; ++e)
            spread[next[bucket(*e)]++] = *e;
        std::copy(spread.begin(), spread.end(), Begin);
        for (std::size_t b = 0; b + 1 < start.size(); ++b)
            if (start[b + 1] - start[b] > 1)
                std::sort(Begin + static_cast<std::ptrdiff_t>(start[b]), Begin + static_cast<std::ptrdiff_t>(start[b + 1]));
    }

    // Entries of [Begin, End) are equal in their first column as far as Depth keys go.
    void SortRange(TIter Begin, TIter End, int Depth) const
    {
        SortEntries(Begin, End);
        for (TIter run = Begin; run != End;) {
            TIter next = run + 1;
            while (next != End && SameKey(*run, *next))
                ++next;
            if (next - run > 1) {
                const bool more = !IsNull(*run) && Rest(*run) > 8;  // the texts go on past this key
                if (more && Depth + 1 < kMaxKeyDepth) {
                    for (TIter e = run; e != next; ++e)
                        Fill(*e, e->Row(), Depth + 1);
                    SortRange(run, next, Depth + 1);
                } else if (more) {
                    SortWhole(run, next, 0);
                } else if (FKeys.size() > 1) {
                    SortWhole(run, next, 1);
                }
            }
            run = next;
        }
    }

    // Sorts by comparing the values of the sort columns from First on.
    void SortWhole(TIter Begin, TIter End, std::size_t First) const
    {
        std::sort(Begin, End, [this, First](const TSortEntry& A, const TSortEntry& B) {
            for (std::size_t k = First; k < FKeys.size(); ++k) {
                int c = FStore.Compare(A.Row(), B.Row(), FKeys[k].Column, true);
                if (c != 0)
                    return FKeys[k].Descending ? c > 0 : c < 0;
            }
            return A.Row() < B.Row();
        });
    }

    const TRowStore& FStore;
    const std::vector<TDataSet::TSortKey>& FKeys;
    const int FColumn;
    const bool FDescending;
};

}  // namespace

void TDataSet::SortView()
{
    TViewSorter(FStore, FSortKeys).Sort(FView);
}

void TDataSet::ApplyView()
{
    if (FState == dsInactive || FState == dsOpening)
        return;
    CheckBrowseMode();
    qint64 identity = 0;
    bool had = FCursor >= 0;
    if (had)
        identity = FStore.Identity(FView[static_cast<std::size_t>(FCursor)]);
    BuildView();
    int index = had ? FindIdentity(identity) : -1;
    FCursor = index >= 0 ? index : (FView.empty() ? -1 : 0);
    FActiveOverride = -1;
    FBof = index < 0;
    FEof = FView.empty();
    DataEvent(deDataSetChange);
}

void TDataSet::SetSortKeys(std::vector<TSortKey> Keys)
{
    FSortKeys = std::move(Keys);
    ApplyView();
}

void TDataSet::SetRange(std::vector<TRangeKey> Keys)
{
    FRange = std::move(Keys);
    if (FState == dsInactive || FState == dsOpening)
        return;
    CheckBrowseMode();
    BuildView();
    FCursor = FView.empty() ? -1 : 0;
    FActiveOverride = -1;
    FBof = true;
    FEof = FView.empty();
    DataEvent(deDataSetChange);
}

// ---- Filters ---------------------------------------------------------------------------------------------------

void TDataSet::SetFilter(const QString& Value)
{
    std::unique_ptr<TFilterExpr> expr;
    if (Active() && !Value.trimmed().isEmpty())
        expr = TFilterExpr::Parse(Value, *this, FFilterOptions);
    if (Active())
        CheckBrowseMode();
    FFilterText = Value;
    FFilterTerm.reset();
    FFilterExpr = std::move(expr);
    if (Active() && FFiltered)
        SetRange(FRange);
}

void TDataSet::SetFilterTerm(const TFilterTerm& Term, const QString& Text)
{
    std::unique_ptr<TFilterExpr> expr;
    if (Active() && !Term.IsEmpty())
        expr = TFilterExpr::Build(Term, *this, FFilterOptions);
    if (Active())
        CheckBrowseMode();
    FFilterText = Text;
    FFilterTerm = std::make_unique<TFilterTerm>(Term);
    FFilterExpr = std::move(expr);
    if (Active() && FFiltered)
        SetRange(FRange);
}

std::unique_ptr<TFilterExpr> TDataSet::MakeFilterExpr(TFilterOptions Options) const
{
    if (FFilterTerm)
        return FFilterTerm->IsEmpty() ? nullptr : TFilterExpr::Build(*FFilterTerm, *this, Options);
    return FFilterText.trimmed().isEmpty() ? nullptr : TFilterExpr::Parse(FFilterText, *this, Options);
}

void TDataSet::SetFiltered(bool Value)
{
    if (Value == FFiltered)
        return;
    if (Active()) {
        CheckBrowseMode();
        if (Value && !FFilterExpr)
            FFilterExpr = MakeFilterExpr(FFilterOptions);
    }
    FFiltered = Value;
    if (Active())
        SetRange(FRange);
}

void TDataSet::SetFilterOptions(TFilterOptions Value)
{
    if (Value == FFilterOptions)
        return;
    std::unique_ptr<TFilterExpr> expr;
    if (Active())
        expr = MakeFilterExpr(Value);
    FFilterOptions = Value;
    if (Active()) {
        FFilterExpr = std::move(expr);
        if (FFiltered)
            SetRange(FRange);
    }
}

// ---- Refresh ---------------------------------------------------------------------------------------------------

void TDataSet::InternalRefresh()
{
    InternalClose();
    InternalOpen();
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    Fire(BeforeRefresh);
    qint64 identity = 0;
    bool had = FCursor >= 0;
    if (had)
        identity = FStore.Identity(FView[static_cast<std::size_t>(FCursor)]);
    int oldCursor = FCursor;
    {
        // The engine reads the rows as on opening: a range or sort it sets again is only kept, not applied with
        // events, so the controls never see the cursor on another record while the rows are read.
        TInnerState reading(FState, FInnerRow, dsOpening, FInnerRow);
        InternalRefresh();
    }
    BindFields();
    FCalcCache.clear();
    FIdentityIndexValid = false;
    BuildView();
    int index = had ? FindIdentity(identity) : -1;
    if (index < 0)
        index = std::min(oldCursor, ViewCount() - 1);
    FCursor = FView.empty() ? -1 : std::max(index, 0);
    FActiveOverride = -1;
    FBof = FEof = FView.empty();
    DataEvent(deDataSetChange);
    Fire(AfterRefresh);
}

// ---- Bookmarks -------------------------------------------------------------------------------------------------

int TDataSet::FindIdentity(qint64 Identity) const
{
    TRowStore::Row row = 0;
    if (FStore.IdentitiesAscending())
        return FStore.FindAscendingIdentity(Identity, row) && !FStore.Deleted(row) ? ViewIndexOf(row) : -1;
    if (!FIdentityIndexValid) {
        FIdentityIndex.clear();
        FIdentityIndex.reserve(static_cast<qsizetype>(FStore.RowCount()));
        for (TRowStore::Row r = 0; r < FStore.RowCount(); ++r)
            if (!FStore.Deleted(r))
                FIdentityIndex.insert(FStore.Identity(r), r);
        FIdentityIndexValid = true;
    }
    auto it = FIdentityIndex.constFind(Identity);
    if (it == FIdentityIndex.constEnd() || FStore.Deleted(it.value()))
        return -1;
    return ViewIndexOf(it.value());
}

void TDataSet::RebuildViewPos() const
{
    // Room for the rows that may still be posted, so that posting them moves nothing.
    const std::size_t rows = FStore.RowCount();
    FViewPos.clear();
    FViewPos.reserve(rows + rows / 4 + 64);
    FViewPos.resize(rows, -1);
    for (std::size_t i = 0; i < FView.size(); ++i)
        if (FView[i] != kNewRow)
            FViewPos[FView[i]] = static_cast<int>(i);
    FViewPosValid = true;
    FViewShifts = 0;
}

int TDataSet::ViewIndexOf(TRowStore::Row R) const
{
    // Searching near the last known place costs up to twice the shifts; rebuilding costs the whole view. Past
    // about the square root of the view's size rebuilding is the cheaper of the two.
    if (FViewInOrder) {
        const auto at = std::lower_bound(FView.begin(), FView.end(), R);
        return at != FView.end() && *at == R ? static_cast<int>(at - FView.begin()) : -1;
    }
    const int view = ViewCount();
    if (!FViewPosValid || static_cast<long long>(FViewShifts) * FViewShifts > 64LL + view)
        RebuildViewPos();
    if (R >= FViewPos.size())
        return -1;
    const int seen = FViewPos[R];
    if (seen < 0)
        return -1;  // hidden when the view was built; rows shown since then have their place recorded
    for (int d = 0; d <= FViewShifts; ++d) {
        for (int i : {seen + d, seen - d}) {
            if (i >= 0 && i < view && FView[static_cast<std::size_t>(i)] == R) {
                FViewPos[R] = i;
                return i;
            }
        }
    }
    RebuildViewPos();
    return FViewPos[R];
}

void TDataSet::InsertViewRow(int Index, TRowStore::Row R)
{
    FView.insert(FView.begin() + Index, R);
    if (Index < ViewCount() - 1) {
        ++FViewShifts;
        // The new row is stored after every other one: only at the end does it keep the order.
        FViewInOrder = false;
    }
}

void TDataSet::RemoveViewRow(int Index)
{
    FView.erase(FView.begin() + Index);
    if (Index < ViewCount())
        ++FViewShifts;
}

TBookmark TDataSet::GetBookmark() const
{
    int index = ActiveIndex();
    if (FState == dsInactive || index < 0)
        return TBookmark();
    TRowStore::Row row = FView[static_cast<std::size_t>(index)];
    return row == kNewRow ? TBookmark() : EncodeBookmark(FStore.Identity(row));
}

bool TDataSet::BookmarkValid(const TBookmark& Value) const
{
    qint64 identity = 0;
    return Active() && DecodeBookmark(Value, identity) && FindIdentity(identity) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& Value)
{
    CheckBrowseMode();
    qint64 identity = 0;
    int index = DecodeBookmark(Value, identity) ? FindIdentity(identity) : -1;
    if (index < 0)
        DatabaseError(QStringLiteral("Record not found"), this);
    ScrollTo(index);
}

void TDataSet::ScrollTo(int Index)
{
    Fire(BeforeScroll);
    FCursor = Index;
    FActiveOverride = -1;
    FBof = FEof = false;
    DataEvent(deDataSetChange);
    Fire(AfterScroll);
}

int TDataSet::CompareBookmarks(const TBookmark& A, const TBookmark& B) const
{
    qint64 ia = 0;
    qint64 ib = 0;
    bool va = DecodeBookmark(A, ia);
    bool vb = DecodeBookmark(B, ib);
    if (!va || !vb)
        return va == vb ? 0 : (va ? 1 : -1);
    int pa = FindIdentity(ia);
    int pb = FindIdentity(ib);
    if (pa < 0 || pb < 0)
        return ia < ib ? -1 : ia > ib ? 1 : 0;
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

// ---- Locate and Lookup -----------------------------------------------------------------------------------------

int TDataSet::FindRecord(const std::vector<TField*>& Fields, const QVariantList& Values, TLocateOptions Options) const
{
    auto* self = const_cast<TDataSet*>(this);
    TInnerState inner(self->FState, self->FInnerRow, dsFilter, 0);
    for (std::size_t i = 0; i < FView.size(); ++i) {
        TRowStore::Row row = FView[i];
        if (row == kNewRow)
            continue;
        self->FInnerRow = row;
        bool match = true;
        for (std::size_t k = 0; match && k < Fields.size(); ++k) {
            QVariant key = k < static_cast<std::size_t>(Values.size()) ? Values[static_cast<int>(k)] : QVariant();
            match = KeyMatches(Fields[k], Fields[k]->FieldKind() == fkData ? ReadStored(row, Fields[k])
                                                                            : GetFieldValue(Fields[k]),
                               key, Options);
        }
        if (match)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

QVariantList KeyList(const QVariant& KeyValues, std::size_t FieldCount)
{
    if (FieldCount > 1 || KeyValues.typeId() == QMetaType::QVariantList)
        return KeyValues.toList();
    return QVariantList{KeyValues};
}

}  // namespace

bool TDataSet::Locate(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options)
{
    CheckBrowseMode();
    std::vector<TField*> fields = GetFieldList(KeyFields);
    int index = FindRecord(fields, KeyList(KeyValues, fields.size()), Options);
    if (index < 0)
        return false;
    ScrollTo(index);
    return true;
}

QVariant TDataSet::Lookup(const QString& KeyFields, const QVariant& KeyValues, const QString& ResultFields)
{
    if (!Active())
        return QVariant();
    std::vector<TField*> fields = GetFieldList(KeyFields);
    std::vector<TField*> results = GetFieldList(ResultFields);
    int index = FindRecord(fields, KeyList(KeyValues, fields.size()), 0);
    if (index < 0)
        return QVariant();
    TInnerState inner(FState, FInnerRow, dsFilter, FView[static_cast<std::size_t>(index)]);
    if (results.size() == 1)
        return results[0]->Value();
    QVariantList values;
    for (TField* f : results)
        values << f->Value();
    return values;
}
