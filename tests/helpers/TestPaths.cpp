#include "helpers/TestPaths.h"

namespace lumivar::test
{

juce::String appPath()        { return LUMIVAR_BUILT_APP_PATH; }
juce::String testDriverPath() { return LUMIVAR_BUILT_TEST_DRIVER_PATH; }
juce::String sourceDir()      { return LUMIVAR_SOURCE_DIR; }

juce::File testDataDir()
{
    // A relative folder is read from the checkout: CTest runs each test in
    // the build tree, not where the variable was set.
    const auto set = juce::SystemStats::getEnvironmentVariable ("LUMIVAR_TESTDATA_DIR", {});
    if (set.isNotEmpty())
        return juce::File (sourceDir()).getChildFile (set);
    return juce::File (sourceDir()).getSiblingFile ("shared").getChildFile ("testdata");
}

} // namespace lumivar::test
