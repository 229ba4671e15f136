#pragma once

namespace juce
{

/** The two shared refresh timers of the widgets: timer 0 ticks every
    1000 / R ms and timer 1 every 1500 / R ms, R being "UI Refresh Rate".
    A timer ticks only while a widget of it has asked for a repaint: a tick
    that leaves no request stops it, and the next request (wake, from any
    thread) starts it again. Widgets also exist headless (the input panel
    and the encoders make theirs), and an idle console is not woken for
    them. */
class OndrelUITimers : public MultiTimer
{
public:
    OndrelUITimers();
    ~OndrelUITimers() override;

    LUMIVAR_DECLARE_SINGLETON (OndrelUITimers)

    static constexpr int defaultRefreshRate = 30;

    /** Restarts both timers for the rate (clamped to 1 .. 100). */
    void restart (int refreshRate);
    void restart()                                  { restart (refreshRate); }
    int getRefreshRate() const noexcept             { return refreshRate; }

    /** Ids other than 0 and 1 are ignored; a target is added once. */
    void addTarget (int id, UITimerTarget* target);
    void removeTarget (int id, UITimerTarget* target);

    /** A target of timer id asked for a repaint: the timer ticks again if it
        was idle. Any thread; the start is posted to the message thread. */
    static void wake (int id);

    void timerCallback (int timerID) override;

private:
    static int intervalFor (int id, int rate) noexcept  { return (id == 0 ? 1000 : 1500) / rate; }
    /** Starts timer id, when it has targets, at the rate's interval. Message thread. */
    void startTicking (int id);
    bool hasTargets (int id);

    /** A tick of the timer is due or under way: requests need not wake it. */
    static std::atomic<bool> awake[2];

    CriticalSection targetsLock;
    std::map<int, Array<WeakReference<UITimerTarget>>> targets;
    int refreshRate = defaultRefreshRate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndrelUITimers)
};

} // namespace juce
