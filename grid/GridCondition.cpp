#include "grid/GridCondition.h"

#include "controls/vdbtool.h"
#include "platform/db/DB.h"

TGridCondition TGridCondition::Of(TFilterTerm Term, const TDataSet* DataSet)
{
    QString Text = FilterTermText(Term, DataSet);
    return Text.isEmpty() ? TGridCondition() : TGridCondition(std::move(Text), std::move(Term));
}

TGridCondition TGridCondition::FromText(const QString& Text)
{
    const QString T = Text.trimmed();
    return T.isEmpty() ? TGridCondition() : TGridCondition(T, TFilterTerm::Text(T));
}

TGridCondition TGridCondition::ForField(TField* Field, const QString& Value, bool IsNull, const QString& Operator,
                                        const QVariant& Exact)
{
    TFilterTerm Term = GetFieldConditionTerm(Field, Value, IsNull, Operator, Exact);
    if (Term.IsEmpty())
        return {};
    QString Text = FilterTermText(Term, Field->DataSet(), IsNull ? QString() : Operator);
    return {std::move(Text), std::move(Term)};
}

namespace {

// A condition's text as a part of an AND or an OR: in brackets when it has parts itself, as FilterTermText writes it.
QString PartText(const QString& Text, const TFilterTerm& Term)
{
    return Term.IsJoined() ? u'(' + Text + u')' : Text;
}

} // namespace

TGridCondition TGridCondition::Both(const TGridCondition& A, const TGridCondition& B)
{
    if (A.IsEmpty() || B.IsEmpty())
        return A;
    return Joined({A, B}, QStringLiteral(" AND "), false, &TFilterTerm::All);
}

TGridCondition TGridCondition::Joined(const std::vector<TGridCondition>& Conditions, const QString& Glue,
                                      bool Bracket, TFilterTerm (*Join)(std::vector<TFilterTerm>))
{
    QString Text;
    std::vector<TFilterTerm> Terms;
    for (const TGridCondition& C : Conditions) {
        if (C.IsEmpty())
            continue;
        if (!Text.isEmpty())
            Text += Glue;
        Text += Bracket ? u'(' + C.FText + u')' : PartText(C.FText, C.FTerm);
        Terms.push_back(C.FTerm);
    }
    if (Terms.size() == 1)
        return {Text, Terms.front()};
    return Text.isEmpty() ? TGridCondition() : TGridCondition(Text, Join(std::move(Terms)));
}

TGridCondition TGridCondition::AnyOf(const std::vector<TGridCondition>& Conditions)
{
    return Joined(Conditions, QStringLiteral(" OR "), false, &TFilterTerm::Any);
}

TGridCondition TGridCondition::AllOf(const std::vector<TGridCondition>& Conditions)
{
    return Joined(Conditions, QStringLiteral(" AND "), true, &TFilterTerm::All);
}
