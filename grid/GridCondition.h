#pragma once
// One filter condition of a grid column as the filter bar, the funnel list and the condition dialog make it: the
// term the dataset evaluates, and the same condition as filter text, which is only shown (the Filter property,
// OnSetColumnFilter, the settings file). The text is written from the term (FilterTermText), never beside it.

#include "platform/db/FilterTerm.h"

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
    // Both, "A AND B"; A alone when either is empty. A part with parts of its own stands in brackets.
    static TGridCondition Both(const TGridCondition& A, const TGridCondition& B);
    // Any of them, "A OR B OR C"; the empty ones left out. A part with parts of its own stands in brackets.
    static TGridCondition AnyOf(const std::vector<TGridCondition>& Conditions);
    // All of them, each in brackets, "(A) AND (B)"; the empty ones left out. The columns' conditions joined.
    static TGridCondition AllOf(const std::vector<TGridCondition>& Conditions);

    bool IsEmpty() const { return FText.isEmpty(); }
    const QString& Text() const { return FText; }
    const TFilterTerm& Term() const { return FTerm; }

private:
    TGridCondition(QString Text, TFilterTerm Term) : FText(std::move(Text)), FTerm(std::move(Term)) {}
    // The conditions that are not empty, their texts joined by Glue (each in brackets with Bracket), their terms
    // by Join.
    static TGridCondition Joined(const std::vector<TGridCondition>& Conditions, const QString& Glue, bool Bracket,
                                 TFilterTerm (*Join)(std::vector<TFilterTerm>));

    QString FText;
    TFilterTerm FTerm;
};
