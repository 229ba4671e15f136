#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace lumivar::test
{

/** Collects every log line while it exists, instead of printing them.

    Device and receiver threads log at any time, also while a capture begins
    or ends, so the process's logger is never a capture itself: it is one
    router that lives until the program ends and hands each line, under its
    lock, to the newest capture (or to the logger that was there before).
    A capture that ends waits for a line being handed to it. */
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
            {
                previous = juce::Logger::getCurrentLogger();
                juce::Logger::setCurrentLogger (this);
            }
            captures.add (capture);
        }

        void remove (LogCapture* capture)
        {
            const juce::ScopedLock sl (routeLock);
            captures.removeFirstMatchingValue (capture);

            // The last capture gone, the logger from before is back; one that
            // was installed meanwhile stays.
            if (captures.isEmpty() && juce::Logger::getCurrentLogger() == this)
            {
                juce::Logger::setCurrentLogger (previous);
                previous = nullptr;
            }
        }

        void logMessage (const juce::String& message) override
        {
            const juce::ScopedLock sl (routeLock);
            // A line that reached the router as the last capture ended is
            // dropped, as it would have been by the capture.
            if (auto* capture = captures.getLast())
                capture->logMessage (message);
        }

    private:
        juce::CriticalSection routeLock;
        juce::Array<LogCapture*> captures;
        juce::Logger* previous = nullptr;
    };

    juce::CriticalSection lock;
    juce::StringArray lines;
};

} // namespace lumivar::test
