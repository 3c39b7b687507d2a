#pragma once
// One filter condition of a grid column as the filter bar, the funnel list and the condition dialog make it: the
// term the dataset evaluates, and the same condition as filter text, which is only shown (the Filter property,
// OnSetColumnFilter, the settings file).

#include "platform/db/FilterTerm.h"

#include <QString>
#include <QVariant>
#include <vector>

class TField;

class TGridCondition {
public:
    TGridCondition() = default;
    TGridCondition(QString Text, TFilterTerm Term) : FText(std::move(Text)), FTerm(std::move(Term)) {}
    // A condition known only as text, a program's: the dataset reads the text.
    static TGridCondition FromText(const QString& Text);
    // Field Operator Value, as GetFieldCondition writes it; Exact is the value itself where the text rounds it (a
    // date with its time of day). Empty where the value cannot stand for the field.
    static TGridCondition ForField(TField* Field, const QString& Value, bool IsNull, const QString& Operator,
                                   const QVariant& Exact = QVariant());
    // Both, "A AND B"; A alone when either is empty.
    static TGridCondition Both(const TGridCondition& A, const TGridCondition& B);
    // Any of them, "A OR B OR C"; the empty ones left out.
    static TGridCondition AnyOf(const std::vector<TGridCondition>& Conditions);
    // The same in brackets, to stand beside others.
    TGridCondition Bracketed() const;

    bool IsEmpty() const { return FText.isEmpty(); }
    const QString& Text() const { return FText; }
    const TFilterTerm& Term() const { return FTerm; }

private:
    QString FText;
    TFilterTerm FTerm;
};
