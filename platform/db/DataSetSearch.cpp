/*
 * Builds and searches the list of visible rows of a TDataSet. BuildView picks the store's
 * non-deleted rows that pass the range and the filter, then sorts them; the setters for sort keys,
 * range, filter text, filter term, filter options and filtering rebuild that list while the
 * dataset is open and then move the cursor. Refresh re-reads the rows with the state held at
 * dsOpening, rebuilds the view and tries to stay on the same record by its identity. Bookmarks
 * carry a row's identity, and FindIdentity with ViewIndexOf map an identity back to a place in the
 * view, using an identity index and a cache of view places that InsertViewRow and RemoveViewRow
 * keep cheap to repair. Locate and Lookup walk the view in order through FindRecord and
 * KeyMatches.
 */
#include "platform/db/DB.h"
#include "platform/db/InnerState.h"
#include "platform/db/FilterExpr.h"
#include "platform/db/FilterTerm.h"
#include "platform/db/RowStore.h"
#include "platform/db/ViewSorter.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies the identity's eight bytes in the host's byte order, and DecodeBookmark reads them back
// the same way, so a bookmark holds nothing but the identity.
TBookmark EncodeBookmark(qint64 Identity)
{
    TBookmark b(sizeof(qint64), Qt::Uninitialized);
    std::memcpy(b.data(), &Identity, sizeof(qint64));
    return b;
}

bool DecodeBookmark(const TBookmark& B, qint64& Identity)
{
    // Anything other than exactly eight bytes is rejected rather than read, the empty bookmark
    // included.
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
    // A null on one side matches only a null on the other: a null key finds a null value and never
    // a filled one.
    bool valueNull = !Value.isValid() || Value.isNull();
    bool keyNull = !Key.isValid() || Key.isNull();
    if (valueNull || keyNull)
        return valueNull && keyNull;
    if (IsTextValue(Value)) {
        QString v = Value.toString();
        QString k = Key.toString();
        Qt::CaseSensitivity cs = (Options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // loPartialKey makes the key a prefix: "Smithson" matches the key "Smi", and with
        // loCaseInsensitive it also matches "smi".
        if (Options & loPartialKey)
            return v.startsWith(k, cs);
        return v.compare(k, cs) == 0;
    }
    if (Value.typeId() == QMetaType::QByteArray)
        return Value.toByteArray() == Key.toByteArray();
    bool ok = false;
    double k = Key.toDouble(&ok);
    if (!ok) {
        // A key that is no number is converted by the field; if that conversion throws, the row
        // simply does not match and the exception does not leave Locate.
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
    // Every range key must equal the row's value in its column, so an empty range lets every row
    // through.
    for (const TRangeKey& key : FRange) {
        QVariant v = FStore.Value(R, key.Column);
        bool vNull = !v.isValid() || v.isNull();
        bool kNull = !key.Value.isValid() || key.Value.isNull();
        // A null on either side, even on both, puts the row outside the range, unlike KeyMatches
        // where null matches null.
        if (vNull || kNull) {
            return false;
        }
        // Texts compare exactly as strings; anything else compares as doubles, so 3 and 3.0 are
        // equal.
        if (IsTextValue(v) ? v.toString() != key.Value.toString() : v.toDouble() != key.Value.toDouble())
            return false;
    }
    return true;
}

bool TDataSet::RowPasses(TRowStore::Row R) const
{
    // With filtering off every row passes, whatever filter text or expression is kept.
    if (!FFiltered)
        return true;
    auto* self = const_cast<TDataSet*>(this);
    // inner puts the dataset in dsFilter on row R while the filter runs, so field reads inside
    // OnFilterRecord see row R and not the cursor's record.
    TInnerState inner(self->FState, self->FInnerRow, dsFilter, R);
    // The expression is checked first; OnFilterRecord is asked only about rows the expression
    // accepts.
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
    // Clearing FViewPosValid and FViewScans makes ViewIndexOf start again with plain scans of the
    // new view.
    FView.clear();
    FViewPosValid = false;
    FViewScans = 0;
    TRowStore::Row count = FStore.RowCount();
    const bool plain = FRange.empty() && !FFiltered;
    // A filter over stored columns alone reads them straight, with no record to set for each row.
    const bool selected = !plain && FRange.empty() && FFilterExpr && !OnFilterRecord && FFilterExpr->Select(FStore, FView);
    if (!selected) {
        FView.reserve(count);
        for (TRowStore::Row r = 0; r < count; ++r) {
            // Deleted rows are never in the view, even with no range and no filter.
            if (FStore.Deleted(r))
                continue;
            if (plain || (RowInRange(r) && RowPasses(r)))
                FView.push_back(r);
        }
    }
    // Without sort keys the view is in store order, which lets ViewIndexOf use a binary search.
    FViewInOrder = FSortKeys.empty();
    if (!FViewInOrder)
        SortView();
}

void TDataSet::SortView()
{
    // The sorter is made on the first sort and then reused.
    if (!FSorter)
        FSorter = std::make_unique<TViewSorter>();
    FSorter->Sort(FStore, FSortKeys, FView);
}

void TDataSet::ApplyView()
{
    // While inactive or opening only the settings are kept; the view is built later.
    if (FState == dsInactive || FState == dsOpening)
        return;
    CheckBrowseMode();
    // The current record's identity is taken before the rebuild so the cursor can stay on it; if
    // it is filtered out or gone, the cursor goes to the first row and Bof is set.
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
    // ApplyView keeps the current record, so changing the sort does not move the user to another
    // record.
    ApplyView();
}

void TDataSet::SetRange(std::vector<TRangeKey> Keys)
{
    FRange = std::move(Keys);
    if (FState == dsInactive || FState == dsOpening)
        return;
    CheckBrowseMode();
    BuildView();
    // Unlike ApplyView, a new range always puts the cursor on its first row.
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
    // The expression is parsed before anything changes, so a text that fails to parse raises with
    // the old filter still in place. While inactive only the text is kept, and MakeFilterExpr
    // builds the expression later.
    if (Active() && !Value.trimmed().isEmpty())
        expr = TFilterExpr::Parse(Value, *this, FFilterOptions);
    if (Active())
        CheckBrowseMode();
    FFilterText = Value;
    // Resetting the term makes MakeFilterExpr take the text from now on.
    FFilterTerm.reset();
    FFilterExpr = std::move(expr);
    // Passing the unchanged range rebuilds the view and goes to the first row; with filtering off
    // the view does not depend on the filter, so nothing is rebuilt.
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
    // A kept term takes precedence over FFilterText in MakeFilterExpr; Text is only stored
    // alongside it.
    FFilterTerm = std::make_unique<TFilterTerm>(Term);
    FFilterExpr = std::move(expr);
    if (Active() && FFiltered)
        SetRange(FRange);
}

std::unique_ptr<TFilterExpr> TDataSet::MakeFilterExpr(TFilterOptions Options) const
{
    // An empty term or a blank text gives no expression, and BuildView then skips the expression
    // step.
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
        // Turning filtering on builds the expression if none was kept; turning it off keeps the
        // expression for later.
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
    // The expression is built with the new options before they are stored, so a failing parse
    // leaves both the options and the expression unchanged.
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
    // The default refresh reopens the source: rows are read again by InternalOpen after
    // InternalClose.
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
    // The engine has read the rows again, so the fields are bound again, and the cached calculated
    // values and the identity index are dropped, since rows may have changed place or identity.
    BindFields();
    FCalcCache.clear();
    FIdentityIndexValid = false;
    BuildView();
    int index = had ? FindIdentity(identity) : -1;
    // When the record is gone the cursor stays at its old position, capped at the last row: an old
    // cursor of 7 in a view now of 5 rows gives 4.
    if (index < 0)
        index = std::min(oldCursor, ViewCount() - 1);
    FCursor = FView.empty() ? -1 : std::max(index, 0);
    FActiveOverride = -1;
    // Bof and Eof are set only when the view is empty.
    FBof = FEof = FView.empty();
    DataEvent(deDataSetChange);
    Fire(AfterRefresh);
}

// ---- Bookmarks -------------------------------------------------------------------------------------------------

int TDataSet::FindIdentity(qint64 Identity) const
{
    TRowStore::Row row = 0;
    // With ascending identities the store finds the row itself and no index is built.
    if (FStore.IdentitiesAscending())
        return FStore.FindAscendingIdentity(Identity, row) && !FStore.Deleted(row) ? ViewIndexOf(row) : -1;
    // Otherwise a hash from identity to row is built on first use from the non-deleted rows, and
    // kept until FIdentityIndexValid is cleared, as Refresh does.
    if (!FIdentityIndexValid) {
        FIdentityIndex.clear();
        FIdentityIndex.reserve(static_cast<qsizetype>(FStore.RowCount()));
        for (TRowStore::Row r = 0; r < FStore.RowCount(); ++r)
            if (!FStore.Deleted(r))
                FIdentityIndex.insert(FStore.Identity(r), r);
        FIdentityIndexValid = true;
    }
    auto it = FIdentityIndex.constFind(Identity);
    // The row is checked again because it may have been deleted after the index was built.
    if (it == FIdentityIndex.constEnd() || FStore.Deleted(it.value()))
        return -1;
    // A row that exists but is hidden by the range or the filter gives -1 through ViewIndexOf.
    return ViewIndexOf(it.value());
}

void TDataSet::RebuildViewPos() const
{
    // Room for the rows that may still be posted, so that posting them moves nothing.
    const std::size_t rows = FStore.RowCount();
    FViewPos.clear();
    // For example, 1000 rows reserve 1314 places.
    FViewPos.reserve(rows + rows / 4 + 64);
    // Every row starts at -1, meaning hidden, and each view entry then records its index; kNewRow
    // entries have no store row and are skipped.
    FViewPos.resize(rows, -1);
    for (std::size_t i = 0; i < FView.size(); ++i)
        if (FView[i] != kNewRow)
            FViewPos[FView[i]] = static_cast<int>(i);
    FViewPosValid = true;
    // The places are exact again, so the outward search in ViewIndexOf needs no width.
    FViewShifts = 0;
}

int TDataSet::ViewIndexOf(TRowStore::Row R) const
{
    // Searching near the last known place costs up to twice the shifts; rebuilding costs the whole view. Past
    // about the square root of the view's size rebuilding is the cheaper of the two.
    if (FViewInOrder) {
        // In store order the view is sorted by row number, so lower_bound finds a row in
        // logarithmic time.
        const auto at = std::lower_bound(FView.begin(), FView.end(), R);
        return at != FView.end() && *at == R ? static_cast<int>(at - FView.begin()) : -1;
    }
    // The first lookups in a view just built look through it, a fraction of the cost of the index of every row's
    // place: a sort needs no more than that to stay on the current record.
    if (!FViewPosValid && FViewScans < kViewScans) {
        ++FViewScans;
        const auto at = std::find(FView.begin(), FView.end(), R);
        return at != FView.end() ? static_cast<int>(at - FView.begin()) : -1;
    }
    const int view = ViewCount();
    // A view of 10000 rows is rebuilt once the shifts reach 101, since 101 * 101 = 10201 exceeds
    // 10064 while 100 * 100 = 10000 does not.
    if (!FViewPosValid || static_cast<long long>(FViewShifts) * FViewShifts > 64LL + view)
        RebuildViewPos();
    if (R >= FViewPos.size())
        return -1;
    const int seen = FViewPos[R];
    if (seen < 0)
        return -1;  // hidden when the view was built; rows shown since then have their place recorded
    // Each insert or removal before a row moves it by one place at most, so after n shifts it lies
    // within n of its recorded place; d = 0 checks the recorded place itself.
    for (int d = 0; d <= FViewShifts; ++d) {
        for (int i : {seen + d, seen - d}) {
            if (i >= 0 && i < view && FView[static_cast<std::size_t>(i)] == R) {
                // The found place is recorded so the next lookup starts there.
                FViewPos[R] = i;
                return i;
            }
        }
    }
    // The row is outside the window, for example after a sort moved it, so the places are rebuilt
    // and read exactly.
    RebuildViewPos();
    return FViewPos[R];
}

void TDataSet::InsertViewRow(int Index, TRowStore::Row R)
{
    FView.insert(FView.begin() + Index, R);
    // Only a row inserted before the last one moves others, and that counts as a shift.
    if (Index < ViewCount() - 1) {
        ++FViewShifts;
        // The new row is stored after every other one: only at the end does it keep the order.
        FViewInOrder = false;
    }
}

void TDataSet::RemoveViewRow(int Index)
{
    FView.erase(FView.begin() + Index);
    // Removing the last row moves nothing, so only earlier removals count.
    if (Index < ViewCount())
        ++FViewShifts;
}

TBookmark TDataSet::GetBookmark() const
{
    int index = ActiveIndex();
    if (FState == dsInactive || index < 0)
        return TBookmark();
    TRowStore::Row row = FView[static_cast<std::size_t>(index)];
    // The unposted new row has no identity yet, so it gives an empty bookmark, which
    // DecodeBookmark rejects.
    return row == kNewRow ? TBookmark() : EncodeBookmark(FStore.Identity(row));
}

bool TDataSet::BookmarkValid(const TBookmark& Value) const
{
    qint64 identity = 0;
    // False when closed, and also for a record that exists but is hidden by the filter or the
    // range.
    return Active() && DecodeBookmark(Value, identity) && FindIdentity(identity) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& Value)
{
    CheckBrowseMode();
    qint64 identity = 0;
    int index = DecodeBookmark(Value, identity) ? FindIdentity(identity) : -1;
    // An empty, malformed or hidden record's bookmark all go to DatabaseError with "Record not
    // found" instead of moving the cursor.
    if (index < 0)
        DatabaseError(QStringLiteral("Record not found"), this);
    ScrollTo(index);
}

void TDataSet::ScrollTo(int Index)
{
    Fire(BeforeScroll);
    FCursor = Index;
    FActiveOverride = -1;
    // A scroll to a found record clears both Bof and Eof.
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
    // A bookmark that cannot be decoded sorts before any valid one, and two such bookmarks are
    // equal: an empty one against a valid one gives -1.
    if (!va || !vb)
        return va == vb ? 0 : (va ? 1 : -1);
    int pa = FindIdentity(ia);
    int pb = FindIdentity(ib);
    // If either record is not in the view, the identities decide the order instead of the view
    // positions.
    if (pa < 0 || pb < 0)
        return ia < ib ? -1 : ia > ib ? 1 : 0;
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

// ---- Locate and Lookup -----------------------------------------------------------------------------------------

int TDataSet::FindRecord(const std::vector<TField*>& Fields, const QVariantList& Values, TLocateOptions Options) const
{
    auto* self = const_cast<TDataSet*>(this);
    // dsFilter is held for the whole walk while FInnerRow moves row by row, so fields read through
    // GetFieldValue see the row being tested.
    TInnerState inner(self->FState, self->FInnerRow, dsFilter, 0);
    for (std::size_t i = 0; i < FView.size(); ++i) {
        TRowStore::Row row = FView[i];
        // The unposted new row is never matched.
        if (row == kNewRow)
            continue;
        self->FInnerRow = row;
        bool match = true;
        for (std::size_t k = 0; match && k < Fields.size(); ++k) {
            // Fields beyond the given values are compared with a null key, which matches only a
            // null value.
            QVariant key = k < static_cast<std::size_t>(Values.size()) ? Values[static_cast<int>(k)] : QVariant();
            // Data fields read the store directly; other kinds of field go through GetFieldValue
            // on the inner row.
            match = KeyMatches(Fields[k], Fields[k]->FieldKind() == fkData ? ReadStored(row, Fields[k])
                                                                            : GetFieldValue(Fields[k]),
                               key, Options);
        }
        // The first match in view order wins, so in a sorted view it is the first by the sort
        // order.
        if (match)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

QVariantList KeyList(const QVariant& KeyValues, std::size_t FieldCount)
{
    // Several fields take the list's elements in order; a single field takes a list as it is or
    // wraps one value, so "Smith" for one field gives a list holding "Smith".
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
    // A closed dataset gives a null QVariant without raising, unlike Locate, which calls
    // CheckBrowseMode.
    if (!Active())
        return QVariant();
    std::vector<TField*> fields = GetFieldList(KeyFields);
    std::vector<TField*> results = GetFieldList(ResultFields);
    // Options 0 means the whole key must match and the case of text counts.
    int index = FindRecord(fields, KeyList(KeyValues, fields.size()), 0);
    if (index < 0)
        return QVariant();
    // The results are read while inner holds the found row, so the cursor and its record stay
    // untouched.
    TInnerState inner(FState, FInnerRow, dsFilter, FView[static_cast<std::size_t>(index)]);
    // One result field gives its value; more give a list in the order they were named.
    if (results.size() == 1)
        return results[0]->Value();
    QVariantList values;
    for (TField* f : results)
        values << f->Value();
    return values;
}
