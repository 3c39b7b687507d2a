/*
 * Turns text typed into a filter-bar cell into a TGridCondition for a field, and turns a condition
 * back into text. BarCondition first splits off leading <, > and = signs, then handles the rest by
 * the field's kind. A date is a whole day, or a year or month as a range of days when the option
 * allows. A number is exact, or a wildcard prefix read as a range. A field IsQuotedTypeField
 * accepts becomes a pattern, and anything else an equality. BarText guesses candidate texts for a
 * term and keeps the first one whose BarCondition rebuilds that same term, so the two stay
 * consistent.
 */
#include "grid/GridTypedText.h"

#include "base/vtool.h"
#include "controls/vdbtool.h"
#include "platform/db/DB.h"
#include "platform/db/LikePattern.h"

#include <algorithm>
#include <cmath>

namespace {

struct TTypedText {
    QString Op;
    QString Value;
};

// Leading comparison signs of typed text; "=" alone is the default operator.
TTypedText SplitOperator(const QString& Text)
{
    TTypedText T {QString(), Text};
    // All leading signs are taken, in any order and number: "<=5" gives Op "<=" and Value "5", and
    // "==5" keeps "==" as the Op.
    while (!T.Value.isEmpty() && (T.Value[0] == u'<' || T.Value[0] == u'>' || T.Value[0] == u'=')) {
        T.Op += T.Value[0];
        T.Value.remove(0, 1);
    }
    if (T.Op == QStringLiteral("="))
        T.Op.clear();
    return T;
}

TGridCondition DateCondition(TField* F, const QString& Op, TDateTime D)
{
    return TGridCondition::ForField(F, DateToFilterStr(D), false, Op, D);
}

// A year ("2019") or a month and year ("12.2019", "2019/12") as a range of days; empty when T is neither.
TGridCondition DatePartCondition(TField* F, const QString& Op, const QString& T)
{
    int Year = 0;
    int Month = 0;
    // A plain non-zero number is the year. Otherwise each separator splits the text into the
    // number before it and the number after it, the larger becoming the year, so "12.2019" and
    // "2019/12" both give month 12 of 2019. Each later separator overwrites what an earlier one
    // read.
    if (!TryStrToInt(T, Year) || Year == 0) {
        Year = 0;
        for (int i = 0; i < T.size(); ++i) {
            if (!QStringLiteral("/-.,").contains(T[i]))
                continue;
            Month = StrToIntDef(T.left(i), 0);
            Year = StrToIntDef(T.mid(i + 1), 0);
            if (Year < Month)
                std::swap(Year, Month);
        }
    }
    TDateTime Start = 0, End = 0;
    // A month outside 1 to 12, including 0 when no separator was found, means the whole year:
    // "2019" gives 1.1.2019 up to, but not including, 1.1.2020.
    const bool WholeYear = Month < 1 || Month > 12;
    if (WholeYear) {
        if (!TryEncodeDate(Year, 1, 1, Start) || !TryEncodeDate(Year + 1, 1, 1, End))
            return {};
    } else {
        // December's end rolls over to January 1 of the next year.
        const bool December = Month == 12;
        if (!TryEncodeDate(Year, Month, 1, Start)
            || !TryEncodeDate(December ? Year + 1 : Year, December ? 1 : Month + 1, 1, End))
            return {};
    }
    if (Op.isEmpty())
        return TGridCondition::Both(DateCondition(F, QStringLiteral(">="), Start),
                                    DateCondition(F, QStringLiteral("<"), End));
    // > and <= compare with the range's last day (End - 1), the others with its first day. So
    // ">2019" means after 31.12.2019 and "<2019" means before 1.1.2019.
    if (Op == QStringLiteral(">") || Op == QStringLiteral("<="))
        return DateCondition(F, Op, End - 1);
    return DateCondition(F, Op, Start);
}

// "12*" is 120 up to below 130, "1**" 100 up to below 200, "3,*" 3.0 up to below 4.0.
TGridCondition NumberPartCondition(TField* F, const QString& T, QChar Wild)
{
    // p is the index of the first wildcard. A value below 0 means there is no wildcard, and 0
    // means no digit stands before it; both give no condition.
    int p = T.indexOf(Wild);
    if (p <= 0)
        return {};
    // A decimal separator just before the wildcard goes into Rest, so for "3,*" the number read is
    // 3 and the range runs up to 4.
    if (T[p - 1] == GetDecimalSeparator())
        --p;
    double N = 0;
    if (!TryStrToFloat(T.left(p), N))
        return {};
    const QString Rest = QString(T.mid(p)).replace(Wild, u'0');
    const TGridCondition From = TGridCondition::ForField(F, FloatToFilterStr(N) + Rest, false, QStringLiteral(">="));
    // One is added to the typed digits before Rest's zeros are appended, so each wildcard
    // multiplies the range's width by ten.
    const TGridCondition To = TGridCondition::ForField(F, FloatToFilterStr(N + 1) + Rest, false, QStringLiteral("<"));
    return From.IsEmpty() || To.IsEmpty() ? TGridCondition() : TGridCondition::Both(From, To);
}

// The same term: the same kind, field, comparison, value, pattern and parts.
bool SameTerm(const TFilterTerm& A, const TFilterTerm& B)
{
    if (A.Kind() != B.Kind() || A.FieldName() != B.FieldName() || A.Op() != B.Op() || A.Value() != B.Value()
        || A.Text() != B.Text() || A.Terms().size() != B.Terms().size())
        return false;
    // The sub-terms are compared pairwise, in order and recursively. The sizes were checked first,
    // so std::equal never reads past B.
    return std::equal(A.Terms().begin(), A.Terms().end(), B.Terms().begin(), SameTerm);
}

// A number as it is typed: exactly, with the locale's decimal separator.
QString TypedNumber(double Value)
{
    return ExactNumberText(Value, GetDecimalSeparator());
}

// The sign typed before a compared value; an equal value is typed alone.
QString CompareSign(TFilterTerm::TCompare Op)
{
    return Op == TFilterTerm::fcEq ? QString() : TFilterTerm::CompareText(Op);
}

// What may have been typed for a comparison of F.
QStringList ComparedTexts(const TField* F, const TFilterTerm& T)
{
    const QString Sign = CompareSign(T.Op());
    const QVariant& V = T.Value();
    // A boolean may have been typed as the field's own text for it or as 1/0, so both are offered.
    if (V.typeId() == QMetaType::Bool)
        return {Sign + GetBooleanFieldText(F, V.toBool()), Sign + (V.toBool() ? QStringLiteral("1") : QStringLiteral("0"))};
    if (V.typeId() == QMetaType::QString)
        return {Sign + V.toString()};
    if (IsDateTimeField(F))
        return {Sign + DateToStr(V.toDouble())};
    return {Sign + TypedNumber(V.toDouble())};
}

// What may have been typed for From <= F < To: a day, a month or a year of a date field, a number with wild
// characters.
QStringList RangeTexts(const TField* F, double From, double To, QChar Wild)
{
    if (IsDateTimeField(F)) {
        int Year = 0, Month = 0, Day = 0;
        DecodeDate(From, Year, Month, Day);
        const QString Y = QString::number(Year);
        const QString M = QString::number(Month);
        // A date range may come from a day, a year, or a month in three spellings. Every spelling
        // is offered, and the check in BarText keeps only one that rebuilds this exact range.
        return {DateToStr(From), Y, M + u'.' + Y, M + u'/' + Y, Y + u'-' + M};
    }
    const double Width = To - From;
    // Only a width that is a whole power of ten can come from wildcards. 100 gives two wildcards;
    // 1 gives one wildcard after the decimal separator, as in "3,*". A negative power, a null wild
    // character or any other width gives no text.
    const int Wilds = static_cast<int>(std::lround(std::log10(Width)));
    if (Wilds < 0 || Wild.isNull() || Width != std::pow(10.0, Wilds))
        return {};
    const double N = From / Width;
    return {Wilds == 0 ? TypedNumber(N) + GetDecimalSeparator() + Wild : TypedNumber(N) + QString(Wilds, Wild)};
}

} // namespace

TGridTypedText TGridTypedText::Of(const TOptionsFilters& Filters)
{
    TOptions O;
    O.TextFilterType = Filters.TextFilterType();
    O.LikeChar = Filters.GetTextFilterLikeChar();
    O.LikeOperator = Filters.GetTextFilterLikeOperator();
    O.UseDatePartAsRange = Filters.UseDatePartAsRange();
    O.UseNumberPartAsRange = Filters.UseNumberPartAsRange();
    O.NumberPartWildChar = Filters.NumberPartWildChar();
    return TGridTypedText(std::move(O));
}

QString TGridTypedText::Pattern(const QString& Value, TOptionTextFilterType Where) const
{
    // Escape runs before LikeChar is added, so the added wildcard is not escaped. BarText undoes
    // the two steps in reverse order.
    const QString V = TLikePattern::Escape(Value);
    const QString c = FOptions.LikeChar;
    if (Where == oftAnyPos)
        return c + V + c;
    if (Where == oftStartPos)
        return V + c;
    return V;
}

TGridCondition TGridTypedText::BarCondition(TField* F, const QString& Text) const
{
    // No field, a field without a dataset, or empty text each give the empty condition.
    if (!F || !F->DataSet() || Text.isEmpty())
        return {};
    const TTypedText T = SplitOperator(Text);
    if (IsDateTimeField(F)) {
        TDateTime D = 0;
        // A full date with no sign means that whole day, from D up to but not including D + 1.
        if (TryStrToDate(T.Value, D)) {
            if (!T.Op.isEmpty())
                return DateCondition(F, T.Op, D);
            return TGridCondition::Both(DateCondition(F, QStringLiteral(">="), D),
                                        DateCondition(F, QStringLiteral("<"), D + 1));
        }
        return FOptions.UseDatePartAsRange ? DatePartCondition(F, T.Op, T.Value) : TGridCondition();
    }
    // For every field that is not a date, a typed sign makes a plain comparison with the rest of
    // the text, before the number and pattern rules are tried.
    if (!T.Op.isEmpty())
        return TGridCondition::ForField(F, T.Value, false, T.Op);
    if (dynamic_cast<const TNumericField*>(F)) {
        double N = 0;
        if (TryStrToFloat(T.Value, N))
            return TGridCondition::ForField(F, T.Value, false, QString());
        if (FOptions.UseNumberPartAsRange && !FOptions.NumberPartWildChar.isNull())
            return NumberPartCondition(F, T.Value, FOptions.NumberPartWildChar);
        return {};
    }
    // Only a field that IsQuotedTypeField accepts is matched by a pattern with the configured
    // operator. Any other field falls through to a comparison with the typed text and no operator.
    if (IsQuotedTypeField(F))
        return TGridCondition::ForField(F, Pattern(T.Value, FOptions.TextFilterType), false, FOptions.LikeOperator);
    return TGridCondition::ForField(F, T.Value, false, QString());
}

TGridCondition TGridTypedText::TextCondition(TField* F, TTextComparison Comparison, const QString& Text) const
{
    if (!F)
        return {};
    const bool Equality = Comparison == tcIsEqual || Comparison == tcIsNotEqual;
    // A memo of a client dataset is compared by LIKE alone: "is not equal" is NOT before the field.
    if (IsClientDataSet(F->DataSet()) && IsMemoField(F)) {
        const QString T = Pattern(Text, Equality ? oftExactValue : Comparison == tcBegins ? oftStartPos : oftAnyPos);
        TFilterTerm Term = TFilterTerm::Like(F->FieldName(), T);
        return TGridCondition::Of(Comparison == tcIsNotEqual ? TFilterTerm::Not(std::move(Term)) : std::move(Term),
                                  F->DataSet());
    }
    // Outside that case, equality uses = or <>. The other comparisons use the configured LIKE
    // operator: begins puts LikeChar after the text, and any other comparison puts it on both
    // sides.
    if (Equality)
        return TGridCondition::ForField(F, Text, false, Comparison == tcIsEqual ? QStringLiteral("=")
                                                                                  : QStringLiteral("<>"));
    return TGridCondition::ForField(F, Pattern(Text, Comparison == tcBegins ? oftStartPos : oftAnyPos), false,
                                    FOptions.LikeOperator);
}

QString TGridTypedText::BarText(TField* F, const TFilterTerm& Term) const
{
    if (!F)
        return {};
    QStringList Texts;
    const std::vector<TFilterTerm>& Parts = Term.Terms();
    if (Term.Kind() == TFilterTerm::tkCompare)
        Texts = ComparedTexts(F, Term);
    else if (Term.Kind() == TFilterTerm::tkLike) {
        const QString c = FOptions.LikeChar;
        QString Core = Term.Text();
        // Before and After mirror Pattern for the configured TextFilterType. A wildcard is
        // stripped from the front only for any-position patterns, and from the end for
        // any-position and start patterns. The size check stops a pattern shorter than its
        // wildcards from being cut.
        const bool Before = FOptions.TextFilterType == oftAnyPos;
        const bool After = FOptions.TextFilterType != oftExactValue;
        if ((!Before || Core.startsWith(c)) && (!After || Core.endsWith(c)) && Core.size() >= int(Before) + int(After))
            Texts = {TLikePattern::Unescape(Core.mid(int(Before), Core.size() - int(Before) - int(After)))};
    } else if (Term.Kind() == TFilterTerm::tkAll && Parts.size() == 2 && Parts[0].Kind() == TFilterTerm::tkCompare
               && Parts[1].Kind() == TFilterTerm::tkCompare && Parts[0].Op() == TFilterTerm::fcGe
               && Parts[1].Op() == TFilterTerm::fcLt)
        Texts = RangeTexts(F, Parts[0].Value().toDouble(), Parts[1].Value().toDouble(), FOptions.NumberPartWildChar);
    // Only a text that makes the very term.
    for (const QString& T : Texts)
        if (!T.isEmpty() && SameTerm(BarCondition(F, T).Term(), Term))
            return T;
    return {};
}
