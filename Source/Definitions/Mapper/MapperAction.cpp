/*
 * Drives one mapper from incoming action values. Each call takes the structure lock, looks the
 * mapper up by its ID again and does nothing when there is none, so no pointer outlives the call.
 * The size follows the value continuously, while start, stop and toggle react to presses only.
 */
#include "MapperAction.h"
#include "Mapper.h"
#include "Brain.h"

using namespace juce;

std::vector<std::pair<String, int>> MapperAction::entries()
{
    return { { "Mapper Start", START }, { "Mapper Stop", STOP }, { "Mapper Toggle", TOGGLE }, { "Mapper Size", SIZE } };
}

const std::vector<ActionParameters::Spec>& MapperAction::parameterTable()
{
    using P = ActionParameters;
    static const std::vector<P::Spec> table {
        { "Mapper ID", P::integer, 0, 0, P::maxInt, "Id oth the target Mapper" } };
    return table;
}

void MapperAction::setValueInternal (const var& value, const String& origin, int incrementIndex, bool isRelative)
{
    const float v = toFloat (value);

    // Held while the mapper is used: mappers are deleted under it.
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* m = brain != nullptr ? brain->getMapperById ((int) number ("Mapper ID")) : nullptr;
    if (m == nullptr)
        return;

    // Handled before the press test, because a size must also follow values that do not count as a
    // press.
    if (actionType == SIZE)
    {
        moveLevel (*m->sizeValue, m->sizeOrigin, v, origin, incrementIndex, isRelative);
        return;
    }
    if (! isPress (v))
        return;
    // A toggle on a running mapper fails this test and falls through to the stop below.
    if (actionType == START || (actionType == TOGGLE && ! m->isRunning()))
        m->start();
    else if (actionType == STOP || actionType == TOGGLE)
        m->stop();
}

var MapperAction::getValue()
{
    if (actionType != SIZE)
        return {};
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* m = brain != nullptr ? brain->getMapperById ((int) number ("Mapper ID")) : nullptr;
    return m != nullptr ? var ((double) m->sizeValue->floatValue()) : var();
}
