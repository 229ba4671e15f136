#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The editor of an OSC interface's "OSC Input" section: its header shows
    the machine's IPv4 addresses, so the operator knows where to send. */
class OSCInputEditor : public juce::EnablingControllableContainerEditor
{
public:
    OSCInputEditor (juce::Array<juce::EnablingControllableContainer*> containers, bool isRoot);
    ~OSCInputEditor() override;

    juce::Label ipLabel;

    /** "IPs : " and the addresses, those of "192.168" first, joined by ",". */
    static juce::String makeIPText (const juce::StringArray& ips);

    void resizedHeader (juce::Rectangle<int>& header) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCInputEditor)
};
