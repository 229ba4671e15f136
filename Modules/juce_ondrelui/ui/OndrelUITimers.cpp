/*
 * Repaint requests are coalesced onto two shared timers that run only while there is work. A
 * target's request sets its flag and wakes its timer; the next tick calls back the targets in that
 * timer's list, and the timer stops once a tick leaves no request behind. The awake flags are
 * static, so a request can be made from another thread or with no instance alive, and starting is
 * then left to the message thread.
 */
namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (OndrelUITimers)

OndrelUITimers::OndrelUITimers()
{
    // Indexing creates the two empty lists. addTarget ignores an id without an entry, so these
    // must exist before a target registers.
    targets[0];
    targets[1];
    restart (defaultRefreshRate);
}

OndrelUITimers::~OndrelUITimers()
{
    stopTimer (0);
    stopTimer (1);
}

std::atomic<bool> OndrelUITimers::awake[2] {};

void OndrelUITimers::restart (int rate)
{
    // Both timers stop first because startTicking leaves a running timer alone, which would keep
    // the old interval.
    refreshRate = jlimit (1, 100, rate);
    stopTimer (0);
    stopTimer (1);

    // Targets are widgets; each timer ticks at the new rate until a tick
    // finds nothing asked of it.
    for (int id : { 0, 1 })
    {
        awake[id] = true;
        startTicking (id);
    }
}

bool OndrelUITimers::hasTargets (int id)
{
    const ScopedLock sl (targetsLock);
    auto it = targets.find (id);
    return it != targets.end() && ! it->second.isEmpty();
}

void OndrelUITimers::startTicking (int id)
{
    if (isTimerRunning (id))
        return;

    if (hasTargets (id))
        startTimer (id, intervalFor (id, refreshRate));
    else
        awake[id] = false;   // nobody to tick for: the first target's request wakes it
}

void OndrelUITimers::wake (int id)
{
    // The exchange lets only the first request since the flag was cleared go on to start the
    // timer; later ones return here cheaply.
    if (id < 0 || id > 1 || awake[id].exchange (true))
        return;

    // Captures the id alone and looks the instance up when run, since the singleton may be gone by
    // the time an async call arrives.
    auto start = [id]
    {
        if (auto* timers = getInstanceWithoutCreating())
            timers->startTicking (id);
    };

    if (MessageManager::existsAndIsCurrentThread())
        start();
    else
        MessageManager::callAsync (start);
}

void OndrelUITimers::addTarget (int id, UITimerTarget* target)
{
    const ScopedLock sl (targetsLock);
    auto it = targets.find (id);
    if (target == nullptr || it == targets.end())
        return;

    for (auto& ref : it->second)
        if (ref.get() == target)
            return;
    it->second.add (target);
}

void OndrelUITimers::removeTarget (int id, UITimerTarget* target)
{
    const ScopedLock sl (targetsLock);
    auto it = targets.find (id);
    if (it != targets.end())
        it->second.removeIf ([target] (const WeakReference<UITimerTarget>& r) { return r.get() == target || r.get() == nullptr; });

    // Timers are stopped here only when both lists are empty; otherwise an idle one stops at its
    // own next tick.
    for (auto& t : targets)
        if (! t.second.isEmpty())
            return;
    for (int timer : { 0, 1 })
    {
        stopTimer (timer);
        awake[timer] = false;
    }
}

void OndrelUITimers::timerCallback (int id)
{
    // Iterating a copy without the lock lets callbacks add or remove targets; one deleted
    // meanwhile reads as null.
    Array<WeakReference<UITimerTarget>> copy;
    {
        const ScopedLock sl (targetsLock);
        auto it = targets.find (id);
        if (it == targets.end())
            return;
        copy = it->second;
    }

    // Cleared before the targets are read: a request from now on wakes the
    // timer again, one before it is seen below.
    awake[id] = false;

    const uint32 now = Time::getMillisecondCounter();
    for (auto& ref : copy)
    {
        auto* t = ref.get();
        if (t == nullptr)
            continue;

        // Unsigned subtraction survives counter wraparound: now 5 and last paint 0xFFFFFFFB give
        // 10 ms. With a 40 ms interval, a throttled target painted under 20 ms ago waits.
        if (t->throttled && (int) (now - t->lastPaintTime) < intervalFor (id, refreshRate) / 2)
            continue;

        t->onUITimer();
    }

    // A request left (a throttled target, or one asked again while painted)
    // keeps the timer ticking; otherwise it rests until the next one.
    bool asked = false;
    for (auto& ref : copy)
        if (auto* t = ref.get(); t != nullptr && t->repaintRequested)
            asked = true;

    if (asked)
        awake[id] = true;
    else if (! awake[id])
        stopTimer (id);
}

//==============================================================================
UITimerTarget::UITimerTarget (int id, const String& n, bool isThrottled)
    : timerID (id), throttled (isThrottled), targetName (n)
{
    if (timerID >= 0)
        if (auto* timers = OndrelUITimers::getInstance())
            timers->addTarget (timerID, this);
}

UITimerTarget::~UITimerTarget()
{
    if (timerID >= 0)
        if (auto* timers = OndrelUITimers::getInstanceWithoutCreating())
            timers->removeTarget (timerID, this);
    masterReference.clear();
}

void UITimerTarget::requestRepaint()
{
    // Set before waking, so the tick that follows finds the request.
    repaintRequested = true;
    OndrelUITimers::wake (timerID);
}

void UITimerTarget::onUITimer (bool)
{
    if (! repaintRequested)
        return;

    paintPending = true;
    repaintTarget();
    repaintRequested = false;
}

void UITimerTarget::markPainted()
{
    // Only a paint that follows a tick's repaint counts towards throttling; others leave the time
    // unchanged.
    if (paintPending && timerID >= 0)
    {
        paintPending = false;
        lastPaintTime = Time::getMillisecondCounter();
    }
}

} // namespace juce
