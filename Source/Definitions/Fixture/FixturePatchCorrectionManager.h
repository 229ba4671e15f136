#pragma once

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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixturePatchCorrectionManager)
};
