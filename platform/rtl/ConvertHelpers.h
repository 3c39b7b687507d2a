#pragma once
// The raising and defaulting forms of the run-time's TryStrToX conversions, written once.

#include "platform/rtl/SysUtils.h"

// Try(S, Value) -> bool. Raises EConvertError with Message (its %1 is S) when Try fails.
template <typename T, typename TryFunc>
T ConvertOrRaise(const QString& S, TryFunc Try, const char* Message)
{
    T Value{};
    if (!Try(S, Value))
        throw EConvertError(QString::fromLatin1(Message).arg(S));
    return Value;
}

template <typename T, typename TryFunc>
T ConvertOrDefault(const QString& S, TryFunc Try, T Default)
{
    T Value{};
    return Try(S, Value) ? Value : Default;
}
