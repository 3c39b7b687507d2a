#pragma once
// A handler that runs without the user asking for it (a window's activation, a timer, painting) may fail the same
// way each time it runs, and showing the failure runs it again: the message box takes the activation and hands it
// back, and the window repaints what the box covered. So its failure is shown once, and no further one until the
// handler has run through.

#include <functional>

class QObject;
class TObject;

class THandlerFailure {
public:
    // Runs Action; a failure goes to the application's error message for Sender, unless one was shown since Action
    // last ran through.
    void Run(TObject* Sender, const std::function<void()>& Action);
    // The same for painting, where no box may open: the failure is shown once the paint is done, while Context
    // lives.
    void RunPainting(TObject* Sender, QObject* Context, const std::function<void()>& Action);

private:
    // True when the failure in flight is to be shown: the first since the handler last ran through, and no silent
    // abort.
    bool FirstFailure();

    bool FFailing = false;
};
