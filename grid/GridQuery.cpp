/*
 * Keeps the column conditions in a vector that is searched linearly by field name, without regard
 * to case, so "name" and "NAME" share one entry; that entry keeps the spelling used first. Entries
 * are added by Column on first use, and only Clear removes them. An emptied condition or text
 * leaves its entry, and so its place, in the vector. FilteredFieldNames is separate ";"-terminated
 * text, rebuilt by MarkConditionFields or set from outside.
 */
#include "grid/GridQuery.h"

TColumnCondition& TGridQuery::Column(const QString& FieldName)
{
    for (TColumnCondition& C : FColumns)
        if (C.FieldName.compare(FieldName, Qt::CaseInsensitive) == 0)
            return C;
    FColumns.push_back({FieldName, {}, {}});
    return FColumns.back();
}

const TColumnCondition* TGridQuery::Find(const QString& FieldName) const
{
    for (const TColumnCondition& C : FColumns)
        if (C.FieldName.compare(FieldName, Qt::CaseInsensitive) == 0)
            return &C;
    return nullptr;
}

void TGridQuery::SetCondition(const QString& FieldName, const TGridCondition& Condition, const QString& Typed,
                              bool Join)
{
    if (!Join)
        for (TColumnCondition& C : FColumns)
            if (C.FieldName.compare(FieldName, Qt::CaseInsensitive) != 0)
                C.Condition = {}, C.Typed.clear();
    TColumnCondition& C = Column(FieldName);
    C.Condition = Condition;
    C.Typed = Typed;
}

void TGridQuery::Clear()
{
    FColumns.clear();
    FFilteredFieldNames.clear();
}

bool TGridQuery::HasConditions() const
{
    for (const TColumnCondition& C : FColumns)
        if (!C.Condition.IsEmpty())
            return true;
    return false;
}

TGridCondition TGridQuery::Condition(const QString& FieldName) const
{
    const TColumnCondition* C = Find(FieldName);
    return C ? C->Condition : TGridCondition();
}

TGridCondition TGridQuery::Filter() const
{
    std::vector<TGridCondition> Conditions;
    for (const TColumnCondition& C : FColumns)
        Conditions.push_back(C.Condition);
    return TGridCondition::OfColumns(Conditions);
}

QString TGridQuery::Typed(const QString& FieldName) const
{
    const TColumnCondition* C = Find(FieldName);
    return C ? C->Typed : QString();
}

void TGridQuery::SetTyped(const QString& FieldName, const QString& Text)
{
    // Clearing the text of a column that has no entry does nothing, so clearing never adds an
    // entry; any other call adds one if needed.
    if (Text.isEmpty() && !Find(FieldName))
        return;
    Column(FieldName).Typed = Text;
}

void TGridQuery::ClearTyped()
{
    for (TColumnCondition& C : FColumns)
        C.Typed.clear();
}

bool TGridQuery::HasTyped() const
{
    for (const TColumnCondition& C : FColumns)
        if (!C.Typed.isEmpty())
            return true;
    return false;
}

void TGridQuery::MarkConditionFields()
{
    FFilteredFieldNames.clear();
    for (const TColumnCondition& C : FColumns)
        if (!C.Condition.IsEmpty())
            FFilteredFieldNames += C.FieldName + u';';
}

bool TGridQuery::IsFieldFiltered(const QString& FieldName) const
{
    if (FieldName.isEmpty())
        return false;
    // A name matches only as a whole ";"-part, so the field "A" is not found in "AB;". The empty
    // part after the final ";" never matches, because an empty FieldName returned above.
    for (const QStringView Name : QStringView(FFilteredFieldNames).split(u';'))
        if (Name.compare(FieldName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
