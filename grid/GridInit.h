#pragma once
// Start-up of the data grid: makes its classes, value names and events known to the form-description loader.
// Runs after the library controls' start-up.

void InitializeLibraryGrid();
