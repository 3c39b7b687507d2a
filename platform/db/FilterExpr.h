#pragma once
// The dataset filter language, parsed into a syntax tree and evaluated over the rows in memory; filter text
// never becomes SQL. It knows comparisons (= <> != < > <= >=), AND, OR, NOT, brackets, [Field Name],
// 'quoted strings' with doubled quotes, numbers, TRUE/FALSE, LIKE with % or * for any run of characters,
// IS [NOT] NULL, = NULL, and [NOT] IN (...). A string compared with a date field is read as a date; one compared
// for equality with a text field and ending in * asks for the texts that begin with it. Inside a quoted string
// [*], [%], [_] and [[] stand for that character alone, never a wildcard.

#include "platform/db/DBTypes.h"
#include "platform/db/RowStore.h"

#include <QString>
#include <memory>

class TFilterNode;
class TFilterTerm;

// Brackets and NOTs deeper than this are refused with an error that names the limit: the parser recurses once
// per level, and a filter text may come from anyone.
constexpr int kMaxFilterNesting = 128;

class TFilterExpr {
public:
    ~TFilterExpr();
    // Raises EDatabaseError for a text that does not parse, names an unknown field or compares unlike types.
    static std::unique_ptr<TFilterExpr> Parse(const QString& Text, const TDataSet& DataSet, TFilterOptions Options);
    // The same for a term, whose values need no parsing; raises for an unknown field or a value of another type.
    static std::unique_ptr<TFilterExpr> Build(const TFilterTerm& Term, const TDataSet& DataSet, TFilterOptions Options);
    // Whether row R passes; the dataset is set to R for fields that are not stored (calculated, lookup).
    bool Matches(const TRowStore& Store, TRowStore::Row R) const;
    // Appends every row of Store that is not deleted and passes, in their order, reading the stored columns
    // straight; false, View untouched, for a filter that reads fields through the dataset (calculated, lookup).
    bool Select(const TRowStore& Store, std::vector<TRowStore::Row>& View) const;

private:
    TFilterExpr() = default;
    std::unique_ptr<TFilterNode> FRoot;
    bool FComputed = false;
};
