// The library base and the library controls are started once for all tests of the controls.
#include "controls/ControlsInit.h"
#include "support/LibraryBaseEnvironment.h"

namespace {

class TControlsEnvironment : public TLibraryBaseEnvironment {
public:
    void SetUp() override
    {
        TLibraryBaseEnvironment::SetUp();
        InitializeLibraryControls();
    }
};

} // namespace

static auto* const LibraryBase = ::testing::AddGlobalTestEnvironment(new TControlsEnvironment);
