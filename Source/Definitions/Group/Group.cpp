#include "Group.h"
#include "Brain.h"

using namespace juce;

const ConsoleItemKind Group::kind { "Group", "ID of this group", "Name of this group", "New group",
                                    "id of another group to use instead of this one" };

Group::Group (var params)
    : ConsoleItem (params, kind)
{
    saveAndLoadRecursiveData = true;
    addChildContainer (&selection);

    if (auto* brain = Brain::getInstance())
        brain->registerGroup (this, id->intValue());
}

Group::~Group()
{
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->unregisterGroup (this);
}

void Group::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == id)
        if (auto* brain = Brain::getInstance())
            brain->registerGroup (this, id->intValue());
}
