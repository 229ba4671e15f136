#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace lumivar::test
{

/** Goes last in a widget test, after the widgets have left the timers: the
    singletons the widgets make on first use. */
struct WidgetCleanup
{
    ~WidgetCleanup()
    {
        juce::UndoMaster::deleteInstance();
        juce::AssetManager::deleteInstance();
        juce::OndrelUITimers::deleteInstance();
    }
};

} // namespace lumivar::test
