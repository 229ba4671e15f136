#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "Definitions/Command/Command.h"

class ChannelType;
class Programmer;
class EncodersMultCmd;

/** "Encoders Overview": every command of the main programmer as a row of
    value sliders, and one relative encoder per channel type found in them
    that moves that type's values in all selected rows at once, evenly or
    shaped by a pattern ("=", ">", "<", "<>", "><", "\", "\/").

    Rows are rebuilt wholesale on every event of the attached command list,
    so the selection toggles return to on and the encoders to 0.
    Message thread only. */
class EncodersMult : public juce::Component,
                     public juce::BaseManager<Command>::AsyncListener,
                     public juce::Slider::Listener
{
public:
    EncodersMult();
    ~EncodersMult() override;

    LUMIVAR_DECLARE_SINGLETON (EncodersMult)

    enum Pattern { same = 0, fadeOut, fadeIn, middle, ends, slope, valley, numPatterns };
    static const char* getPatternName (int mode);

    /** The share of a change delta for each of count targets under a pattern. */
    static juce::Array<double> computeShares (int patternMode, int count, double delta);

    juce::Viewport viewport;
    juce::Component rowsContainer;
    /** Null until attached; the project clear and the programmer's deletion detach it. */
    juce::BaseManager<Command>* commandManager = nullptr;
    juce::WeakReference<Programmer> programmer;
    int patternMode = same;

    juce::TextButton selectAllButton { "Select all" }, selectNoneButton { "Select none" };
    juce::OwnedArray<juce::TextButton> patternButtons;

    juce::OwnedArray<EncodersMultCmd> rows;
    juce::OwnedArray<juce::Label> typeLabels;
    juce::OwnedArray<juce::Slider> typeEncoders;
    juce::Slider sensitivitySlider;
    juce::Label sensitivityLabel { {}, "Sensit." };
    float sensitivity = 1.0f;
    juce::Array<double> lastValues;
    juce::Array<ChannelType*> channelTypes;

    /** Binds the panel to the main programmer's commands (created when missing) and rebuilds. */
    void attachToProgrammer();
    /** Empties the panel and lets go of the command list. */
    void detach();
    /** False too once the attached programmer is gone. */
    bool isAttached() const                 { return getCommandManager() != nullptr; }
    /** The attached list while its programmer lives, else null. */
    juce::BaseManager<Command>* getCommandManager() const;
    /** The programmer goes: when its list is the attached one, the panel lets go of it. */
    void programmerDeleted (Programmer* p);

    void rebuildCommandRows();
    void clearRows();
    void refreshRowTexts();
    /** On the message thread (at once there, else posted), when the panel exists. Any thread. */
    static void rebuildCommandRowsLater();
    static void refreshRowTextsLater();
    void setSensitivity (float s);
    void setPatternMode (int mode);
    void updatePatternButtons();
    void selectAllRows (bool selected);

    /** Adds each target's share of delta to the values of channel type ct in the selected rows. */
    void moveChannelType (ChannelType* ct, double delta);
    /** The row's "X": removes the command as an undoable step; the programmer keeps a current command. */
    void deleteCommand (Command* c);

    void newMessage (const juce::BaseManager<Command>::ManagerEvent& e) override;
    void sliderValueChanged (juce::Slider* s) override;
    void sliderDragEnded (juce::Slider* s) override;
    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    juce::Array<CommandValue*> collectTargets (ChannelType* ct);
    void layOutRows (int width);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EncodersMult)
};
