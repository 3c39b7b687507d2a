#pragma once
// Registers the platform's component classes, their events and value names with the form loader; once only.

void RegisterStandardFormClasses();
