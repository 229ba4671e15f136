#pragma once

#include <gtest/gtest.h>

#include "helpers/TestPaths.h"

// The test files written by others stay outside the repository; the tests
// that read them skip without them, saying where they looked.
namespace lumivar::test
{

inline std::string testDataMissing (const juce::File& wanted)
{
    const bool set = juce::SystemStats::getEnvironmentVariable ("LUMIVAR_TESTDATA_DIR", {}).isNotEmpty();
    return ("test data by others not found: no " + wanted.getFullPathName() + " (looked in "
            + testDataDir().getFullPathName()
            + (set ? ", from LUMIVAR_TESTDATA_DIR)" : ", beside the checkout; LUMIVAR_TESTDATA_DIR names another folder)"))
        .toStdString();
}

} // namespace lumivar::test

/** Declares var as the file or folder at relativePath in the test data by
    others ("gdtf", "mvr/scene.mvr"), or skips the test when it is not there. */
#define LUMIVAR_TESTDATA_OR_SKIP(var, relativePath) \
    const juce::File var = ::lumivar::test::testDataDir().getChildFile (relativePath); \
    if (! var.exists()) GTEST_SKIP() << ::lumivar::test::testDataMissing (var)
