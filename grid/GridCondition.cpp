/*
 * Builds grid filter conditions. Each public maker either yields the empty condition or goes
 * through the private constructor, which writes the text from the term with FilterTermText, so
 * text and term never come from two sources. Joined collects the conditions that are not empty,
 * keeps a lone one unchanged and otherwise joins their terms with the given function. Both, AnyOf
 * and OfColumns go through Joined, and OfColumns then rewrites the joined text with brackets
 * around each part.
 */
#include "grid/GridCondition.h"

#include "controls/vdbtool.h"
#include "platform/db/DB.h"

TGridCondition::TGridCondition(TFilterTerm Term, const TDataSet* DataSet, const QString& Operator)
    : FTerm(std::move(Term)), FDataSet(DataSet), FText(FilterTermText(FTerm, DataSet, Operator))
{
}

TGridCondition TGridCondition::Of(TFilterTerm Term, const TDataSet* DataSet)
{
    TGridCondition C(std::move(Term), DataSet);
    // A term whose written text comes out empty counts as no condition, so the default-made empty
    // condition is returned in its place.
    return C.IsEmpty() ? TGridCondition() : C;
}

TGridCondition TGridCondition::FromText(const QString& Text)
{
    // Blank or all-space text yields the empty condition rather than a term the dataset would have
    // to read.
    const QString T = Text.trimmed();
    return T.isEmpty() ? TGridCondition() : TGridCondition(TFilterTerm::Text(T), nullptr);
}

TGridCondition TGridCondition::ForField(TField* Field, const QString& Value, bool IsNull, const QString& Operator,
                                        const QVariant& Exact)
{
    TFilterTerm Term = GetFieldConditionTerm(Field, Value, IsNull, Operator, Exact);
    if (Term.IsEmpty())
        return {};
    // For a null test the caller's Operator is not passed, so FilterTermText writes the comparison
    // in its own way.
    return {std::move(Term), Field->DataSet(), IsNull ? QString() : Operator};
}

TGridCondition TGridCondition::Both(const TGridCondition& A, const TGridCondition& B)
{
    if (A.IsEmpty() || B.IsEmpty())
        return A;
    return Joined({A, B}, &TFilterTerm::All);
}

TGridCondition TGridCondition::Joined(const std::vector<TGridCondition>& Conditions,
                                      TFilterTerm (*Join)(std::vector<TFilterTerm>))
{
    std::vector<TFilterTerm> Terms;
    // The dataset of the first non-empty condition that has one is used to write the joined text;
    // the others' datasets are not compared with it.
    const TDataSet* DataSet = nullptr;
    const TGridCondition* Single = nullptr;
    for (const TGridCondition& C : Conditions) {
        if (C.IsEmpty())
            continue;
        Single = &C;
        Terms.push_back(C.FTerm);
        if (!DataSet)
            DataSet = C.FDataSet.data();
    }
    // One part stays as it was made, its operator written as it was given.
    if (Terms.size() <= 1)
        return Single ? *Single : TGridCondition();
    return {Join(std::move(Terms)), DataSet};
}

TGridCondition TGridCondition::AnyOf(const std::vector<TGridCondition>& Conditions)
{
    return Joined(Conditions, &TFilterTerm::Any);
}

TGridCondition TGridCondition::OfColumns(const std::vector<TGridCondition>& Conditions)
{
    TGridCondition Result = Joined(Conditions, &TFilterTerm::All);
    // The joined term's text is replaced by each part's own text in its own brackets, so even a
    // lone part, which Joined returns unbracketed, becomes "(A)".
    Result.FText.clear();
    for (const TGridCondition& C : Conditions) {
        if (C.IsEmpty())
            continue;
        if (!Result.FText.isEmpty())
            Result.FText += QStringLiteral(" AND ");
        Result.FText += u'(' + C.FText + u')';
    }
    return Result;
}
