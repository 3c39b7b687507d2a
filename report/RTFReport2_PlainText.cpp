/*
 * Turns an RTF string into its plain text in a single pass. TRtfTextReader walks the characters,
 * keeping one state per open group, copied from the enclosing group, so that skipping and the
 * Unicode fallback count hold until the group closes. Control words give line breaks, tabs, page
 * breaks and typographic characters; known destinations and groups starting with \* give nothing.
 * Unbalanced braces and text after the closing brace are thrown as exceptions.
 */
#include "report/RTFReport2_PlainText.h"

#include "platform/rtl/SysUtils.h"
#include "report/RTFReport2_Text.h"

#include <vector>

namespace {

struct TGroupState {
    bool Skip = false;
    int UnicodeSkip = 1;
};

// Checked only for the first control word of a group, where RTF places a destination.
bool IsSkippedDestination(const QString& Word)
{
    static const char* const Names[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "fldinst",
                                        "themedata", "colorschememapping", "datastore", "latentstyles", "listtable",
                                        "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "filetbl"};
    for (const char* N : Names) {
        if (Word == QLatin1String(N))
            return true;
    }
    return false;
}

// Only ASCII letters make up a control word; a digit or "-" starts its parameter.
bool IsLetter(QChar C)
{
    return (C >= QLatin1Char('a') && C <= QLatin1Char('z')) || (C >= QLatin1Char('A') && C <= QLatin1Char('Z'));
}

class TRtfTextReader {
public:
    explicit TRtfTextReader(const QString& Rtf) : S(Rtf) {}

    QString Read()
    {
        while (i < S.size()) {
            const QChar C = S.at(i);
            // Once the outermost group has closed, only white space or NUL may follow.
            if (Stack.empty() && DocumentSeen) {
                if (!C.isSpace() && C.unicode() != 0)
                    throw Exception(QStringLiteral("Text after the end of the RTF document."));
                ++i;
                continue;
            }
            if (C == QLatin1Char('{')) {
                // A new group starts as a copy of its parent, so a skipped group hides every group
                // inside it.
                Stack.push_back(Stack.empty() ? TGroupState() : Stack.back());
                DocumentSeen = true;
                GroupStart = true;
                ++i;
                continue;
            }
            if (C == QLatin1Char('}')) {
                if (Stack.empty())
                    throw Exception(QStringLiteral("Unbalanced closing brace in RTF."));
                Stack.pop_back();
                ++i;
                continue;
            }
            // True only for the token right after "{", so "{\pict" and "{\*\x" are seen as
            // destinations while "{\b\pict" is not.
            const bool AtGroupStart = GroupStart;
            GroupStart = false;
            if (C == QLatin1Char('\\'))
                ReadControl(AtGroupStart);
            else {
                // Line breaks in the text are layout only; text before the first "{" is dropped by
                // Emit, since no group is open.
                if (C != QLatin1Char('\r') && C != QLatin1Char('\n'))
                    Emit(QString(C));
                ++i;
            }
        }
        if (!Stack.empty())
            throw Exception(QStringLiteral("Unbalanced opening brace in RTF."));
        return Out;
    }

private:
    void Emit(const QString& Text)
    {
        if (!Stack.empty() && !Stack.back().Skip)
            Out += Text;
    }

    void ReadControl(bool AtGroupStart)
    {
        // A backslash at the end of the string is ignored.
        ++i;
        if (i >= S.size())
            return;
        const QChar C = S.at(i);
        if (!IsLetter(C)) {
            ReadSymbol(C, AtGroupStart);
            return;
        }
        const int Start = i;
        while (i < S.size() && IsLetter(S.at(i)))
            ++i;
        const QString Word = S.mid(Start, i - Start);
        const int NumStart = i;
        if (i < S.size() && S.at(i) == QLatin1Char('-'))
            ++i;
        while (i < S.size() && S.at(i).isDigit())
            ++i;
        const bool HasParam = i > NumStart;
        const int Param = HasParam ? S.mid(NumStart, i - NumStart).toInt() : 0;
        // One space ends the word and is part of it: "\fs24 x" gives word "fs", parameter 24, and
        // leaves "x".
        if (i < S.size() && S.at(i) == QLatin1Char(' '))
            ++i;
        ApplyWord(Word, HasParam, Param, AtGroupStart);
    }

    void ReadSymbol(QChar C, bool AtGroupStart)
    {
        ++i;
        switch (C.unicode()) {
        case '\'':
            // \'hh is decoded only when both hex digits are there; either way the two characters
            // are passed over.
            if (i + 1 < S.size())
                Emit(DecodeHexEscapes(QStringLiteral("\\'") + S.mid(i, 2)));
            i += 2;
            break;
        case '*':
            // \* marks a group to skip only when it comes first in the group.
            if (AtGroupStart && !Stack.empty())
                Stack.back().Skip = true;
            break;
        case '~':
            Emit(QString(QChar(0x00A0)));
            break;
        case '_':
            Emit(QString(QChar(0x2011)));
            break;
        // A backslash before a line break is a paragraph mark.
        case '\r':
        case '\n':
            Emit(QStringLiteral("\r\n"));
            break;
        // An optional hyphen gives nothing.
        case '-':
            break;
        // "\\", "\{" and "\}" give the character itself.
        default:
            Emit(QString(C));
        }
    }

    void ApplyWord(const QString& Word, bool HasParam, int Param, bool AtGroupStart)
    {
        if (Stack.empty())
            return;
        if (AtGroupStart && IsSkippedDestination(Word)) {
            Stack.back().Skip = true;
            return;
        }
        if (Word == QLatin1String("par") || Word == QLatin1String("line") || Word == QLatin1String("row"))
            Emit(QStringLiteral("\r\n"));
        else if (Word == QLatin1String("tab") || Word == QLatin1String("cell"))
            Emit(QStringLiteral("\t"));
        else if (Word == QLatin1String("page"))
            Emit(QStringLiteral("\f"));
        else if (Word == QLatin1String("uc") && HasParam)
            Stack.back().UnicodeSkip = Param;
        else if (Word == QLatin1String("u") && HasParam) {
            Emit(QString(QChar(static_cast<char16_t>(Param < 0 ? Param + 65536 : Param))));
            SkipFallback(Stack.back().UnicodeSkip);
        } else if (Word == QLatin1String("emdash"))
            Emit(QString(QChar(0x2014)));
        else if (Word == QLatin1String("endash"))
            Emit(QString(QChar(0x2013)));
        else if (Word == QLatin1String("bullet"))
            Emit(QString(QChar(0x2022)));
        else if (Word == QLatin1String("lquote"))
            Emit(QString(QChar(0x2018)));
        else if (Word == QLatin1String("rquote"))
            Emit(QString(QChar(0x2019)));
        else if (Word == QLatin1String("ldblquote"))
            Emit(QString(QChar(0x201C)));
        else if (Word == QLatin1String("rdblquote"))
            Emit(QString(QChar(0x201D)));
    }

    // The characters that stand in for a \u character in readers without Unicode; a \'hh counts as one.
    void SkipFallback(int Count)
    {
        for (int k = 0; k < Count && i < S.size(); ++k) {
            const QChar C = S.at(i);
            if (C == QLatin1Char('{') || C == QLatin1Char('}'))
                return;
            if (C == QLatin1Char('\\') && i + 1 < S.size() && S.at(i + 1) == QLatin1Char('\''))
                i += 4;
            else
                ++i;
        }
    }

    // A reference to the caller's string, which must outlive the reader.
    const QString& S;
    int i = 0;
    std::vector<TGroupState> Stack;
    bool DocumentSeen = false;
    bool GroupStart = false;
    QString Out;
};

} // namespace

QString RTFToPlainText(const QString& Rtf)
{
    return TRtfTextReader(Rtf).Read();
}
