#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The console's main window content: the framework's, with the console's
    panels registered before the framework's own and the console's commands
    (the exchange files and the "Direct Commands") after the framework's. */
class MainContentComponent : public juce::OndrelMainContentComponent
{
public:
    MainContentComponent() = default;

    /** The panel catalogue, the framework's panels, then the grey of text buttons. */
    void setupPanelsAndCommands() override;
    /** "Import...", "Export Selection", then a separator. */
    void addFileMenuItems (juce::PopupMenu& menu) override;

    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    /** Where the commands' keypad words go: the input dispatcher's
        processInput. Replaceable so that tests can record them. */
    std::function<void (const juce::String& word)> sendWord;

private:
    void performConsoleCommand (juce::CommandID id);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
