#include "Preset.h"

const ConsoleItemKind Preset::kind { "Preset", "ID of this Preset", "Name of this preset", "New preset" };

Preset::Preset (juce::var params)
    : ConsoleItem (params, kind)
{
}

Preset::~Preset() = default;
