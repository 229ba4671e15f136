/*
 * Writes a multiplicator's value from incoming action values and reports its position back. The
 * target is resolved from its link under the structure lock on each call, and a missing one ends
 * the call. The same position calculation serves the feedback and the pick-up test, so a fader
 * showing the feedback can take over without a jump.
 */
#include "MultiplicatorAction.h"
#include "Definitions/Multiplicator/Multiplicator.h"
#include "Definitions/Multiplicator/MultiplicatorManager.h"
#include "Brain.h"

using namespace juce;

MultiplicatorAction::MultiplicatorAction (var params)
    : ActionKind (params, SET_VALUE)
{
    // First: only multiplicators, the manager's own items.
    target = new TargetParameter ("Multiplicator", "Target multiplicator", {}, MultiplicatorManager::getInstance());
    target->targetType = TargetParameter::CONTAINER;
    target->searchLevel = 0;
    addControllable (target, 0);
}

std::vector<std::pair<String, int>> MultiplicatorAction::entries()
{
    return { { "Set Mult Value", SET_VALUE }, { "Set Mult Static Value", SET_STATIC } };
}

const std::vector<ActionParameters::Spec>& MultiplicatorAction::parameterTable()
{
    using P = ActionParameters;
    // Static because callers get a reference to it. The list closing each entry names the action
    // types it belongs to.
    static const std::vector<P::Spec> table {
        { "Value from", P::number, 0, 0, P::maxInt, "Value when midi is at 0", { SET_VALUE } },
        { "Value to", P::number, 1, 0, P::maxInt, "Value when midi is at 127", { SET_VALUE } },
        { "Value", P::number, 1, 0, P::maxInt, "new value of the multiplicator", { SET_STATIC } } };
    return table;
}

Multiplicator* MultiplicatorAction::getTargetMultiplicator() const
{
    return dynamic_cast<Multiplicator*> (target->getLinkedContainer());
}

double MultiplicatorAction::positionOfValue (Multiplicator& m)
{
    return positionOf (m.multValue->doubleValue(), number ("Value from"), number ("Value to"));
}

void MultiplicatorAction::setValueInternal (const var& value, const String&, int incrementIndex, bool isRelative)
{
    // Held while the multiplicator is used: multiplicators are deleted under it.
    const BrainStructureLock structure;
    auto* m = getTargetMultiplicator();
    if (m == nullptr)
        return;

    const float v = toFloat (value);
    if (actionType == SET_STATIC)
    {
        // Only a press writes the fixed value; other input is ignored.
        if (isPress (v))
            m->multValue->setValue (number ("Value"), false, false, true);
        return;
    }

    if (actionType != SET_VALUE)
        return;

    if (isRelative)
    {
        // The change is added to the factor itself, not to its position between the two ends, and
        // skips the pick-up test.
        m->multValue->setValue (m->multValue->floatValue() + v);
        return;
    }

    // A new move must first meet the current position (pick-up).
    const bool continues = incrementIndex == 0 || incrementIndex == nextIncrementIndex.load();
    // With ends 0 and 2 and a factor of 0.5, the position is 0.25: a new move at 0.28 is taken,
    // one at 0.4 is ignored. Index 0 is never held back.
    if (! continues && std::abs ((double) v - positionOfValue (*m)) >= 0.05)
        return;

    m->multValue->setValue (lerp ((float) number ("Value from"), (float) number ("Value to"), v));
    levelChangeApplied (incrementIndex);
}

var MultiplicatorAction::getValue()
{
    // The static action has no position to show and returns an empty var, as does a missing
    // target.
    if (actionType != SET_VALUE)
        return {};
    const BrainStructureLock structure;
    auto* m = getTargetMultiplicator();
    return m != nullptr ? var (positionOfValue (*m)) : var();
}
