/*
 * Sets up a small engine with an outliner already open on it, for the outliner's tests to build
 * on.
 */
#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

namespace lumivar::test
{
/** A main engine with a main selection, and an open outliner on it. */
struct OutlinerWorld
{
    OutlinerWorld()
    {
        engine.engine.createMainSelectionManager();
        engine.engine.addChildContainer (&group);
        group.addChildContainer (&inner);
        group.addBoolParameter ("On", "", false);
        // Made last, so that its first tree already holds the group.
        outliner = std::make_unique<juce::Outliner>();
    }

    ~OutlinerWorld()
    {
        // The outliner goes before the two singletons are deleted, and while the containers it
        // shows still exist.
        outliner.reset();
        juce::AssetManager::deleteInstance();
        juce::OndrelUITimers::deleteInstance();
    }

    juce::OutlinerItem* node (int index, juce::OutlinerItem* parent = nullptr)
    {
        auto* p = parent != nullptr ? parent : outliner->rootItem.get();
        // An index outside the parent's items gives null.
        return dynamic_cast<juce::OutlinerItem*> (p->getSubItem (index));
    }

    lumivar::test::ScopedMainEngine engine;
    juce::ControllableContainer group { "Group" }, inner { "Inner" };
    std::unique_ptr<juce::Outliner> outliner;
};
} // namespace lumivar::test
