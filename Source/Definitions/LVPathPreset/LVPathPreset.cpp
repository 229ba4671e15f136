#include "LVPathPreset.h"

const ConsoleItemKind LVPathPreset::kind { "LVPathPreset", "ID of this path preset", "Name of this path preset", "New path preset" };

LVPathPreset::LVPathPreset (juce::var params)
    : ConsoleItem (params, kind)
{
}

LVPathPreset::~LVPathPreset() = default;
