#pragma once

namespace juce
{

/** A widget that repaints from the shared refresh timers: it sets
    repaintRequested (from any thread) and the next tick of its timer repaints
    it once. A negative timer id keeps it out of the timers. */
class UITimerTarget
{
public:
    UITimerTarget (int timerID, const String& name, bool throttled = false);
    virtual ~UITimerTarget();

    /** Called by the timer; the argument is not used. */
    virtual void onUITimer (bool force = false);
    /** Usually repaints the widget. */
    virtual void repaintTarget() = 0;
    /** Called by the widget once it has painted. */
    virtual void markPainted();

    const int timerID;
    std::atomic<bool> repaintRequested { false };
    bool paintPending = false;
    const bool throttled;
    uint32 lastPaintTime = 0;
    const String targetName;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (UITimerTarget)
    JUCE_DECLARE_NON_COPYABLE (UITimerTarget)
};

} // namespace juce
