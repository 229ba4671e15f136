#pragma once

#include "GridView.h"

/** The effect pool grid. */
class EffectGridView : public GridView
{
public:
    EffectGridView() = default;
    ~EffectGridView() override;

    /** Made by its panel; the engine's refresh jobs reach only one that exists. */
    LUMIVAR_DECLARE_SINGLETON (EffectGridView)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectGridView)
};
