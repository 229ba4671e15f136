#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The console's application: the framework application given the console's
    name and its start-up hook. */
class LumivarApplication : public juce::OndrelApplication
{
public:
    LumivarApplication();

    void initialiseInternal (const juce::String& commandLine) override;
};
