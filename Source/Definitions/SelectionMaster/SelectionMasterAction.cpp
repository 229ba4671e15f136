/*
 * Turns an incoming action value into a start, a stop or a size change of one selection master.
 * setValueInternal finds the master by its ID and passes it to apply while still holding the
 * structure lock; an ID that matches no master does nothing. getValue goes the other way and
 * reports the size as a position in the same range that apply uses.
 */
#include "SelectionMasterAction.h"
#include "SelectionMaster.h"
#include "Brain.h"

using namespace juce;

std::vector<std::pair<String, int>> SelectionMasterAction::entries()
{
    return { { "Selection Master Start", START }, { "Selection Master Stop", STOP }, { "Selection Master Toggle", TOGGLE },
             { "Selection Master Size", SIZE }, { "Selection Master Fixed Size", FIXED_SIZE } };
}

const std::vector<ActionParameters::Spec>& SelectionMasterAction::parameterTable()
{
    using P = ActionParameters;
    static const std::vector<P::Spec> table {
        { "SelectionMaster ID", P::integer, 0, 0, P::maxInt, "Id of the target SelectionMaster" },
        { "Size", P::number, 1, P::minInt, P::maxInt, "", { FIXED_SIZE } },
        { "Size range", P::point, 0, 0, 1, "", { SIZE } } };
    return table;
}

std::pair<float, float> SelectionMasterAction::sizeRange()
{
    auto* p = param ("Size range");
    const var r = p != nullptr ? p->getValue() : var();
    // A missing parameter leaves a void var, which is not an array, so it gets the same 0 to 1
    // range as a value with fewer than two entries.
    if (! r.isArray() || r.size() < 2)
        return { 0.0f, 1.0f };
    return { (float) (double) r[0], (float) (double) r[1] };
}

void SelectionMasterAction::setValueInternal (const var& value, const String& origin, int, bool isRelative)
{
    const float v = toFloat (value);
    const int id = (int) number ("SelectionMaster ID");

    // Held while the master is used: masters are deleted under it.
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    if (auto* m = brain != nullptr ? brain->getSelectionMasterById (id) : nullptr)
        apply (*m, v, origin, isRelative);
}

void SelectionMasterAction::apply (SelectionMaster& m, float v, const String&, bool isRelative)
{
    if (actionType == SIZE)
    {
        const auto [low, high] = sizeRange();
        if (isRelative)
        {
            // In a range of 0 to 2, a size of 1.9 moved by 0.3 would be 2.2 and is held at 2.
            const float s = m.sizeValue->floatValue() + v;
            m.sizeValue->setValue (s < low ? low : jmin (s, high));
        }
        else
        {
            // In a range of 0.5 to 1.5, a value of 0.5 sets the size to 1.
            m.sizeValue->setValue (lerp (low, high, v));
        }
        return;
    }

    // "Size" has returned by now, as it follows every value; for the other types a release ends
    // here.
    if (! isPress (v))
        return;

    switch (actionType)
    {
        case START:      m.start(); break;
        case STOP:       m.stop(); break;
        case FIXED_SIZE: m.sizeValue->setValue (number ("Size")); break;
        case TOGGLE:
            if (m.isRunning())
                m.stop();
            else
                m.start();
            break;
        default:
            break;
    }
}

var SelectionMasterAction::getValue()
{
    if (actionType != SIZE)
        return {};

    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* m = brain != nullptr ? brain->getSelectionMasterById ((int) number ("SelectionMaster ID")) : nullptr;
    if (m == nullptr)
        return {};
    const auto [low, high] = sizeRange();
    return positionOf (m->sizeValue->floatValue(), low, high);
}
