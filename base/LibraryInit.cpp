#include "base/LibraryInit.h"

#include "base/VelmoCompGlobalCfg.h"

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
}
