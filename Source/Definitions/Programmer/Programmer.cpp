#include "Programmer.h"

const ConsoleItemKind Programmer::kind { "Programmer", "Id of this Programmer", "Name of this programmer", "New programmer" };

Programmer::Programmer (juce::var params)
    : ConsolePlaybackItem (params, kind)
{
}

Programmer::~Programmer() = default;
