#include "ActionFactory.h"

LUMIVAR_IMPLEMENT_SINGLETON (ActionFactory)

ActionFactory::ActionFactory() = default;
ActionFactory::~ActionFactory() = default;
