/*
 * Wraps a QTimer owned by the component; every change to Interval or Enabled restarts it through
 * Update, and each timeout runs OnTimer under FFailure.
 */
#include "platform/vcl/Timer.h"

#include <QTimer>

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), FTimer(new QTimer(this))
{
    connect(FTimer, &QTimer::timeout, this, [this] { Timer(); });
    Update();
}

TTimer::~TTimer() = default;

void TTimer::SetInterval(int Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    Update();
}

void TTimer::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    Update();
}

void TTimer::Update()
{
    // Stopping first makes a changed interval count from now, and leaves the timer stopped when
    // disabled or the interval is not positive.
    FTimer->stop();
    if (FEnabled && FInterval > 0)
        FTimer->start(FInterval);
}

void TTimer::Timer()
{
    if (!OnTimer)
        return;
    FFailure.Run(this, [this] { OnTimer(this); });
}
