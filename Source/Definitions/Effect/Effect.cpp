#include "Effect.h"

const ConsoleItemKind Effect::kind { "Effect", "ID of this Effect", "Name of this effect", "New effect" };

Effect::Effect (juce::var params)
    : ConsolePlaybackItem (params, kind)
{
}

Effect::~Effect() = default;
