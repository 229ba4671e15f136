/*
 * Sends messages from worker threads while the test's own thread adds and deletes the mappings,
 * actions, feedbacks and interfaces that receive them. The tests share one pattern: start the
 * senders, then in each round add items, wait until a counter has moved on, and delete some of
 * them with the traffic still running. The counter shows that messages kept flowing with the new
 * items in place. At the end the stop flag is set before the threads are joined, as their loops
 * end on nothing else. A delivery to a deleted object would show as a crash or a hang rather than
 * as a failed comparison.
 */
#include <gtest/gtest.h>
#include "OSCTestPeers.h"
#include "InterfaceFixtures.h"
#include "Source/Common/MIDI/FakeMIDIFixture.h"
#include "helpers/MessageLoop.h"
#include "Source/Definitions/Actions/RecordingAction.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"

#include <thread>

using namespace juce;
using namespace lumivar::test;

// Messages arrive on receiver threads while the message thread adds and
// removes mappings and their actions: no delivery may reach a deleted one.
TEST_F (OSCInterfaceTest, MappingsAndActionsDeletedWhileMessagesArrive)
{
    // The OSC interface belongs to the fixture's manager, while the MIDI interface is a local that
    // must outlive the thread calling it.
    auto* osc = addOSC (freePort());
    MIDIInterface midi;
    std::atomic<bool> stop { false };
    std::atomic<int> delivered { 0 };

    std::thread oscReceiver ([&]
    {
        for (int n = 0; ! stop; ++n)
        {
            // Handed straight to the interface without a socket, so no message is lost and the
            // loop runs as fast as it can. The values cycle from 0.0 to 0.9.
            osc->processMessage (OSCMessageData ("/m", { OSCArg::fromFloat ((float) (n % 10) / 10.0f) }));
            // Counts messages handled, whether or not a mapping took them. The MIDI thread has no
            // counter of its own.
            ++delivered;
        }
    });
    std::thread midiReceiver ([&]
    {
        for (int n = 0; ! stop; ++n)
            midi.handleControlChange (1, 7, n % 128);
    });

    for (int round = 0; round < 40; ++round)
    {
        for (int i = 0; i < 3; ++i)
        {
            // A mapping is in the list from this call on, so a receiver can meet it before its
            // address and action are set. That half-built state is part of what is exercised.
            auto* m = osc->mappingManager.addItem (nullptr, var(), false);
            m->address->setValue ("/m");
            m->actionManager.addItem (new RecordingAction(), var(), false);

            auto* mm = midi.mappingManager.addItem (nullptr, var(), false);
            mm->type->setValueWithData (MIDIMapping::CONTROL_CHANGE);
            mm->pitchOrNumber->setValue (7);
            mm->actionManager.addItem (new RecordingAction(), var(), false);
        }

        const int before = delivered;
        // An expectation rather than an assertion: returning from here would destroy threads that
        // are not joined, which ends the process.
        EXPECT_TRUE (waitFor ([&] { return delivered > before + 20; }, 10000)) << "the receiver stopped, round " << round;

        auto* first = osc->mappingManager.items.getFirst();
        // First an action goes from a mapping that stays, then that mapping itself. After the next
        // line the pointer first is dangling.
        first->actionManager.removeItem (first->actionManager.items.getFirst(), false);
        osc->mappingManager.removeItem (first, false);
        midi.mappingManager.removeItem (midi.mappingManager.items.getLast(), false);
        // A round adds three mappings to each list and removes one, so the lists grow to 2, 4, 6
        // and 8 before they are emptied and start again.
        if (round % 4 == 3)
        {
            osc->mappingManager.clear();
            midi.mappingManager.clear();
        }
    }

    stop = true;
    // Both joins must come before the end of the scope, where the local MIDI interface is
    // destroyed under its caller.
    oscReceiver.join();
    midiReceiver.join();
    // Each of the 40 rounds waits for at least 21 messages, so a run without timeouts is well
    // above this.
    EXPECT_GT (delivered.load(), 40 * 20);
}

// MIDI feedback reports from three threads, held back by a desk that moves the
// same control, while the message thread adds and deletes feedbacks.
TEST_F (FakeMIDITest, MIDIFeedbackFromThreeThreadsWhileFeedbacksAreDeleted)
{
    plugIn ("in-1", "out-1");
    MIDIInterface midi;
    // The input brings in the desk's moves and the output takes the feedback, so both must be set
    // for the two to meet.
    midi.deviceParam->setInputDevice (manager->getInputDeviceWithID ("in-1"));
    midi.deviceParam->setOutputDevice (manager->getOutputDeviceWithID ("out-1"));

    std::atomic<bool> stop { false };
    std::atomic<int> reports { 0 };
    std::vector<std::thread> reporters;
    for (int t = 0; t < 3; ++t)
        reporters.emplace_back ([&, t]
        {
            for (int n = 0; ! stop; ++n)
            {
                // The offset t keeps the three threads on different values. A number and a text
                // alternate so that both kinds of feedback below get work.
                midi.feedback ("/grandmaster", (double) ((n + t) % 100) / 100.0, {});
                midi.feedback ("/encoder/1", "text " + String (n % 10), {});
                ++reports;
            }
        });
    std::thread desk ([&]
    {
        for (int n = 0; ! stop; ++n)
            fake.push ("in-1", MidiMessage (0xB0, 7, n % 128));
    });

    for (int round = 0; round < 30; ++round)
    {
        for (int i = 0; i < 3; ++i)
        {
            auto* f = midi.feedbackManager.addItem (nullptr, var(), false);
            // The first two feedbacks send the grand master as a controller, and the third sends
            // the encoder's text.
            f->source.sourceType->setValueWithData (i == 2 ? FeedbackSource::encoder : FeedbackSource::grandMaster);
            f->midiType->setValueWithData (i == 2 ? MIDIFeedback::TEXT : MIDIFeedback::CONTROL_CHANGE);
            // Controller 7 is also the one the desk thread moves, which is what makes these sends
            // wait.
            f->pitchOrNumber->setValue (7);
        }

        const int before = reports;
        // Held-back sends run meanwhile.
        EXPECT_TRUE (pumpUntil ([&] { return reports > before + 10; }, 10000)) << "the reports stopped, round " << round;
        // Removes a feedback that may still have a held-back send waiting.
        midi.feedbackManager.removeItem (midi.feedbackManager.items.getFirst(), false);
        if (round % 3 == 2)
            midi.feedbackManager.clear();
    }

    stop = true;
    for (auto& r : reporters)
        r.join();
    desk.join();
    // With the threads gone, this lets sends that are still held back go out before the output is
    // read.
    pumpMessagesFor (200);
    EXPECT_FALSE (fake.sentBytes ("out-1").empty());
}

// ArtDmx streams in on the Art-Net receive thread while the message thread
// adds and deletes DMX mappings, their actions and whole interfaces: no
// delivery may reach a deleted one.
TEST_F (InterfaceTest, DMXMappingsActionsAndInterfacesDeletedWhileInputStreamsIn)
{
    std::atomic<bool> stop { false };
    std::thread sender ([&]
    {
        DatagramSocket socket;
        for (int n = 0; ! stop; ++n)
        {
            // The seventh slot carries the changing value, matching channel 7 of the mappings
            // below, which counts from one.
            const auto packet = artDmx (0, 0, 512, { 0, 0, 0, 0, 0, 0, (uint8) (n % 256) });
            // UDP needs no listener, so the sender can start before the first interface exists and
            // keep going after one is deleted.
            socket.write ("127.0.0.1", artnetPort, packet.data(), (int) packet.size());
            if (n % 16 == 0)
                Thread::yield();
        }
    });

    // Shared with the actions: a round that fails returns with its receivers
    // still running.
    auto counter = std::make_shared<std::atomic<int>> (0);
    auto& delivered = *counter;
    struct Counting : public RecordingAction
    {
        explicit Counting (std::shared_ptr<std::atomic<int>> c) : count (std::move (c)) {}
        // Called on the receive thread, hence the atomic counter. It counts instead of calling the
        // base class, so a long stream does not pile up recorded calls.
        void setValueInternal (const var&, const String&, int, bool) override { ++*count; }
        std::shared_ptr<std::atomic<int>> count;
    };

    for (int round = 0; round < 30; ++round)
    {
        auto* di = addDMX (false);
        di->dmxType->setValueWithData (DMXDevice::ARTNET);
        // Asked for after the type is set, because the cast succeeds only if the current device is
        // the Art-Net one.
        auto* artnet = dynamic_cast<DMXArtNetDevice*> (di->getCurrentDMXDevice());
        ASSERT_NE (artnet, nullptr);
        artnet->inputCC->enabled->setValue (true);

        for (int i = 0; i < 3; ++i)
        {
            auto* m = di->mappingManager.addItem (nullptr, var(), false);
            m->channelNumber->setValue (7);
            // Two actions per mapping, so that one can be deleted while the other still receives.
            // The counter therefore counts actions reached, not packets.
            m->actionManager.addItem (new Counting (counter), var(), false);
            m->actionManager.addItem (new Counting (counter), var(), false);
        }

        const int before = delivered;
        ASSERT_TRUE (waitFor ([&] { return delivered > before + 10; }, 20000)) << "round " << round;

        auto* first = di->mappingManager.items.getFirst();
        first->actionManager.removeItem (first->actionManager.items.getFirst(), false);
        di->mappingManager.removeItem (di->mappingManager.items.getLast(), false);
        // The two conditions overlap differently from round to round. Round 0 deletes the
        // interface with two mappings still in it, round 1 empties the list but keeps the
        // interface, and round 4 does both.
        if (round % 3 == 1)
            di->mappingManager.clear();
        if (round % 2 == 0)
            manager->removeItem (di, false);
    }

    stop = true;
    sender.join();
    // Takes down the interfaces left over from the odd rounds.
    manager->clear();
    EXPECT_GT (delivered.load(), 30 * 10);
}
