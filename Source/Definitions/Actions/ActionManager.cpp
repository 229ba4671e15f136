/*
 * Fans one value out to the listed actions and reads feedback from the first. The "Enabled" check
 * sits in Action, so a disabled entry ignores the value without stopping the walk.
 */
#include "ActionManager.h"

using namespace juce;

ActionManager::ActionManager (const String& name)
    : BaseManager<Action> (name)
{
    factory = ActionFactory::getInstance();
}

ActionManager::~ActionManager() = default;

void ActionManager::setValueAll (const var& value, const String& origin, int incrementIndex, bool isRelative)
{
    const ScopedLock sl (items.getLock());
    for (auto* a : items)
        a->setValue (value, origin, incrementIndex, isRelative);
}

void ActionManager::setValueAllNoOrigin (const var& value)
{
    const ScopedLock sl (items.getLock());
    for (auto* a : items)
        a->setValueNoOrigin (value);
}

var ActionManager::getValue()
{
    const ScopedLock sl (items.getLock());
    // The first action is asked even when it is disabled.
    return items.isEmpty() ? var() : items.getFirst()->getValue();
}
