/*
 * Holds the list of programmers, sorted again after an addition, and supplies the starting content
 * of a new project. That content is assembled in the saved form, nested as containers, commands
 * and items, with its one command taken from a live Command rather than written out by hand.
 */
#include "ProgrammerManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (ProgrammerManager)

ProgrammerManager::ProgrammerManager()
    : ConsoleManager<Programmer> ("Programmer", "Programmer", true)
{
    selectItemOnAdd = true;
    // Names follow the IDs ("ID - Name"): never renamed to be unique.
    allowDuplicateNiceNames = true;
}

void ProgrammerManager::refreshShortNames()
{
    const auto list = getItemsArray();
    for (auto* p : list)
    {
        // The name comparison visits the other programmers in the list, so two that both read "1 -
        // A" keep their short names; once one becomes "2 - A", both go back to the automatic one.
        if (! p->hasCustomShortName)
            continue;
        bool shared = false;
        for (auto* other : list)
            shared = shared || (other != p && other->niceName == p->niceName);
        if (! shared)
            p->useAutoShortName();
    }
}

ProgrammerManager::~ProgrammerManager() = default;

Programmer* ProgrammerManager::createItemFromJSON (juce::var data)
{
    // Data that is not an object, such as a void var, becomes an empty object, so the constructor
    // receives an object either way.
    return new Programmer (data.isObject() ? data : juce::var (new juce::DynamicObject()));
}

void ProgrammerManager::onItemAdded (Programmer*, juce::var)
{
    reorderItems();
}

juce::var ProgrammerManager::getDefaultContent()
{
    // A real command's saved form: one empty selection and one empty value.
    juce::var command;
    {
        Command c;
        c.setNiceName ("fixture");
        command = c.getJSONData();
    }

    juce::var commandList (new juce::DynamicObject());
    commandList.getDynamicObject()->setProperty ("items", juce::Array<juce::var> { command });
    juce::var containers (new juce::DynamicObject());
    containers.getDynamicObject()->setProperty ("commands", commandList);

    juce::var programmer (new juce::DynamicObject());
    programmer.getDynamicObject()->setProperty ("niceName", "1 - New programmer");
    programmer.getDynamicObject()->setProperty ("type", Programmer::kind.typeName);
    programmer.getDynamicObject()->setProperty ("containers", containers);
    return juce::Array<juce::var> { programmer };
}
