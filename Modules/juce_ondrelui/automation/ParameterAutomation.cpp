/*
 * Drives one parameter from a curve over time. The thread's run hands the elapsed seconds to
 * advance, which moves the position parameter; when the value parameter changes,
 * onDescendantControllableChangedInternal copies it into the target. The position, length and
 * value links start out null and have to be set before attachCurveAndPlay starts the thread,
 * because run gives up at once without a position or a length. The target is held by a weak
 * reference, as it may be gone before this object is.
 */
namespace juce
{

ParameterAutomation::ParameterAutomation (Parameter* p)
    : BaseItem ((p != nullptr ? p->niceName : String()) + " automation", false),
      Thread ("ParameterAutomation"),
      parameter (p)
{
    isSelectable = false;

    if (p != nullptr)
        p->setFeedbackOnly (true);

    mode = new EnumParameter (getUniqueNameForNewMember ("Play Mode"), "Play mode");
    mode->addOption ("Loop", (int) LOOP)->addOption ("Ping Pong", (int) PING_PONG);
    addControllable (mode);
}

ParameterAutomation::~ParameterAutomation()
{
    // A subclass has normally stopped the thread already; a second call then finds nothing to wait
    // for.
    stopPlaying();

    // A parameter that is itself going away is told nothing.
    if (auto* p = parameter.get())
        if (! p->isBeingDestroyed)
            p->setFeedbackOnly (false);

    parameter = nullptr;
}

void ParameterAutomation::stopPlaying()
{
    signalThreadShouldExit();
    // Cuts short the 20 ms wait in run, so the thread sees the exit flag straight away.
    notify();
    waitForThreadToExit (-1);
}

void ParameterAutomation::attachCurveAndPlay()
{
    // The play head moves as it plays: a save writes none of it, so a show
    // that only plays changes nothing (a gradient's is never saved either).
    if (positionParameter != nullptr)
        positionParameter->savable = false;

    if (curveContainer != nullptr)
    {
        curveContainer->editorCanBeCollapsed = false;
        curveContainer->editorIsCollapsed = false;
        curveContainer->isSelectable = false;
        addChildContainer (curveContainer, false);
    }

    if (! isThreadRunning())
        startThread();
}

//==============================================================================
void ParameterAutomation::advance (double dt)
{
    if (positionParameter == nullptr || lengthParameter == nullptr)
        return;

    // A play mode without data counts as LOOP.
    const var data = mode->getValueData();
    const int m = data.isVoid() ? (int) LOOP : (int) data;
    const double position = positionParameter->doubleValue();
    const float len = lengthParameter->floatValue();

    if (m == LOOP)
    {
        const float p = (float) (position + dt);
        // The remainder keeps the overshoot: with a length of 4, position 3.99 plus 0.02 lands on
        // 0.01, not on 0. A zero length would make fmod return NaN, hence the test.
        positionParameter->setValue (len > 0.0f ? std::fmod (p, len) : 0.0f, false, false, true);
    }
    else if (m == PING_PONG)
    {
        const bool wasReversed = reversed.load();
        double p = wasReversed ? position - dt : position + dt;
        // A step that would leave the range is taken the other way instead: with a length of 4,
        // playing forwards from 3.99 by 0.02 would give 4.01, so the direction flips and the
        // position becomes 3.97.
        if (p < 0.0 || p > len)
        {
            reversed = ! wasReversed;
            p = wasReversed ? position + dt : position - dt;
        }
        positionParameter->setValue ((float) p, false, false, true);
    }
}

void ParameterAutomation::run()
{
    if (mode == nullptr || positionParameter == nullptr || lengthParameter == nullptr)
        return;

    double previous = Time::getMillisecondCounterHiRes() / 1000.0;

    while (! threadShouldExit())
    {
        const double now = Time::getMillisecondCounterHiRes() / 1000.0;
        advance (now - previous);

        // Measured again after the update, so its own duration is not played.
        previous = Time::getMillisecondCounterHiRes() / 1000.0;
        wait (20);
    }
}

//==============================================================================
void ParameterAutomation::onDescendantControllableChangedInternal (ControllableContainer*, Controllable* c)
{
    if (c == nullptr)
        return;

    if (c == lengthParameter && positionParameter != nullptr)
    {
        // The position's upper bound follows the length, in seconds.
        positionParameter->setRange (0, lengthParameter->doubleValue());
    }
    else if (c == valueParameter)
    {
        if (auto* p = parameter.get())
            p->setValue (valueParameter->getValue(), false, false, true);
    }
}

var ParameterAutomation::getJSONData (bool includeNonOverriden)
{
    var data = BaseItem::getJSONData (includeNonOverriden);
    if (curveContainer != nullptr)
        if (auto* d = data.getDynamicObject())
            d->setProperty ("automation", curveContainer->getJSONData());
    return data;
}

Controllable* ParameterAutomation::getControllableSavingThis() const
{
    return parameter.get();
}

void ParameterAutomation::loadJSONDataInternal (var data)
{
    BaseItem::loadJSONDataInternal (data);

    if (curveContainer != nullptr && data.hasProperty ("automation"))
        curveContainer->loadJSONData (data.getProperty ("automation", var()));
}

} // namespace juce
