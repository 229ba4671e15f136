#pragma once

#include "../../Interface.h"

/** OSC over UDP: the interface's parameters and its receiving section. */
class OSCInterface : public Interface
{
public:
    OSCInterface();
    ~OSCInterface() override;

    juce::BoolParameter* useInternalMappings = nullptr;
    juce::BoolParameter* sendInternalFeedbacks = nullptr;

    /** "OSC Input": its "Enabled" switches reception. */
    juce::EnablingControllableContainer receiveCC { "OSC Input" };
    juce::IntParameter* localPort = nullptr;

    void onDescendantControllableChangedInternal (juce::ControllableContainer* cc, juce::Controllable* c) override;

    juce::String getTypeString() const override     { return "OSC"; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCInterface)
};
