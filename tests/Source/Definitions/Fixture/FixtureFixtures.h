#pragma once

#include <gtest/gtest.h>
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "Brain.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"
#include "Definitions/ChannelValue/SubFixturePhysicalChannel.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"

#include <utility>
#include <vector>

namespace lumivar::test
{

/** A device that keeps every byte it is handed, in order. */
class RecordingDMXDevice : public DMXDevice
{
public:
    RecordingDMXDevice() : DMXDevice ("Recorder", 99, false)  { takesEveryValue = true; }
    ~RecordingDMXDevice() override     { stopSendThread(); }

    void setChannelValue (int channel, int value) override
    {
        {
            const juce::ScopedLock sl (lock);
            writes.push_back ({ channel, value });
        }
        DMXDevice::setChannelValue (channel, value);
    }

    void sendBufferInternal() override {}

    std::vector<std::pair<int, int>> takeWrites()
    {
        const juce::ScopedLock sl (lock);
        return std::exchange (writes, {});
    }

private:
    juce::CriticalSection lock;
    std::vector<std::pair<int, int>> writes;
};

/** The built-in channel families, the engine's Brain with its thread stopped
    (tests run its cycle themselves), and helpers that make fixture types,
    DMX interfaces and fixtures in their managers. Everything is cleared at
    the end. */
struct FixtureWorld
{
    FixtureWorld()
    {
        auto* families = ChannelFamilyManager::getInstance();
        if (families->items.isEmpty())
            families->importData (ChannelFamilyManager::getDefaultContent());

        brain = Brain::getInstance();
        brain->stopEngine();
    }

    ~FixtureWorld()
    {
        FixtureManager::getInstance()->clear();
        FixtureTypeManager::getInstance()->clear();
        InterfaceManager::getInstance()->clear();
    }

    static ChannelType* channelType (const juce::String& name)
    {
        for (auto family : { "Dimmer", "Position", "Color", "Beam", "Gobo", "Focus", "Control" })
            if (auto* t = ChannelFamilyManager::getInstance()->getChannelTypeByNames (family, name))
                return t;
        ADD_FAILURE() << "no channel type " << name;
        return nullptr;
    }

    FixtureType* addType (const juce::String& name)
    {
        auto* t = FixtureTypeManager::getInstance()->addItem (new FixtureType (juce::var()), juce::var(), false);
        t->setNiceName (name);
        return t;
    }

    /** A channel at the end of the type's chart, numbered at once. */
    FixtureTypeChannel* addChannel (FixtureType* t, const juce::String& resolution, const juce::String& typeName, int subId = 0)
    {
        auto* c = t->chansManager.addItem (nullptr, juce::var(), false);
        c->resolution->setValueWithData (resolution);
        if (typeName.isNotEmpty())
            c->channelType->setTargetContainer (channelType (typeName));
        c->subFixtureId->setValue (subId);
        t->chansManager.numberChannels();
        return c;
    }

    FixtureTypeVirtualChannel* addVirtual (FixtureType* t, const juce::String& typeName, int subId = 0)
    {
        auto* v = t->virtualChansManager.addItem (nullptr, juce::var(), false);
        v->channelType->setTargetContainer (channelType (typeName));
        v->subFixtureId->setValue (subId);
        return v;
    }

    /** A DMX interface whose device records what it is sent. */
    DMXInterface* addInterface (const juce::String& name = "DMX")
    {
        auto* di = dynamic_cast<DMXInterface*> (InterfaceManager::getInstance()->addItem (new DMXInterface(), juce::var(), false));
        di->setNiceName (name);
        auto* device = new RecordingDMXDevice();
        di->setCurrentDMXDevice (device);
        devices.add (device);
        return di;
    }

    RecordingDMXDevice* deviceOf (DMXInterface* di)
    {
        return dynamic_cast<RecordingDMXDevice*> (di->getCurrentDMXDevice());
    }

    Fixture* addFixture (FixtureType* t = nullptr)
    {
        auto* f = FixtureManager::getInstance()->addItem (nullptr, juce::var(), false);
        if (t != nullptr)
            f->devTypeParam->setTargetContainer (t);
        return f;
    }

    /** A patch of the fixture on the interface at the address (direct sets, as the patch makers do). */
    FixturePatch* patch (Fixture* f, DMXInterface* di, int address)
    {
        auto* p = f->patchs.addItem (nullptr, juce::var(), false);
        p->targetInterface->setTargetContainer (di);
        p->address->setValue (address);
        return p;
    }

    /** Addresses on the interface whose patch table holds p. */
    static juce::Array<int> heldAddresses (DMXInterface* di, FixturePatch* p)
    {
        juce::Array<int> result;
        for (int a = 0; a < di->channelToFixturePatch.size(); ++a)
            if (di->channelToFixturePatch[a] == p)
                result.add (a);
        return result;
    }

    void runCycle()     { brain->runCycle(); }

    ScopedMainEngine mainEngine;
    Brain* brain = nullptr;
    juce::Array<RecordingDMXDevice*> devices;
};

} // namespace lumivar::test
