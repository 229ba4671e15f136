#pragma once

#include "Definitions/Actions/ActionKind.h"

class Encoders;

/** An action that drives the encoder bank from a mapping, fader or button:
    turns one encoder, sets one channel type, resets an encoder, shifts the
    encoders, presses the bank's buttons and toggles its family filters.
    Holds no reference to the bank: asks for it on every call.

    Threads: any. Encoder moves and channel-type values post themselves to
    the message thread, as do the filter changes; the switches and triggers
    are set on the calling thread and the bank posts its own work. */
class EncoderAction : public ActionKind<EncoderAction>
{
public:
    explicit EncoderAction (juce::var params = {});

    static constexpr const char* menu = "Encoder";
    static std::vector<std::pair<juce::String, int>> entries();
    static const std::vector<ActionParameters::Spec>& parameterTable();

    enum Type
    {
        VALUE = 0, SELECT, NEXT_COMMAND, PREV_COMMAND, TOGGLE_FILTER_NTH, TOGGLE_FILTER_FAMILY, CLEAR_FILTERS,
        HIGHLIGHT, BLIND, RANGE, THRU, EXPLODE, VALUE_PARAMETER, RESET
    };

    void triggerInternal() override {}
    void setValueInternal (const juce::var& value, const juce::String& origin, int incrementIndex, bool isRelative) override;
    /** "Encoder Value" only: the value its encoder shows, 0 to 1; else void. */
    juce::var getValue() override;

private:
    void moveEncoder (Encoders& bank, float v, const juce::String& origin, bool isRelative);
    void moveChannelType (float v, bool isRelative);
    juce::ControllableContainer* targetOf (const char* name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EncoderAction)
};
