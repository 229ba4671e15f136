#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class LVEngine;

/** The encoder bank: a child of the engine that shows the programmer's
    channels on encoders. Only its place in the tree exists so far. */
class Encoders : public juce::ControllableContainer
{
public:
    Encoders();
    ~Encoders() override;

    LUMIVAR_DECLARE_SINGLETON (Encoders)

    /** The engine whose settings the bank reads; set once by the engine. */
    LVEngine* engine = nullptr;

    /** The channel families chosen as filters on the bank (none: no filter).
        Message thread. */
    juce::Array<juce::WeakReference<juce::ControllableContainer>> channelFamilyFilters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Encoders)
};
