#pragma once
// The property saver of the library's own controls: a group box's visibility, folding and unfolded size, a picture
// control's zoom, a memo's font and the stored lines of an extended data-aware memo, each in its control's section
// of the settings store.

#include "base/PropSaveMain.h"

class TVelmoCompsPropSave : public TCustomPropSave {
    Q_OBJECT
public:
    explicit TVelmoCompsPropSave(TComponent* AOwner = nullptr) : TCustomPropSave(AOwner) {}

    // Values read back that the control cannot take (unreadable, or outside these bounds) leave it as it is, so
    // that a damaged or stale section restores what it can.
    static constexpr int MaxZoom = 10000;
    static constexpr int MaxOriginSize = 32767;
    static constexpr int MaxFontSize = 400;

    void DoProcComp(TPropSaveAction psAction, TPropSaveFile* PSFile, const QString& Key, TComponent* Comp) override;
    bool CanSave(TComponent* Comp) override;
};

void RegisterPropSaveOtherComps();
