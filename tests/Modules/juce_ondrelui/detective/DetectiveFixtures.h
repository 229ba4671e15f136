/*
 * Builds an engine with one parameter in a child container and hands tests the watcher that the
 * Detective makes for it. A test constructs a WatchedEngine, calls watchLevel(), then changes
 * level to feed that watcher's history.
 */
#pragma once

#include <gtest/gtest.h>
#include <juce_ondrelui/detective/Detective.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/WidgetCleanup.h"

namespace lumivar::test
{

/** A parameter "Level" under the engine, where watchers' targets are looked up. */
struct WatchedEngine
{
    WatchedEngine()
    {
        level = new juce::FloatParameter ("Level", "", 0.2, 0.0, 1.0);
        box.addControllable (level);
        main.engine.addChildContainer (&box, false);
    }

    ~WatchedEngine()
    {
        main.engine.removeChildContainer (&box);
    }

    juce::Detective& detective()
    {
        auto* d = juce::Detective::getInstance();
        EXPECT_NE (d, nullptr);
        return *d;
    }

    /** Watches "Level" through the Detective; its watcher. */
    juce::ParameterDetectiveWatcher* watchLevel()
    {
        detective().watchControllable (level);
        auto* w = dynamic_cast<juce::ParameterDetectiveWatcher*> (detective().getWatcherFor (level));
        EXPECT_NE (w, nullptr);
        return w;
    }

    // Declaration order matters: members die in reverse, box before main and main before cleanup,
    // so the destructor body still has a live engine to detach box from.
    WidgetCleanup cleanup;
    ScopedMainEngine main;
    juce::ControllableContainer box { "Box" };
    juce::FloatParameter* level = nullptr;
};

} // namespace lumivar::test
