#include "Mapper.h"

const ConsoleItemKind Mapper::kind { "Mapper", "ID of this Mapper", "Name of this Mapper", "New Mapper" };

Mapper::Mapper (juce::var params)
    : ConsolePlaybackItem (params, kind)
{
}

Mapper::~Mapper() = default;
