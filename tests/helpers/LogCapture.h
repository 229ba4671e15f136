#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace lumivar::test
{

/** Collects every log line while it exists, instead of printing them.

    Device and receiver threads log at any time, also while a capture begins
    or ends, and JUCE's current-logger pointer is not safe to change while
    they read it. So the first capture installs one router that is never
    deleted nor taken out again (unless someone installs another logger): it
    hands each line, under its lock, to the newest capture, and drops it
    when there is none. A capture that ends waits for a line being handed to
    it. */
class LogCapture : public juce::Logger
{
public:
    LogCapture()            { Router::get().push (this); }
    ~LogCapture() override  { Router::get().remove (this); }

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

    /** The captured lines that contain the text. */
    int countContaining (const juce::String& text) const
    {
        const juce::ScopedLock sl (lock);
        int n = 0;
        for (auto& l : lines)
            n += l.contains (text) ? 1 : 0;
        return n;
    }

    void clear()
    {
        const juce::ScopedLock sl (lock);
        lines.clear();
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
    class Router : public juce::Logger
    {
    public:
        static Router& get()
        {
            static Router* router = new Router();   // never deleted: threads may log during exit
            return *router;
        }

        void push (LogCapture* capture)
        {
            const juce::ScopedLock sl (routeLock);
            if (juce::Logger::getCurrentLogger() != this)
                juce::Logger::setCurrentLogger (this);
            captures.add (capture);
        }

        void remove (LogCapture* capture)
        {
            const juce::ScopedLock sl (routeLock);
            captures.removeFirstMatchingValue (capture);
        }

        void logMessage (const juce::String& message) override
        {
            const juce::ScopedLock sl (routeLock);
            if (auto* capture = captures.getLast())
                capture->logMessage (message);
        }

    private:
        juce::CriticalSection routeLock;
        juce::Array<LogCapture*> captures;
    };

    juce::CriticalSection lock;
    juce::StringArray lines;
};

} // namespace lumivar::test
