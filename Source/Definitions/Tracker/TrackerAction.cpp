/*
 * Runs one tracker operation for each value delivered, and reads a level back for feedback. Both
 * setValueInternal and getValue look the tracker up by "Tracker ID" under the structure lock and
 * do nothing without one. Size and axis moves take every value, while start, stop and toggle react
 * to presses only. The axis helpers map between a fader position and a coordinate through "Range".
 */
#include "TrackerAction.h"
#include "Tracker.h"
#include "Brain.h"

using namespace juce;

std::vector<std::pair<String, int>> TrackerAction::entries()
{
    return { { "Tracker Start", START }, { "Tracker Stop", STOP }, { "Tracker Toggle", TOGGLE }, { "Tracker Size", SIZE },
             { "Tracker Axis", AXIS } };
}

const std::vector<ActionParameters::Spec>& TrackerAction::parameterTable()
{
    using P = ActionParameters;
    static const std::vector<P::Spec> table {
        { "Tracker ID", P::integer, 0, 0, P::maxInt, "Id oth the target Tracker" },
        { "Axis", P::choice, 0, 0, 0, "Wich axis dou you want to move", { AXIS }, { { "X", 0 }, { "Y", 1 }, { "Z", 2 } } },
        { "Range", P::point, 0, 0, 0, "Range of the fader", { AXIS } } };
    return table;
}

int TrackerAction::axisIndex()
{
    auto* axis = dynamic_cast<EnumParameter*> (param ("Axis"));
    const int d = axis != nullptr ? (int) axis->getValueData() : 0;
    // Data other than 1 or 2, or a missing parameter, selects X.
    return d == 1 || d == 2 ? d : 0;
}

std::pair<float, float> TrackerAction::range()
{
    auto* p = param ("Range");
    const var r = p != nullptr ? p->getValue() : var();
    // A value that is not a pair reads as 0..0, a range of no width, so an absolute move then
    // lands on 0.
    if (! r.isArray() || r.size() < 2)
        return { 0.0f, 0.0f };
    return { (float) (double) r[0], (float) (double) r[1] };
}

void TrackerAction::moveAxis (Tracker& t, float v, bool isRelative)
{
    const auto [low, high] = range();
    auto p = t.targetPosition->getVector();
    // Points into the local copy p, so the tracker sees nothing until setVector writes all three
    // coordinates back. With "Range" -5..5 and v 0.25, an absolute move gives -5 + 10 * 0.25 =
    // -2.5; a relative one from 1 gives 3.5.
    float* c = axisIndex() == 1 ? &p.y : axisIndex() == 2 ? &p.z : &p.x;
    // A relative move goes the same share of the range as an absolute one.
    *c = isRelative ? *c + (high - low) * v : low + (high - low) * v;
    t.targetPosition->setVector (p.x, p.y, p.z);
}

void TrackerAction::setValueInternal (const var& value, const String& origin, int incrementIndex, bool isRelative)
{
    const float v = toFloat (value);

    // Held while the tracker is used: trackers are deleted under it.
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* t = brain != nullptr ? brain->getTrackerById ((int) number ("Tracker ID")) : nullptr;
    if (t == nullptr)
        return;

    if (actionType == SIZE)
    {
        moveLevel (*t->sizeValue, t->sizeOrigin, v, origin, incrementIndex, isRelative);
        return;
    }
    if (actionType == AXIS)
    {
        moveAxis (*t, v, isRelative);
        return;
    }
    // Tested after the size and axis branches, which must also act on values that are no press.
    if (! isPress (v))
        return;
    if (actionType == START || (actionType == TOGGLE && ! t->isRunning()))
        t->start();
    else if (actionType == STOP || actionType == TOGGLE)
        t->stop();
}

var TrackerAction::getValue()
{
    if (actionType != SIZE && actionType != AXIS)
        return {};
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* t = brain != nullptr ? brain->getTrackerById ((int) number ("Tracker ID")) : nullptr;
    if (t == nullptr)
        return {};
    if (actionType == SIZE)
        return (double) t->sizeValue->floatValue();

    const auto [low, high] = range();
    const auto p = t->targetPosition->getVector();
    const float c = axisIndex() == 1 ? p.y : axisIndex() == 2 ? p.z : p.x;
    return positionOf (c, low, high);
}
