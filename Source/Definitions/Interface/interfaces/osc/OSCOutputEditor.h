#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class OSCOutput;

/** The inspector's editor of one OSC output: the item editor with an
    "Auto detect" button at the right of its header, which fills the
    destination from an OSC service found by zeroconf. */
class OSCOutputEditor : public juce::BaseItemEditor
{
public:
    OSCOutputEditor (OSCOutput* output, bool isRoot);
    ~OSCOutputEditor() override;

    static constexpr int autoDetectWidth = 60;

    OSCOutput* output;
    juce::TextButton autoDetectBT { "Auto detect" };

    void resizedHeader (juce::Rectangle<int>& header) override;
    void buttonClicked (juce::Button* b) override;

    /** The operator's pick among the "OSC" services sets "Local", "Remote
        Host" and "Remote port"; no pick changes nothing. */
    void autoDetect();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCOutputEditor)
};
