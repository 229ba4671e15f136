#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerUI.h>
#include "../ManagerFixtures.h"
#include "helpers/WidgetCleanup.h"

namespace lumivar::test
{

/** An item view 24 px high, as a list row. */
struct ThingView : public juce::BaseItemMinimalUI<Thing>
{
    explicit ThingView (Thing* t) : BaseItemMinimalUI<Thing> (t)   { setSize (100, 24); }
};

using ThingPanel = juce::BaseManagerUI<ThingManager, Thing, ThingView>;

/** A panel over a manager in an engine, with a selection and an undo history. */
struct ListPanelWorld
{
    ListPanelWorld (std::initializer_list<const char*> names = {})
    {
        for (auto n : names)
            world.add (n);
        panel = std::make_unique<ThingPanel> ("Things", &world.manager);
        panel->addExistingItemUIs();
        panel->setSize (200, 300);
        world.undo().clearUndoHistory();
    }

    ~ListPanelWorld()
    {
        panel.reset();
        world.undo().clearUndoHistory();
    }

    /** Names of the views in panel order. */
    juce::String viewNames()
    {
        juce::StringArray s;
        for (auto* v : panel->getItemViewsCopy())
            s.add (v->item->niceName);
        return s.joinIntoString (",");
    }

    Thing* item (int i)     { return world.manager.items[i]; }

    WidgetCleanup cleanup;
    juce::InspectableSelectionManager selection { true };
    ManagerWorld world;
    std::unique_ptr<ThingPanel> panel;
};

} // namespace lumivar::test
