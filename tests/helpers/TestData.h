#pragma once

#include <gtest/gtest.h>

#include "helpers/TestPaths.h"

// The test files written by others stay outside the repository; the tests
// that read them skip without them, saying where they looked.
namespace lumivar::test
{

inline std::string testDataMissing (const juce::File& wanted)
{
    const auto set = juce::SystemStats::getEnvironmentVariable ("LUMIVAR_TESTDATA_DIR", {});
    return ("no " + wanted.getFullPathName() + ": "
            + (set.isNotEmpty() ? "LUMIVAR_TESTDATA_DIR names " + testDataDir().getFullPathName()
                                : juce::String ("the test files by others are looked for beside the checkout, or in $LUMIVAR_TESTDATA_DIR")))
        .toStdString();
}

} // namespace lumivar::test

/** Declares var as the file or folder at relativePath in the test data by
    others ("gdtf", "mvr/scene.mvr"), or skips the test when it is not there. */
#define LUMIVAR_TESTDATA_OR_SKIP(var, relativePath) \
    const juce::File var = ::lumivar::test::testDataDir().getChildFile (relativePath); \
    if (! var.exists()) GTEST_SKIP() << ::lumivar::test::testDataMissing (var)
