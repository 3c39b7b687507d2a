#pragma once
// A dataset filter as values: comparisons of a field with a value, LIKE patterns, tests for null, joined by AND,
// OR and NOT. The dataset evaluates a term as it stands: no filter text is written or read for it, so a value
// keeps its type (a date its time of day, a text its quotes and wildcards). A text term holds a piece of filter
// language, for the conditions that only exist as text (an application's, a program's).

#include <QString>
#include <QVariant>
#include <vector>

class TFilterTerm {
public:
    enum TKind { tkAll, tkAny, tkNot, tkCompare, tkLike, tkIsNull, tkText };
    enum TCompare { fcEq, fcNe, fcLt, fcGt, fcLe, fcGe };

    // All of nothing: every record passes.
    TFilterTerm() = default;
    // Value is a number, a date (TDateTime as a double), a boolean or a text; a text is read by the field's type.
    static TFilterTerm Compare(const QString& FieldName, TCompare Op, const QVariant& Value);
    // Pattern: '*' or '%' for any run of characters; [*] [%] [_] and [[] for that character alone.
    static TFilterTerm Like(const QString& FieldName, const QString& Pattern);
    static TFilterTerm IsNull(const QString& FieldName);
    static TFilterTerm All(std::vector<TFilterTerm> Terms);
    static TFilterTerm Any(std::vector<TFilterTerm> Terms);
    static TFilterTerm Not(TFilterTerm Term);
    static TFilterTerm Text(const QString& FilterText);
    // The comparison a filter text writes as Op ("=", "<>", "!=", "<", ">", "<=", ">="); false for another.
    static bool CompareOf(const QString& Op, TCompare& Result);
    // The text a filter text writes for Op: "=", "<>", "<", ">", "<=" or ">=".
    static QString CompareText(TCompare Op);

    TKind Kind() const { return FKind; }
    const QString& FieldName() const { return FFieldName; }
    TCompare Op() const { return FOp; }
    const QVariant& Value() const { return FValue; }
    // The pattern of a LIKE, the filter text of a text term.
    const QString& Text() const { return FText; }
    const std::vector<TFilterTerm>& Terms() const { return FTerms; }
    // Lets every record pass: an AND of nothing.
    bool IsEmpty() const { return FKind == tkAll && FTerms.empty(); }
    // An AND or an OR of more than one part, which a filter text brackets where it is a part itself.
    bool IsJoined() const { return (FKind == tkAll || FKind == tkAny) && FTerms.size() > 1; }

private:
    static TFilterTerm Of(TKind Kind, const QString& FieldName, const QString& Text);

    TKind FKind = tkAll;
    QString FFieldName;
    TCompare FOp = fcEq;
    QVariant FValue;
    QString FText;
    std::vector<TFilterTerm> FTerms;
};
