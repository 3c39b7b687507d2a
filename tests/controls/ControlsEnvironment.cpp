// The library base is started once for all tests of the controls.
#include "support/LibraryBaseEnvironment.h"

static auto* const LibraryBase = ::testing::AddGlobalTestEnvironment(new TLibraryBaseEnvironment);
