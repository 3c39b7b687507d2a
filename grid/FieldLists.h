#pragma once
// The grid's per-field lists: each line a field name alone or followed by "=" and its value, names compared without
// regard to case; and the ";"-parts of the settings texts some lists carry as values.

#include <QString>
#include <QStringList>

class TField;
class TStrings;

// The line of FieldName in List; -1 when the list has none.
int FieldListLine(const TStrings* List, const QString& FieldName);
bool FieldListed(const TStrings* List, const TField* F);
// The value of FieldName's line; empty when it has none.
QString FieldListValue(const TStrings* List, const QString& FieldName);

// The ";"-parts of a settings text, each trimmed.
QStringList SettingParts(const QString& Text);
QString SettingPart(const QStringList& Parts, int Index);
// A number written with "." or "," as its decimal separator.
double SettingNumber(const QStringList& Parts, int Index, double Default);
// An ordinal of an enumeration with Count values. A settings text may come from users: values below the range
// count as the first, values above it as the last.
int SettingOrdinal(const QStringList& Parts, int Index, int Default, int Count);
