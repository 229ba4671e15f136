/*
 * Checks that an NDI source box follows sources that come and go on the manager's discovery
 * thread, while the box itself is refilled later from the message loop. The first test goes
 * through the whole round with one source: listed, picked, lost, found again, let go. The second
 * deletes choosers while their refills are still queued, then runs the queue. Since the two
 * threads are not in step, changes to the box are awaited with pumpUntil() or drainMessages() and
 * not read at once.
 */
#include "NDITestFixtures.h"

#include "Common/NDI/NDIDeviceChooser.h"
#include "Common/NDI/NDIDeviceParameter.h"
#include "Common/NDI/NDIDeviceParameterUI.h"
#include "Common/NDI/NDITestPatternBackend.h"

using namespace juce;
using namespace lumivar::test;
using namespace lumivar::test::ndi;

namespace
{
    /** The built-in test pattern, switched on by LUMIVAR_NDI_TEST_SOURCE, that
        the test can take off the network and bring back. */
    struct NDIDeviceChooserUnpluggablePattern : public NDIBackend
    {
        // Returns at once without announcing anything, so a change of the source shows only in
        // what getCurrentSources() returns.
        bool waitForSources (int) override      { return false; }

        std::vector<NDISourceDescription> getCurrentSources() override
        {
            ++passes;
            if (! present || ! NDITestPatternBackend::isEnabledByEnvironment())
                return {};
            return pattern.getCurrentSources();
        }

        std::unique_ptr<NDIReceiver> createReceiver (const NDISourceDescription& s) override
        {
            // Not tied to the present flag: that hides the source from the list only.
            return pattern.createReceiver (s);
        }

        NDITestPatternBackend pattern;
        // Atomic because the test flips it while the discovery thread may be asking for the
        // sources.
        std::atomic<bool> present { true };
        std::atomic<int> passes { 0 };
    };

    /** Counts the manager's calls, which come on the discovery thread. */
    struct NDIDeviceChooserCounting : public NDIDeviceChooser
    {
        using NDIDeviceChooser::NDIDeviceChooser;
        // Counted before the base class handles it, on the calling thread, so the count tells that
        // an announcement came, not that the box was refilled.
        void deviceInAdded (NDIInputDevice* d) override      { ++calls; NDIDeviceChooser::deviceInAdded (d); }
        void deviceInRemoved (NDIInputDevice* d) override    { ++calls; NDIDeviceChooser::deviceInRemoved (d); }
        std::atomic<int> calls { 0 };
    };

    // One "id:text" entry per row, so a single comparison covers ids, texts and order.
    StringArray ndiDeviceChooserItems (ComboBox& box)
    {
        StringArray items;
        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (String (box.getItemId (i)) + ":" + box.getItemText (i));
        return items;
    }
}

// The stamp's source widget against the test pattern: a pick, the source
// gone from the network and back.
TEST (NDIDeviceChooserConcurrency, PickUnplugAndComeBackWithTheTestPattern)
{
    // Without this variable the pattern lists no source. Declared first, it is set before the
    // manager starts and restored after the manager is gone.
    const ScopedEnvironment testSource ("LUMIVAR_NDI_TEST_SOURCE", "1");
    // The manager takes ownership through the list; this plain pointer is kept to flip the flag
    // and is valid as long as the manager lives.
    auto* backend = new NDIDeviceChooserUnpluggablePattern();
    std::vector<std::unique_ptr<NDIBackend>> list;
    list.push_back (std::unique_ptr<NDIBackend> (backend));
    NDIManager manager (std::move (list), 2);

    const String name (NDITestPatternBackend::sourceName);
    NDIDeviceParameter parameter ("NDI Source", &manager);
    std::unique_ptr<ControllableUI> widget (parameter.createWidget());
    auto* ui = dynamic_cast<NDIDeviceParameterUI*> (widget.get());
    ASSERT_NE (ui, nullptr);
    auto& box = ui->chooser.inputBox;
    EXPECT_EQ (ui->getWidth(), 100);
    EXPECT_EQ (ui->getHeight(), 20);
    EXPECT_EQ (box.getBounds(), ui->getLocalBounds());
    EXPECT_EQ (box.getTextWhenNothingSelected(), "No NDI In Selected");
    EXPECT_EQ (box.getTextWhenNoChoicesAvailable(), "No NDI In Available");

    ASSERT_TRUE (pumpUntil ([&] { return ndiDeviceChooserItems (box).joinIntoString (" | ") == "-1:Don't use input | 1:" + name; }))
        << ndiDeviceChooserItems (box).joinIntoString (" | ");

    // The synchronous notification makes the parameter take the device before the next line reads
    // it.
    box.setSelectedId (1, sendNotificationSync);
    ASSERT_NE (parameter.getDevice(), nullptr);
    EXPECT_EQ (parameter.stringValue(), name);

    backend->present = false;
    ASSERT_TRUE (pumpUntil ([&] { return ndiDeviceChooserItems (box).joinIntoString (" | ") == "-1:Don't use input"
                                         && box.getTextWhenNothingSelected() == "Disconnected : " + name; }))
        << ndiDeviceChooserItems (box).joinIntoString (" | ") << " / " << box.getTextWhenNothingSelected();
    EXPECT_EQ (parameter.getDevice(), nullptr);
    // Id 0 is a ComboBox with nothing selected, which is why the "Disconnected" text shows.
    EXPECT_EQ (box.getSelectedId(), 0);

    backend->present = true;
    // Nothing is picked again here: the parameter finds the source by itself and the box follows.
    ASSERT_TRUE (pumpUntil ([&] { return parameter.getDevice() != nullptr && box.getSelectedId() == 1; }))
        << box.getSelectedId();
    EXPECT_EQ (parameter.getDevice()->name, name);

    box.setSelectedId (-1, sendNotificationSync);
    EXPECT_EQ (parameter.getDevice(), nullptr);
    EXPECT_EQ (parameter.stringValue(), "");
}

// Choosers made and deleted while the discovery thread announces sources:
// every refill posted for a chooser already gone is dropped.
TEST (NDIDeviceChooserConcurrency, ARefillPostedForADeletedChooserIsDropped)
{
    FakeNDIManager world;
    std::unique_ptr<NDIDeviceChooserCounting> survivor;

    for (int round = 0; round < 20; ++round)
    {
        auto chooser = std::make_unique<NDIDeviceChooserCounting> (world.manager.get());
        // Even rounds show one camera and odd rounds none, so the list changes every round and
        // each chooser gets at least one call.
        world.showSources (round % 2 == 0 ? StringArray { "Cam " + String (round) } : StringArray {});
        // Announced while the chooser lived; its refill is still queued, as
        // nothing ran the message loop since.
        ASSERT_GT (chooser->calls.load(), 0);
        chooser.reset();
    }

    world.showSources ({ "Cam A", "Cam B" });
    survivor = std::make_unique<NDIDeviceChooserCounting> (world.manager.get());
    // Runs the refills left behind by the deleted choosers, together with the survivor's own.
    ASSERT_TRUE (drainMessages());
    world.showSources ({ "Cam B" });
    // Ids follow the position in the list, so Cam B is number 1 once Cam A is gone.
    EXPECT_TRUE (pumpUntil ([&] { return ndiDeviceChooserItems (survivor->inputBox).joinIntoString (" | ") == "-1:Don't use input | 1:Cam B"; }))
        << ndiDeviceChooserItems (survivor->inputBox).joinIntoString (" | ");
    // The chooser goes before the manager it was given; the last drain then runs whatever is still
    // queued with both of them gone.
    survivor.reset();
    world.manager.reset();
    EXPECT_TRUE (drainMessages());
}
