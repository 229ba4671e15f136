#pragma once

#include "../../FeedbackSource.h"

class MIDIInterface;

/** Mirrors one console element on a MIDI controller: a note, a control
    change or the pitch wheel, remapped into an output range or chosen by a
    button's state, or a text on one strip of an MCU display. A value the
    output already holds is not sent again, and one for a control the
    controller moved in the last 100 ms is held back 150 ms, so a motorised
    fader does not fight the hand. */
class MIDIFeedback : public juce::BaseItem
{
public:
    enum MidiType { NOTE = 0, CONTROL_CHANGE = 1, PITCH_WHEEL = 2, TEXT = 3 };

    MIDIFeedback();
    ~MIDIFeedback() override = default;

    FeedbackSource source;
    juce::EnumParameter* midiType = nullptr;
    juce::IntParameter* midiChannel = nullptr;
    juce::IntParameter* pitchOrNumber = nullptr;
    juce::Point2DParameter* outputRange = nullptr;
    juce::Point2DParameter* outputRange14b = nullptr;
    juce::BoolParameter* differentChannels = nullptr;

    /** One channel and value per button state, in the order of their codes' table. */
    struct StateOutput
    {
        juce::IntParameter* channel = nullptr;
        juce::IntParameter* value = nullptr;
    };
    StateOutput onState, offState, onLoadedState, offLoadedState, currentCueState, loadedCueState, genericActionState;

    juce::EnumParameter* textMode = nullptr;
    juce::IntParameter* mcuColumn = nullptr;
    juce::BoolParameter* learn = nullptr;

    /** Of the last evaluation that reached an output; -1 before. */
    std::atomic<int> lastValue { -1 }, lastChannel { -1 };

    juce::String getLookupKey()     { return source.getLookupKey(); }

    /** One report; on the reporting thread, under the list's lookup lock. */
    void processFeedback (const juce::String& key, const juce::var& value, const juce::String& origin, bool log);

    void sendMCUText (const juce::String& text);
    /** The 13 bytes of one seven-character row: 00 00 66 device 12 position text. */
    void sendDisplayRow (int deviceByte, int position, const juce::String& text);

    void refreshParameterVisibility();
    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    juce::String getTypeString() const override     { return "MIDIFeedback"; }

private:
    MIDIInterface* getInterface();
    std::atomic<MIDIInterface*> midi { nullptr };

    /** The state table: the value, and the channel with "Different Channels", for a button state code. */
    void selectState (double code, int& value, int& channel);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIFeedback)
};
