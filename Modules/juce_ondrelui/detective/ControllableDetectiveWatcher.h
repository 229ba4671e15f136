#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

class ControllableDetectiveWatcherUI;

/** One control watched by the Detective: the values it took over the last
    "Time Window" seconds, each with its time. Values are recorded on the
    thread that delivers the change, a "Watcher" thread forgets those older
    than the window every 50 ms, and the view copies them to paint.

    valuesLock guards values and valueBeforeWindow and is a leaf: nothing is
    called while it is held. The watching thread is always stopped by asking
    and waiting, never killed (it may hold the lock). */
class ControllableDetectiveWatcher : public BaseItem,
                                     public Thread,
                                     public Inspectable::InspectableListener
{
public:
    ControllableDetectiveWatcher();
    ~ControllableDetectiveWatcher() override;

    struct Sample
    {
        double time = 0.0;
        var value;
    };

    /** What a view paints, copied out under the lock so that painting never
        holds it. */
    struct History
    {
        Array<Sample> samples;
        var valueBeforeWindow;
    };

    WeakReference<Controllable> controllable;
    TargetParameter* target = nullptr;
    FloatParameter* timeWindow = nullptr;

    CriticalSection valuesLock;
    /** Oldest first. */
    Array<Sample> values;
    /** The value the target had when the window began: the newest one already dropped. */
    var valueBeforeWindow { 0 };

    /** At most this many samples are kept: a long window over a value that
        changes often would otherwise grow without bound. Beyond it the
        samples are thinned to one per 1 / (maxSamples / 2) of the window
        (finer than any graph's pixels), and only then the oldest dropped. */
    static constexpr int defaultMaxSamples = 8192;
    int maxSamples = defaultMaxSamples;

    /** Seconds of the time stamps; the millisecond counter unless a test
        sets another one before the watcher gets its target. */
    std::function<double()> clock;
    static double getCounterSeconds();

    //==============================================================================
    void prepareForRemoval() override;
    void onOwnParameterChangedInternal (Parameter* p) override;
    void run() override;
    void onInspectableGone (Inspectable*) override;

    /** Watches c (null: nothing); the thread runs while the target lives and
        the watcher is enabled. Message thread. */
    virtual void setControllable (Controllable* c);
    /** A new view of this watcher, owned by the caller. */
    virtual ControllableDetectiveWatcherUI* getUI();

    //==============================================================================
    /** Appends a sample at the clock's time; any thread. */
    void addSample (const var& value);
    /** Forgets the samples older than the window at now; the thread's pass. */
    void pruneOlderThanWindow (double now);
    History getHistory();
    double getWindowSeconds();

    /** The target lives; readable on any thread. */
    bool isTargetAlive() const noexcept          { return targetAlive.load(); }

    /** Starts the thread unless it runs; stops it by asking and waiting. */
    void startWatching();
    void stopWatching();

private:
    std::atomic<bool> targetAlive { false };

    void pruneUnderLock (double now, double window);
    void enforceCapUnderLock (double now, double window);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllableDetectiveWatcher)
};

} // namespace juce
