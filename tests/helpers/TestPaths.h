#pragma once

#include <juce_core/juce_core.h>

namespace lumivar::test
{

/** The program, the test driver and the shared test data of this build tree.
    Only TestPaths.cpp knows them, so every other test object compiles the same
    in every checkout and a second tree's build reuses the compiler cache. */
juce::String appPath();
juce::String testDriverPath();
juce::String testDataDir();
/** The checkout this tree was configured from (the README, docs/, scripts/). */
juce::String sourceDir();

} // namespace lumivar::test

#define LUMIVAR_APP_PATH (::lumivar::test::appPath())
#define LUMIVAR_TEST_DRIVER_PATH (::lumivar::test::testDriverPath())
