#pragma once
// TTimer over QTimer: OnTimer fires every Interval milliseconds while Enabled; an Interval of 0 never fires.

#include "platform/core/Component.h"
#include "platform/vcl/HandlerFailure.h"

class QTimer;

class TTimer : public TComponent {
    Q_OBJECT
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
public:
    explicit TTimer(TComponent* AOwner = nullptr);
    ~TTimer() override;

    int Interval() const { return FInterval; }
    void SetInterval(int Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    TNotifyEvent OnTimer;

    // Fires OnTimer now; an exception from it goes to the application's error message, once until it runs through.
    void Timer();

private:
    void Update();

    QTimer* FTimer;
    THandlerFailure FFailure;
    int FInterval = 1000;
    bool FEnabled = true;
};
