#pragma once
// String helpers of the report engine: tag delimiting, brackets, arguments and the RTF escapes.
// Positions are 0-based; -1 means "not found".

#include "base/VelmoCompGlobalCfg.h"

#include <QString>
#include <functional>
#include <string_view>

class TAnsiEncoder;
class TReportOutput;

// Raises TReportException with entry Code of the report's error table; Text fills its "%s".
[[noreturn]] void RaiseReportError(int Code, const QString& Text);
// A template that nests deeper than the engine allows: no fallback may take it for an ordinary failure.
class ETemplateNesting : public TReportException {
    using TReportException::TReportException;
};
// Raises ETemplateNesting saying that What nests deeper than Limit levels, as a template error.
[[noreturn]] void RaiseNestingError(const QString& What, int Limit);
// Whether the parentheses (never closing more than opened) and double quotes of S pair, and how deep
// parentheses and square brackets together nest outside quotes.
struct TNesting {
    bool Paired = true;
    int Deepest = 0;
};
TNesting MeasureNesting(const QString& S);

// Case-insensitive search, one character folded for one.
int PosText(const QString& Sub, const QString& S, int From = 0);
int PosText(const QString& Sub, QStringView S, int From = 0);
// Whether Sub stands in S at At, ignoring case as PosText does.
bool TextAt(const QString& Sub, QStringView S, int At);
bool StartsText(const QString& Prefix, const QString& S);

struct TBrackets {
    QString Before, Inner, After;
    bool Found = false;
};
// Cuts S at its first parenthesis pair outside double quotes; unbalanced parentheses or quotes are error 0.
TBrackets SplitBrackets(const QString& S);

// Finds Prefix + parameter + Suffix from Pos (case-insensitive). Pos becomes the prefix position (-1 when absent);
// with Delete the whole tag is removed from Text.
QString FindTag(const QString& Prefix, const QString& Suffix, QString& Text, int& Pos, bool Delete);

// First position of Ch outside double quotes, parentheses and square brackets.
int PosOutside(QChar Ch, const QString& S);

// Takes the first Sep-separated argument off S; raises Exception with the rest when S is malformed.
QString CutArgument(QString& S, QChar Sep);

bool IsQuotedText(const QString& S);
// S without its enclosing double quotes when it has them.
QString Unquoted(const QString& S);

// Characters beyond ASCII as RTF Unicode escapes (signed 16-bit, as RTF readers expect), each with the fallback "?".
// A value with a ValueEncoder has them as the bytes of its code page (WideStringToAnsi) instead, each as \'hh.
QString EncodeRTFUnicode(const QString& S);
void AppendRTFUnicode(TReportOutput& Out, QStringView S, TAnsiEncoder* ValueEncoder = nullptr);
// Plain text made safe for an RTF body: \ { } escaped, line breaks (CR LF, LF, CR) as paragraphs,
// tabs as \tab, characters beyond ASCII as Unicode escapes (or with ValueEncoder, as above).
QString EscapeRTFText(const QString& S, TAnsiEncoder* ValueEncoder = nullptr);
void AppendRTFText(TReportOutput& Out, QStringView S, TAnsiEncoder* ValueEncoder = nullptr);
// The same for the text of UTF-8 bytes (as QString::fromUtf8 decodes them), escaped straight from the bytes.
void AppendRTFTextUtf8(TReportOutput& Out, std::string_view Utf8);
// \'hh escapes replaced by the character of the byte in the ANSI code page (a byte 0 is dropped).
QString DecodeHexEscapes(const QString& S);

// Bytes of the Windows ANSI code page 1252 as text (the five bytes it leaves undefined keep their C1 code point).
QString AnsiToString(const QByteArray& Bytes);

// Takes formatting control words that a word processor put inside a tag out of it (RTF templates).
QString ExtractControlWords(QString& Tag);

// Removes a line break (of the template kind) at the start of S, or after blanks only when AllowBlanks.
void SkipLeadingBreak(QString& S, bool AllowBlanks, bool TxtTemplate);
// How many characters SkipLeadingBreak would remove.
int LeadingBreakLength(QStringView S, bool AllowBlanks, bool TxtTemplate);

// Applies Callback to the pieces of S outside RTF picture groups; the groups are kept as they are.
void ProcessOutsidePictures(QString& S, const std::function<void(QString&)>& Callback);

// Every CR LF pair deleted; one that ended a control word becomes the blank that ends it.
void DeleteCRLF(QString& S);

// Path of a file whose name is built from data, in Folder: every character that could lead elsewhere (path
// separators, drive colons, control and wildcard characters) becomes "_", and "." or ".." alone is no name.
QString FileInFolder(const QString& Folder, const QString& Name);
