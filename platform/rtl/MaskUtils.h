#pragma once
// Edit masks in the class library's syntax: "mask;SaveLiterals;BlankChar".

#include <QString>

// Value laid into EditMask: its characters fill the mask's input positions in order (with SaveLiterals "0" the
// value holds no literals; otherwise a literal of the value is stepped over where the mask has it), literals are
// written as they stand, ">" and "<" switch to upper and lower case ("<>" back to none), "\" takes the next mask
// character literally, ":" and "/" are the time and date separators, "_" a blank; missing characters become the
// blank character (default "_").
QString FormatMaskText(const QString& EditMask, const QString& Value);
