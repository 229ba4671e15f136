/*
 * Supplies the small item and manager types, the listener and the ready-made world that the
 * manager tests share. ManagerWorld hangs one ThingManager under a main engine, its add() makes a
 * named Thing with a value, and its names() gives the order to compare. ManagerRecorder and
 * TestSelection tie themselves to something that must outlive them, a manager and the main
 * selection. The undo history is one for the process, so the world clears it at both ends to keep
 * tests apart.
 */
#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

namespace lumivar::test
{

/** An item with one value, so saved forms tell items apart. */
struct Thing : public juce::BaseItem
{
    // The var is taken but ignored, so an item starts the same whatever data it is made with.
    explicit Thing (juce::var = juce::var()) : BaseItem ("Thing")
    {
        // The range is 0 to 1000, so test values have to stay within it to be read back as they
        // were set.
        value = new juce::FloatParameter (getUniqueNameForNewMember ("Value"), "A value", 0.0, 0.0, 1000.0);
        addControllable (value);
    }

    juce::String getTypeString() const override    { return "Thing"; }

    juce::FloatParameter* value = nullptr;
};

/** A second kind, for factories and refused pastes. */
struct OtherThing : public Thing
{
    using Thing::Thing;
    juce::String getTypeString() const override    { return "OtherThing"; }
};

struct ThingManager : public juce::BaseManager<Thing>
{
    explicit ThingManager (const juce::String& name = "Things") : BaseManager<Thing> (name)
    {
        // Pasted and dropped items are matched against this type name.
        itemTypeName = "Thing";
        // Adding leaves the selection alone, so a test's selection is just what the test itself
        // selects. Pastes depend on it, as they go after the selected item.
        selectItemOnAdd = false;
    }

    using BaseManager<Thing>::addSnapGridParameters;
};

/** Records every synchronous and queued notice as a short text. */
struct ManagerRecorder : public juce::BaseManagerListener<Thing>,
                         public juce::BaseManager<Thing>::AsyncListener
{
    // Signs up for both kinds of notice and signs off in the destructor, so the manager must
    // outlive the recorder.
    explicit ManagerRecorder (ThingManager& m) : manager (m)
    {
        manager.addManagerListener (this);
        manager.addAsyncManagerListener (this);
    }

    ~ManagerRecorder() override
    {
        manager.removeManagerListener (this);
        manager.removeAsyncManagerListener (this);
    }

    void itemWasAdded (Thing* t) override               { add ("added " + t->niceName); }
    void itemsWereAdded (juce::Array<Thing*> l) override { add ("addedSeveral " + juce::String (l.size())); }
    void itemWasRemoved (Thing* t) override             { add ("removed " + t->niceName); }
    void itemsWereRemoved (juce::Array<Thing*> l) override { add ("removedSeveral " + juce::String (l.size())); }
    void itemsWereReordered() override                  { add ("reordered"); }

    void newMessage (const juce::BaseManager<Thing>::ManagerEvent& e) override
    {
        const juce::ScopedLock sl (lock);
        events.add ((int) e.kind);
    }

    void add (const juce::String& s)
    {
        const juce::ScopedLock sl (lock);
        calls.add (s);
    }

    ThingManager& manager;
    // Held for each write to calls and events. Both are public, so a test that reads them while
    // notices may still arrive has to take it too.
    juce::CriticalSection lock;
    juce::StringArray calls;
    juce::Array<int> events;
};

/** The main selection (the engine's when it has made one), emptied when done. */
struct TestSelection
{
    TestSelection()
    {
        // With a main selection already there, own stays null and the existing one is used.
        // Otherwise one is made as the main one, without which get() would follow a null pointer.
        if (juce::InspectableSelectionManager::mainSelectionManager == nullptr)
            own = std::make_unique<juce::InspectableSelectionManager> (true);
        get().clearSelection (false);
    }

    // This body runs before own is destroyed, so there is still a selection manager to clear.
    ~TestSelection()    { get().clearSelection (false); }

    juce::InspectableSelectionManager& get()    { return *juce::InspectableSelectionManager::mainSelectionManager; }

    std::unique_ptr<juce::InspectableSelectionManager> own;
};

/** A main engine holding one manager, with a clean undo history. */
struct ManagerWorld
{
    ManagerWorld()
    {
        engine.engine.addChildContainer (&manager);
        undo().clearUndoHistory();
    }

    ~ManagerWorld()
    {
        // The steps go first, while the manager they may refer to is still whole. The manager is
        // then detached, because it is destroyed before the engine.
        undo().clearUndoHistory();
        engine.engine.removeChildContainer (&manager);
    }

    juce::UndoMaster& undo()    { return *juce::UndoMaster::getInstance(); }

    Thing* add (const juce::String& name, float v = 0.0f, bool addToUndo = false)
    {
        // Name and value are set before the item is added, so the add sees the finished item. The
        // manager may still change the name if it is taken.
        auto* t = new Thing();
        t->setNiceName (name);
        t->value->setValue (v);
        return manager.addItem (t, juce::var(), addToUndo);
    }

    /** "name=value" of every item in list order, and whether the child list agrees. */
    juce::String names()
    {
        // Gives the names joined by commas, as "A,B,C". If the child containers differ in names or
        // order the text starts with "mismatch", so a comparison with a plain list of names fails.
        juce::StringArray s;
        for (auto* t : manager.getItemsArray())
            s.add (t->niceName);

        juce::StringArray children;
        for (auto& ref : manager.controllableContainers)
            if (auto* c = ref.get())
                children.add (c->niceName);

        return s == children ? s.joinIntoString (",") : "mismatch " + s.joinIntoString (",") + " / " + children.joinIntoString (",");
    }

    ScopedMainEngine engine;
    ThingManager manager;
};

} // namespace lumivar::test
