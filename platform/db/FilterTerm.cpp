#include "platform/db/FilterTerm.h"

TFilterTerm TFilterTerm::Compare(const QString& FieldName, TCompare Op, const QVariant& Value)
{
    TFilterTerm T;
    T.FKind = tkCompare;
    T.FFieldName = FieldName;
    T.FOp = Op;
    T.FValue = Value;
    return T;
}

TFilterTerm TFilterTerm::Like(const QString& FieldName, const QString& Pattern)
{
    TFilterTerm T;
    T.FKind = tkLike;
    T.FFieldName = FieldName;
    T.FText = Pattern;
    return T;
}

TFilterTerm TFilterTerm::IsNull(const QString& FieldName)
{
    TFilterTerm T;
    T.FKind = tkIsNull;
    T.FFieldName = FieldName;
    return T;
}

TFilterTerm TFilterTerm::All(std::vector<TFilterTerm> Terms)
{
    TFilterTerm T;
    T.FTerms = std::move(Terms);
    return T;
}

TFilterTerm TFilterTerm::Any(std::vector<TFilterTerm> Terms)
{
    TFilterTerm T;
    T.FKind = tkAny;
    T.FTerms = std::move(Terms);
    return T;
}

TFilterTerm TFilterTerm::Not(TFilterTerm Term)
{
    TFilterTerm T;
    T.FKind = tkNot;
    T.FTerms.push_back(std::move(Term));
    return T;
}

TFilterTerm TFilterTerm::Text(const QString& FilterText)
{
    TFilterTerm T;
    T.FKind = tkText;
    T.FText = FilterText;
    return T;
}

bool TFilterTerm::CompareOf(const QString& Op, TCompare& Result)
{
    static const struct {
        const char* Text;
        TCompare Op;
    } Ops[] = {{"=", fcEq}, {"<>", fcNe}, {"!=", fcNe}, {"<", fcLt}, {">", fcGt}, {"<=", fcLe}, {">=", fcGe}};
    const QString T = Op.trimmed();
    for (const auto& O : Ops)
        if (T == QLatin1String(O.Text)) {
            Result = O.Op;
            return true;
        }
    return false;
}
