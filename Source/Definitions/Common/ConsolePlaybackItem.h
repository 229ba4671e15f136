#pragma once

#include "ConsoleItem.h"
#include "BrainCycleClient.h"

/** A console object that the engine cycle updates or locks: a console item
    whose kind tag for the pending lists is its type string. Each kind
    implements the rest of BrainCycleClient itself. */
class ConsolePlaybackItem : public ConsoleItem, public BrainCycleClient
{
public:
    using ConsoleItem::ConsoleItem;

    juce::String getCycleKind() const override      { return typeString; }
};
