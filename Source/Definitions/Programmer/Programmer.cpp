#include "Programmer.h"
#include "Brain.h"

const ConsoleItemKind Programmer::kind { "Programmer", "Id of this Programmer", "Name of this programmer", "New programmer" };

Programmer::Programmer (juce::var params)
    : ConsolePlaybackItem (params, kind)
{
    addChildContainer (&commands);
    if (params.isVoid())
        commands.addItem();
    if (auto* brain = Brain::getInstance())
        brain->registerProgrammer (this, id->intValue());
}

Programmer::~Programmer()
{
    const BrainStructureLock structure;
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->unregisterProgrammer (this);
}

void Programmer::onOwnParameterChangedInternal (juce::Parameter* p)
{
    if (p == id)
        if (auto* brain = Brain::getInstance())
            brain->registerProgrammer (this, id->intValue());
}
