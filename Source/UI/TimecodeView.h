#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <map>

/** The MIDI time code reaching the console: "hh:mm:ss:ff" in large digits
    and "<interface> - running / idle / waiting" below, from the interface
    chosen in the box or, on "Auto", from whichever MIDI interface's count
    moves. One instance for the process, made at the first opening of
    "Timecode" and deleted by the engine. Message thread; the interfaces'
    counts are atomics read once per tick. */
class TimecodeView : public juce::Component,
                     private juce::Timer,
                     private juce::ComboBox::Listener
{
public:
    TimecodeView();
    ~TimecodeView() override;

    LUMIVAR_DECLARE_SINGLETON (TimecodeView)

    /** An interface as a tick sees it: its name and its 30-fps frame count (-1: none yet). */
    struct Source
    {
        juce::String name;
        int timecode = -1;
    };

    static constexpr int runningTicks = 15;

    /** "%02d:%02d:%02d:%02d" of a 30-fps count; the hours do not wrap. */
    static juce::String formatTimecode (int frames);

    /** One tick over the sources, in interface order. */
    void tick (const juce::Array<Source>& sources);
    /** The timer's tick: over the MIDI interfaces of the interface manager. */
    void tickFromInterfaces();
    void rebuildSourceMenu (const juce::StringArray& names);

    juce::ComboBox sourceBox;
    juce::Label timeLabel, statusLabel;

    const juce::String& getShownSourceName() const noexcept    { return shownSourceName; }

    void resized() override;
    void paint (juce::Graphics&) override {}

private:
    juce::String selectedSourceName;
    juce::StringArray lastNames;
    std::map<juce::String, int> lastTimecodes;
    juce::String autoSourceName, shownSourceName;
    int lastFrame = -1;
    int stillTicks = 0;

    /** The index of the source to show, -1 for none. */
    int chooseSource (const juce::Array<Source>& sources);
    void show (const Source* source);
    void timerCallback() override       { tickFromInterfaces(); }
    void comboBoxChanged (juce::ComboBox* box) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimecodeView)
};
