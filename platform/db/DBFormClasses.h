#pragma once
// Registers the data-access components, their events and value names with the form loader.

void RegisterDBFormClasses();
