/*
 * Keeps a group's registration, displayed name and list position in line with its ID and name.
 * Construction registers it in the Brain, an ID change registers it again, and destruction removes
 * it. Edits inside the group go on to the main programmer.
 */
#include "Group.h"
#include "GroupManager.h"
#include "Brain.h"
#include "Definitions/Common/IdTitle.h"
#include "Definitions/Programmer/Programmer.h"

using namespace juce;

const ConsoleItemKind Group::kind { "Group", "ID of this group", "Name of this group", "New group",
                                    "id of another group to use instead of this one" };

Group::Group (var params)
    : ConsoleItem (params, kind)
{
    saveAndLoadRecursiveData = true;
    userCanRename = false;
    dataType = "Group";
    // Every group is always part of what selects it.
    setCanBeDisabled (false);

    updateName();
    addChildContainer (&selection);

    if (auto* brain = Brain::getInstance())
        brain->registerGroup (this, id->intValue());

    // A new group starts with one line; a loaded one replaces it with its own.
    if (params.isVoid())
        selection.addItem (nullptr, var(), false);
}

Group::~Group()
{
    // Uses the non-creating accessor so that destroying a group cannot bring a new Brain into
    // being.
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->unregisterGroup (this);
}

void Group::updateName()
{
    setNiceName (getComputedName());
    // During construction there is no parent yet, so that first call sets the name and skips the
    // reordering.
    if (auto* manager = dynamic_cast<GroupManager*> (parentContainer.get()))
        manager->reorderItem (this);
}

void Group::onRenamedInternal()
{
    idtitle::restore (*this);
}

String Group::getComputedName()
{
    return idtitle::compute (*this);
}

void Group::onOwnParameterChangedInternal (Parameter* p)
{
    // The Brain learns the new ID before the name and the list order are updated from it.
    if (p == id)
        if (auto* brain = Brain::getInstance())
            brain->registerGroup (this, id->intValue());

    if (p == id || p == userName)
        updateName();
}

void Group::onDescendantControllableChangedInternal (ControllableContainer*, Controllable*)
{
    Programmer::refreshMainIfUsesGroup (id->intValue());
}
