// The library base is started once for all tests of the editor, as the program starts it.
#include "support/LibraryBaseEnvironment.h"

static auto* const LibraryBase = ::testing::AddGlobalTestEnvironment(new TLibraryBaseEnvironment);
