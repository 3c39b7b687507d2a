#pragma once
// One filter condition of a grid column as the filter bar, the funnel list and the condition dialog make it: the
// term the dataset evaluates, and the same condition as filter text, which is only shown (the Filter property,
// OnSetColumnFilter, the settings file). The text is written from the term (FilterTermText), never beside it, also
// where conditions are joined.

#include "platform/db/FilterTerm.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <vector>

class TDataSet;
class TField;

class TGridCondition {
public:
    TGridCondition() = default;
    // Term, its text written over DataSet's fields.
    static TGridCondition Of(TFilterTerm Term, const TDataSet* DataSet);
    // A condition known only as text, a program's: the dataset reads the text.
    static TGridCondition FromText(const QString& Text);
    // Field Operator Value by the rules of GetFieldConditionTerm, Operator written as given; Exact is the value
    // itself where a text would round it (a date with its time of day). Empty where the value cannot stand for the
    // field.
    static TGridCondition ForField(TField* Field, const QString& Value, bool IsNull, const QString& Operator,
                                   const QVariant& Exact = QVariant());
    // Both, "A AND B"; A alone when either is empty.
    static TGridCondition Both(const TGridCondition& A, const TGridCondition& B);
    // Any of them, "A OR B OR C"; the empty ones left out.
    static TGridCondition AnyOf(const std::vector<TGridCondition>& Conditions);
    // A joined condition's text is its term's, written as every term is: a part with parts of its own, or a text,
    // stands in brackets.
    // The columns' conditions as the grid's filter: all of them, the empty ones left out, each in a pair of brackets
    // of its own whatever it holds and joined by " AND " ("(A) AND (B)", a lone one "(A)"), so that a program may
    // join the whole with its own AND or OR and keep its meaning. Each part's text is its term's.
    static TGridCondition OfColumns(const std::vector<TGridCondition>& Conditions);

    bool IsEmpty() const { return FText.isEmpty(); }
    const QString& Text() const { return FText; }
    const TFilterTerm& Term() const { return FTerm; }

private:
    // Term, its text written over DataSet's fields, the operator of a single comparison as Operator gives it.
    TGridCondition(TFilterTerm Term, const TDataSet* DataSet, const QString& Operator = QString());
    // The conditions that are not empty, their terms joined by Join.
    static TGridCondition Joined(const std::vector<TGridCondition>& Conditions,
                                 TFilterTerm (*Join)(std::vector<TFilterTerm>));

    TFilterTerm FTerm;
    // The fields the text is written over (a joined text is written over them too); none for a text.
    QPointer<const TDataSet> FDataSet;
    QString FText;
};
