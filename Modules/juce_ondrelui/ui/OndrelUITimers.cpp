namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (OndrelUITimers)

OndrelUITimers::OndrelUITimers()
{
    targets[0];
    targets[1];
    restart (defaultRefreshRate);
}

OndrelUITimers::~OndrelUITimers()
{
    stopTimer (0);
    stopTimer (1);
}

void OndrelUITimers::restart (int rate)
{
    refreshRate = jlimit (1, 100, rate);
    stopTimer (0);
    stopTimer (1);

    // Targets are widgets, which exist only with a window: a headless run
    // has none, and its message thread is not woken 50 times a second.
    bool anyTarget = false;
    {
        const ScopedLock sl (targetsLock);
        for (auto& t : targets)
            anyTarget = anyTarget || ! t.second.isEmpty();
    }
    if (! anyTarget)
        return;

    startTimer (0, 1000 / refreshRate);
    startTimer (1, 1500 / refreshRate);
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

    if (! isTimerRunning (0))
    {
        startTimer (0, 1000 / refreshRate);
        startTimer (1, 1500 / refreshRate);
    }
}

void OndrelUITimers::removeTarget (int id, UITimerTarget* target)
{
    const ScopedLock sl (targetsLock);
    auto it = targets.find (id);
    if (it != targets.end())
        it->second.removeIf ([target] (const WeakReference<UITimerTarget>& r) { return r.get() == target || r.get() == nullptr; });

    for (auto& t : targets)
        if (! t.second.isEmpty())
            return;
    stopTimer (0);
    stopTimer (1);
}

void OndrelUITimers::timerCallback (int id)
{
    Array<WeakReference<UITimerTarget>> copy;
    {
        const ScopedLock sl (targetsLock);
        auto it = targets.find (id);
        if (it == targets.end())
            return;
        copy = it->second;
    }

    const uint32 now = Time::getMillisecondCounter();
    for (auto& ref : copy)
    {
        auto* t = ref.get();
        if (t == nullptr)
            continue;

        if (t->throttled && (int) (now - t->lastPaintTime) < getTimerInterval (id) / 2)
            continue;

        t->onUITimer();
    }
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
    if (paintPending && timerID >= 0)
    {
        paintPending = false;
        lastPaintTime = Time::getMillisecondCounter();
    }
}

} // namespace juce
