#pragma once

namespace juce
{

/** A widget that repaints from the shared refresh timers: it calls
    requestRepaint (from any thread) and the next tick of its timer repaints
    it once. The timers tick only while some widget has asked, so a console
    whose values stand still is not woken. A negative timer id keeps it out
    of the timers. */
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

    /** The next tick repaints it; wakes its timer when that is idle. Any thread. */
    void requestRepaint();

    const int timerID;
    /** Set through requestRepaint, which also wakes the timer; cleared by the tick. */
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
