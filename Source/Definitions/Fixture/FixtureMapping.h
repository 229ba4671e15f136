#pragma once

#include "Definitions/Common/ConsoleItem.h"

#include <atomic>

class ChannelType;
class Interface;

/** Sends the live output value of one channel of its fixture to a MIDI or
    OSC device: a note-on, a control change or the pitch wheel remapped into
    a 7- or 14-bit range, or one float remapped into an OSC range. It
    follows the channel by sub-fixture ID and the very channel type object,
    and decides for each value the engine offers whether it is its own.

    Threads: edited on the message thread; processChannelValue runs on the
    engine thread or its pool, several at once, and only reads parameters
    and the atomics below. The interface is used only while the interface
    list holds it, so one deleted meanwhile is never reached. */
class FixtureMapping : public ConsoleItem
{
public:
    explicit FixtureMapping (juce::var params = juce::var());
    ~FixtureMapping() override;

    static const ConsoleItemKind kind;

    enum MidiType { NOTE = 0, CONTROL_CHANGE = 1, PITCH_WHEEL = 2 };
    enum InterfaceKind { noInterface = 0, oscKind, midiKind, otherKind };

    juce::IntParameter* subFixtureId = nullptr;
    juce::TargetParameter* channelType = nullptr;
    juce::TargetParameter* outputInterface = nullptr;
    juce::EnumParameter* midiType = nullptr;
    juce::IntParameter* midiChannel = nullptr;
    juce::IntParameter* midiPitchOrNumber = nullptr;
    juce::Point2DParameter* midiOutputRange = nullptr;
    juce::Point2DParameter* midiOutputRange14b = nullptr;
    juce::StringParameter* address = nullptr;
    juce::Point2DParameter* oscOutputRange = nullptr;

    /** The type text of the interface "Interface" points at ("OSC", "MIDI",
        "DMX"), empty without one. Not saved. */
    juce::String getInterfaceKindText() const;

    /** One new output value of a channel of the fixture, 0 to 1. */
    virtual void processChannelValue (int subFixtureId, ChannelType* type, double value);

    void onOwnParameterChangedInternal (juce::Parameter* p) override;

private:
    void refreshVisibility();

    // Read by the engine; written on the message thread at each change.
    std::atomic<ChannelType*> matchedType { nullptr };
    std::atomic<Interface*> targetInterface { nullptr };
    std::atomic<int> interfaceKind { noInterface };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureMapping)
};
