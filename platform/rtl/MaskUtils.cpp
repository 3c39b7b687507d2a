/*
 * Lays a value out through an edit mask. The mask text is split at unescaped ";" into the mask
 * itself, a flag that says whether the value carries the literal characters, and the character
 * used for blanks. The mask is then walked one character at a time: each input position takes the
 * next value character, or the blank character once the value runs out, and shifts its case as ">"
 * or "<" says. Each literal is copied into the output, and it also consumes a matching value
 * character when literals are kept.
 */
#include "platform/rtl/MaskUtils.h"

#include "platform/rtl/SysUtils.h"

#include <QStringList>

namespace {

bool IsInputChar(QChar C)
{
    return QStringLiteral("LlAaCc09#").contains(C);
}

// Splits at ";" that no "\" escapes.
QStringList MaskFields(const QString& EditMask)
{
    QStringList Fields {QString()};
    for (int i = 0; i < EditMask.size(); ++i) {
        const QChar C = EditMask.at(i);
        // The escape is kept together with the escaped character, so that FormatMaskText still
        // reads it as a literal. A trailing "\" is kept as plain text.
        if (C == QLatin1Char('\\') && i + 1 < EditMask.size()) {
            Fields.last() += C;
            Fields.last() += EditMask.at(++i);
        } else if (C == QLatin1Char(';')) {
            Fields << QString();
        } else {
            Fields.last() += C;
        }
    }
    return Fields;
}

} // namespace

QString FormatMaskText(const QString& EditMask, const QString& Value)
{
    const QStringList Fields = MaskFields(EditMask);
    const QString Mask = Fields.value(0);
    // Only a second field of exactly "0" means the value holds no literals. For mask "99-99", the
    // value "12-34" with literals kept and the value "1234" with ";0" both give "12-34".
    const bool SaveLiterals = Fields.size() < 2 || Fields.at(1) != QLatin1String("0");
    const QChar Blank = Fields.size() >= 3 && !Fields.at(2).isEmpty() ? Fields.at(2).at(0) : QChar(u'_');
    enum { caseNone, caseUpper, caseLower } Case = caseNone;
    QString Out;
    int v = 0;
    const auto Literal = [&](QChar C) {
        Out += C;
        // Because a literal consumes a value character only when the two match, a value that lacks
        // its literals still lines up with the mask.
        if (SaveLiterals && v < Value.size() && Value.at(v) == C)
            ++v;
    };
    for (int i = 0; i < Mask.size(); ++i) {
        const QChar C = Mask.at(i);
        if (C == QLatin1Char('>')) {
            Case = caseUpper;
        } else if (C == QLatin1Char('<')) {
            // The pair "<>" switches case conversion off and consumes both characters.
            if (i + 1 < Mask.size() && Mask.at(i + 1) == QLatin1Char('>')) {
                Case = caseNone;
                ++i;
            } else {
                Case = caseLower;
            }
        } else if (C == QLatin1Char('!')) {
            continue;
        } else if (C == QLatin1Char('\\') && i + 1 < Mask.size()) {
            Literal(Mask.at(++i));
        } else if (IsInputChar(C)) {
            QChar In = v < Value.size() ? Value.at(v++) : Blank;
            if (Case == caseUpper)
                In = In.toUpper();
            else if (Case == caseLower)
                In = In.toLower();
            Out += In;
        } else if (C == QLatin1Char(':')) {
            Literal(FormatSettings.TimeSeparator);
        } else if (C == QLatin1Char('/')) {
            Literal(FormatSettings.DateSeparator);
        } else if (C == QLatin1Char('_')) {
            // In the mask, "_" stands for a space in the output.
            Literal(QLatin1Char(' '));
        } else {
            Literal(C);
        }
    }
    return Out;
}
