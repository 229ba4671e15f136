/*
 * Keeps a sliding history of timed values for one control. Setting the target parameter leads to
 * setControllable, which stops the thread, swaps the listener, empties the history and starts the
 * thread again if there is something to watch. Samples enter through addSample, and the thread
 * drops old ones pass by pass. The last dropped value stays in valueBeforeWindow, so a reader
 * knows what held at the window's left edge. The methods ending in UnderLock need valuesLock held
 * by their caller.
 */
namespace juce
{

namespace
{
    constexpr int passMs = 50;
}

double ControllableDetectiveWatcher::getCounterSeconds()
{
    return Time::getMillisecondCounterHiRes() / 1000.0;
}

ControllableDetectiveWatcher::ControllableDetectiveWatcher()
    : BaseItem ("No target"),
      Thread ("Watcher"),
      clock (&ControllableDetectiveWatcher::getCounterSeconds)
{
    isSelectable = false;
    duplicableByUser = false;

    target = new TargetParameter ("Target", "Target to watch");
    target->targetType = TargetParameter::CONTROLLABLE;
    target->excludedTypes.add ("Trigger");
    target->hideInEditor = true;
    addControllable (target);

    timeWindow = new FloatParameter ("Time Window", "The time window to watch", 3, 0.1, 2147483647);
    timeWindow->defaultUI = FloatParameter::TIME;
    timeWindow->hideInEditor = true;
    addControllable (timeWindow);
}

ControllableDetectiveWatcher::~ControllableDetectiveWatcher()
{
    // The thread must end first, because its passes use the clock, the time window and the
    // samples.
    stopWatching();

    if (auto* c = controllable.get())
        c->removeInspectableListener (this);

    const ScopedLock sl (valuesLock);
    values.clear();
    valueBeforeWindow = var();
}

//==============================================================================
void ControllableDetectiveWatcher::prepareForRemoval()
{
    BaseItem::prepareForRemoval();
    setControllable (nullptr);
}

void ControllableDetectiveWatcher::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == enabled)
    {
        if (enabled->boolValue())
            startWatching();
        else
            stopWatching();
    }
    else if (p == target)
    {
        setControllable (target->getLinkedTarget());
    }
}

void ControllableDetectiveWatcher::setControllable (Controllable* c)
{
    // A target that died is not "the same" as none: the watcher still has to say so.
    if (c == controllable.get() && ! controllable.wasObjectDeleted())
        return;

    // No pass may run while the target and its history are swapped.
    stopWatching();

    if (auto* old = controllable.get())
        old->removeInspectableListener (this);

    controllable = c;
    // This has to be set before startWatching, which does nothing while it is false.
    targetAlive = c != nullptr;

    {
        const ScopedLock sl (valuesLock);
        values.clear();
    }

    if (c != nullptr)
        c->addInspectableListener (this);

    setNiceName (c != nullptr ? c->niceName : String ("No target"));

    if (c != nullptr && (enabled == nullptr || enabled->boolValue()))
        startWatching();
}

void ControllableDetectiveWatcher::onInspectableGone (Inspectable*)
{
    // Any thread, from the target's destructor: the pass that follows ends the thread.
    targetAlive = false;
    // Wakes the thread from its wait, so it sees the flag at once and not up to 50 ms later.
    notify();
}

//==============================================================================
void ControllableDetectiveWatcher::startWatching()
{
    if (targetAlive && ! isThreadRunning())
        startThread();
}

void ControllableDetectiveWatcher::stopWatching()
{
    // Killing a thread that holds valuesLock would leave the lock taken for good.
    signalThreadShouldExit();
    notify();
    // A negative timeout waits without limit; the notify above cuts short a wait between passes.
    waitForThreadToExit (-1);
}

void ControllableDetectiveWatcher::run()
{
    while (! threadShouldExit())
    {
        if (! targetAlive)
            return;

        pruneOlderThanWindow (clock());
        wait (passMs);
    }
}

//==============================================================================
double ControllableDetectiveWatcher::getWindowSeconds()
{
    // The floor keeps the window above zero, since bin widths and graph positions are worked out
    // from it: 0.02 becomes 0.1.
    return jmax (0.1, timeWindow->doubleValue());
}

void ControllableDetectiveWatcher::addSample (const var& value)
{
    // The clock and the window are read before the lock is taken, as nothing may be called out to
    // under it.
    const double now = clock();
    const double window = getWindowSeconds();

    const ScopedLock sl (valuesLock);
    // A var holding an array shares it with its copies, so without the clone a later change to the
    // array would rewrite history.
    values.add ({ now, value.clone() });
    if (values.size() > maxSamples)
        enforceCapUnderLock (now, window);
}

void ControllableDetectiveWatcher::pruneOlderThanWindow (double now)
{
    const double window = getWindowSeconds();
    const ScopedLock sl (valuesLock);
    pruneUnderLock (now, window);
}

void ControllableDetectiveWatcher::pruneUnderLock (double now, double window)
{
    // A sample exactly at the start counts as outside. With now 10 and a window of 3 the start is
    // 7: samples at 6 and 7 go, the one at 8 stays, and the value from 7 becomes
    // valueBeforeWindow.
    const double start = now - window;
    int firstInWindow = 0;
    while (firstInWindow < values.size() && values.getReference (firstInWindow).time <= start)
        ++firstInWindow;

    // With nothing dropped, the value before the window still holds and must not be overwritten.
    if (firstInWindow == 0)
        return;

    valueBeforeWindow = values.getReference (firstInWindow - 1).value;
    values.removeRange (0, firstInWindow);
}

void ControllableDetectiveWatcher::enforceCapUnderLock (double now, double window)
{
    pruneUnderLock (now, window);

    // With 8192 samples allowed there are 4096 bins, each about 0.73 ms wide for a 3 second
    // window. Thinning to half the cap leaves room, so it does not run again on the very next
    // sample.
    const int bins = jmax (1, maxSamples / 2);
    if (values.size() > bins)
    {
        // Keep the newest sample of each bin: it is the one a graph column shows.
        const double binWidth = window / bins;
        Array<Sample> kept;
        // Bins lie on multiples of binWidth and not on the window's start, so a window can touch
        // one bin more than it is wide.
        kept.ensureStorageAllocated (bins + 1);
        int64 lastBin = std::numeric_limits<int64>::min();
        for (int i = values.size(); --i >= 0;)
        {
            const auto bin = (int64) std::floor (values.getReference (i).time / binWidth);
            if (bin == lastBin)
                continue;
            lastBin = bin;
            kept.add (values.getReference (i));
        }
        // The walk went from newest to oldest, while values must be oldest first.
        std::reverse (kept.begin(), kept.end());
        values.swapWith (kept);
    }

    // Only samples stamped out of order get here; the newest always stay.
    if (values.size() > maxSamples)
    {
        const int drop = values.size() - jmax (1, bins);
        valueBeforeWindow = values.getReference (drop - 1).value;
        values.removeRange (0, drop);
    }
}

ControllableDetectiveWatcher::History ControllableDetectiveWatcher::getHistory()
{
    const ScopedLock sl (valuesLock);
    // The copy is made before the lock is released.
    return { values, valueBeforeWindow };
}

} // namespace juce
