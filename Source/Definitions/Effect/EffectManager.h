#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Effect.h"

/** The project's list of effects ("Effect"), in ascending "ID" order, sorted
    again after every addition. */
class EffectManager : public ConsoleManager<Effect>
{
public:
    EffectManager();
    ~EffectManager() override;

    LUMIVAR_DECLARE_SINGLETON (EffectManager)

    void onItemAdded (Effect*, juce::var) override    { reorderItems(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectManager)
};
