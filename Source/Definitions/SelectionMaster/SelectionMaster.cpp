#include "SelectionMaster.h"

const ConsoleItemKind SelectionMaster::kind { "SelectionMaster", "ID of this SelectionMaster", "Name of this SelectionMaster", "New SelectionMaster" };

SelectionMaster::SelectionMaster (juce::var params)
    : ConsolePlaybackItem (params, kind)
{
}

SelectionMaster::~SelectionMaster() = default;
