#pragma once

#include "RunningSourceGridView.h"
#include "Definitions/Effect/EffectManager.h"

/** The effect pool grid. */
class EffectGridView : public RunningSourceGridView<Effect, EffectManager>
{
public:
    EffectGridView();
    ~EffectGridView() override;

    /** Made by the engine at start-up and deleted with it. */
    LUMIVAR_DECLARE_SINGLETON (EffectGridView)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectGridView)
};
