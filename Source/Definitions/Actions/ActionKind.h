#pragma once

#include "ActionFactory.h"
#include "ActionParameters.h"

/** What every action kind has in common: its "actionType" read once from the
    construction parameters, its parameter table created for that type, and
    its menu entries. Kind names its factory menu (`menu`), its entries
    (`entries()`: display name, "actionType") and its table
    (`parameterTable()`). */
template <class Kind>
class ActionKind : public Action
{
public:
    /** Which of the kind's operations it performs; fixed by its factory entry. */
    const int actionType;

    /** Adds the kind's entries to its factory menu, in menu order. */
    static void addDefinitions (juce::Factory<Action>& factory)
    {
        ActionFactory::addEntries (factory, Kind::menu, [] (juce::var params) -> Action* { return new Kind (params); },
                                   Kind::entries());
    }

protected:
    explicit ActionKind (juce::var params, int defaultType = 0)
        : Action (params),
          actionType ((int) params.getProperty ("actionType", defaultType))
    {
        ActionParameters::add (*this, actionType, Kind::parameterTable());
    }
};
