#include "report/RTFReport2_Text.h"
#include "report/RTFReport2_Output.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vstring.h"
#include "base/vtool.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace {

// Windows-1252 at 0x80..0x9F; the five bytes it leaves undefined keep their C1 code point so that bytes round-trip.
const char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Maps one code-page byte to a character. Bytes 0x80..0x9F go through Cp1252High; every other byte
// keeps its own value as a Latin-1 code point.
QChar AnsiChar(unsigned char B)
{
    if (B >= 0x80 && B < 0xA0)
        return QChar(Cp1252High[B - 0x80]);
    return QChar(B);
}

// S composed as WideStringToAnsi composes it, when it goes into a code page and holds characters beyond ASCII (which
// the composing may join with the character before them); else a null string.
QString ComposedForCodePage(QStringView S, const TAnsiEncoder* Encoder)
{
    // An empty view is all ASCII, so it also yields a null string, and the caller keeps S as it
    // is.
    if (!Encoder || std::all_of(S.begin(), S.end(), [](QChar C) { return C.unicode() < 128; }))
        return QString();
    return S.toString().normalized(QString::NormalizationForm_C);
}

// The run of characters beyond ASCII at From in S as the bytes of Encoder's code page, each as \'hh; the run's last
// position.
// S is composed already, and Encode composes the run again: Qt's composing does not always give back what it gave
// (a Hangul syllable after some letters beyond U+FFFF comes out in its parts once and joined the second time).
qsizetype AppendCodePageRun(TReportOutput& Out, QStringView S, qsizetype From, TAnsiEncoder& Encoder)
{
    // The run starts with the non-ASCII character at From and stops at the first ASCII one. The
    // whole run is encoded in one call, so characters that the composing joins stay together.
    qsizetype To = From + 1;
    while (To < S.size() && S[To].unicode() >= 128)
        ++To;
    static constexpr char Hex[] = "0123456789abcdef";
    // Each encoded byte becomes four characters; for example 0xE9 gives Hex[14] and Hex[9], so
    // "\'e9".
    for (const char B : Encoder.Encode(S.mid(From, To - From))) {
        const auto Byte = static_cast<unsigned char>(B);
        const char Escape[] = {'\\', '\'', Hex[Byte >> 4], Hex[Byte & 15]};
        Out.Append(QLatin1StringView(Escape, sizeof Escape));
    }
    // The caller's loop adds one after this, so the next character it looks at is the first one
    // after the run.
    return To - 1;
}

// Gives 0..15 for a hexadecimal digit in either case, and -1 for anything else. DecodeHexEscapes
// uses the -1 to leave malformed escapes as plain text.
int HexDigit(QChar C)
{
    const ushort U = C.unicode();
    if (U >= '0' && U <= '9')
        return U - '0';
    if (U >= 'a' && U <= 'f')
        return U - 'a' + 10;
    if (U >= 'A' && U <= 'F')
        return U - 'A' + 10;
    return -1;
}

// The report's error table (library texts), by error code.
constexpr TResText sReportErrors[7] = {
    TResText::BracketError,
    TResText::FieldCalculationError,
    TResText::IncorrectDataset,
    TResText::NameNotFound,
    TResText::FunctionCalculationError,
    TResText::IncorrectTag,
    TResText::PrinterNotFound,
};

} // namespace

// Backslashes are stripped from Text before it replaces each "%s". Code is clamped to 0..6, so 9
// picks PrinterNotFound and -1 picks BracketError.
void RaiseReportError(int Code, const QString& Text)
{
    QString Arg = Text;
    Arg.remove(QLatin1Char('\\'));
    throw TReportException(LoadResString(sReportErrors[qBound(0, Code, 6)]).replace(QStringLiteral("%s"), Arg)
                           + QLatin1Char('\r') + LoadResString(TResText::BadTemplateFormat));
}

void RaiseNestingError(const QString& What, int Limit)
{
    throw ETemplateNesting(What + QStringLiteral(" nest deeper than ") + QString::number(Limit)
                           + QStringLiteral(" levels.") + QLatin1Char('\r')
                           + LoadResString(TResText::BadTemplateFormat));
}

// Characters between double quotes are ignored. Deepest is the greatest sum of open parentheses
// and brackets: "f(a[b])" gives 2. An unmatched ']' is skipped and never affects Paired.
TNesting MeasureNesting(const QString& S)
{
    TNesting N;
    bool Quoted = false;
    int Parentheses = 0;
    int Brackets = 0;
    for (const QChar C : S) {
        if (C == QLatin1Char('"'))
            Quoted = !Quoted;
        else if (Quoted)
            continue;
        else if (C == QLatin1Char('('))
            ++Parentheses;
        else if (C == QLatin1Char('['))
            ++Brackets;
        else if (C == QLatin1Char(')'))
            N.Paired = N.Paired && --Parentheses >= 0;
        else if (C == QLatin1Char(']') && Brackets > 0)
            --Brackets;
        N.Deepest = qMax(N.Deepest, Parentheses + Brackets);
    }
    // An odd number of quotes, or an unclosed '(', also counts as unpaired.
    N.Paired = N.Paired && Parentheses == 0 && !Quoted;
    return N;
}

namespace {

// ASCII pairs match only when they are equal, or when they are the same letter in another case.
// '@' (0x40) and '`' (0x60) both give 0x60 after "| 0x20", but they fail the a..z check. Other
// pairs are compared by Unicode case folding.
bool SameFolded(QChar A, QChar B)
{
    if (A == B)
        return true;
    const ushort a = A.unicode();
    const ushort b = B.unicode();
    if (a < 128 && b < 128)
        return (a | 0x20) == (b | 0x20) && (a | 0x20) >= 'a' && (a | 0x20) <= 'z';
    return A.toCaseFolded() == B.toCaseFolded();
}

} // namespace

// Case-insensitive match of Sub at S[At]. A negative At, or a Sub running past the end, gives
// false instead of reading out of range.
bool TextAt(const QString& Sub, QStringView S, int At)
{
    if (At < 0 || At + Sub.size() > S.size())
        return false;
    for (qsizetype k = 0; k < Sub.size(); ++k) {
        if (!SameFolded(S[At + k], Sub.at(k)))
            return false;
    }
    return true;
}

// Case-insensitive search from From; a negative From counts as 0. An empty Sub is found at the
// clamped start if that start is within S.size(), else -1.
int PosText(const QString& Sub, QStringView S, int From)
{
    const qsizetype N = Sub.size();
    if (N == 0)
        return qMax(0, From) <= S.size() ? qMax(0, From) : -1;
    const QChar First = Sub.at(0);
    // Only a letter can match another character after folding. A non-letter first character is
    // therefore compared exactly, which is cheaper for each candidate position.
    const bool FirstIsLetter = First.isLetter();
    const QChar* Data = S.constData();
    for (qsizetype P = qMax(0, From); P + N <= S.size(); ++P) {
        if (FirstIsLetter ? !SameFolded(Data[P], First) : Data[P] != First)
            continue;
        qsizetype k = 1;
        while (k < N && SameFolded(Data[P + k], Sub.at(k)))
            ++k;
        if (k == N)
            return static_cast<int>(P);
    }
    return -1;
}

int PosText(const QString& Sub, const QString& S, int From)
{
    return PosText(Sub, QStringView(S), From);
}

bool StartsText(const QString& Prefix, const QString& S)
{
    return S.startsWith(Prefix, Qt::CaseInsensitive);
}

// Splits S around its first top-level parenthesised group, outside double quotes; later groups
// stay in After. "f(a(b))c" gives Before "f", Inner "a(b)" and After "c". Without '(', all of S is
// Before and Found stays false.
TBrackets SplitBrackets(const QString& S)
{
    TBrackets R;
    bool Quoted = false;
    int Count = 0;
    int Open = -1;
    int Close = -1;
    for (int i = 0; i < S.size(); ++i) {
        const QChar C = S.at(i);
        if (C == QLatin1Char('"')) {
            Quoted = !Quoted;
        } else if (Quoted) {
            continue;
        } else if (C == QLatin1Char('(')) {
            if (Open < 0)
                Open = i;
            ++Count;
        } else if (C == QLatin1Char(')')) {
            --Count;
            // Close is set only the first time the depth returns to zero after the first '('.
            if (Open >= 0 && Close < 0 && Count == 0)
                Close = i;
        }
    }
    // An unbalanced count, an open quote, or ")(" (the count returns to zero, but no group ever
    // closes) raises BracketError.
    if (Count != 0 || Quoted || (Open >= 0 && Close < 0))
        RaiseReportError(0, S);
    if (Open < 0) {
        R.Before = S;
        return R;
    }
    R.Found = true;
    R.Before = S.left(Open);
    R.Inner = S.mid(Open + 1, Close - Open - 1);
    R.After = S.mid(Close + 1);
    return R;
}

// Finds Prefix from Pos, and then Suffix after the prefix, both case-insensitively, and returns
// the text between them. Pos becomes the prefix's position, or -1 if either is missing. With Text
// "a<#x#>b", Prefix "<#" and Suffix "#>", it returns "x", sets Pos to 1 and, with Delete, leaves
// "ab".
QString FindTag(const QString& Prefix, const QString& Suffix, QString& Text, int& Pos, bool Delete)
{
    const int P = PosText(Prefix, Text, Pos);
    const int S = P < 0 ? -1 : PosText(Suffix, Text, P + static_cast<int>(Prefix.size()));
    if (P < 0 || S < 0) {
        Pos = -1;
        return QString();
    }
    Pos = P;
    const int Start = P + static_cast<int>(Prefix.size());
    const QString Param = Text.mid(Start, S - Start);
    if (Delete)
        Text.remove(P, S + Suffix.size() - P);
    return Param;
}

// Index of the first Ch outside quotes and outside any parentheses or brackets, or -1. A double
// quote never matches, because it only toggles quoting.
int PosOutside(QChar Ch, const QString& S)
{
    bool Quoted = false;
    int Depth = 0;
    for (int i = 0; i < S.size(); ++i) {
        const QChar C = S.at(i);
        if (C == QLatin1Char('"')) {
            Quoted = !Quoted;
            continue;
        }
        if (Quoted)
            continue;
        // The test comes before the depth change, so an opening '(' or '[' can itself be found at
        // depth 0.
        if (Depth == 0 && C == Ch)
            return i;
        if (C == QLatin1Char('(') || C == QLatin1Char('['))
            ++Depth;
        else if ((C == QLatin1Char(')') || C == QLatin1Char(']')) && Depth > 0)
            --Depth;
    }
    return -1;
}

// Cuts the first argument off the front of S and leaves the trimmed rest in S, without its
// separator. A quoted argument keeps its quotes, and a doubled quote inside it becomes a single
// quote. With S = "\"a\"\"b\" , x" and Sep ',', the result is "\"a\"b\"" and S becomes "x".
QString CutArgument(QString& S, QChar Sep)
{
    S = S.trimmed();
    QString Arg;
    int Next = 0;
    if (S.startsWith(QLatin1Char('"'))) {
        int i = 1;
        QString Body;
        for (;;) {
            // An unterminated quoted argument throws, with the remaining text as the message.
            if (i >= S.size())
                throw Exception(S);
            if (S.at(i) == QLatin1Char('"')) {
                if (i + 1 < S.size() && S.at(i + 1) == QLatin1Char('"')) {
                    Body += QLatin1Char('"');
                    i += 2;
                    continue;
                }
                break;
            }
            Body += S.at(i++);
        }
        Arg = QLatin1Char('"') + Body + QLatin1Char('"');
        Next = i + 1;
    } else if (StartsText(QStringLiteral("str_"), S)) {
        const TBrackets B = SplitBrackets(S);
        Arg = B.Before + QLatin1Char('(') + B.Inner + QLatin1Char(')');
        Next = B.Found ? static_cast<int>(S.size() - B.After.size()) : static_cast<int>(S.size());
    } else {
        const int P = PosOutside(Sep, S);
        Next = P < 0 ? static_cast<int>(S.size()) : P;
        Arg = S.left(Next).trimmed();
    }
    QString Rest = S.mid(Next).trimmed();
    if (!Rest.isEmpty()) {
        // Anything other than the separator directly after an argument throws, with the unparsed
        // rest as the message.
        if (Rest.at(0) != Sep)
            throw Exception(Rest);
        Rest.remove(0, 1);
    }
    S = Rest.trimmed();
    return Arg;
}

bool IsQuotedText(const QString& S)
{
    // A single '"' is not quoted text, because it would serve as both the opening and the closing
    // quote.
    return S.size() >= 2 && S.startsWith(QLatin1Char('"')) && S.endsWith(QLatin1Char('"'));
}

QString Unquoted(const QString& S)
{
    return IsQuotedText(S) ? S.mid(1, S.size() - 2) : S;
}

QString EncodeRTFUnicode(const QString& S)
{
    // Mostly there is nothing to escape (values arrive escaped, a report's own text is mostly ASCII): the text is
    // then shared, not copied. All bits of all characters at once, without stopping early, so that the compiler can
    // use vectors.
    char16_t Bits = 0;
    for (const QChar C : S)
        Bits |= C.unicode();
    // An OR below 128 means no character has a bit above 0x7F, so every character is ASCII.
    if (Bits < 128)
        return S;
    TReportOutput Out;
    AppendRTFUnicode(Out, S);
    return Out.Take();
}

// Copies S, writing each non-ASCII character as a Unicode escape, or, with ValueEncoder, writing
// each run of them as code-page bytes. Backslashes, braces and line ends pass unchanged;
// AppendRTFText handles those.
void AppendRTFUnicode(TReportOutput& Out, QStringView S, TAnsiEncoder* ValueEncoder)
{
    const QString Composed = ComposedForCodePage(S, ValueEncoder);
    if (!Composed.isNull())
        S = Composed;
    // Runs of plain characters are copied whole.
    qsizetype Run = 0;
    for (qsizetype i = 0; i < S.size(); ++i) {
        if (S[i].unicode() < 128)
            continue;
        Out.Append(S.mid(Run, i - Run));
        if (ValueEncoder)
            i = AppendCodePageRun(Out, S, i, *ValueEncoder);
        else
            Out.AppendUnicodeEscape(S[i].unicode());
        Run = i + 1;
    }
    Out.Append(S.mid(Run));
}

QString EscapeRTFText(const QString& S, TAnsiEncoder* ValueEncoder)
{
    TReportOutput Out;
    AppendRTFText(Out, S, ValueEncoder);
    return Out.Take();
}

// Like AppendRTFUnicode, but it also escapes RTF's special characters. '\', '{' and '}' get a
// backslash, and CR, LF or CR LF become one "\par ". A tab becomes "\tab ". For example, "a\r\nb"
// gives "a\par b".
void AppendRTFText(TReportOutput& Out, QStringView S, TAnsiEncoder* ValueEncoder)
{
    const QString Composed = ComposedForCodePage(S, ValueEncoder);
    if (!Composed.isNull())
        S = Composed;
    // Runs of plain characters are copied whole.
    qsizetype Run = 0;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar C = S[i];
        const char16_t U = C.unicode();
        if (U < 128 && U != '\\' && U != '{' && U != '}' && U != '\r' && U != '\n' && U != '\t')
            continue;
        Out.Append(S.mid(Run, i - Run));
        switch (U) {
        case '\\':
        case '{':
        case '}':
            Out.Append(QLatin1Char('\\'));
            Out.Append(C);
            break;
        case '\r':
            // The LF of a CR LF pair is skipped here, so the pair yields a single paragraph break.
            if (i + 1 < S.size() && S[i + 1] == QLatin1Char('\n'))
                ++i;
            Out.Append(QLatin1StringView("\\par "));
            break;
        case '\n':
            Out.Append(QLatin1StringView("\\par "));
            break;
        case '\t':
            Out.Append(QLatin1StringView("\\tab "));
            break;
        default:
            if (ValueEncoder)
                i = AppendCodePageRun(Out, S, i, *ValueEncoder);
            else
                Out.AppendUnicodeEscape(U);
        }
        Run = i + 1;
    }
    Out.Append(S.mid(Run));
}

// Writes UTF-8 straight into the output's bytes without first building a QString. This happens
// only for RtfAscii output whose bytes StartsWithMark does not accept; all other input is decoded
// first and goes through AppendRTFText.
void AppendRTFTextUtf8(TReportOutput& Out, std::string_view Utf8)
{
    const auto* From = reinterpret_cast<const unsigned char*>(Utf8.data());
    const auto* const End = From + Utf8.size();
    if (Out.Form() == TReportOutput::RtfAscii && !TReportOutput::StartsWithMark(From, End)) {
        // Well-formed bytes are escaped as they are decoded, into room for the longest escape of each: six bytes
        // for every byte of a letter beyond ASCII, five for a line end or a tab.
        char* const At = Out.ByteRoom(6 * static_cast<qsizetype>(Utf8.size()));
        char* To = At;
        const auto Escape = [&To](char16_t Unit) { To = TReportOutput::WriteUnicodeEscape(To, Unit); };
        bool WellFormed = true;
        while (From < End && WellFormed) {
            const unsigned char B = *From;
            if (B >= 0x80) {
                // WalkCharacter consumes one multi-byte character and passes each UTF-16 unit to
                // Escape. It returns false on malformed bytes, which ends the loop.
                WellFormed = TReportOutput::WalkCharacter(From, End, Escape);
                continue;
            }
            ++From;
            switch (B) {
            case '\\':
            case '{':
            case '}':
                *To++ = '\\';
                *To++ = static_cast<char>(B);
                break;
            case '\r':
                if (From < End && *From == '\n')
                    ++From;
                [[fallthrough]];
            case '\n':
                To = std::copy_n("\\par ", 5, To);
                break;
            case '\t':
                To = std::copy_n("\\tab ", 5, To);
                break;
            default:
                *To++ = static_cast<char>(B);
            }
        }
        if (WellFormed) {
            Out.GiveBackBytes(To);
            return;
        }
        // On malformed input, the room is given back from At, the start of what this call wrote.
        // The whole input is then decoded and escaped by the general path, without a code-page
        // encoder.
        Out.GiveBackBytes(At);
    }
    AppendRTFText(Out, Out.Decoded(Utf8));
}

// Turns each "\'hh" (either case) into the character for byte hh via AnsiChar; "caf\'e9" becomes
// "café". The byte 00 is dropped. An escape without two hex digits, or too close to the end, is
// copied as it stands.
QString DecodeHexEscapes(const QString& S)
{
    if (!S.contains(QStringLiteral("\\'")))
        return S;
    QString Out;
    Out.reserve(S.size());
    for (int i = 0; i < S.size(); ++i) {
        // "i + 3 < S.size()" ensures both hex digits exist before they are read.
        if (S.at(i) == QLatin1Char('\\') && i + 3 < S.size() && S.at(i + 1) == QLatin1Char('\'')) {
            const int Hi = HexDigit(S.at(i + 2));
            const int Lo = HexDigit(S.at(i + 3));
            if (Hi >= 0 && Lo >= 0) {
                const int B = Hi * 16 + Lo;
                if (B != 0)
                    Out += AnsiChar(static_cast<unsigned char>(B));
                i += 3;
                continue;
            }
        }
        Out += S.at(i);
    }
    return Out;
}

// One character per byte, using the same mapping as DecodeHexEscapes.
QString AnsiToString(const QByteArray& Bytes)
{
    QString Out;
    Out.reserve(Bytes.size());
    for (const char B : Bytes)
        Out += AnsiChar(static_cast<unsigned char>(B));
    return Out;
}

// Moves RTF control words out of Tag and returns them in their original order. Each one runs from
// a backslash through the next blank, or to the end. "\b Name\b0 " leaves Tag "Name" and returns
// "\b \b0 ".
QString ExtractControlWords(QString& Tag)
{
    QString Ctrl;
    for (;;) {
        int P = -1;
        for (int i = 0; i + 1 < Tag.size(); ++i) {
            // A backslash followed by an apostrophe starts a hex escape, which is part of the
            // tag's text and stays.
            if (Tag.at(i) == QLatin1Char('\\') && Tag.at(i + 1) != QLatin1Char('\'')) {
                P = i;
                break;
            }
        }
        if (P < 0)
            break;
        const int Blank = static_cast<int>(Tag.indexOf(QLatin1Char(' '), P));
        const int End = Blank < 0 ? static_cast<int>(Tag.size()) : Blank + 1;
        Ctrl += Tag.mid(P, End - P);
        Tag.remove(P, End - P);
    }
    const int Braces = static_cast<int>(Tag.count(QLatin1Char('{')) + Tag.count(QLatin1Char('}')));
    // A single leftover brace would leave the tag unbalanced, so it is moved to the control words
    // too. Two or more braces stay in Tag.
    if (Braces == 1) {
        int P = static_cast<int>(Tag.indexOf(QLatin1Char('{')));
        if (P < 0)
            P = static_cast<int>(Tag.indexOf(QLatin1Char('}')));
        Ctrl += Tag.at(P);
        Tag.remove(P, 1);
    }
    return Ctrl;
}

// Length of a paragraph break at the start of S, including any leading blanks when AllowBlanks is
// set, or 0 if there is none. The break is matched case-insensitively. With AllowBlanks, "  \par
// x" gives 2 + 5 = 7.
int LeadingBreakLength(QStringView S, bool AllowBlanks, bool TxtTemplate)
{
    // The first break can stand only after the leading blanks; looking no further keeps this cheap.
    const QString Break = TxtTemplate ? QStringLiteral("\r\n") : QStringLiteral("\\par ");
    int P = 0;
    if (AllowBlanks) {
        while (P < S.size() && S[P] == QLatin1Char(' '))
            ++P;
    }
    return TextAt(Break, S, P) ? P + static_cast<int>(Break.size()) : 0;
}

void SkipLeadingBreak(QString& S, bool AllowBlanks, bool TxtTemplate)
{
    S.remove(0, LeadingBreakLength(S, AllowBlanks, TxtTemplate));
}

// Runs Callback on each stretch of S outside "{\pict" groups, and copies the groups themselves
// unchanged. The callback runs at least once, even on empty stretches, such as the one before a
// group at position 0.
void ProcessOutsidePictures(QString& S, const std::function<void(QString&)>& Callback)
{
    const QString Start = QStringLiteral("{\\pict");
    QString Out;
    int From = 0;
    for (;;) {
        const int P = static_cast<int>(S.indexOf(Start, From));
        QString Piece = S.mid(From, P < 0 ? -1 : P - From);
        Callback(Piece);
        Out += Piece;
        if (P < 0)
            break;
        // A group ends where its brace depth returns to zero, so nested groups inside a picture
        // are skipped whole. A group that never closes raises IncorrectTag.
        int Depth = 0;
        int End = -1;
        for (int i = P; i < S.size(); ++i) {
            if (S.at(i) == QLatin1Char('{')) {
                ++Depth;
            } else if (S.at(i) == QLatin1Char('}') && --Depth == 0) {
                End = i;
                break;
            }
        }
        if (End < 0)
            RaiseReportError(5, Start);
        Out += S.mid(P, End + 1 - P);
        From = End + 1;
    }
    S = Out;
}

// Removes every CR LF pair; a lone CR or LF is kept.
void DeleteCRLF(QString& S)
{
    QString Out;
    Out.reserve(S.size());
    int From = 0;
    for (;;) {
        const int P = static_cast<int>(S.indexOf(QStringLiteral("\r\n"), From));
        Out += QStringView(S).mid(From, P < 0 ? -1 : P - From);
        if (P < 0)
            break;
        // A line end may be all that ends a control word ("\par" CR LF "Text"); a blank keeps it ended.
        int i = static_cast<int>(Out.size());
        // Steps back over an optional numeric parameter, then over the letters of a possible
        // control word, so that "\fs24" is recognised before the line end.
        while (i > 0 && (Out.at(i - 1).isDigit() || Out.at(i - 1) == QLatin1Char('-')))
            --i;
        const int WordEnd = i;
        while (i > 0 && ((Out.at(i - 1) >= QLatin1Char('a') && Out.at(i - 1) <= QLatin1Char('z'))
                         || (Out.at(i - 1) >= QLatin1Char('A') && Out.at(i - 1) <= QLatin1Char('Z'))))
            --i;
        int Backslashes = 0;
        for (int k = i - 1; k >= 0 && Out.at(k) == QLatin1Char('\\'); --k)
            ++Backslashes;
        // The blank is added only when there is at least one letter and an odd number of
        // backslashes precedes it. "\\par" is an escaped backslash followed by text, so no blank
        // is added there.
        if (i < WordEnd && Backslashes % 2 == 1)
            Out += QLatin1Char(' ');
        From = P + 2;
    }
    S = Out;
}

// Builds a path for Name inside Folder. Control characters and "/\:*?\"<>|" in Name become '_',
// and "", "." and ".." become "_", so the name stays one entry in Folder. Folder "out" and name
// "a/b?.rtf" give "out/a_b_.rtf".
QString FileInFolder(const QString& Folder, const QString& Name)
{
    QString Safe = Name;
    for (QChar& C : Safe) {
        if (C.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(C))
            C = QLatin1Char('_');
    }
    if (Safe.isEmpty() || Safe == QLatin1String(".") || Safe == QLatin1String(".."))
        Safe = QStringLiteral("_");
    // A '/' is inserted only when Folder is non-empty and does not already end with one.
    return Folder.isEmpty() || Folder.endsWith(QLatin1Char('/')) ? Folder + Safe : Folder + QLatin1Char('/') + Safe;
}
