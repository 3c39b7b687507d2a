/*
 * Registers the library's improved controls, image zoom, data-aware controls, their property saver
 * and the record view, in that order.
 */
#include "controls/ControlsInit.h"

#include "controls/PropSaveOtherComps.h"
#include "controls/vDBComponents.h"
#include "controls/vDBRecView.h"
#include "controls/vImageZoom.h"
#include "controls/vImprovedComps.h"
#include "platform/vcl/FormLoader.h"

void InitializeLibraryControls()
{
    RegisterImprovedComps();
    RegisterImageZoom();
    RegisterDBComponents();
    RegisterPropSaveOtherComps();
    RegisterDBRecView();
}
