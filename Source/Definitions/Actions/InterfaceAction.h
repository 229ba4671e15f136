#pragma once

#include "Action.h"

/** An action that sends a message out to a controller: a MIDI note, control
    change or pitch wheel through the MIDI interfaces ("Send MIDI"), or one
    OSC message through the OSC interfaces ("Send OSC"). A value is either
    forwarded, scaled into the chosen output range, or replaced by a fixed one.

    Runs on the thread that delivers the value. The interface list is walked
    under its items lock and each send only queues (OSC) or takes the MIDI
    output's short send lock, so no interface is deleted under a send and
    nobody waits for the message thread. */
class InterfaceAction : public Action
{
public:
    enum Type
    {
        SEND_MIDI = 0,
        SEND_OSC = 1
    };

    enum MIDIType { NOTE = 0, CONTROL_CHANGE = 1, PITCH_WHEEL = 2 };
    enum OSCValueType { TRIGGER = 0, BOOLEAN = 1, INTEGER = 2, FLOAT = 3, STRING = 4 };

    explicit InterfaceAction (juce::var params = {});
    ~InterfaceAction() override;

    const int actionType;

    // "Send MIDI"
    juce::TargetParameter* midiInterface = nullptr;
    juce::EnumParameter* midiType = nullptr;
    juce::IntParameter* midiChannel = nullptr;
    juce::IntParameter* midiPitchOrNumber = nullptr;
    juce::IntParameter* midiValue7b = nullptr;
    juce::IntParameter* midiValue14b = nullptr;
    juce::Point2DParameter* midiOutputRange = nullptr;
    juce::Point2DParameter* midiOutputRange14b = nullptr;

    // "Send OSC"
    juce::TargetParameter* oscInterface = nullptr;
    juce::StringParameter* address = nullptr;
    juce::EnumParameter* valueType = nullptr;
    juce::BoolParameter* boolOutputValue = nullptr;
    juce::IntParameter* intOutputValue = nullptr;
    juce::FloatParameter* floatOutputValue = nullptr;
    juce::StringParameter* stringOutputValue = nullptr;
    juce::Point2DParameter* oscOutputRange = nullptr;

    // Both
    juce::BoolParameter* linkValueWithInput = nullptr;

    void triggerInternal() override {}
    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    juce::var getValue() override     { return {}; }
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    /** Hides what the chosen message type and link switch leave unused, then has open editors rebuild. */
    void refreshParameterVisibility();

    /** The OSC message "Send OSC" would send for the value; its address empty when nothing is to be sent. */
    juce::OSCMessageData buildOSCMessage (const juce::var& value);

    /** The choosers of "MIDI Interface" and "OSC Interface": one entry per interface of the kind. */
    static void showMIDIInterfaceMenu (std::function<void (juce::ControllableContainer*)> done);
    static void showOSCInterfaceMenu (std::function<void (juce::ControllableContainer*)> done);

    /** Adds this kind's entries to the factory's "Interface" menu. */
    static void addDefinitions (juce::Factory<Action>& factory);

private:
    juce::TargetParameter* addInterfaceTarget (const juce::String& name);
    void sendMIDI (const juce::var& value);
    void sendOSC (const juce::var& value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InterfaceAction)
};
