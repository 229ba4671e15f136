#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class Command;
class ChannelType;
class EncodersMult;

/** One row of "Encoders Overview": the command's selection as a toggle (on:
    the row is selected), its explode and delete buttons and a vertical
    slider per raw value (and per "Value To" of a value in thru). The buttons
    act from a posted call: what they do rebuilds the rows, this one included.
    Message thread. */
class EncodersMultCmd : public juce::Component,
                        public juce::Button::Listener
{
public:
    EncodersMultCmd (EncodersMult* parent, Command* command);
    ~EncodersMultCmd() override;

    EncodersMult* parent = nullptr;
    juce::OwnedArray<juce::FloatSliderUI> valueSliders;
    juce::TextButton commandButton { "empty command" };
    juce::Array<ChannelType*> channelTypes;
    juce::TextButton explodeButton { "<>" };
    juce::TextButton deleteButton { "X" };

    /** Null once the command is gone (or when there was none). */
    Command* getCommand() const;
    void setCommand (Command* c);
    bool isSelected() const                 { return commandButton.getToggleState(); }

    /** Off the message thread it posts itself there. */
    void rebuildSliders();
    void updateText();
    /** The sliders flowed in lines no wider than maxWidth; sets the row's size. */
    void layOut (int maxWidth);

    void buttonClicked (juce::Button* b) override;
    void paint (juce::Graphics&) override {}

private:
    juce::WeakReference<juce::ControllableContainer> command;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EncodersMultCmd)
};
