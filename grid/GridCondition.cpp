#include "grid/GridCondition.h"

#include "controls/vdbtool.h"

TGridCondition TGridCondition::FromText(const QString& Text)
{
    const QString T = Text.trimmed();
    return T.isEmpty() ? TGridCondition() : TGridCondition(T, TFilterTerm::Text(T));
}

TGridCondition TGridCondition::ForField(TField* Field, const QString& Value, bool IsNull, const QString& Operator,
                                        const QVariant& Exact)
{
    QString Text = GetFieldCondition(Field, Value, IsNull, Operator);
    if (Text.isEmpty())
        return {};
    TFilterTerm Term = GetFieldConditionTerm(Field, Value, IsNull, Operator, Exact);
    return {std::move(Text), std::move(Term)};
}

TGridCondition TGridCondition::Both(const TGridCondition& A, const TGridCondition& B)
{
    if (A.IsEmpty() || B.IsEmpty())
        return A;
    return {A.FText + QStringLiteral(" AND ") + B.FText, TFilterTerm::All({A.FTerm, B.FTerm})};
}

TGridCondition TGridCondition::AnyOf(const std::vector<TGridCondition>& Conditions)
{
    QString Text;
    std::vector<TFilterTerm> Terms;
    for (const TGridCondition& C : Conditions) {
        if (C.IsEmpty())
            continue;
        if (!Text.isEmpty())
            Text += QStringLiteral(" OR ");
        Text += C.FText;
        Terms.push_back(C.FTerm);
    }
    if (Terms.size() == 1)
        return {Text, Terms.front()};
    return Text.isEmpty() ? TGridCondition() : TGridCondition(Text, TFilterTerm::Any(std::move(Terms)));
}

TGridCondition TGridCondition::Bracketed() const
{
    return IsEmpty() ? TGridCondition() : TGridCondition(u'(' + FText + u')', FTerm);
}
