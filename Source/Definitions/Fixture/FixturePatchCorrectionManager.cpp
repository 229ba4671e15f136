/*
 * Runs a value through the matching corrections of a patch, each taking the previous one's result.
 */
#include "FixturePatchCorrectionManager.h"

using namespace juce;

FixturePatchCorrectionManager::FixturePatchCorrectionManager()
    : BaseManager<FixturePatchCorrection> ("Corrections")
{
    selectItemOnAdd = false;
    sortOnAdd = false;
}

FixturePatchCorrectionManager::~FixturePatchCorrectionManager() = default;

float FixturePatchCorrectionManager::applyCorrections (const SubFixtureChannel* activeSource, float value)
{
    if (activeSource == nullptr)
        return value;

    for (int i = 0; FixturePatchCorrection* c = getItemAt (i); ++i)
    {
        // Order counts: with straight curves, 0.5 offset by 0.3 then inverted gives 0.2, the
        // reverse 0.8.
        if (c != nullptr && c->isReady && c->enabled->boolValue() && c->matches (activeSource))
            value = c->apply (value);
    }

    return value;
}
