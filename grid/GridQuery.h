#pragma once
// What a grid asks of its dataset: one condition per column, made by the filter bar, the funnel list or the
// condition dialog, and what was typed into the bar for it; and the order of the records, its sort keys. The
// columns' conditions are joined into one filter only here; a condition refused by the dataset is undone by putting
// back a copy of the query.

#include "grid/GridCondition.h"
#include "grid/GridSort.h"

#include <QString>
#include <vector>

struct TColumnCondition {
    QString FieldName;
    TGridCondition Condition;
    // The bar's text of the column, shown in its strip.
    QString Typed;
};

class TGridQuery {
public:
    // Gives FieldName's column Condition, typed as Typed into the bar (empty when it was not typed); an empty
    // condition takes the column's away. Without Join the other columns' conditions and texts go.
    void SetCondition(const QString& FieldName, const TGridCondition& Condition, const QString& Typed, bool Join);
    // Every condition and every typed text; the sort stays.
    void Clear();
    // The columns in the order they were first given a condition; a column whose condition went keeps its place.
    const std::vector<TColumnCondition>& Conditions() const { return FColumns; }
    bool HasConditions() const;
    // FieldName's condition; empty when its column has none.
    TGridCondition Condition(const QString& FieldName) const;
    // The conditions of all columns together, each in a pair of brackets of its own: "(A) AND (B)", "(A)".
    TGridCondition Filter() const;

    // The bar's text of a column; a text is kept also for a column without a condition, until the next filter.
    QString Typed(const QString& FieldName) const;
    void SetTyped(const QString& FieldName, const QString& Text);
    void ClearTyped();
    bool HasTyped() const;

    // The fields the filter in force names, marked in the titles: "A;B;". They follow the conditions, or the
    // dataset's filter text when a program set it.
    const QString& FilteredFieldNames() const { return FFilteredFieldNames; }
    void SetFilteredFieldNames(const QString& Names) { FFilteredFieldNames = Names; }
    void MarkConditionFields();
    bool IsFieldFiltered(const QString& FieldName) const;

    // The sort keys; the sorter or the sort events sort by them.
    TGridSort& Sort() { return FSort; }
    const TGridSort& Sort() const { return FSort; }

private:
    TColumnCondition& Column(const QString& FieldName);
    const TColumnCondition* Find(const QString& FieldName) const;

    std::vector<TColumnCondition> FColumns;
    QString FFilteredFieldNames;
    TGridSort FSort;
};
