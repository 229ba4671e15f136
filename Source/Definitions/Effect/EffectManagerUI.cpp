/*
 * Binds the panel to the EffectManager singleton and supplies its texts.
 */
#include "EffectManagerUI.h"
#include "EffectManager.h"

EffectManagerUI::EffectManagerUI (const juce::String& contentName)
    : ConsoleManagerUI (contentName, EffectManager::getInstance(),
                        { "Add new Effect",
                          "Effects allows you add a curve to a value to change it over time",
                          false })
{
    // Effects already in the manager get their items here.
    addExistingItemUIs();
}

EffectManagerUI::~EffectManagerUI() = default;
