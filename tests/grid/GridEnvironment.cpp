// The library base, its controls and the grid are started once for all tests of the grid.
#include "controls/ControlsInit.h"
#include "grid/GridInit.h"
#include "support/LibraryBaseEnvironment.h"

namespace {

class TGridEnvironment : public TLibraryBaseEnvironment {
public:
    void SetUp() override
    {
        TLibraryBaseEnvironment::SetUp();
        InitializeLibraryControls();
        InitializeLibraryGrid();
    }
};

} // namespace

static auto* const GridEnvironment = ::testing::AddGlobalTestEnvironment(new TGridEnvironment);
