#include "Tracker.h"

const ConsoleItemKind Tracker::kind { "Tracker", "ID of this Tracker", "Name of this Tracker", "New Tracker" };

Tracker::Tracker (juce::var params)
    : ConsolePlaybackItem (params, kind)
{
}

Tracker::~Tracker() = default;
