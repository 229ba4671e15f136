#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <map>

class LVEngine;
class ChannelType;
class ChannelFamily;
class Command;
class Programmer;

/** The encoder bank "Encoders": one rotary per channel type of the main
    programmer's current command (in family order), the command line, the
    bank's switches and a row of family filters. A child of the engine, not
    saved, so its "encoder1" ... "hl", "blind" and triggers are reachable by
    the remote control like any other controllable.

    The sliders show values in the display range ("0-1", "%", "255");
    everything else (parameters, feedback, the programmer) holds 0 to 1.

    Threads: message thread. Parameter changes and trigger firings from
    other threads, and updateEncodersValues, post themselves there. */
class Encoders : public juce::ControllableContainer,
                 public juce::Component,
                 public juce::Slider::Listener,
                 public juce::Button::Listener
{
public:
    Encoders();
    ~Encoders() override;

    LUMIVAR_DECLARE_SINGLETON (Encoders)

    /** The most encoders built, whatever "Encoders number" says. */
    static constexpr int maxEncoders = 512;

    /** The engine whose settings the bank reads; set once by the engine. */
    LVEngine* engine = nullptr;

    juce::OwnedArray<juce::Slider> sliders;
    juce::OwnedArray<juce::Label> labels;
    /** One per encoder index ever built; never removed. */
    juce::Array<juce::FloatParameter*> encoderParameters;
    /** Origin of the last accepted move per channel type; forgotten at every updateEncoders. */
    std::map<ChannelType*, juce::String> lastOrigins;

    juce::StringParameter* commandLine = nullptr;
    juce::StringParameter* commandNumber = nullptr;
    juce::Trigger* verboseBtn = nullptr;
    juce::BoolParameter* hlBtn = nullptr;
    juce::BoolParameter* blindBtn = nullptr;
    juce::Trigger* valThruBtn = nullptr;
    juce::Trigger* moveLeftBigBtn = nullptr;
    juce::Trigger* moveLeftBtn = nullptr;
    juce::Trigger* moveRightBigBtn = nullptr;
    juce::Trigger* moveRightBtn = nullptr;
    juce::Trigger* rangeBtn = nullptr;
    juce::Trigger* cmdDownBtn = nullptr;
    juce::Trigger* cmdUpBtn = nullptr;
    juce::Trigger* explodeBtn = nullptr;

    juce::OwnedArray<juce::TextButton> familyButtons;
    /** Families with a channel type in the current command's selection. */
    juce::Array<ChannelFamily*> availableFamilies;
    /** The families the user restricted the encoders to (none: no
        restriction); the preset recording reads it too. */
    juce::Array<juce::WeakReference<juce::ControllableContainer>> familyFilters;
    /** The channel types the encoders map onto, in family order. */
    juce::Array<ChannelType*> channels;

    int encoderCount = 10;
    int encoderOffset = 0;
    /** 0: "Value" ("Val"); 1: "Value To" ("Thru"). */
    int encoderMode = 0;
    /** 0: numbers ("123"); 1: names ("Abc"). */
    int commandLineMode = 0;
    /** False while the bank writes its own encoder parameters. */
    bool forwardParameterChanges = true;
    /** 0 "0-1", 1 "%", 2 "255". */
    int rangeMode = 0;

    //==============================================================================
    /** A value of 0 to 1 in a display range, and back. */
    static double toDisplay (double value, int range);
    static double fromDisplay (double shown, int range);
    /** Slider k's position brought to 0 to 1; -1 without such a slider. */
    double getSliderValue (int k) const;

    void initEncoders();
    void updateChannels();
    void rebuildFamilyButtons();
    void updateEncoders();
    /** Off the message thread it posts itself there. */
    void updateEncodersValues();
    void updateCommandLine();
    void updateBlindState();
    void updateHighlight();
    void updateEncoderMode();
    void updateRange();
    void moveOffset (int delta);
    /** Does nothing unless the family is available; posts the refresh. */
    void toggleFilter (ChannelFamily* family, bool solo);
    void clearFilters();
    bool isFilter (ChannelFamily* family) const;
    void setEncoderName (int index, const juce::String& name);

    /** The main programmer's current command changed: updateChannels on the
        message thread (at once there, else posted). Any thread. */
    static void refreshChannelsLater();
    /** Commands cleared: back to "Val" when in thru mode. Any thread. */
    static void returnToValueMode();

    /** Empties the channels and filters and refreshes; the controls stay. */
    void clear() override;

    // Replace the container's own handling: nothing goes on to listeners.
    void onParameterValueChanged (juce::Parameter* p) override;
    void onTriggerFired (juce::Trigger* t) override;

    void sliderValueChanged (juce::Slider* s) override;
    void buttonClicked (juce::Button* b) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics&) override {}
    void resized() override;

    /** The widget made for a control of the bank (null for an encoder). */
    juce::Component* getWidgetFor (juce::Controllable* c) const;

    /** The narrowest an encoder is laid out: its label shows a channel type's
        name as long as "Intensity" whole, and its value box a value in every
        display range. A narrower bank shows fewer encoders per row, on as
        many rows as its height holds; the encoders left out are still the
        bank's, reached by the offset buttons and from outside. */
    int getMinimumEncoderWidth() const;
    /** The encoders laid out in the bank now, from the first. */
    int getShownEncoderCount() const;

private:
    juce::OwnedArray<juce::ControllableUI> controlWidgets;

    void createControls();
    void createControlWidgets();
    void installExplodeMenu();
    static void explodeCurrentCommand (bool useCurrentValues);

    // Steps of updateChannels
    juce::Array<ChannelType*> getSelectedChannelTypes();
    void collectAvailableFamilies (const juce::Array<ChannelType*>& selected);
    void collectChannelsInFamilyOrder (const juce::Array<ChannelType*>& selected);
    void dropVanishedFilters();

    // Steps of updateEncoders and updateEncodersValues
    void showAssignedEncoder (int j, ChannelType* type, Command* command);
    void showUnassignedEncoder (int j);
    void updateCommandNumber();
    void refreshFromRawValues (Command* command, juce::Array<bool>& done);
    void refreshFromSelectionAverages (Command* command, const juce::Array<bool>& done);
    void setEncoderShown (int j, double value, bool red);

    void createEncoder (int i);
    void layOutEncoders();
    void runOnMessageThread (std::function<void (Encoders&)> f);

    static Programmer* mainProgrammer();
    static Command* currentCommand();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Encoders)
};
