#pragma once
// Runs the library base's start-up once before the tests of an executable and its shut-down after them.
// A test executable that uses the library base registers it in one of its files:
//   static auto* const LibraryBase = ::testing::AddGlobalTestEnvironment(new TLibraryBaseEnvironment);

#include "base/LibraryInit.h"

#include <gtest/gtest.h>

class TLibraryBaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InitializeLibraryBase(); }
    void TearDown() override { FinalizeLibraryBase(); }
};
