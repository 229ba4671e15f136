#pragma once

#include "Definitions/ChannelValue/FixtureOutputPlan.h"

#include "FixturePatchCorrection.h"

/** A patch's "Corrections", applied in list order. */
class FixturePatchCorrectionManager : public juce::BaseManager<FixturePatchCorrection>
{
public:
    FixturePatchCorrectionManager();
    ~FixturePatchCorrectionManager() override;

    /** The corrections that take part in the output of one channel, in list
        order; each is fetched under the list lock, the arithmetic runs
        outside it. */
    float applyCorrections (const SubFixtureChannel* activeSource, float value);

    // The engine reads the list from its fixture's output plan.
    void onItemAdded (FixturePatchCorrection*, juce::var) override                   { FixtureOutputPlan::markAllStale(); }
    void onItemsAdded (juce::Array<FixturePatchCorrection*>, juce::var) override     { FixtureOutputPlan::markAllStale(); }
    void onItemRemoved (FixturePatchCorrection*) override                            { FixtureOutputPlan::markAllStale(); }
    void onItemsRemoved (juce::Array<FixturePatchCorrection*>) override              { FixtureOutputPlan::markAllStale(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixturePatchCorrectionManager)
};
