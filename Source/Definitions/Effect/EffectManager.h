#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "Effect.h"

/** The project's list of Effect items ("Effect"). */
class EffectManager : public ConsoleManager<Effect>
{
public:
    EffectManager();
    ~EffectManager() override;

    LUMIVAR_DECLARE_SINGLETON (EffectManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectManager)
};
