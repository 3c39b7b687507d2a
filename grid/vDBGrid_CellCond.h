#pragma once
// Conditional cell formatting: rules on the current record's values that give a cell (or its whole row) a font
// colour, boldness, a background and a data image, chained by AND and OR, in the manner of a spreadsheet.

#include "grid/vDBGrid.h"
#include "platform/core/ComponentRef.h"

#include <memory>
#include <vector>

class TPropSaveFile;

enum TCellParamsCondOperators {
    cpoEqual, cpoLess, cpoLessOrEq, cpoGreater, cpoGreaterOrEq, cpoNotEqual, cpoStart, cpoNotStart, cpoContain,
    cpoNotContain, cpoAllways
};
enum TCellParamsCondActions { cpaSet, cpaAND, cpaOR };

struct TCellParamsCond {
    QString FieldName;
    TCellParamsCondOperators CondOperator = cpoEqual;
    // A literal, or "=" followed by "$Date", an aggregate such as "AVG(Price)" or another field's name.
    QString Value;
    TCellParamsCondActions Action = cpaSet;
    TColor FontColor = clNone;
    TColor BkColor = clNone;
    bool Bold = false;
    bool WholeRow = false;
    TDataImageDef ImageDef;
    bool StopIfTrue = false;
    // Set when the rule failed once; the rule is skipped from then on.
    bool Deactive = false;
    QString ErrorDesc;
    // The rule's own result for one row of the grid's record window; -1: none.
    int LastRecNo = -1;
    bool LastResult = false;
};

class TCellParamsCondList {
public:
    TCellParamsCondList() = default;
    virtual ~TCellParamsCondList() = default;
    TCellParamsCondList(const TCellParamsCondList&) = delete;
    TCellParamsCondList& operator=(const TCellParamsCondList&) = delete;

    // Evaluates for Grid's dataset while its option is on, caching per row.
    void LinkGrid(TvDBGrid* Grid);
    // Evaluates for DataSet without a grid: no option, no cache.
    void LinkDataset(TDataSet* DataSet);
    void ResetCond();

    int Count() const { return static_cast<int>(FItems.size()); }
    TCellParamsCond* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    TCellParamsCond* Add();
    void Delete(int Index);
    void Clear() { FItems.clear(); }

    // Applies the rules to the cell of Field; RefreshCond ignores the cache.
    virtual void GetFieldCond(TField* Field, TFont* AFont, TColor& Background, TDataImageDef& DataImageDef,
                              bool ActiveRow, bool Highlight, bool RefreshCond);

    // The rules as settings text, under GridKey (empty: the grid owner's name + "." + the grid's name).
    void LoadFromIniContent(const TStrings* IniContent, const QString& GridKey);
    void StoreToIniContent(TStrings* IniContent, const QString& GridKey);
    // The rules in the settings store under Key: "CellParamsCondCount" and one section per rule. Reading keeps
    // the rules when the store holds none, or a count above MaxStoredCount (a damaged one).
    void ReadFrom(TPropSaveFile* PSFile, const QString& Key);
    void WriteTo(TPropSaveFile* PSFile, const QString& Key) const;
    void EraseFrom(TPropSaveFile* PSFile, const QString& Key) const;
    static QString CellParamKey(const QString& Key, int Index);
    static constexpr int MaxStoredCount = 4096;

private:
    bool Evaluate(const TCellParamsCond& C, TField* F);
    bool AggregateValue(const QString& Expression, double& NumValue, QString& Text);
    void Deactivate(TCellParamsCond& C, const std::exception& E);
    TDataSet* DataSet() const;
    QString DefaultKey() const;

    TComponentRef<TvDBGrid> Gr;
    TComponentRef<TDataSet> DS;
    std::vector<std::unique_ptr<TCellParamsCond>> FItems;
};
