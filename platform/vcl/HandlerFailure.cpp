/*
 * Run and RunPainting share FFailing through FirstFailure. A run of Action that completes clears
 * it, the first failure sets it and is shown, and later failures stay silent until a run
 * completes. RunPainting defers the message to a zero-delay timer bound to Context.
 */
#include "platform/vcl/HandlerFailure.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"

#include <QObject>
#include <QTimer>
#include <exception>
#include <utility>

bool THandlerFailure::FirstFailure()
{
    try {
        // Rethrows the exception in flight to classify it, so this may only be called inside a
        // catch handler. EAbort is never shown and leaves FFailing as it was.
        throw;
    } catch (const EAbort&) {
        return false;
    } catch (...) {
    }
    // Remembered before the box opens: the handler runs again while it is up.
    return !std::exchange(FFailing, true);
}

void THandlerFailure::Run(TObject* Sender, const std::function<void()>& Action)
{
    try {
        Action();
        FFailing = false;
    } catch (...) {
        if (FirstFailure())
            ShowEventException(Sender);
    }
}

void THandlerFailure::RunPainting(TObject* Sender, QObject* Context, const std::function<void()>& Action)
{
    try {
        Action();
        FFailing = false;
    } catch (...) {
        if (!FirstFailure())
            return;
        // The lambda holds its own exception_ptr, which keeps the exception alive until the timer
        // fires.
        QTimer::singleShot(0, Context, [Sender, Failure = std::current_exception()] {
            try {
                std::rethrow_exception(Failure);
            } catch (...) {
                ShowEventException(Sender);
            }
        });
    }
}
