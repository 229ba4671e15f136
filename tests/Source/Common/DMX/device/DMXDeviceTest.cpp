/*
 * Checks the DMX device base class and its manager through a recording kind that keeps a copy of
 * the frames it is asked to send instead of putting them on a wire. Devices come from
 * makeDevice(), where "Always Send" picks the path under test: off, a channel write sends on the
 * calling thread; on, the device's own thread sends at the target rate. Input is fed by calling
 * setDMXValuesIn() directly and observed through a recording listener. Frames are shared between
 * the test and the send thread, so the recorder guards them with a lock.
 */
#include <gtest/gtest.h>

#include "Common/DMX/device/DMXDevice.h"
#include "helpers/MessageLoop.h"

#include <vector>

using juce::uint8;

namespace
{
    using Frame = std::array<uint8, DMXDevice::numChannels>;

    /** A kind that records every frame it is asked to send, with the thread
        that sent it. Its transport reads a member built in its own
        constructor, as every real kind does. */
    class DeviceTestRecorder : public DMXDevice
    {
    public:
        // The 99 is handed to the base as the type and is read back as device->type in the first
        // test. During the delay the frames pointer is still null, so a send arriving then is
        // caught as too early.
        explicit DeviceTestRecorder (bool receives = true, int constructionDelayMs = 0)
            : DMXDevice ("Recorder", 99, receives)
        {
            // Time for a send thread started too early to reach the transport.
            if (constructionDelayMs > 0)
                juce::Thread::sleep (constructionDelayMs);

            // Made last on purpose: a non-null pointer means that the constructor has got past its
            // delay.
            frames = std::make_unique<std::vector<Frame>>();
        }

        // The thread must stop here, while frames, framesLock and this override of
        // sendBufferInternal() still exist. By the time the base destructor runs they are gone,
        // and a send still in progress would use destroyed members.
        ~DeviceTestRecorder() override
        {
            stopSendThread();
        }

        // Runs on whichever thread asked for the send: the caller's with "Always Send" off, the
        // device's own with it on.
        void sendBufferInternal() override
        {
            // A send before the constructor ended would find no vector.
            if (frames == nullptr)
            {
                sentTooEarly = true;
                return;
            }

            // The copy is taken before framesLock is locked, so the recorder never holds its own
            // lock while it calls into the base.
            const Frame frame = getOutputFrame();

            const juce::ScopedLock sl (framesLock);
            frames->push_back (frame);
            // The device is itself the juce::Thread that sends, so comparing with this tells the
            // two paths apart. On a thread that JUCE did not start, getCurrentThread() gives null
            // and the result is false.
            lastSendWasOnThread = juce::Thread::getCurrentThread() == this;
        }

        int numFrames() const
        {
            const juce::ScopedLock sl (framesLock);
            return (int) frames->size();
        }

        // Returns a copy, so the result stays valid while the thread goes on appending. There must
        // be at least one frame, because back() on an empty vector is undefined; the tests wait
        // for or count a send first.
        Frame lastFrame() const
        {
            const juce::ScopedLock sl (framesLock);
            return frames->back();
        }

        std::unique_ptr<std::vector<Frame>> frames;
        juce::CriticalSection framesLock;
        // Atomic because the send thread may write these flags while the test thread reads them
        // without framesLock.
        std::atomic<bool> sentTooEarly { false };
        std::atomic<bool> lastSendWasOnThread { false };
    };

    // Has no lock of its own, so its fields may be read only when no other thread is delivering
    // input. The tests that read them call setDMXValuesIn() on their own thread.
    struct RecordingListener : public DMXDevice::DMXDeviceListener
    {
        void dmxDeviceConnected() override                   { ++connected; }
        void dmxDeviceDisconnected() override                { ++disconnected; }
        void dmxDataInChanged (int n, const uint8*) override { frameCounts.push_back (n); }
        void dmxChannelInChanged (int channel, uint8 value) override
        {
            // Recorded before the hook runs, so a hook that looks at the list finds the current
            // call already counted.
            channels.push_back ({ channel, value });
            if (onChannel)
                onChannel();
        }

        int connected = 0, disconnected = 0;
        std::vector<int> frameCounts;
        std::vector<std::pair<int, int>> channels;
        std::function<void()> onChannel;
    };

    // Goes through DMXDevice::make() rather than plain construction, because make() returns the
    // device with its construction finished and its thread running. Forwarding receives decides
    // whether the device gets an "Input" container.
    std::unique_ptr<DeviceTestRecorder> makeDevice (bool alwaysSend, bool receives = true)
    {
        std::unique_ptr<DeviceTestRecorder> device (DMXDevice::make<DeviceTestRecorder> (receives));
        device->alwaysSend->setValue (alwaysSend);

        // A device starts with "Always Send" on, so its thread may have sent
        // a frame before the switch (which stops it at once): not counted.
        if (! alwaysSend)
        {
            // Emptying the list lets the tests without "Always Send" count their frames from 0.
            const juce::ScopedLock sl (device->framesLock);
            device->frames->clear();
        }
        return device;
    }
}

TEST (DMXDevice, BuildsInputThenOutputWithTheirParameters)
{
    auto device = makeDevice (true);

    EXPECT_EQ (device->niceName, "Recorder");
    EXPECT_EQ (device->type, 99);
    EXPECT_TRUE (device->canReceive);
    EXPECT_TRUE (device->enabled);
    EXPECT_FALSE (device->isConnected);
    EXPECT_TRUE (device->saveAndLoadRecursiveData);

    // Fatal on a wrong size, since the next lines index into the array.
    ASSERT_EQ (device->controllableContainers.size(), 2);
    EXPECT_EQ (device->controllableContainers[0].get(), device->inputCC);
    EXPECT_EQ (device->controllableContainers[1].get(), device->outputCC);
    EXPECT_EQ (device->inputCC->niceName, "Input");
    EXPECT_EQ (device->outputCC->niceName, "Output");

    juce::StringArray names;
    for (auto* c : device->outputCC->controllables)
        names.add (c->niceName);
    EXPECT_EQ (names, juce::StringArray ({ "Enabled", "Always Send", "Target send rate" }));

    EXPECT_TRUE (device->alwaysSend->boolValue());
    EXPECT_EQ (device->targetRate->intValue(), 40);
    // The rate is held within 1 to 100: 500 becomes 100 and 0 becomes 1. The lower bound also
    // keeps a period computed from the rate finite.
    device->targetRate->setValue (500);
    EXPECT_EQ (device->targetRate->intValue(), 100);
    device->targetRate->setValue (0);
    EXPECT_EQ (device->targetRate->intValue(), 1);

    // A kind that cannot receive has a null inputCC, so code that handles devices in general has
    // to test the pointer before using it.
    std::unique_ptr<DeviceTestRecorder> sender (DMXDevice::make<DeviceTestRecorder> (false));
    EXPECT_EQ (sender->inputCC, nullptr);
    ASSERT_EQ (sender->controllableContainers.size(), 1);
    EXPECT_EQ (sender->controllableContainers[0].get(), sender->outputCC);

    // "Input" and "Output" are saved and loaded with the device.
    device->alwaysSend->setValue (false);
    // Differs from the default of 40, so finding 55 in the second device proves that the value was
    // loaded.
    device->targetRate->setValue (55);
    device->inputCC->enabled->setValue (false);
    const auto saved = device->getJSONData();

    // Made with "Always Send" on, so its thread is running before the load and the load itself has
    // to stop it.
    auto loaded = makeDevice (true);
    loaded->loadJSONData (saved);
    EXPECT_FALSE (loaded->alwaysSend->boolValue()) << juce::JSON::toString (saved);
    EXPECT_EQ (loaded->targetRate->intValue(), 55);
    EXPECT_FALSE (loaded->inputCC->enabled->boolValue());
    EXPECT_FALSE (loaded->isThreadRunning()) << "a loaded \"Always Send\" off stops the thread";
}

TEST (DMXDevice, ChannelWritesKeepLowBitsAndIgnoreChannelsOutsideTheUniverse)
{
    auto device = makeDevice (false);

    // Channels count from 1 to 512, so 0 and 513 are the nearest values outside on either side.
    device->setChannelValue (0, 9);
    device->setChannelValue (513, 9);
    EXPECT_EQ (device->numFrames(), 0) << "out-of-range channels send nothing";

    // Only the low eight bits are kept: 300 is 256 + 44 and reads back as 44, and -1 has all its
    // bits set and reads back as 255.
    device->setChannelValue (5, 300);
    EXPECT_EQ (device->getOutputValue (5), 44);
    device->setChannelValue (6, -1);
    EXPECT_EQ (device->getOutputValue (6), 255);

    // The value at index i belongs to channel start + i, and values whose channel is out of range
    // are skipped without shifting the others. With start -5 the first six values belong to
    // channels -5 to 0, so 77 at index 6 lands on channel 1.
    struct Case { int start; juce::Array<int> values; std::vector<std::pair<int, int>> expected; };
    const std::vector<Case> cases {
        { 0,   { 1, 2, 3 }, { { 1, 2 }, { 2, 3 } } },            // channel 0's value is used up
        { 511, { 7, 8, 9 }, { { 511, 7 }, { 512, 8 } } },         // 9 falls past 512
        { -5,  { 1, 1, 1, 1, 1, 1, 77 }, { { 1, 77 } } },
        { 100, { 256 + 5 }, { { 100, 5 } } },
    };

    for (auto& c : cases)
    {
        // A new device for each case, so values left by an earlier case cannot be counted here.
        auto fresh = makeDevice (false);
        fresh->setChannelValues (c.start, c.values);
        EXPECT_EQ (fresh->numFrames(), 1) << "one send per call, start " << c.start;

        // Counting the non-zero channels finds values written to a channel that is not in the
        // expected list. It works because the expected values are all non-zero.
        int nonZero = 0;
        for (int ch = 1; ch <= 512; ++ch)
            nonZero += fresh->getOutputValue (ch) != 0 ? 1 : 0;
        EXPECT_EQ (nonZero, (int) c.expected.size()) << "start " << c.start;

        for (auto [channel, value] : c.expected)
            EXPECT_EQ (fresh->getOutputValue (channel), value) << "start " << c.start << " channel " << channel;
    }
}

TEST (DMXDevice, WithoutAlwaysSendEveryChangeSendsAtOnceOnTheCallingThread)
{
    auto device = makeDevice (false);
    EXPECT_FALSE (device->isThreadRunning());

    device->setChannelValue (1, 10);
    device->setChannelValue (2, 20);
    // Two writes make two frames. A frame carries the whole universe, so the second one holds both
    // values, with channel n at index n - 1.
    ASSERT_EQ (device->numFrames(), 2);
    EXPECT_FALSE (device->lastSendWasOnThread);
    EXPECT_EQ (device->lastFrame()[0], 10);
    EXPECT_EQ (device->lastFrame()[1], 20);

    // "Output" off gates every send, whoever asks; the owner's flag does not.
    device->outputCC->enabled->setValue (false);
    device->setChannelValue (3, 30);
    device->sendBuffer();
    EXPECT_EQ (device->numFrames(), 2);
    // The gate is on sending, not on storing: the value is kept although no frame left.
    EXPECT_EQ (device->getOutputValue (3), 30);

    device->outputCC->enabled->setValue (true);
    // With the thread off, this flag does not hold back a send caused by a write, so the count
    // goes from 2 to 3. The thread, in contrast, does obey it, as the next test shows.
    device->enabled = false;
    device->setChannelValue (4, 40);
    EXPECT_EQ (device->numFrames(), 3);
}

TEST (DMXDevice, WithAlwaysSendTheThreadSendsWholeFramesAtItsRate)
{
    auto device = makeDevice (true);
    device->targetRate->setValue (100);
    ASSERT_TRUE (device->isThreadRunning());

    const int before = device->numFrames();
    device->setChannelValue (1, 11);
    device->setChannelValue (2, 22);
    // Waits for two more frames, because the next one may have been copied before the two writes.
    // ASSERT stops the test if the thread sends nothing within two seconds.
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return device->numFrames() > before + 1; }, 2000));
    EXPECT_TRUE (device->lastSendWasOnThread);
    EXPECT_EQ (device->lastFrame()[0], 11);
    EXPECT_EQ (device->lastFrame()[1], 22);

    // The rate bounds the frames, however many channels change.
    device->targetRate->setValue (20);
    // Lets a wait that began at the earlier rate of 100, or 10 ms, run out before counting starts
    // at 50 ms a frame.
    juce::Thread::sleep (60);
    const int start = device->numFrames();
    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    // Channels wrap after 512, so i = 512 writes channel 1 again. If writes sent frames
    // themselves, this loop would add thousands.
    for (int i = 0; i < 20000; ++i)
        device->setChannelValue (1 + i % 512, i);
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return device->numFrames() >= start + 3; }, 10000));
    const double elapsed = juce::Time::getMillisecondCounterHiRes() - t0;
    const int sent = device->numFrames() - start;
    // One frame per 50 ms, plus two for the frames at either edge of the measured time. For 160 ms
    // that allows 3 + 2 = 5 frames.
    EXPECT_LE (sent, (int) (elapsed / 50.0) + 2);

    // A disabled owner: the thread keeps turning and sends nothing.
    device->enabled = false;
    // More than two periods of 50 ms, so a frame already under way is recorded before the count is
    // taken. The 200 ms after it span four periods in which a frame would show up.
    juce::Thread::sleep (120);
    const int frozen = device->numFrames();
    juce::Thread::sleep (200);
    EXPECT_EQ (device->numFrames(), frozen);
    EXPECT_TRUE (device->isThreadRunning());
}

TEST (DMXDevice, SwitchingAlwaysSendStopsAndRestartsTheThreadPromptly)
{
    auto device = makeDevice (true);
    device->targetRate->setValue (1); // a 1000 ms wait that stopping must cut short
    ASSERT_TRUE (device->isThreadRunning());
    // Gives the thread time to send its first frame and enter the long wait.
    juce::Thread::sleep (20);

    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    device->alwaysSend->setValue (false);
    // The limit lies below the 1000 ms period, so a stop that sat out the full wait would fail,
    // while a slow machine still has plenty of room.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - t0, 900.0) << "the 1000 ms wait was not cut short";
    EXPECT_FALSE (device->isThreadRunning());
    // The rate governs only the thread, so the parameter is disabled and enabled together with
    // "Always Send".
    EXPECT_FALSE (device->targetRate->enabled);

    device->alwaysSend->setValue (true);
    EXPECT_TRUE (device->isThreadRunning());
    EXPECT_TRUE (device->targetRate->enabled);

    device->stopSendThread();
    EXPECT_FALSE (device->isThreadRunning());
}

TEST (DMXDevice, NoSendReachesAKindBeforeItsConstructorHasFinished)
{
    // The base used to start its thread in its own constructor, which let the
    // thread reach the kind's transport before the kind existed.
    for (int i = 0; i < 5; ++i)
    {
        // The constructor sleeps for 60 ms with frames still null, so a thread started by the base
        // would reach sendBufferInternal() in that time and set sentTooEarly.
        DeviceTestRecorder direct (true, 60);
        EXPECT_FALSE (direct.isThreadRunning()) << "built directly, no thread until finishConstruction";
        EXPECT_FALSE (direct.sentTooEarly);

        std::unique_ptr<DeviceTestRecorder> made (DMXDevice::make<DeviceTestRecorder> (true, 30));
        EXPECT_TRUE (made->isThreadRunning());
        EXPECT_FALSE (made->sentTooEarly);
    }

    // Built and torn down while the thread sends as fast as it may.
    for (int i = 0; i < 50; ++i)
    {
        std::unique_ptr<DeviceTestRecorder> made (DMXDevice::make<DeviceTestRecorder> (true));
        made->targetRate->setValue (100);
        // Sleeps of 0, 1 and 2 ms in turn make destruction meet the thread at different points of
        // its cycle.
        juce::Thread::sleep (i % 3);
    }
}

TEST (DMXDevice, InputReportsChangedChannelsInOrderThenTheFrame)
{
    auto device = makeDevice (false);
    RecordingListener listener;
    device->addDMXDeviceListener (&listener);
    // If the second call added another entry, each channel would be reported twice and the exact
    // lists below would not match.
    device->addDMXDeviceListener (&listener); // held once

    std::vector<uint8> frame (600, 0);
    frame[0] = 1;
    frame[9] = 2;
    frame[511] = 3;
    frame[599] = 4; // past the universe: neither compared nor stored

    // Index i is reported as channel i + 1, so frame[9] arrives as channel 10. The frame callback
    // gets the received count of 600, although only 512 values are compared.
    device->setDMXValuesIn ((int) frame.size(), frame.data());
    EXPECT_EQ (listener.channels, (std::vector<std::pair<int, int>> { { 1, 1 }, { 10, 2 }, { 512, 3 } }));
    EXPECT_EQ (listener.frameCounts, std::vector<int> { 600 });

    listener.channels.clear();
    // The same frame again changes no channel, yet the frame callback still runs.
    device->setDMXValuesIn ((int) frame.size(), frame.data());
    EXPECT_TRUE (listener.channels.empty());
    EXPECT_EQ (listener.frameCounts, (std::vector<int> { 600, 600 }));

    // A short frame compares only what it carries.
    const uint8 shortFrame[3] = { 1, 0, 9 };
    // Indexes 0 and 1 already hold 1 and 0, so only index 2, going from 0 to 9, is reported, as
    // channel 3. Index 9 is beyond this frame and keeps its 2.
    device->setDMXValuesIn (3, shortFrame);
    EXPECT_EQ (listener.channels, (std::vector<std::pair<int, int>> { { 3, 9 } }));
    EXPECT_EQ (device->inputValues[9], 2);

    // "Output" off does not stop input.
    device->outputCC->enabled->setValue (false);
    const uint8 one[1] = { 200 };
    device->setDMXValuesIn (1, one);
    EXPECT_EQ (listener.channels.back(), (std::pair<int, int> { 1, 200 }));

    // The listener is destroyed before the device, since it was declared later, so it is taken off
    // the list while it still exists.
    device->removeDMXDeviceListener (&listener);
}

TEST (DMXDevice, AListenerRemovedDuringANotificationIsNotCalledAgain)
{
    auto device = makeDevice (false);
    RecordingListener first, second;
    // Zero means "not removed yet". The test does not depend on which listener is called first: if
    // first leads, second has 0 calls and the mark is 1; if second leads, it has 1 call and the
    // mark is 2. Taking 1 off gives the calls it may have had.
    size_t secondCallsAtRemoval = 0;
    first.onChannel = [&] {
        if (secondCallsAtRemoval == 0)
            secondCallsAtRemoval = second.channels.size() + 1; // + 1 marks "removed"
        // The hook runs again for the second channel, so removing a listener that has already left
        // must do no harm.
        device->removeDMXDeviceListener (&second);
    };
    device->addDMXDeviceListener (&first);
    device->addDMXDeviceListener (&second);

    const uint8 frame[2] = { 5, 6 };
    device->setDMXValuesIn (2, frame);
    EXPECT_EQ (first.channels.size(), 2u);
    ASSERT_GT (secondCallsAtRemoval, 0u);
    EXPECT_EQ (second.channels.size(), secondCallsAtRemoval - 1) << "no call after its removal";
    EXPECT_TRUE (second.frameCounts.empty());
    device->removeDMXDeviceListener (&first);
}

TEST (DMXDevice, ListenersComeAndGoWhileInputArrivesOnAnotherThread)
{
    auto device = makeDevice (false);
    std::atomic<bool> stop { false };

    std::thread receiver ([&] {
        std::vector<uint8> frame (512);
        for (int n = 0; ! stop; ++n)
        {
            // The value moves on with each round, so after the first frame all 512 channels differ
            // from the previous one and the receiver is nearly always inside a notification.
            std::fill (frame.begin(), frame.end(), (uint8) n);
            device->setDMXValuesIn (512, frame.data());
        }
    });

    for (int i = 0; i < 300; ++i)
    {
        auto listener = std::make_unique<RecordingListener>();
        device->addDMXDeviceListener (listener.get());
        juce::Thread::yield();
        // Removal may return only once no call to this listener is running or can still start,
        // because the loop deletes it straight away.
        device->removeDMXDeviceListener (listener.get());
        // Deleted right after removal: the receiver must never reach it.
    }

    stop = true;
    // The receiver uses the device and stop by reference, so it has to end before they go out of
    // scope.
    receiver.join();
}

TEST (DMXDevice, ConnectionChangesAreReportedOnce)
{
    auto device = makeDevice (false);
    RecordingListener listener;
    device->addDMXDeviceListener (&listener);

    // Listeners hear of a change of state, not of each call, so the repeated value is silent.
    device->setConnected (true);
    device->setConnected (true);
    EXPECT_EQ (listener.connected, 1);
    EXPECT_TRUE (device->isConnected);

    device->setConnected (false);
    device->setConnected (false);
    EXPECT_EQ (listener.disconnected, 1);
    device->removeDMXDeviceListener (&listener);
}

TEST (DMXDevice, CopyingAnotherDevicesValuesGoesThroughTheKind)
{
    auto source = makeDevice (false);
    // The products pass 255 and wrap: channel 37 gets 259, stored as 3.
    for (int ch = 1; ch <= 512; ++ch)
        source->setChannelValue (ch, ch * 7);

    auto target = makeDevice (false);
    const int before = target->numFrames();
    // Copying 512 values costs one send, not one per channel, and the frame recorded by the target
    // shows that its own sendBufferInternal() was used.
    target->copyOutputValuesFrom (*source);

    EXPECT_EQ (target->numFrames(), before + 1);
    for (int ch = 1; ch <= 512; ++ch)
        ASSERT_EQ (target->getOutputValue (ch), (uint8) (ch * 7)) << ch;
    EXPECT_EQ (target->lastFrame()[511], (uint8) (512 * 7));
}

TEST (DMXManager, EveryDeviceJoinsWhileItExists)
{
    auto* manager = DMXManager::getInstance();
    ASSERT_NE (manager, nullptr);
    EXPECT_EQ (DMXManager::getInstance(), manager);

    // Counts are compared with this starting value, so devices that exist elsewhere in the process
    // do not matter.
    const int before = manager->getNumDevices();
    {
        auto a = makeDevice (false);
        auto b = makeDevice (true);
        EXPECT_EQ (manager->getNumDevices(), before + 2);
        EXPECT_TRUE (manager->isRegistered (a.get()));
        // The device joined when it was made, so adding it again must leave the count alone.
        manager->addDMXManagerListener (a.get());
        EXPECT_EQ (manager->getNumDevices(), before + 2);
    }
    EXPECT_EQ (manager->getNumDevices(), before);
}

// The child deletes the manager while a device is still registered, destroys that device, then
// makes another. It exits with 0 only if getInstance() gave null both right after the deletion and
// at the end, so neither leaving nor joining may bring the manager back.
TEST (DMXManager, IsNeverMadeAgainAfterShutdown)
{
    // In a child process, so the rest of this run keeps its manager.
    EXPECT_EXIT (
        {
            auto device = makeDevice (false);
            DMXManager::deleteInstance();
            const bool gone = DMXManager::getInstance() == nullptr;
            device.reset(); // leaves a manager that no longer exists
            auto late = makeDevice (false);
            // _Exit: a forked child holds copies of the parent threads' memory, no leaks of its own.
            std::_Exit (gone && DMXManager::getInstance() == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}

TEST (DMXDevice, FactoryMakesTheKindOfEachDMXTypeReadyToRun)
{
    // The requested type and the one read back can differ: 1 and 2 both give a "DMX Pro" device
    // whose type reads 1.
    struct Case { int type; const char* name; int typeRead; bool receives; };
    // sACN (5) multicasts as soon as it is made; its own tests make it in a
    // network namespace.
    const Case cases[] {
        { 0, "OpenDMX", 0, false },
        { 1, "DMX Pro", 1, true },
        { 2, "DMX Pro", 1, true },
        { 3, "ArtNet", 3, true },
        { 4, "Eurolite", 4, false },
        { 6, "DMXKing eDMX PRO", 6, true },
    };

    for (auto& c : cases)
    {
        std::unique_ptr<DMXDevice> device (DMXDevice::create (c.type));
        ASSERT_NE (device, nullptr) << c.type;
        EXPECT_EQ (device->niceName, c.name) << c.type;
        EXPECT_EQ (device->type, c.typeRead) << c.type;
        EXPECT_EQ (device->canReceive, c.receives) << c.type;
        EXPECT_TRUE (device->isConstructionFinished()) << c.type;
    }

    // The values -1 and 7 lie just outside the known types 0 to 6. An unknown type gives null, so
    // callers of create() have to check the result.
    for (int type : { -1, 7, 100 })
        EXPECT_EQ (DMXDevice::create (type), nullptr) << type;
}
