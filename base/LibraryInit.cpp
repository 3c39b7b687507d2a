#include "base/LibraryInit.h"

#include "base/VelmoCompGlobalCfg.h"
#include "base/vtool.h"

void InitializeLibraryBase()
{
    InitVelmoCompConfig();
    InitGridLookStyles();
    CreateGlobalGlyphs();
}

void FinalizeLibraryBase()
{
    FreeGlobalGlyphs();
    VelmoCompConfig = TVelmoCompConfig();
    GridLookStyleDefs = {};
    FreeRegisteredForms();
}
