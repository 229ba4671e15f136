#include "Cue.h"

const ConsoleItemKind Cue::kind { "Cue" };

Cue::Cue (juce::var params)
    : ConsolePlaybackItem (params, kind)
{
}

Cue::~Cue() = default;
