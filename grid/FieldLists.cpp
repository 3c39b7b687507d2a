/*
 * Finds a field's line in a per-field list, and splits settings texts into trimmed ";"-parts read
 * as numbers or clamped ordinals.
 */
#include "grid/FieldLists.h"

#include "base/vtool.h"
#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

int FieldListLine(const TStrings* List, const QString& FieldName)
{
    const QString Name = FieldName.trimmed();
    if (Name.isEmpty() || !List)
        return -1;
    for (int i = 0; i < List->Count(); ++i) {
        const QString Line = List->Strings(i);
        // Only the text before the first '=' is the name, so " Price = 5" matches "price"; the
        // first matching line wins over later duplicates.
        if (Line.section(u'=', 0, 0).trimmed().compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool FieldListed(const TStrings* List, const TField* F)
{
    return F && FieldListLine(List, F->FieldName()) >= 0;
}

QString FieldListValue(const TStrings* List, const QString& FieldName)
{
    const int i = FieldListLine(List, FieldName);
    if (i < 0)
        return {};
    const QString Line = List->Strings(i);
    const int Eq = static_cast<int>(Line.indexOf(u'='));
    // A line without '=' counts as listed but has an empty value.
    return Eq < 0 ? QString() : Line.mid(Eq + 1);
}

QStringList SettingParts(const QString& Text)
{
    QStringList Parts = Text.split(u';');
    for (QString& P : Parts)
        P = P.trimmed();
    return Parts;
}

QString SettingPart(const QStringList& Parts, int Index)
{
    return Index < Parts.size() ? Parts[Index] : QString();
}

double SettingNumber(const QStringList& Parts, int Index, double Default)
{
    const QString S = SettingPart(Parts, Index);
    // An empty or unreadable part gives Default.
    return S.isEmpty() ? Default : StrToFloatDef(NormalizeNumberString(S), Default);
}

int SettingOrdinal(const QStringList& Parts, int Index, int Default, int Count)
{
    return std::clamp(StrToIntDef(SettingPart(Parts, Index), Default), 0, Count - 1);
}
