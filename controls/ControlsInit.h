#pragma once
// Start-up of the library controls: makes their classes known to the form-description loader. Runs after the
// library base's start-up.

void InitializeLibraryControls();
