/*
 * Builds the delay and fade parameters of a timing with their curves, hands them to an owning
 * container, shows or hides them, and turns them into a ResolvedTiming. Construction attaches
 * nothing: the owner has to call addParameters and addChildren. Visibility follows the two thru
 * switches, so refreshVisibility has to run again after either changes. Hiding a field only
 * affects the editor; fill still reads its value.
 */
#include "TimingFields.h"

using namespace juce;

namespace
{
    constexpr double maxSeconds = 2147483647.0;

    // Leaves a curve of length 1 running from (0, 0) to (1, 1). The easing goes on the first key
    // only, and only if that key was made.
    void setUpCurve (Automation& c, Easing::Type firstEasing)
    {
        c.length->setValue (1);
        if (auto* first = c.addKey (0, 0, false))
            first->easingType->setValueWithData ((int) firstEasing);
        c.addKey (1, 1, false);
        c.saveAndLoadRecursiveData = true;
        c.editorIsCollapsed = true;
        c.selectItemOnAdd = false;
        c.isSelectable = false;
    }
}

TimingFields::TimingFields()
{
    delay = new FloatParameter ("Delay", "delay of the first element (in seconds)", 0, 0, maxSeconds);
    thruDelay = new BoolParameter ("Thru delay", "Do you want to apply multiples delays ?", false);
    delayTo = new FloatParameter ("Delay To", "delay of the last element (in seconds)", 0, 0, maxSeconds);
    delaySymmetry = new BoolParameter ("Delay Symmetry", "Apply this delay in symmetry", false);
    delayRandom = new BoolParameter ("Delay random", "Randomize the delay values", false);
    fade = new FloatParameter ("Fade", "fade of the first element (in seconds)", 0, 0, maxSeconds);
    thruFade = new BoolParameter ("Thru fade", "Do you want to apply multiple fades", false);
    fadeTo = new FloatParameter ("Fade To", "fade of the last element (in seconds)", 0, 0, maxSeconds);
    fadeSymmetry = new BoolParameter ("Fade Symmetry", "Apply this fade in symmetry", false);
    fadeRandom = new BoolParameter ("Fade random", "Randomize the fade values", false);
    for (auto* p : { delay, delayTo, fade, fadeTo })
        p->defaultUI = FloatParameter::TIME;

    setUpCurve (curve, Easing::BEZIER);
    setUpCurve (delayRepartition, Easing::LINEAR);
    setUpCurve (fadeRepartition, Easing::LINEAR);
}

// Deletes none of the parameters made with new. The curves and multiplicator lists are members and
// end here, so an owner must not reach them afterwards.
TimingFields::~TimingFields() = default;

void TimingFields::addParameters (ControllableContainer& owner)
{
    for (Controllable* c : std::initializer_list<Controllable*> { delay, thruDelay, delayTo, delaySymmetry, delayRandom,
                                                                  fade, thruFade, fadeTo, fadeSymmetry, fadeRandom })
        owner.addControllable (c);
}

void TimingFields::addChildren (ControllableContainer& owner)
{
    for (auto* c : std::initializer_list<ControllableContainer*> { &curve, &delayRepartition, &fadeRepartition, &delayMult, &fadeMult })
        owner.addChildContainer (c);
}

// With raw false and "Thru delay" on, "Delay random" is the only delay field left showing.
void TimingFields::refreshVisibility (bool raw)
{
    const bool d = thruDelay->boolValue(), f = thruFade->boolValue();

    for (Controllable* c : std::initializer_list<Controllable*> { delay, thruDelay, fade, thruFade })
        c->hideInEditor = ! raw;
    curve.hideInEditor = ! raw;

    delayTo->hideInEditor = ! (raw && d);
    delaySymmetry->hideInEditor = ! (raw && d);
    delayRepartition.hideInEditor = ! (raw && d);
    delayRandom->hideInEditor = ! d;

    fadeTo->hideInEditor = ! (raw && f);
    fadeSymmetry->hideInEditor = ! (raw && f);
    fadeRepartition.hideInEditor = ! (raw && f);
    fadeRandom->hideInEditor = ! f;
}

void TimingFields::fill (ResolvedTiming& t)
{
    // Each multiplier is read once, so the first and last values of a range are scaled alike.
    const float delayMultiplier = delayMult.getValue();
    const float fadeMultiplier = fadeMult.getValue();

    t.delayThru = thruDelay->boolValue();
    t.delaySymmetry = delaySymmetry->boolValue();
    // Seconds become milliseconds: 1.5 s with a multiplier of 2 gives 3000.
    t.delayFrom = delay->floatValue() * 1000.0f * delayMultiplier;
    t.delayTo = delayTo->floatValue() * 1000.0f * delayMultiplier;
    // A random switch left on counts only while its thru switch is on; symmetry and the last value
    // are passed on regardless.
    t.delayRandom = t.delayThru && delayRandom->boolValue();

    t.fadeThru = thruFade->boolValue();
    t.fadeSymmetry = fadeSymmetry->boolValue();
    t.fadeFrom = fade->floatValue() * 1000.0f * fadeMultiplier;
    t.fadeTo = fadeTo->floatValue() * 1000.0f * fadeMultiplier;
    t.fadeRandom = t.fadeThru && fadeRandom->boolValue();

    t.fadeCurve = FadeCurve::copyOf (curve);
    t.fadeRepartition = FadeCurve::copyOf (fadeRepartition);
    t.delayRepartition = FadeCurve::copyOf (delayRepartition);
}
