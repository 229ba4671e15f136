#include <gtest/gtest.h>
#include "OSCTestPeers.h"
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
    auto* osc = addOSC (freeUdpPort());
    MIDIInterface midi;
    std::atomic<bool> stop { false };
    std::atomic<int> delivered { 0 };

    std::thread oscReceiver ([&]
    {
        for (int n = 0; ! stop; ++n)
        {
            osc->processMessage (OSCMessageData ("/m", { OSCArg::fromFloat ((float) (n % 10) / 10.0f) }));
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
            auto* m = osc->mappingManager.addItem (nullptr, var(), false);
            m->address->setValue ("/m");
            m->actionManager.addItem (new RecordingAction(), var(), false);

            auto* mm = midi.mappingManager.addItem (nullptr, var(), false);
            mm->type->setValueWithData (MIDIMapping::CONTROL_CHANGE);
            mm->pitchOrNumber->setValue (7);
            mm->actionManager.addItem (new RecordingAction(), var(), false);
        }

        const int before = delivered;
        waitFor ([&] { return delivered > before + 20; }, 10000);

        auto* first = osc->mappingManager.items.getFirst();
        first->actionManager.removeItem (first->actionManager.items.getFirst(), false);
        osc->mappingManager.removeItem (first, false);
        midi.mappingManager.removeItem (midi.mappingManager.items.getLast(), false);
        if (round % 4 == 3)
        {
            osc->mappingManager.clear();
            midi.mappingManager.clear();
        }
    }

    stop = true;
    oscReceiver.join();
    midiReceiver.join();
    EXPECT_GT (delivered.load(), 40 * 20);
}

// MIDI feedback reports from three threads, held back by a desk that moves the
// same control, while the message thread adds and deletes feedbacks.
TEST_F (FakeMIDITest, MIDIFeedbackFromThreeThreadsWhileFeedbacksAreDeleted)
{
    plugIn ("in-1", "out-1");
    MIDIInterface midi;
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
            f->source.sourceType->setValueWithData (i == 2 ? FeedbackSource::encoder : FeedbackSource::grandMaster);
            f->midiType->setValueWithData (i == 2 ? MIDIFeedback::TEXT : MIDIFeedback::CONTROL_CHANGE);
            f->pitchOrNumber->setValue (7);
        }

        const int before = reports;
        pumpUntil ([&] { return reports > before + 10; }, 10000);   // held-back sends run meanwhile
        midi.feedbackManager.removeItem (midi.feedbackManager.items.getFirst(), false);
        if (round % 3 == 2)
            midi.feedbackManager.clear();
    }

    stop = true;
    for (auto& r : reporters)
        r.join();
    desk.join();
    pumpMessagesFor (200);
    EXPECT_FALSE (fake.sentBytes ("out-1").empty());
}
