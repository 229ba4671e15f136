/*
 * Runs a small engine whose dashboard messages are recorded rather than sent, so that a test can
 * change a parameter and read the JSON a web client would receive. DashboardWorld puts its own
 * containers under the engine, creates one dashboard and registers RecordingClients as a sender;
 * put() then makes items for the controls. A test empties the recorder with take(), acts, and
 * reads the recorder again. The order of set-up and tear-down matters, because the engine and the
 * manager hold pointers to members of the world.
 */
#pragma once

#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/dashboard/DashboardManager.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/MessageLoop.h"
#include "helpers/LogCapture.h"

namespace lumivar::test
{

/** What the dashboard manager would send to web clients, as JSON text. */
struct RecordingClients : public juce::DashboardManager::ClientSender
{
    void sendToClients (const juce::var& message, const juce::StringArray&) override
    {
        // The lock keeps a message sent from another thread from changing the array while take()
        // or count() reads it.
        const std::lock_guard<std::mutex> g (mutex);
        // The one-line form writes a space after each colon, and searches for text such as
        // "refresh": "dashboard" depend on it.
        messages.add (juce::JSON::toString (message, true, 15));
    }

    juce::StringArray take()
    {
        const std::lock_guard<std::mutex> g (mutex);
        // Copying and clearing under one lock means that no message is lost or handed out twice.
        auto result = messages;
        messages.clear();
        return result;
    }

    // Counts messages, not occurrences: a message that has the text twice adds one. Nothing is
    // removed, so a second count without take() includes the earlier messages.
    int count (const juce::String& text)
    {
        const std::lock_guard<std::mutex> g (mutex);
        int n = 0;
        for (auto& m : messages)
            n += m.contains (text) ? 1 : 0;
        return n;
    }

    std::mutex mutex;
    juce::StringArray messages;
};

/** A deletable item with a level, in a list under the engine ("/things"). */
struct DashboardThing : public juce::BaseItem
{
    DashboardThing() : juce::BaseItem ("Thing")
    {
        level = new juce::FloatParameter ("Level", "", 0.5, 0.0, 1.0);
        addControllable (level);
    }

    juce::FloatParameter* level = nullptr;
};

/** An engine with controls of every kind under "/box", a list of things,
    the dashboards with one dashboard, and a recorder of client messages. */
struct DashboardWorld
{
    DashboardWorld()
    {
        level = add (new juce::FloatParameter ("Level", "", 0.0, 0.0, 1.0));
        count = add (new juce::IntParameter ("Count", "", 0));
        flag = add (new juce::BoolParameter ("Flag", "", false));
        label = add (new juce::StringParameter ("Label", "", ""));
        mode = add (new juce::EnumParameter ("Mode", ""));
        // Each option pairs a key with its data, so setValueWithData (2) selects "Two".
        mode->addOption ("One", 1)->addOption ("Two", 2);
        point = add (new juce::Point2DParameter ("Point", ""));
        link = add (new juce::TargetParameter ("Link", ""));
        go = add (new juce::Trigger ("Go", ""));
        main.engine.addChildContainer (&box, false);
        main.engine.addChildContainer (&things, false);

        dashboards = juce::DashboardManager::getInstance();
        // ASSERT_NE returns from the function with an expression, which a constructor does not
        // allow.
        EXPECT_NE (dashboards, nullptr);
        dashboard = dashboards->addItem (nullptr, juce::var(), false);
        // Registered after the dashboard is made, so messages sent during its creation do not
        // reach the recorder.
        dashboards->addClientSender (&clients);
    }

    // The recorder leaves first, then the dashboard items go while their targets still exist. The
    // containers must leave the engine before they are destroyed as members, since the engine
    // outlives them.
    ~DashboardWorld()
    {
        dashboards->removeClientSender (&clients);
        dashboards->clear();
        things.clear();
        main.engine.removeChildContainer (&things);
        main.engine.removeChildContainer (&box);
    }

    template <class C>
    C* add (C* c)
    {
        box.addControllable (c);
        return c;
    }

    /** Puts an object's own item on the dashboard, without undo. */
    template <class ItemType = juce::DashboardItem>
    ItemType* put (juce::DashboardItemTarget* t)
    {
        auto* item = t->makeDashboardItem();
        dashboard->itemManager.addItem (item, juce::var(), false);
        // Null if the item is of another kind, although it is already in the list by then.
        return dynamic_cast<ItemType*> (item);
    }

    juce::UndoMaster& undo()     { return *juce::UndoMaster::getInstance(); }

    // Declared first, so it is built before the containers and destroyed after them.
    ScopedMainEngine main;
    LogCapture log;
    juce::ControllableContainer box { "Box" };
    juce::BaseManager<DashboardThing> things { "Things" };
    juce::FloatParameter* level = nullptr;
    juce::IntParameter* count = nullptr;
    juce::BoolParameter* flag = nullptr;
    juce::StringParameter* label = nullptr;
    juce::EnumParameter* mode = nullptr;
    juce::Point2DParameter* point = nullptr;
    juce::TargetParameter* link = nullptr;
    juce::Trigger* go = nullptr;
    juce::DashboardManager* dashboards = nullptr;
    juce::Dashboard* dashboard = nullptr;
    RecordingClients clients;
};

/** The keys of a JSON object, in order. */
inline juce::StringArray dashboardKeysOf (const juce::var& v)
{
    // Stays empty if v holds no object. Properties keep their insertion order, so comparing these
    // lists also checks the order of the keys.
    juce::StringArray keys;
    if (auto* o = v.getDynamicObject())
        for (auto& p : o->getProperties())
            keys.add (p.name.toString());
    return keys;
}

} // namespace lumivar::test
