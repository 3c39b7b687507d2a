#include "editor/InstanceSlot.h"

namespace {

// Beyond so many windows at once, the rest share the last place.
constexpr int MaxSlots = 8;

} // namespace

int TInstanceSlot::Take(const QString& SettingsFile)
{
    FLock = std::make_unique<TInstanceLock>();
    FIndex = 0;
    for (int Slot = 0; Slot < MaxSlots; ++Slot) {
        const QString Name = Slot == 0 ? SettingsFile : SettingsFile + u'.' + QString::number(Slot + 1);
        switch (FLock->Acquire(Name)) {
        case TInstanceLock::lsOwned:
            FIndex = Slot;
            return FIndex;
        case TInstanceLock::lsHeld:
            FIndex = Slot + 1;
            break;
        default:
            // Where no mark can be made, nothing tells the instances apart.
            FLock->Release();
            return FIndex;
        }
    }
    FLock->Release();
    return FIndex;
}
