#include "Cuelist.h"

const ConsoleItemKind Cuelist::kind { "Cuelist", "Id of this Cuelist", "Name of this cuelist", "New cuelist" };

Cuelist::Cuelist (juce::var params)
    : ConsolePlaybackItem (params, kind)
{
}

Cuelist::~Cuelist() = default;
