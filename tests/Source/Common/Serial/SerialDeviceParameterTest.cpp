/*
 * Checks how a serial port parameter tracks the ports present, opens the chosen one and remembers
 * a choice whose port has gone. A pseudo-terminal plays the port: plugging it registers its path
 * and makes the shared SerialManager rescan, after which the parameter's options have changed. The
 * manager, not the parameter, owns an opened device, and it outlives the single test. Tests that
 * end with a device open therefore hand it back through removePort.
 */
#include <gtest/gtest.h>

#include "Common/Serial/SerialDeviceParameter.h"
#include "SerialTestFixtures.h"

using namespace lumivar::test;

namespace
{
    struct SerialDeviceParameterTest : public ::testing::Test
    {
        void SetUp() override
        {
            ASSERT_TRUE (widget.isValid());
            // Creates the shared manager up front. The widget looks it up without creating it, so
            // otherwise plug() could register the path with no rescan following.
            ASSERT_NE (SerialManager::getInstance(), nullptr);
        }

        /** The options that are not the machine's own ports. */
        static juce::StringArray optionsBesidesMachinePorts (SerialDeviceParameter& p, const juce::StringArray& machine)
        {
            juce::StringArray keys = p.getAllKeys();
            for (auto& m : machine)
                keys.removeString (m);
            return keys;
        }

        // Given no manager, so it uses the shared one. Its destructor unregisters the path and
        // rescans, which lets a test end while still plugged in.
        PtyWidget widget;
    };
}

TEST_F (SerialDeviceParameterTest, OptionsFollowThePortsPresent)
{
    SerialDeviceParameter param ("Port", "test");

    // Read before plugging, so the widget's own label is not among the strings filtered out later.
    juce::StringArray machinePorts;
    for (auto& p : serial::listPorts())
        machinePorts.add (p.description);

    // With no port at all there is no option, not even "not connected".
    if (machinePorts.isEmpty())
    {
        EXPECT_EQ (param.getNumOptions(), 0);
    }

    widget.plug();
    // On a machine with one real port the full list has three keys; taking that port's description
    // away leaves these two, in this order.
    EXPECT_EQ (optionsBesidesMachinePorts (param, machinePorts),
               juce::StringArray (SerialDeviceParameter::notConnectedKey, widget.label()));

    auto* entry = param.getEntryForKey (widget.label());
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->data.getProperty ("port", {}).toString(), widget.getSlavePath());
    EXPECT_EQ (entry->data.getProperty ("deviceID", {}).toString(), widget.label());

    widget.unplug();
    EXPECT_FALSE (param.getAllKeys().contains (widget.label()));
}

TEST_F (SerialDeviceParameterTest, ChoosingOpensAndNotConnectedLetsGo)
{
    widget.plug();
    SerialDeviceParameter param ("Port", "test");

    EXPECT_EQ (param.getCurrentDevice(), nullptr);
    ASSERT_TRUE (param.setValueWithKey (widget.label()));

    auto* device = param.getCurrentDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_TRUE (device->isOpen());
    EXPECT_EQ (device->info->port, widget.getSlavePath());

    // Rebuilding the list for another port keeps the choice and its device.
    PtyWidget other;
    ASSERT_TRUE (other.isValid());
    other.plug();
    EXPECT_EQ (param.getValueKey(), widget.label());
    EXPECT_EQ (param.getCurrentDevice(), device);
    other.unplug();
    EXPECT_EQ (param.getCurrentDevice(), device);

    ASSERT_TRUE (param.setValueWithKey (SerialDeviceParameter::notConnectedKey));
    EXPECT_EQ (param.getCurrentDevice(), nullptr);

    // It only stops pointing at the device; releasing it is the owner's.
    EXPECT_EQ (SerialManager::getInstance()->getPort (widget.info(), false), device);
    // The lookup above passes false, so it finds the device that is still open instead of opening
    // one. Removing it keeps the next test from inheriting it.
    SerialManager::getInstance()->removePort (device);
}

TEST_F (SerialDeviceParameterTest, UnpluggedChoiceIsRestoredWhenThePortReturns)
{
    widget.plug();
    SerialDeviceParameter param ("Port", "test");
    ASSERT_TRUE (param.setValueWithKey (widget.label()));
    ASSERT_NE (param.getCurrentDevice(), nullptr);

    widget.unplug();
    // Losing the port empties the value instead of choosing notConnectedKey; the lost key is what
    // tells an absent port from a deliberate disconnect.
    EXPECT_EQ (param.getValueKey(), "");
    EXPECT_EQ (param.getCurrentDevice(), nullptr);
    EXPECT_EQ (param.getLostPortKey(), widget.label());

    // Saved while unplugged, the project still names the port.
    EXPECT_EQ (param.getJSONData().getProperty ("value", {}).toString(), widget.label());

    widget.plug();
    EXPECT_EQ (param.getValueKey(), widget.label());
    ASSERT_NE (param.getCurrentDevice(), nullptr);
    EXPECT_TRUE (param.getCurrentDevice()->isOpen());
    EXPECT_EQ (param.getLostPortKey(), "");

    SerialManager::getInstance()->removePort (param.getCurrentDevice());
}

TEST_F (SerialDeviceParameterTest, ChoiceLoadedWhileUnpluggedIsKeptAndRestored)
{
    // The label is derived from the path, so it can be read although the port was never plugged
    // in.
    const juce::String label = widget.label();
    SerialDeviceParameter param ("Port", "test");

    auto* saved = new juce::DynamicObject();
    saved->setProperty ("value", label);
    param.loadJSONData (juce::var (saved));

    EXPECT_EQ (param.getValueKey(), "");
    EXPECT_EQ (param.getCurrentDevice(), nullptr);
    EXPECT_EQ (param.getLostPortKey(), label);

    // The next save does not lose it.
    EXPECT_TRUE (param.hasDataToSave());
    EXPECT_EQ (param.getJSONData().getProperty ("value", {}).toString(), label);

    widget.plug();
    EXPECT_EQ (param.getValueKey(), label);
    ASSERT_NE (param.getCurrentDevice(), nullptr);
    EXPECT_TRUE (param.getCurrentDevice()->isOpen());

    SerialManager::getInstance()->removePort (param.getCurrentDevice());
}

TEST_F (SerialDeviceParameterTest, OtherChoiceWhileLostIsNotOverriddenOnReturn)
{
    PtyWidget other;
    ASSERT_TRUE (other.isValid());
    widget.plug();
    // The second port keeps the option list from emptying when the widget leaves, so
    // notConnectedKey can still be chosen on a machine without ports of its own.
    other.plug();

    SerialDeviceParameter param ("Port", "test");
    ASSERT_TRUE (param.setValueWithKey (widget.label()));
    widget.unplug();
    ASSERT_EQ (param.getLostPortKey(), widget.label());

    ASSERT_TRUE (param.setValueWithKey (SerialDeviceParameter::notConnectedKey));
    EXPECT_EQ (param.getJSONData().getProperty ("value", {}).toString(), SerialDeviceParameter::notConnectedKey);

    widget.plug();
    // The explicit choice replaced the remembered label, so the returning port is not reopened.
    EXPECT_EQ (param.getValueKey(), SerialDeviceParameter::notConnectedKey);
    EXPECT_EQ (param.getCurrentDevice(), nullptr);
}

// The options are the machine's ports: plugging or unplugging one that is not
// chosen changes nothing a save writes, while choosing one does.
TEST_F (SerialDeviceParameterTest, APortListChangeLeavesTheSavedFormAsItIs)
{
    juce::ControllableContainer widgetSettings ("Widget");
    auto* param = new SerialDeviceParameter ("Port", "test");
    widgetSettings.addControllable (param);

    auto stamp = [&]
    {
        juce::OffThreadSavedChanges::noteAll();
        return widgetSettings.getSavedFormStamp();
    };
    const auto before = stamp();
    widget.plug();
    // This assertion and the one after unplug() prove that the list changed both ways; without
    // them an equal stamp could just mean that no rescan took place.
    ASSERT_TRUE (param->getAllKeys().contains (widget.label()));
    widget.unplug();
    ASSERT_FALSE (param->getAllKeys().contains (widget.label()));
    EXPECT_EQ (stamp(), before);

    widget.plug();
    ASSERT_TRUE (param->setValueWithKey (widget.label()));
    EXPECT_NE (stamp(), before);
    SerialManager::getInstance()->removePort (param->getCurrentDevice());
}
