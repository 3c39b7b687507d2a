#pragma once
// Property savers for grids and datasets: the column order, widths and visibility of any data grid, the fields of
// a dataset, and, for the library grid, its sort, look, fixed column, cell conditions, column groups, footer and
// per-field lists. The form persistence calls them with the component's section.

#include "base/PropSaveMain.h"

#include <functional>
#include <memory>

class TColumn;
class TDataSet;
class TDBGrid;
class TvDBGrid;
class TvDBRecView;
class TCellParamsCondList;

class TDBGridsPropSave : public TCustomPropSave {
    Q_OBJECT
    Q_PROPERTY(bool StoreColumns READ StoreColumns WRITE SetStoreColumns)
    Q_PROPERTY(bool StoreColumnsProp READ StoreColumnsProp WRITE SetStoreColumnsProp)
    Q_PROPERTY(bool EraseUnusedSection READ EraseUnusedSection WRITE SetEraseUnusedSection)
public:
    explicit TDBGridsPropSave(TComponent* AOwner = nullptr);
    ~TDBGridsPropSave() override;

    bool StoreColumns() const { return FStoreColumns; }
    void SetStoreColumns(bool Value) { FStoreColumns = Value; }
    bool StoreColumnsProp() const { return FStoreColumnsProp; }
    void SetStoreColumnsProp(bool Value) { FStoreColumnsProp = Value; }
    bool EraseUnusedSection() const { return FEraseUnusedSection; }
    void SetEraseUnusedSection(bool Value) { FEraseUnusedSection = Value; }
    double ScaleRatio = 1.0;
    // The field names of the stored columns, in stored order (filled by ReadDBColumnList).
    TStrings* SavedDBColumnFieldList() const { return FSavedDBColumnFieldList.get(); }

    bool CanSave(TComponent* Comp) override;
    void DoProcComp(TPropSaveAction psAction, TPropSaveFile* PSFile, const QString& Key, TComponent* Comp) override;

    // More stored columns than this is a damaged count: the stored columns are not read. A grid's stored lists of
    // rules and per-field settings give it no more lines than this either.
    static constexpr int MaxStoredColumns = 4096;
    static QString GetColumnKey(const QString& Key, int Idx);
    static QString GetFieldKey(const QString& Key, int Idx);
    static QString GetCellParamKey(const QString& Key, int Idx);
    void SaveDBColumn(TPropSaveFile* PSFile, const QString& Key, TColumn* C, int Idx, bool IsCustomized);
    int ReadDBColumnList(TPropSaveFile* PSFile, const QString& Key);
    void ReadDBColumn(TPropSaveFile* PSFile, const QString& Key, TColumn* C, int Idx);

private:
    void SaveGrid(TPropSaveFile* PSFile, const QString& Key, TDBGrid* G);
    void ReadGrid(TPropSaveFile* PSFile, const QString& Key, TDBGrid* G);
    void ReadColumns(TPropSaveFile* PSFile, const QString& Key, TDBGrid* G);
    void DeleteGrid(TPropSaveFile* PSFile, const QString& Key, TDBGrid* G);
    void SaveDataSet(TPropSaveFile* PSFile, const QString& Key, TDataSet* DS);
    void ReadDataSet(TPropSaveFile* PSFile, const QString& Key, TDataSet* DS);
    void DeleteDataSet(TPropSaveFile* PSFile, const QString& Key, TDataSet* DS);

    bool FStoreColumns = true;
    bool FStoreColumnsProp = false;
    bool FEraseUnusedSection = true;
    std::unique_ptr<TStringList> FSavedDBColumnFieldList;
};

using TReadSavePropsEvent = std::function<void(TvDBGrid* G, TPropSaveAction A, TPropSaveFile* PSFile)>;

class TvDBGridsPropSave : public TDBGridsPropSave {
    Q_OBJECT
    Q_PROPERTY(bool StoreFieldsGroup READ StoreFieldsGroup WRITE SetStoreFieldsGroup)
    Q_PROPERTY(bool StoreFooterRow READ StoreFooterRow WRITE SetStoreFooterRow)
    Q_PROPERTY(bool StoreDesignSetting READ StoreDesignSetting WRITE SetStoreDesignSetting)
public:
    explicit TvDBGridsPropSave(TComponent* AOwner = nullptr) : TDBGridsPropSave(AOwner) {}

    bool StoreFieldsGroup() const { return FStoreFieldsGroup; }
    void SetStoreFieldsGroup(bool Value) { FStoreFieldsGroup = Value; }
    bool StoreFooterRow() const { return FStoreFooterRow; }
    void SetStoreFooterRow(bool Value) { FStoreFooterRow = Value; }
    bool StoreDesignSetting() const { return FStoreDesignSetting; }
    void SetStoreDesignSetting(bool Value) { FStoreDesignSetting = Value; }
    // After a library grid was read, saved or deleted: the application's own keys.
    TReadSavePropsEvent OnReadSaveProps;

    bool CanSave(TComponent* Comp) override;
    void DoProcComp(TPropSaveAction psAction, TPropSaveFile* PSFile, const QString& Key, TComponent* Comp) override;

    void SaveCellParamsCondList(TPropSaveFile* PSFile, const QString& Key, const TCellParamsCondList* CondList);
    void ReadCellParamsCondList(TPropSaveFile* PSFile, const QString& Key, TCellParamsCondList* CondList);

private:
    void SaveExtras(TPropSaveFile* PSFile, const QString& Key, TvDBGrid* G);
    void ReadExtras(TPropSaveFile* PSFile, const QString& Key, TvDBGrid* G);
    void SaveLists(TPropSaveFile* PSFile, const QString& Key, TvDBGrid* G, bool Save);
    void ProcRecView(TPropSaveAction psAction, TPropSaveFile* PSFile, const QString& Key, TvDBRecView* V);

    bool FStoreFieldsGroup = false;
    bool FStoreFooterRow = false;
    bool FStoreDesignSetting = false;
};

// Makes the savers known to the form loader.
void RegisterPropSaveGrids();
