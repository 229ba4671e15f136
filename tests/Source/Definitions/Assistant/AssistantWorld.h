/*
 * Gives tests a running console engine plus short helpers that fill it with objects. Each add
 * helper passes a new object to the singleton manager of its kind through addItem and returns the
 * plain pointer, which the caller uses but does not delete. Objects whose ID matters get it
 * through their constructor data, built by withId. setUpPatch only writes the Assistant's
 * parameters, so a test still has to trigger the tool and then read the managers or the log.
 */
#pragma once

#include "Source/LVEngineFixture.h"
#include "Definitions/Assistant/Assistant.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureType.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Group/Group.h"
#include "Definitions/Group/GroupManager.h"
#include "Definitions/Command/CommandSelection.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Brain.h"

namespace lumivar::test
{

/** A console engine with its Assistant and helpers that make the objects the
    tools read: fixture types of a given footprint, fixtures, groups, cuelists. */
struct AssistantTest : public ConsoleEngineTest
{
    // Bound while the fixture is constructed, after the ConsoleEngineTest base and before SetUp. A
    // test that deleted the Assistant singleton would leave this reference dangling.
    Assistant& assistant = *Assistant::getInstance();

    /** A type whose chart runs from "DMX Channel" 1 to highest, the last
        channel 16-bit when asked (so its footprint is highest + 1). */
    FixtureType* addType (const juce::String& name, int highest = 0, bool sixteenBits = false)
    {
        auto* t = FixtureTypeManager::getInstance()->addItem (new FixtureType (juce::var()), juce::var(), false);
        t->setNiceName (name);
        // With highest 3 and sixteenBits on, channels 1 and 2 are 8-bit and channel 3 is 16-bit, a
        // footprint of 4. With highest 0 no channel is added here.
        for (int n = 1; n <= highest; ++n)
        {
            auto* c = t->chansManager.addItem (nullptr, juce::var(), false);
            c->resolution->setValueWithData (sixteenBits && n == highest ? "16bits" : "8bits");
        }
        // Numbering waits until the loop is done, so that it covers the whole chart.
        t->chansManager.numberChannels();
        return t;
    }

    DMXInterface* addUniverse()
    {
        return dynamic_cast<DMXInterface*> (InterfaceManager::getInstance()->addItem (new DMXInterface(), juce::var(), false));
    }

    static juce::var withId (int id)
    {
        // The var shares ownership of the reference-counted object, so nothing here deletes it.
        auto* o = new juce::DynamicObject();
        o->setProperty ("ID", id);
        return juce::var (o);
    }

    Fixture* addFixture (int id, FixtureType* type = nullptr)
    {
        auto* f = FixtureManager::getInstance()->addItem (new Fixture (withId (id)), juce::var(), false);
        if (type != nullptr)
            f->devTypeParam->setTargetContainer (type);
        return f;
    }

    Group* addGroup (int id, const juce::String& name)
    {
        auto* g = GroupManager::getInstance()->addItem (new Group (withId (id)), juce::var(), false);
        g->userName->setValue (name);
        return g;
    }

    Cuelist* addCuelist (int id)
    {
        return CuelistManager::getInstance()->addItem (new Cuelist (withId (id)), juce::var(), false);
    }

    /** The patch maker's section, filled in. */
    void setUpPatch (FixtureType* type, int amount, int firstId, juce::ControllableContainer* itf, int start, int interval)
    {
        assistant.patchFixtureType->setTargetContainer (type);
        assistant.patchAmount->setValue (amount);
        assistant.patchFirstId->setValue (firstId);
        assistant.patchInterface->setTargetContainer (itf);
        assistant.patchStartAddress->setValue (start);
        assistant.patchAddressInterval->setValue (interval);
    }

    int fixtureCount()      { return FixtureManager::getInstance()->items.size(); }
    int cuelistCount()      { return CuelistManager::getInstance()->items.size(); }

    bool loggedLine (const juce::String& text) const     { return log.anyLineContains (text); }
};

} // namespace lumivar::test
