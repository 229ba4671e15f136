#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

class MIDIMapping;

/** The inspector's editor of a MIDI mapping: the item editor with the
    mapping's "Learn" switch as a toggle at the right of its header. */
class MIDIMappingEditor : public juce::BaseItemEditor
{
public:
    MIDIMappingEditor (MIDIMapping* mapping, bool isRoot);
    ~MIDIMappingEditor() override;

    static constexpr int learnWidth = 80;

    MIDIMapping* mapping;
    std::unique_ptr<juce::BoolButtonToggleUI> learnBT;

    void resizedHeaderInternal (juce::Rectangle<int>& header) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIMappingEditor)
};
