#pragma once
// Which of the instances running with one settings file this one is: the first takes the window's saved place, each
// further one opens offset from the one before, so that no window hides another. A slot is a lock file beside the
// settings, held while the instance runs and taken over once its process has ended.

#include "editor/InstanceLock.h"

#include <memory>
#include <vector>

class TInstanceSlot {
public:
    // Takes the first free slot of the instances sharing SettingsFile; 0 also when none can be marked.
    int Take(const QString& SettingsFile);
    int Index() const { return FIndex; }

private:
    std::unique_ptr<TInstanceLock> FLock;
    int FIndex = 0;
};
