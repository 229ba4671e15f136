#pragma once

#include <juce_core/juce_core.h>

namespace lumivar::test
{

/** Sends one OSC message to 127.0.0.1:port with liblo's `oscsend`; words are
    its address, type tags and values. True when the tool ran and succeeded. */
inline bool oscSend (int port, const juce::StringArray& words)
{
    juce::ChildProcess p;
    juce::StringArray args { "oscsend", "127.0.0.1", juce::String (port) };
    args.addArray (words);
    return p.start (args) && p.waitForProcessToFinish (60000) && p.getExitCode() == 0;
}

} // namespace lumivar::test
