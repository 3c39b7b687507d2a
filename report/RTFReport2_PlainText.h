#pragma once
// A small RTF reader: the plain text of an RTF document, for memos formatted as plain text.

#include <QString>

// Paragraphs and line breaks become CR LF, \tab a tab, \page a form feed; destinations that hold no body text
// (font and colour tables, style sheets, document info, pictures, objects, field instructions, \*) are skipped.
// Raises Exception when the groups do not balance.
QString RTFToPlainText(const QString& Rtf);
