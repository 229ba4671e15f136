#pragma once

#include "helpers/ProcessRunner.h"

namespace lumivar::test
{

/** Sends one OSC message to 127.0.0.1:port with liblo's `oscsend`; words are
    its address, type tags and values. True when the tool ran and succeeded
    within timeoutMs. */
inline bool oscSend (int port, const juce::StringArray& words, int timeoutMs = 60000)
{
    juce::StringArray args { "oscsend", "127.0.0.1", juce::String (port) };
    args.addArray (words);
    return runProgram (args, timeoutMs) == 0;
}

} // namespace lumivar::test
