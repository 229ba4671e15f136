#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace lumivar::test
{

/** Collects every log line while it exists, instead of printing them. */
class LogCapture : public juce::Logger
{
public:
    LogCapture()            { previous = juce::Logger::getCurrentLogger(); juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override  { juce::Logger::setCurrentLogger (previous); }

    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock sl (lock);
        lines.add (message);
    }

    juce::StringArray getLines() const
    {
        const juce::ScopedLock sl (lock);
        return lines;
    }

    /** True when some captured line contains the text. */
    bool anyLineContains (const juce::String& text) const
    {
        const juce::ScopedLock sl (lock);
        for (auto& l : lines)
            if (l.contains (text))
                return true;
        return false;
    }

    int count (const juce::String& line) const
    {
        const juce::ScopedLock sl (lock);
        int n = 0;
        for (auto& l : lines)
            n += l == line ? 1 : 0;
        return n;
    }

private:
    juce::Logger* previous = nullptr;
    juce::CriticalSection lock;
    juce::StringArray lines;
};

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
