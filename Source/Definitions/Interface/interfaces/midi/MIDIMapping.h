#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "Definitions/Actions/ActionManager.h"

/** Turns one kind of incoming MIDI message (a note, a control change or the
    pitch wheel of one channel, or of all) into a value for its actions: an
    absolute level ("Linear") or signed steps ("Encoder"). It can learn the
    message it answers to and the range its controller moves in.

    Runs on the MIDI input thread; learning sets parameters from there. */
class MIDIMapping : public juce::BaseItem
{
public:
    enum MessageKind { NOTE = 0, CONTROL_CHANGE = 1, PITCH_WHEEL = 2 };
    enum Mode { LINEAR = 0, ENCODER = 1 };

    MIDIMapping();
    ~MIDIMapping() override;

    juce::EnumParameter* mode = nullptr;
    juce::EnumParameter* type = nullptr;
    juce::IntParameter* channel = nullptr;
    juce::IntParameter* pitchOrNumber = nullptr;
    juce::Point2DParameter* inputRange = nullptr;
    juce::Point2DParameter* inputRange14b = nullptr;
    juce::Point2DParameter* upRange = nullptr;
    juce::Point2DParameter* downRange = nullptr;
    juce::Point2DParameter* valueRange = nullptr;
    juce::BoolParameter* strictMode = nullptr;
    juce::BoolParameter* learn = nullptr;
    juce::BoolParameter* learnRange = nullptr;

    ActionManager actionManager { "Actions" };

    /** Each returns whether the mapping took the message. A note off comes as velocity 0. */
    bool handleNote (int channel, int pitch, int velocity, const juce::String& origin, int count);
    bool handleControlChange (int channel, int number, int value, const juce::String& origin, int count);
    bool handlePitchWheel (int channel, int value, const juce::String& origin, int count);

    /** The mode step for a value normalised to 0..1. */
    void processValue (float value, const juce::String& origin, int count);
    void sendValue (float value, const juce::String& origin, int count, bool isRelative);

    void refreshParameterVisibility();
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    /** A MIDIMappingEditor, with "Learn" in its header. */
    juce::InspectableEditor* createEditor (bool isRoot, juce::Array<juce::Inspectable*> inspectables = {}) override;

    // Its own type, so a copy pastes back into a mapping list.
    juce::String getTypeString() const override     { return "MIDIMapping"; }

private:
    bool handle (MessageKind kind, int channel, int number, int value, const juce::String& origin, int count);

    /** Set when "Learn range" is switched on: the next value starts a new range. */
    std::atomic<bool> rangeLearnFirstValue { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIMapping)
};
