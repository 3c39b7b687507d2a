#pragma once
// Start-up and shut-down of the library base: one call after the application object exists, its counterpart
// before the application object goes. Units are initialised in dependency order and finalised in reverse.

void InitializeLibraryBase();
void FinalizeLibraryBase();
