#include "ActionFactory.h"
#include "Definitions/Cuelist/CuelistAction.h"
#include "InputPanelAction.h"
#include "InterfaceAction.h"
#include "GenericAction.h"

ActionFactory::ActionFactory()
{
    CuelistAction::addDefinitions (*this);
    InputPanelAction::addDefinitions (*this);
    InterfaceAction::addDefinitions (*this);
    GenericAction::addDefinitions (*this);
}
ActionFactory::~ActionFactory() = default;

ActionFactory* ActionFactory::getInstance()
{
    // Static: action lists of any object, also outside a project, use it; a
    // function-local object outlives none of them and leaks nothing.
    static ActionFactory instance;
    return &instance;
}
