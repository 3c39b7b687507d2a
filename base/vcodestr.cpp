#include "base/vcodestr.h"

#include "base/VelmoCompGlobalCfg.h"

namespace {

QString Shift(const QString& S, int Direction)
{
    const auto& Keys = VelmoCompConfig.vCodeStrCfg.KeyTable;
    QString Result = S;
    // The position counter is 8 bits wide: only that many leading characters are shifted.
    const int N = static_cast<int>(S.size() % 256);
    for (int I = 1; I <= N; ++I) {
        const int Code = S.at(I - 1).unicode() + Direction * Keys[static_cast<size_t>(I % 10)];
        Result[I - 1] = QChar(static_cast<char16_t>(Code & 0xFFFF));
    }
    return Result;
}

} // namespace

QString CodeStr(const QString& S)
{
    return Shift(S, -1);
}

QString DecodeStr(const QString& S)
{
    return Shift(S, 1);
}
