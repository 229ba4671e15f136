// A device parameter's saved form reads what lies outside its item (the
// device plugged in, what is remembered of an unplugged one): every change
// of it marks the item, so the text the item keeps is never stale.

#include "FakeMIDIFixture.h"
#include "Common/MIDI/MIDIDeviceParameter.h"
#include "Modules/juce_ondrelui/manager/ManagerFixtures.h"

#include <functional>
#include <thread>

using namespace juce;
using namespace lumivar::test;

TEST_F (FakeMIDITest, EveryChangeOfWhatTheDeviceParameterSavesMarksItsItem)
{
    ThingManager list;
    auto* item = list.addItem (nullptr, var(), false);
    auto* device = new MIDIDeviceParameter ("Device");
    item->addControllable (device);
    plugIn ("in-1", "out-1", "Pad");

    auto saved = [&] { return JSON::toString (item->getJSONData(), true); };
    struct Case { const char* name; std::function<void()> change; };
    const Case cases[] {
        { "devices chosen", [&] { device->setInputDevice (manager->getInputDeviceWithID ("in-1"));
                                  device->setOutputDevice (manager->getOutputDeviceWithID ("out-1")); } },
        { "unplugged", [&] { fake.removeInput ("in-1"); fake.removeOutput ("out-1"); manager->checkDevices(); } },
        { "plugged back under other ids", [&] { plugIn ("in-9", "out-9", "Pad"); } },
        { "loaded from other data", [&] { device->loadJSONData (JSON::parse (R"({ "value": ["in-1", "out-1"] })")); } },
        { "the output chosen on another thread", [&] {
              std::thread ([&] { device->setOutputDevice (manager->getOutputDeviceWithID ("out-9")); }).join(); } },
        { "no device", [&] { device->setInputDevice (nullptr); device->setOutputDevice (nullptr); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OffThreadSavedChanges::noteAll();
        const uint32 stampBefore = item->getSavedFormStamp();
        const String before = saved();
        c.change();
        OffThreadSavedChanges::noteAll();
        EXPECT_NE (item->getSavedFormStamp(), stampBefore) << "kept text stale: " << before << " / " << saved();
    }
    list.clear();
}
