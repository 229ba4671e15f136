#include "TimingPreset.h"

const ConsoleItemKind TimingPreset::kind { "TimingPreset", "ID of this timing preset", "Name of this timing preset", "New timing preset" };

TimingPreset::TimingPreset (juce::var params)
    : ConsoleItem (params, kind)
{
}

TimingPreset::~TimingPreset() = default;
