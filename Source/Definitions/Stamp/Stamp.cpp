#include "Stamp.h"

const ConsoleItemKind Stamp::kind { "Stamp", "ID of this Stamp", "Name of this Stamp", "New Stamp" };

Stamp::Stamp (juce::var params)
    : ConsolePlaybackItem (params, kind)
{
}

Stamp::~Stamp() = default;
