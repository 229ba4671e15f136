#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "LogCapture.h"

namespace lumivar::test
{

/** A main engine for the length of a test, as the object model expects one. */
struct ScopedMainEngine
{
    ScopedMainEngine()   { juce::Engine::mainEngine = &engine; }
    ~ScopedMainEngine()  = default;

    juce::Engine engine { "Test", ".test" };
};

/** Lines joined with " | ", so a failed comparison shows them. */
inline juce::String joined (const juce::StringArray& lines)
{
    return lines.joinIntoString (" | ");
}

} // namespace lumivar::test
