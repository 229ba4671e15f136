/*
 * Builds a small world for undo tests: a list of editable items hung under an engine, plus a
 * selection that picks among them. Group removal goes through the manager, which answers a request
 * with one action per item and leaves performing them to the caller. Each action takes its item
 * out by name and, on undo, adds a fresh one and loads the saved JSON into it.
 */
#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

namespace lumivar::test
{

/** An item with one parameter of each kind the undo tests edit. */
struct TestItem : public juce::BaseItem
{
    explicit TestItem (const juce::String& name = "Item") : BaseItem (name)
    {
        userCanAddControllables = true;

        speed = new juce::FloatParameter (getUniqueNameForNewMember ("Speed"), "How fast", 1.0, 0.0, 10.0);
        speed->customizable = true;
        addControllable (speed);

        mode = new juce::EnumParameter (getUniqueNameForNewMember ("Mode"), "How");
        // The values 10, 20 and 30 are not the options' positions 0, 1 and 2, so a value cannot
        // stand in for an index.
        mode->addOption ("Slow", 10)->addOption ("Medium", 20)->addOption ("Fast", 30);
        addControllable (mode);

        extra = new juce::FloatParameter (getUniqueNameForNewMember ("Extra"), "Removable", 0.5, 0.0, 1.0);
        extra->removable = true;
        addControllable (extra);
    }

    juce::String getTypeString() const override    { return "TestItem"; }

    juce::FloatParameter* speed = nullptr;
    juce::EnumParameter* mode = nullptr;
    juce::FloatParameter* extra = nullptr;
};

/** A minimal item list: owns its items and serves their requests. Removing
    is undoable and restores a new item from the saved form, so actions built
    before must find the new objects by address. */
struct TestManager : public juce::ControllableContainer,
                     public juce::BaseItemListener
{
    explicit TestManager (const juce::String& name = "Items") : ControllableContainer (name)
    {
        saveAndLoadRecursiveData = true;
    }

    TestItem* addItem (const juce::String& name = "Item", int index = -1)
    {
        auto* item = new TestItem (name);
        addChildContainer (item, true, index);
        item->addBaseItemListener (this);
        return item;
    }

    juce::Array<TestItem*> getItems()
    {
        juce::Array<TestItem*> result;
        // A reference whose container is gone, or is not a TestItem, fails the cast and is left
        // out.
        for (auto& ref : controllableContainers)
            if (auto* i = dynamic_cast<TestItem*> (ref.get()))
                result.add (i);
        return result;
    }

    struct RemoveItemAction : public juce::UndoableAction
    {
        // Name and JSON are taken when the action is built, not when it is performed, so edits
        // made in between do not come back on undo.
        RemoveItemAction (TestManager& m, TestItem* item)
            : manager (m), name (item->shortName), data (item->getJSONData()) {}

        bool perform() override
        {
            // Looked up on every call, because a redo has to remove the object that undo created.
            // When no item has the name, nothing changes and the action still succeeds.
            if (auto* item = dynamic_cast<TestItem*> (manager.getControllableContainerByName (name)))
            {
                // Read before the removal, while the item still has a place: taking B out of A, B,
                // C stores 1, and undo inserts there.
                index = manager.controllableContainers.indexOf (item);
                item->prepareForRemoval();
                manager.removeChildContainer (item);
            }
            return true;
        }

        bool undo() override
        {
            auto* item = manager.addItem ("Item", index);
            item->loadJSONData (data);
            return true;
        }

        TestManager& manager;
        juce::String name;
        juce::var data;
        int index = -1;
    };

    void requestRemoveItem (juce::BaseItem* item) override
    {
        // Only records the request; the item stays in the list.
        removeRequests.add (item->niceName);
    }

    juce::Array<juce::UndoableAction*> requestRemoveItems (juce::Array<juce::BaseItem*> items) override
    {
        juce::StringArray names;
        juce::Array<juce::UndoableAction*> actions;
        for (auto* i : items)
        {
            names.add (i->niceName);
            actions.add (new RemoveItemAction (*this, dynamic_cast<TestItem*> (i)));
        }
        // One entry per call, so removing A and B together logs "A,B" rather than two entries.
        groupRequests.add (names.joinIntoString (","));
        return actions;
    }

    juce::StringArray removeRequests, groupRequests;
};

/** An engine holding one manager, the main selection and a clean undo history. */
struct ItemWorld
{
    ItemWorld()
    {
        engine.engine.addChildContainer (&manager);
    }

    ~ItemWorld()
    {
        // Runs while the items still exist; the manager is then detached because, declared last,
        // it is destroyed before the engine that points to it.
        selection.clearSelection (false);
        engine.engine.removeChildContainer (&manager);
    }

    void select (juce::Array<juce::Inspectable*> list)   { selection.selectInspectables (list, true, false); }

    juce::String json()         { return juce::JSON::toString (manager.getJSONData()); }
    juce::UndoMaster& undo()    { return *juce::UndoMaster::getInstance(); }

    ScopedMainEngine engine;
    juce::InspectableSelectionManager selection { true };
    TestManager manager;
};

} // namespace lumivar::test
