/*
 * Turns the rows of a kind's table into parameters of a container, skipping rows meant for other
 * action types.
 */
#include "ActionParameters.h"
#include <algorithm>

using namespace juce;

void ActionParameters::add (ControllableContainer& container, int actionType, const std::vector<Spec>& table)
{
    for (auto& spec : table)
    {
        // A row with types {1, 2} is skipped for actionType 3; an empty list fits every type.
        if (! spec.types.empty() && std::find (spec.types.begin(), spec.types.end(), actionType) == spec.types.end())
            continue;

        // All five kinds have a case below, so c is set before use; a new kind needs its own case,
        // or c stays null.
        Controllable* c = nullptr;
        switch (spec.kind)
        {
            case integer:
                // maxInt and minInt are exact as doubles, so these casts lose nothing at the
                // limits.
                c = new IntParameter (spec.name, spec.description, (int) spec.defaultValue, (int) spec.minValue, (int) spec.maxValue);
                break;
            case number:
                c = new FloatParameter (spec.name, spec.description, spec.defaultValue, spec.minValue, spec.maxValue);
                break;
            case boolean:
                c = new BoolParameter (spec.name, spec.description, spec.defaultValue != 0);
                break;
            case choice:
            {
                auto* e = new EnumParameter (spec.name, spec.description);
                for (auto& [key, data] : spec.options)
                    e->addOption (key, data);
                c = e;
                break;
            }
            case point:
            {
                auto* p = new Point2DParameter (spec.name, spec.description);
                p->setDefaultPoint ((float) spec.minValue, (float) spec.maxValue);
                p->resetValue (true);
                c = p;
                break;
            }
        }

        // Applies to any kind of row; Action::number() then returns its fallback until the
        // parameter is switched on.
        if (spec.switchedOff)
        {
            c->canBeDisabled = true;
            c->setEnabled (false, true, true);
        }
        container.addControllable (c);
    }
}
