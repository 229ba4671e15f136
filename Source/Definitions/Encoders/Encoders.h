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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Encoders)
};
