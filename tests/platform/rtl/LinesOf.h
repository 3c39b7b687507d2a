#pragma once
// The lines of a string list as a QStringList, for comparing in tests.

#include "platform/rtl/Classes.h"

#include <QStringList>

inline QStringList Lines(const TStrings& L)
{
    QStringList Result;
    for (int I = 0; I < L.Count(); ++I)
        Result << L.Strings(I);
    return Result;
}
