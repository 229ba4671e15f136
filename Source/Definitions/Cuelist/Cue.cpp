/*
 * Attaches a cue's command list, adding a first command only without saved data.
 */
#include "Cue.h"

const ConsoleItemKind Cue::kind { "Cue" };

Cue::Cue (juce::var params)
    : ConsolePlaybackItem (params, kind)
{
    addChildContainer (&commands);
    if (params.isVoid())
        commands.addItem();
}

Cue::~Cue() = default;
