#pragma once

#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Source/Common/DMX/device/ArtnetTestFixture.h"

#include <map>
#include <vector>

namespace lumivar::test
{

/** A device that records every value its interface writes into it. */
class RecordingDevice : public DMXDevice
{
public:
    RecordingDevice() : DMXDevice ("Recorder", 99, true)
    {
        takesEveryValue = true;
        alwaysSend->setValue (false);
    }
    ~RecordingDevice() override                             { stopSendThread(); }

    void setChannelValue (int channel, int value) override
    {
        {
            const juce::ScopedLock sl (lock);
            writes.push_back ({ channel, value });
        }
        DMXDevice::setChannelValue (channel, value);
    }

    void sendBufferInternal() override {}

    /** How often a channel was written. */
    int writesTo (int channel) const
    {
        const juce::ScopedLock sl (lock);
        int n = 0;
        for (auto& w : writes)
            n += w.first == channel ? 1 : 0;
        return n;
    }

    size_t numWrites() const
    {
        const juce::ScopedLock sl (lock);
        return writes.size();
    }

    void clearWrites()
    {
        const juce::ScopedLock sl (lock);
        writes.clear();
    }

    juce::CriticalSection lock;
    std::vector<std::pair<int, int>> writes;
};

/** DMX interfaces in the project's interface list, whose Art-Net devices
    use a free loopback port; the list is emptied after each test. */
class InterfaceTest : public ArtnetTest
{
protected:
    void SetUp() override
    {
        ArtnetTest::SetUp();
        manager = InterfaceManager::getInstance();
        ASSERT_NE (manager, nullptr);
        manager->clear();
    }

    void TearDown() override
    {
        manager->clear();
        artnetSocket->rebind();
    }

    /** A DMX interface in the list, with a recording device unless told not
        to. Named apart here: without an engine the list does not rename. */
    DMXInterface* addDMX (bool recording = true)
    {
        auto* made = manager->factory.createByType ("DMX");
        made->setNiceName ("Universe " + juce::String (manager->items.size() + 1));
        auto* di = dynamic_cast<DMXInterface*> (manager->addItem (made, juce::var(), false));
        if (di != nullptr && recording)
            di->setCurrentDMXDevice (DMXDevice::make<RecordingDevice>());
        return di;
    }

    static RecordingDevice* recorder (DMXInterface* di)   { return dynamic_cast<RecordingDevice*> (di->getCurrentDMXDevice()); }

    InterfaceManager* manager = nullptr;
};

} // namespace lumivar::test
