/*
 * Builds TFilterTerm values through static factories that each set only the fields their kind
 * reads: field name, comparison and value, pattern or filter text, or child terms. CompareOf and
 * CompareText convert between comparisons and their filter-text spellings using one shared table.
 */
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

TFilterTerm TFilterTerm::Of(TKind Kind, const QString& FieldName, const QString& Text)
{
    TFilterTerm T;
    T.FKind = Kind;
    T.FFieldName = FieldName;
    T.FText = Text;
    return T;
}

TFilterTerm TFilterTerm::Like(const QString& FieldName, const QString& Pattern)
{
    return Of(tkLike, FieldName, Pattern);
}

TFilterTerm TFilterTerm::IsNull(const QString& FieldName)
{
    return Of(tkIsNull, FieldName, QString());
}

// No kind is set, so the default tkAll stands; All of an empty vector is the empty term that lets
// every record pass.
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

// The operand becomes the only entry of FTerms.
TFilterTerm TFilterTerm::Not(TFilterTerm Term)
{
    TFilterTerm T;
    T.FKind = tkNot;
    T.FTerms.push_back(std::move(Term));
    return T;
}

TFilterTerm TFilterTerm::Text(const QString& FilterText)
{
    return Of(tkText, QString(), FilterText);
}

namespace {

// The texts of the comparisons: the first one of each is the one written.
const struct {
    const char* Text;
    TFilterTerm::TCompare Op;
} CompareTexts[] = {{"=", TFilterTerm::fcEq}, {"<>", TFilterTerm::fcNe}, {"!=", TFilterTerm::fcNe},
                    {"<", TFilterTerm::fcLt}, {">", TFilterTerm::fcGt}, {"<=", TFilterTerm::fcLe}, {">=", TFilterTerm::fcGe}};

} // namespace

// Op is trimmed first, so " <= " reads as fcLe.
bool TFilterTerm::CompareOf(const QString& Op, TCompare& Result)
{
    const QString T = Op.trimmed();
    for (const auto& C : CompareTexts)
        if (T == QLatin1String(C.Text)) {
            Result = C.Op;
            return true;
        }
    return false;
}

// The first table entry for Op wins, so fcNe is written "<>", never "!="; no match gives an empty
// string.
QString TFilterTerm::CompareText(TCompare Op)
{
    for (const auto& C : CompareTexts)
        if (C.Op == Op)
            return QLatin1String(C.Text);
    return QString();
}
