#pragma once
// TDataSet: a cursor over rows held in memory, with the class library's states, Bof/Eof rules, events,
// bookmarks, searching and filtering. Engines (the ADO stand-ins) load the rows and write changes through.

#include "platform/db/DataLink.h"
#include "platform/db/DBTypes.h"
#include "platform/db/Fields.h"
#include "platform/db/RowStore.h"

#include <QHash>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TFilterExpr;
class TFilterTerm;
class TViewSorter;

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;
using TDataSetErrorEvent = std::function<void(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action)>;

class TDataSet : public TComponent {
    Q_OBJECT
public:
    explicit TDataSet(TComponent* AOwner = nullptr);
    ~TDataSet() override;

    // State
    bool Active() const { return FState != dsInactive; }
    void SetActive(bool Value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return FState; }
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    bool IsEmpty() const;
    // 1-based position of the active record; -1 when there is none.
    int RecNo() const;
    void SetRecNo(int Value);
    int RecordCount() const;
    bool Modified() const { return FModified; }
    virtual bool CanModify() const;

    // Navigation
    // A scan's start and steps: browsing with nobody to ask or tell, the moves come down to what is written here.
    void First()
    {
        if (FState == dsBrowse && Unwatched()) {
            FActiveOverride = -1;
            FCursor = FView.empty() ? -1 : 0;
            FBof = true;
            FEof = FView.empty();
            return;
        }
        MoveToFirst();
    }
    void Last();
    void Next()
    {
        // From the last record only the end flag goes up: the cursor stays, as MoveBy leaves it.
        const int Count = ViewCount();
        if (FState == dsBrowse && !FEof && Count > 0 && FCursor < Count && Unwatched()) {
            FActiveOverride = -1;
            FBof = false;
            if (FCursor + 1 < Count)
                ++FCursor;
            else
                FEof = true;
            return;
        }
        MoveBy(1);
    }
    void Prior() { MoveBy(-1); }
    // Returns the distance actually moved.
    int MoveBy(int Distance);

    // Editing
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts a modified edit, cancels an unmodified one.
    void CheckBrowseMode()
    {
        // Browsing with no source attached: no control to ask and nothing to post, as at every step of a scan.
        if (FState != dsBrowse || !FDataSources.empty())
            CheckBrowseModeNow();
    }
    // Asks the controls to write their pending data into the fields.
    void UpdateRecord();
    // Reads the rows again, staying on the current record where it still exists.
    void Refresh();

    // Fields
    TFieldDefs& FieldDefs() { return FFieldDefs; }
    const TFieldDefs& FieldDefs() const { return FFieldDefs; }
    TFields& FieldList() { return FFields; }
    TField* Fields(int Index) const { return FFields.Fields(Index); }
    int FieldCount() const { return FFields.Count(); }
    TField* FindField(const QString& FieldName) const { return FFields.FindField(FieldName); }
    TField* FieldByName(const QString& FieldName) const { return FFields.FieldByName(FieldName); }
    // The values of the ";"-separated fields: one value, or a list for several.
    QVariant FieldValues(const QString& FieldNames) const;
    // The fields named in a ";"-separated list; raises for an unknown name.
    std::vector<TField*> GetFieldList(const QString& FieldNames) const;

    // Bookmarks
    TBookmark GetBookmark() const;
    TBookmark Bookmark() const { return GetBookmark(); }
    void SetBookmark(const TBookmark& Value) { GotoBookmark(Value); }
    void GotoBookmark(const TBookmark& Value);
    // The record still exists and passes the filter and range.
    bool BookmarkValid(const TBookmark& Value) const;
    void FreeBookmark(TBookmark& Value) const { Value.clear(); }
    int CompareBookmarks(const TBookmark& A, const TBookmark& B) const;

    // Searching
    bool Locate(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options);
    QVariant Lookup(const QString& KeyFields, const QVariant& KeyValues, const QString& ResultFields);

    // Filtering
    QString Filter() const { return FFilterText; }
    // Raises on a text that does not parse; the previous filter stays in force.
    void SetFilter(const QString& Value);
    // Filters by Term as it stands, no text parsed; Filter then gives Text, which only shows the filter. Raises for
    // a term the dataset cannot evaluate (an unknown field, a value of another type); the previous filter stays.
    void SetFilterTerm(const TFilterTerm& Term, const QString& Text);
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool Value);
    TFilterOptions FilterOptions() const { return FFilterOptions; }
    void SetFilterOptions(TFilterOptions Value);

    // Controls
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TFilterRecordEvent OnFilterRecord;
    TDataSetErrorEvent OnPostError, OnDeleteError, OnEditError;

    // --- used by fields and data links ---
    QVariant GetFieldValue(const TField* Field) const;
    // Fast read of a stored float or integer column while browsing; false when the field is null or the value
    // is not read from the store.
    bool GetFieldFloat(const TField* Field, double& Value) const
    {
        TRowStore::Row R = 0;
        int Col = 0;
        if (!BrowseCell(Field, R, Col) || FStore.IsNull(R, Col))
            return false;
        switch (FStore.Kind(Col)) {
        case TStorage::Int: Value = static_cast<double>(FStore.Int(R, Col)); return true;
        case TStorage::Float: Value = FStore.Float(R, Col); return true;
        default: return false;
        }
    }
    // Runs Value(double) for each visible row's value of a field stored as a number, in view order, and Null()
    // for each null; straight from the store, no record set, and a view of every row in stored order walks the
    // store's arrays without looking up each row. False, nothing run, unless the dataset is browsing and the field
    // is such a stored column.
    template <class TValueFn, class TNullFn>
    bool ForEachViewNumber(const TField* Field, TValueFn&& Value, TNullFn&& Null) const
    {
        if (FState != dsBrowse || Field->FieldKind() != fkData)
            return false;
        const int Col = DataColumn(Field);
        if (Col < 0 || Col >= FStore.ColumnCount())
            return false;
        const TStorage Kind = FStore.Kind(Col);
        if (Kind != TStorage::Int && Kind != TStorage::Float)
            return false;
        // Rows in stored order, as many as are not deleted: every one of them.
        if (FViewInOrder && FView.size() == FStore.LiveCount())
            FStore.ForEachLiveNumber(Col, Value, Null);
        else
            FStore.ForEachNumber(Col, FView, Value, Null);
        return true;
    }
    // Fast read of a stored integer column while browsing; false when the field is null or not stored as an
    // integer, or the value is not read from the store.
    bool GetFieldInt(const TField* Field, qint64& Value) const
    {
        TRowStore::Row R = 0;
        int Col = 0;
        if (!BrowseCell(Field, R, Col) || FStore.Kind(Col) != TStorage::Int || FStore.IsNull(R, Col))
            return false;
        Value = FStore.Int(R, Col);
        return true;
    }
    // Whether GetFieldValue would give null, without building the value for a stored column.
    bool FieldIsNull(const TField* Field) const
    {
        TRowStore::Row R = 0;
        int Col = 0;
        return BrowseCell(Field, R, Col) ? FStore.IsNull(R, Col) : FieldIsNullInState(Field);
    }
    // Fast read of a stored text column; false when the field is null or not stored as text.
    bool GetFieldText(const TField* Field, QString& Value) const;
    // The UTF-8 bytes GetFieldText decodes, valid until the store changes; false as there.
    bool GetFieldUtf8(const TField* Field, std::string_view& Bytes) const
    {
        TRowStore::Row R = 0;
        int Col = 0;
        if (!BrowseCell(Field, R, Col) || FStore.Kind(Col) != TStorage::Text || FStore.IsNull(R, Col))
            return false;
        Bytes = FStore.Text(R, Col);
        return true;
    }
    void SetFieldValue(TField* Field, const QVariant& Value);
    QVariant GetOldValue(const TField* Field) const;
    // Position of the cursor and of the active record among the visible rows; -1 when none.
    int CursorIndex() const { return FCursor; }
    int ActiveIndex() const { return FActiveOverride >= 0 ? FActiveOverride : FCursor; }
    int ViewCount() const { return static_cast<int>(FView.size()); }
    // Lets the fields read the visible row Index until it is set back; no events.
    void SetActiveIndex(int Index);
    void DataEvent(TDataEvent Event, void* Info = nullptr);
    void AddDataSource(TDataSource* Source);
    void RemoveDataSource(TDataSource* Source);
    bool HasDataSource(const TDataSource* Source) const;
    void AttachField(TField* Field);
    void DetachField(TField* Field);
    // Raises unless the dataset is in edit or insert state (or computing fields).
    void CheckEditing(const TField* Field) const;
    void CheckActive() const;
    void CheckInactive() const;
    // One column of the order the engine sets (by ADO's Sort text).
    struct TSortKey {
        int Column;
        bool Descending;
    };

protected:
    struct TRangeKey {
        int Column;
        QVariant Value;
    };
    // One record as the engine writes it: the full values, and the ones read when it was loaded.
    struct TRecordWrite {
        bool Inserting = false;
        qint64 Identity = 0;
        std::vector<QVariant> Values;
        std::vector<QVariant> OldValues;
        std::vector<bool> Changed;
    };

    // Resets the store to hold the columns of FieldDefs; the engine then adds the rows.
    void PrepareStore();

    // Engine hooks. InternalOpen fills FieldDefs and the store; InternalPost writes the record through and may
    // fill generated values (an auto-increment key) and the identity; InternalDelete removes it.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() {}
    virtual void InternalPost(TRecordWrite& Record) = 0;
    virtual void InternalDelete(const TRecordWrite& Record) = 0;
    virtual void InternalRefresh();
    // Called after the record is initialised and before OnNewRecord, for engine defaults (a detail's master key).
    virtual void InitNewRecord() {}
    virtual void DoCheckCanModify() const;

    TRowStore& Store() { return FStore; }
    const TRowStore& Store() const { return FStore; }
    void SetSortKeys(std::vector<TSortKey> Keys);
    const std::vector<TSortKey>& SortKeys() const { return FSortKeys; }
    void SetRange(std::vector<TRangeKey> Keys);
    // Rebuilds the visible rows after the sort, range or filter changed, staying on the current record.
    void ApplyView();
    // The storage kind that holds a field type.
    static TStorage StorageOf(TFieldType Type);

private:
    friend class TFilterHost;
    static constexpr TRowStore::Row kNewRow = 0xFFFFFFFFu;

    void OpenCursor();
    void CloseCursor();
    void CreateFields();
    void BindFields();
    void BuildView();
    void SortView();
    void ClampCursor();
    bool RowPasses(TRowStore::Row R) const;
    bool RowInRange(TRowStore::Row R) const;
    void InitRecordBuffer(bool FromCurrent);
    void SetState(TDataSetState Value);
    void BeginInsertAppend(bool Append);
    void WriteRecord();
    void StoreRecord(const TRecordWrite& Record, bool Inserting);
    void CheckRequiredFields() const;
    void ResetCalcCache() { FCalcCache.clear(); }
    // The evaluator of the filter in force, by its term or else by its text; nullptr for none.
    std::unique_ptr<TFilterExpr> MakeFilterExpr(TFilterOptions Options) const;
    const std::vector<QVariant>& CalcValues(TRowStore::Row R) const;
    void RunCalcFields(TRowStore::Row R, std::vector<QVariant>& Into) const;
    QVariant ReadLookup(const TField* Field) const;
    QVariant ReadStored(TRowStore::Row R, const TField* Field) const;
    TRowStore::Row ActiveRow() const;
    // Whether there is a record whose values can be read: open, and an inner state's row or a visible record.
    bool HasRecordToRead() const;
    int FindIdentity(qint64 Identity) const;
    // The view index of a stored row, -1 when it is hidden; kept cheap while rows come and go.
    int ViewIndexOf(TRowStore::Row R) const;
    void RebuildViewPos() const;
    void InsertViewRow(int Index, TRowStore::Row R);
    void RemoveViewRow(int Index);
    int FindRecord(const std::vector<TField*>& Fields, const QVariantList& Values, TLocateOptions Options) const;
    // Moves the cursor to a visible row with the scroll events around it.
    void ScrollTo(int Index);
    // Runs an engine write, letting Event choose to fail, abort silently or retry when it raises.
    void WithErrorEvent(const std::function<void()>& Write, const TDataSetErrorEvent& Event);
    void NotifyState();
    void Fire(const TDataSetNotifyEvent& Event)
    {
        if (Event)
            Event(this);
    }
    // First with its checks and events.
    void MoveToFirst();
    // No source, handler, parked controls or kept calculated values that a move must reach.
    bool Unwatched() const
    {
        return FDataSources.empty() && FDisableCount == 0 && FCalcCache.isEmpty() && !BeforeScroll && !AfterScroll;
    }
    // DataEvent's notice to the attached sources.
    void TellDataSources(TDataEvent Event, void* Info);
    // CheckBrowseMode where there may be something to do.
    void CheckBrowseModeNow();
    int DataColumn(const TField* Field) const { return Field->FieldNo() - 1; }
    // FieldIsNull outside browsing: in an inner state, an edit, or for a field that is not stored.
    bool FieldIsNullInState(const TField* Field) const;
    // The stored row and column a data field reads while browsing: the common case, read straight from the
    // store. False in any other state (an edit buffer, an inner state) or for a field without a column.
    bool BrowseCell(const TField* Field, TRowStore::Row& R, int& Col) const
    {
        if (FState != dsBrowse || Field->FieldKind() != fkData)
            return false;
        const int Index = ActiveIndex();
        Col = DataColumn(Field);
        if (Index < 0 || Col < 0 || Col >= FStore.ColumnCount())
            return false;
        R = FView[static_cast<std::size_t>(Index)];
        return R != kNewRow;
    }
    int CalcSlot(const TField* Field) const;

    TFieldDefs FFieldDefs;
    TFields FFields;
    TRowStore FStore;
    std::vector<TRowStore::Row> FView;
    std::vector<TSortKey> FSortKeys;
    std::vector<TRangeKey> FRange;
    std::vector<TDataSource*> FDataSources;
    std::vector<TField*> FCalcFields;
    std::vector<QVariant> FEditBuffer;
    std::vector<QVariant> FEditCalc;
    std::vector<bool> FEditChanged;
    mutable QHash<TRowStore::Row, std::vector<QVariant>> FCalcCache;
    mutable QHash<qint64, TRowStore::Row> FIdentityIndex;
    mutable bool FIdentityIndexValid = false;
    // Where each stored row was last seen in the view (-1: hidden), and how many rows were inserted into or
    // removed from the middle of the view since: a row is at most that far from where it was seen.
    mutable std::vector<int> FViewPos;
    mutable bool FViewPosValid = false;
    mutable int FViewShifts = 0;
    // Lookups that looked through the view since it was built, before its index is made.
    static constexpr int kViewScans = 4;
    mutable int FViewScans = 0;
    // The view holds its rows in stored order, as built without sort keys: a row's place is found by halving,
    // with no index of every row's place to build.
    bool FViewInOrder = true;
    std::vector<QVariant>* FCalcTarget = nullptr;
    // Sorts the view, keeping its arrays from one sort to the next while the dataset is open.
    std::unique_ptr<TViewSorter> FSorter;
    std::unique_ptr<TFilterExpr> FFilterExpr;
    // The filter's term when it was given as one; FFilterText then only shows it.
    std::unique_ptr<TFilterTerm> FFilterTerm;
    QString FFilterText;
    TFilterOptions FFilterOptions = 0;
    TDataSetState FState = dsInactive;
    TDataSetState FDisabledState = dsInactive;
    int FCursor = -1;
    int FActiveOverride = -1;
    int FInsertPrevCursor = -1;
    TRowStore::Row FInnerRow = 0;  // the row OnCalcFields or OnFilterRecord is looking at
    int FDisableCount = 0;
    TDataEvent FEnableEvent = deDataSetChange;  // what the links hear when the controls come back
    bool FBof = true;
    bool FEof = true;
    bool FModified = false;
    bool FFiltered = false;
    bool FDefaultFields = false;
};

// Splits a ";"-separated list of field names.
QStringList SplitFieldNames(const QString& FieldNames);
