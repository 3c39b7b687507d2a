#pragma once
// Registers the data-access components and their events with the form loader.

void RegisterDBFormClasses();
