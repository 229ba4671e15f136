#pragma once

namespace juce
{

/** The two shared refresh timers of the widgets: timer 0 ticks every
    1000 / R ms and timer 1 every 1500 / R ms, R being "UI Refresh Rate".
    They run only while some widget is registered (first add starts them,
    last remove stops them): a headless run never ticks them. */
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

    void timerCallback (int timerID) override;

private:
    CriticalSection targetsLock;
    std::map<int, Array<WeakReference<UITimerTarget>>> targets;
    int refreshRate = defaultRefreshRate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OndrelUITimers)
};

} // namespace juce
