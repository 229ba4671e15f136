#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** A point of incoming time code that fires its cue: hours, minutes,
    seconds and frames at 30 frames per second, the count the interfaces
    report. A disabled trigger stays in its list but never fires. */
class CueTimecode : public juce::BaseItem
{
public:
    explicit CueTimecode (juce::var params = juce::var());
    ~CueTimecode() override;

    juce::IntParameter* hour = nullptr;
    juce::IntParameter* minute = nullptr;
    juce::IntParameter* second = nullptr;
    juce::IntParameter* frame = nullptr;

    /** frames + seconds * 30 + minutes * 1800 + hours * 108000. */
    int getFrameCount() const;
    /** The four fields of a frame count; an hour beyond 24 is held at 24. */
    void setFrameCount (int frames);

    juce::String getTypeString() const override     { return typeString; }

private:
    juce::String typeString;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CueTimecode)
};
