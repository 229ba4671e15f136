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

// The value names the devices chosen, yet the saved form is what is plugged
// in or remembered: a device taken while its id is already the value (set
// plainly, as a script or OSC may) changes only what is saved beside it.
TEST_F (FakeMIDITest, ADeviceTakenUnderTheSameValueStillMarksItsItem)
{
    ThingManager list;
    BaseItem* item = nullptr;
    MIDIDeviceParameter* device = nullptr;
    const var padValue (Array<var> { "in-1", "" }), otherIdValue (Array<var> { "in-5", "" });

    auto saved = [&] { return JSON::toString (item->getJSONData(), true); };
    auto unplugPad = [&] { plugIn ("in-1", {}, "Pad"); device->setInputDevice (manager->getInputDeviceWithID ("in-1"));
                           fake.removeInput ("in-1"); manager->checkDevices(); };
    struct Case { const char* name; std::function<void()> before; std::function<void()> change; const char* savedAfter; };
    const Case cases[] {
        { "chosen while its id is the value", [&] { plugIn ("in-1", {}, "Pad"); device->setValue (padValue); },
          [&] { device->setInputDevice (manager->getInputDeviceWithID ("in-1")); }, "Pad" },
        { "chosen on another thread while its id is the value", [&] { plugIn ("in-1", {}, "Pad"); device->setValue (padValue); },
          [&] { std::thread ([&] { device->setInputDevice (manager->getInputDeviceWithID ("in-1")); }).join(); }, "Pad" },
        { "back under a new name", [&] { unplugPad(); device->setValue (padValue); },
          [&] { plugIn ("in-1", {}, "Pad II"); }, "Pad II" },
        { "back under another id, by the remembered name", [&] { unplugPad(); device->setValue (otherIdValue); },
          [&] { plugIn ("in-5", {}, "Pad"); }, "in-5" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A device of its own, with nothing remembered, and nothing plugged in.
        for (auto& i : fake.getInputs())
            fake.removeInput (i.identifier);
        manager->checkDevices();
        item = list.addItem (nullptr, var(), false);
        device = new MIDIDeviceParameter ("Device");
        item->addControllable (device);
        c.before();

        OffThreadSavedChanges::noteAll();
        const uint32 stampBefore = item->getSavedFormStamp();
        const var valueBefore = device->getValue();
        const String before = saved();
        c.change();
        OffThreadSavedChanges::noteAll();

        ASSERT_EQ (JSON::toString (device->getValue()), JSON::toString (valueBefore)) << "the value changed: not a case of what is saved beside it";
        ASSERT_NE (saved(), before);
        EXPECT_TRUE (saved().contains (c.savedAfter)) << saved();
        EXPECT_NE (item->getSavedFormStamp(), stampBefore) << "kept text stale: " << before << " / " << saved();
    }
    list.clear();
}
