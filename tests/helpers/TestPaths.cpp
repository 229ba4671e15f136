#include "helpers/TestPaths.h"

namespace lumivar::test
{

juce::String appPath()        { return LUMIVAR_BUILT_APP_PATH; }
juce::String testDriverPath() { return LUMIVAR_BUILT_TEST_DRIVER_PATH; }
juce::String testDataDir()    { return LUMIVAR_SHARED_TESTDATA_DIR; }
juce::String sourceDir()      { return LUMIVAR_SOURCE_DIR; }

} // namespace lumivar::test
