#pragma once

#include "Definitions/Common/ConsoleManagerUI.h"
#include "Effect.h"

/** The "Effects" panel: the project's effects in the manager's order. */
class EffectManagerUI : public ConsoleManagerUI<Effect>
{
public:
    explicit EffectManagerUI (const juce::String& contentName);
    ~EffectManagerUI() override;

    static EffectManagerUI* create (const juce::String& contentName)     { return new EffectManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectManagerUI)
};
