#pragma once
// The rules that turn text a user typed for a column into the column's condition, for the filter bar and for the text
// page of the condition dialog: comparison signs in front, then a value read by the field's kind (a day, a year or a
// month, a number, a number with a wild character, a text). Typed text is always a value: a LIKE pattern made of it
// has each of its wildcards and brackets escaped (TLikePattern::Escape), so that it finds the text as typed, and a
// number must be a finite one. The other way round, a term such rules make is rendered as the text that makes it
// again. Reads the filter options it is given and the field; needs no grid.

#include "grid/GridCondition.h"
#include "grid/vDBGridOptions.h"

#include <QString>

class TField;

class TGridTypedText {
public:
    // What the rules read of the grid's filter options.
    struct TOptions {
        TOptionTextFilterType TextFilterType = oftAnyPos;
        QChar LikeChar = u'*';
        QString LikeOperator = QStringLiteral("LIKE");
        bool UseDatePartAsRange = true;
        bool UseNumberPartAsRange = true;
        QChar NumberPartWildChar = u'*';
    };
    // The comparisons of the condition dialog's text page, in the order of its list.
    enum TTextComparison { tcIsEqual, tcIsNotEqual, tcBegins, tcContains };

    explicit TGridTypedText(TOptions Options) : FOptions(std::move(Options)) {}
    // The rules with a grid's filter options: its wildcard and LIKE operator, else its dataset's.
    static TGridTypedText Of(const TOptionsFilters& Filters);

    // The condition of Text typed into the filter bar of F's column; empty where Text is no value of it.
    TGridCondition BarCondition(TField* F, const QString& Text) const;
    // The condition of the dialog's text page: F compared with Text as Comparison says.
    TGridCondition TextCondition(TField* F, TTextComparison Comparison, const QString& Text) const;
    // The text that, typed into the bar of F's column, makes Term again; empty where no typed text makes it.
    QString BarText(TField* F, const TFilterTerm& Term) const;
    // Value as a LIKE pattern that finds it anywhere (oftAnyPos), at the start (oftStartPos) or as the whole text.
    QString Pattern(const QString& Value, TOptionTextFilterType Where) const;

private:
    TOptions FOptions;
};
