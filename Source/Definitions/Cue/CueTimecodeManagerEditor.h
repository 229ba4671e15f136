#pragma once

#include <juce_ondrelui/manager/ui/TriggerButtonsManagerEditor.h>

#include "CueTimecodeManager.h"

/** A cue's "Timecode" list editor: "Add current." and "Replace with
    current." as buttons at the right of the header. */
class CueTimecodeManagerEditor : public juce::TriggerButtonsManagerEditor<CueTimecode>
{
public:
    CueTimecodeManagerEditor (CueTimecodeManager* manager, bool isRoot);
    ~CueTimecodeManagerEditor() override;

    CueTimecodeManager* timecodeManager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CueTimecodeManagerEditor)
};
