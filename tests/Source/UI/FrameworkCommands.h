#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace lumivar::test
{

/** The framework's commands with their default keys, as the main window offers them. */
struct FrameworkCommands : public juce::ApplicationCommandTarget
{
    FrameworkCommands()
    {
        manager.registerAllCommandsForTarget (this);
        manager.setFirstCommandTarget (this);
    }

    juce::ApplicationCommandTarget* getNextCommandTarget() override                       { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& c) override                        { juce::OndrelMainComponentCommands::getAllCommands (c); }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& i) override    { juce::OndrelMainComponentCommands::getCommandInfo (id, i); }
    bool perform (const InvocationInfo& info) override                                    { return juce::OndrelMainComponentCommands::perform (info); }

    /** The key through JUCE's key mappings, as the window would hand it on. */
    bool press (const juce::KeyPress& key, juce::Component& origin)     { return manager.getKeyMappings()->keyPressed (key, &origin); }

    juce::ApplicationCommandManager manager;
};

} // namespace lumivar::test
