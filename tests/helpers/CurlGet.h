#pragma once

#include "helpers/ProcessRunner.h"

namespace lumivar::test
{

/** The body curl gets from url within maxSeconds (what came, when it ended
    early); empty when nothing came. */
inline juce::String curlGet (const juce::String& url, int maxSeconds = 10)
{
    juce::String body;
    runProgram ({ "curl", "-s", "--max-time", juce::String (maxSeconds), url }, maxSeconds * 1000 + 5000, &body);
    return body;
}

} // namespace lumivar::test
