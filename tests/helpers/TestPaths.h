#pragma once

#include <juce_core/juce_core.h>

namespace lumivar::test
{

/** The program and the test driver of this build tree. Only TestPaths.cpp
    knows them, so every other test object compiles the same in every checkout
    and a second tree's build reuses the compiler cache. */
juce::String appPath();
juce::String testDriverPath();
/** The checkout this tree was configured from (the README, docs/, scripts/). */
juce::String sourceDir();

/** The test files written by others (GDTF fixture types in gdtf/, MVR scenes
    in mvr/), which stay outside the repository: $LUMIVAR_TESTDATA_DIR when
    set, else ../shared/testdata beside the checkout. */
juce::File testDataDir();

} // namespace lumivar::test

#define LUMIVAR_APP_PATH (::lumivar::test::appPath())
#define LUMIVAR_TEST_DRIVER_PATH (::lumivar::test::testDriverPath())
