#pragma once

#include <juce_ondrelui/manager/ui/TriggerButtonsManagerEditor.h>

#include "CommandSelectionManager.h"

/** A selection's inspector editor: "Get from prog." and "Set in prog." as
    buttons at the right of the header. */
class CommandSelectionManagerEditor : public juce::TriggerButtonsManagerEditor<CommandSelection>
{
public:
    CommandSelectionManagerEditor (CommandSelectionManager* manager, bool isRoot);
    ~CommandSelectionManagerEditor() override;

    CommandSelectionManager* selectionManager;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandSelectionManagerEditor)
};
