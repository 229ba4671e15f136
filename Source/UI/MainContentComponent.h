#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The console's main window content: the framework's, with the console's
    panels registered before the framework's own. */
class MainContentComponent : public juce::OndrelMainContentComponent
{
public:
    MainContentComponent() = default;

    void setupPanelsAndCommands() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
