/*
 * Reads whole-number settings from the environment. An unset or empty variable gives the default;
 * text that is not a number or falls below the floor raises an Exception, as
 * NORVANE_BENCH_ROUNDS=0 does.
 */
#include "BenchOptions.h"

#include "platform/rtl/SysUtils.h"

#include <QByteArray>
#include <QString>
#include <algorithm>

namespace {

int Setting(const char* Name, int Default, int Least)
{
    const QByteArray Text = qgetenv(Name);
    if (Text.isEmpty())
        return Default;
    bool Ok = false;
    const int Value = Text.toInt(&Ok);
    if (!Ok || Value < Least)
        throw Exception(QStringLiteral("%1 \"%2\" is no whole number of at least %3")
                            .arg(QLatin1String(Name), QString::fromLocal8Bit(Text))
                            .arg(Least));
    return Value;
}

} // namespace

int BenchSize(int Default, int Least)
{
    // The floor applies to the default too: Default 0 with Least 1 gives 1.
    return Setting("NORVANE_BENCH_SIZE", std::max(Default, Least), Least);
}

int BenchRounds(int Default)
{
    return Setting("NORVANE_BENCH_ROUNDS", Default, 1);
}
