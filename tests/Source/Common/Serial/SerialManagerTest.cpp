/*
 * Runs SerialManager against a pseudo-terminal to check scanning, device sharing, both reading
 * modes and teardown. A rescan compares the listed ports with the known ones and announces the
 * differences. Calling getPort with true opens a device, which stays listed until its last
 * listener leaves, its port vanishes or the manager is deleted. Recorders keep notifications as
 * strings in order, so whole sequences can be compared, while the tests for incoming data pump
 * messages until enough has arrived.
 */
#include <gtest/gtest.h>

#include "SerialTestFixtures.h"

#include <vector>

using namespace lumivar::test;

namespace
{
    /** Records the manager's and one device's notifications in one sequence. */
    struct SerialRecorder : public SerialManager::SerialManagerListener,
                      public SerialDevice::SerialDeviceListener
    {
        void portAdded (SerialDeviceInfo* info) override          { add ("added " + info->port); }
        void portRemoved (SerialDeviceInfo* info) override        { add ("removed " + info->port); }
        void portOpened (SerialDevice*) override                  { add ("opened"); }
        void portClosed (SerialDevice*) override                  { add ("closed"); }
        void portRemoved (SerialDevice*) override                 { add ("device removed"); }

        // Data is kept apart from the events, so received bytes cannot disturb the event sequences
        // that tests compare.
        void serialDataReceived (const juce::var& data) override
        {
            const juce::ScopedLock sl (lock);
            received.add (data);
        }

        void add (const juce::String& e)
        {
            const juce::ScopedLock sl (lock);
            events.add (e);
        }

        // Returns a copy made under the lock, so callers can walk it while further notifications
        // are recorded.
        juce::StringArray getEvents() const         { const juce::ScopedLock sl (lock); return events; }
        juce::Array<juce::var> getReceived() const  { const juce::ScopedLock sl (lock); return received; }

        juce::CriticalSection lock;
        juce::StringArray events;
        juce::Array<juce::var> received;
    };

    /** A manager of its own, so the test sees exactly its own scans. */
    struct SerialManagerTest : public ::testing::Test
    {
        void SetUp() override
        {
            ASSERT_TRUE (pty.isValid());
            // The manager has already scanned during its construction, so the machine's own ports
            // are not recorded as added.
            manager.addSerialManagerListener (&recorder);
        }

        // The recorder outlives the manager and the pty, whose teardown still announces.
        SerialRecorder recorder;
        SerialManager manager;
        // Declared after the manager and so destroyed before it: the widget's destructor still
        // calls updateDeviceList on that manager.
        PtyWidget pty { &manager };
    };
}

TEST_F (SerialManagerTest, ScanLogsAndAnnouncesPortsThatComeAndGo)
{
    const auto path = pty.getSlavePath();
    const auto description = pty.label();

    LogCapture log;
    pty.plug();

    EXPECT_EQ (recorder.getEvents(), juce::StringArray ("added " + path));
    auto* info = pty.info();
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->deviceID, description);
    EXPECT_EQ (info->label, description);
    EXPECT_EQ (log.count ("SerialManager::Port Added : \n" + path + ", " + description
                          + "\nHardwareID : " + info->hardwareID + "\nPID / VID : 0x0 / 0x0"), 1) << joined (log.getLines());

    // Known ports are not announced again.
    manager.updateDeviceList();
    EXPECT_EQ (recorder.getEvents().size(), 1);

    pty.unplug();
    EXPECT_EQ (recorder.getEvents(), juce::StringArray ("added " + path, "removed " + path));
    EXPECT_EQ (log.count ("SerialManager::Port Removed : \n" + path), 1);
    EXPECT_EQ (pty.info(), nullptr);
}

TEST_F (SerialManagerTest, OneSharedDevicePerPortReleasedByItsLastUser)
{
    pty.plug();
    auto* info = pty.info();
    ASSERT_NE (info, nullptr);

    EXPECT_EQ (manager.getPort (info, false), nullptr);

    auto* device = manager.getPort (info, true);
    ASSERT_NE (device, nullptr);
    EXPECT_TRUE (device->isOpen());
    EXPECT_EQ (device->getMode(), SerialDevice::LINES);
    EXPECT_EQ (manager.findPort (info->deviceID, info->port), device);
    // Both arguments have to match: the right device ID with another path finds nothing.
    EXPECT_EQ (manager.findPort (info->deviceID, "/dev/other"), nullptr);

    SerialRecorder a, b;
    device->addSerialDeviceListener (&a);
    device->addSerialDeviceListener (&b);
    device->addSerialDeviceListener (&a);
    // Three calls but two listeners: adding a twice counts once, so a single removal is enough for
    // it to leave.
    EXPECT_EQ (device->getNumSerialDeviceListeners(), 2);

    device->removeSerialDeviceListener (&a);
    EXPECT_EQ (manager.openedPorts.size(), 1);

    // The last listener leaving makes the manager drop the device, so the pointer must not be used
    // from here on.
    device->removeSerialDeviceListener (&b);
    EXPECT_EQ (manager.openedPorts.size(), 0);
    // A listener that has left is not told about the port closing.
    EXPECT_TRUE (b.getEvents().isEmpty()) << joined (b.getEvents());

    // A device that is no longer listed is left alone.
    SerialDevice stray (nullptr, info, &manager);
    // The stray device lives on the stack, so removePort must not delete a device it does not find
    // in its list.
    manager.removePort (&stray);
    EXPECT_EQ (manager.openedPorts.size(), 0);
}

TEST_F (SerialManagerTest, LinesModeCutsAtNewlinesAndAtTheLengthLimit)
{
    pty.plug();
    auto* device = manager.getPort (pty.info(), true);
    ASSERT_NE (device, nullptr);
    device->addSerialDeviceListener (&recorder);

    // A line split over two writes is still one line.
    ASSERT_TRUE (pty.writeMaster ("hello\nwor"));
    // The pause gives the reader time to take "wor" on its own, so that the line has to be joined
    // across two reads.
    juce::Thread::sleep (50);
    ASSERT_TRUE (pty.writeMaster ("ld\n"));
    ASSERT_TRUE (pumpUntil ([&] { return recorder.getReceived().size() >= 2; }, 3000));
    EXPECT_EQ (recorder.getReceived()[0].toString(), "hello\n");
    EXPECT_EQ (recorder.getReceived()[1].toString(), "world\n");

    const std::string longLine (SerialReadThread::maxLineLength + 100, 'x');
    ASSERT_TRUE (pty.writeMaster (longLine + "\n"));
    ASSERT_TRUE (pumpUntil ([&] { return recorder.getReceived().size() >= 4; }, 5000));
    // The line is 100 characters over the limit. Its first piece is exactly maxLineLength long and
    // has no newline; the second holds the other 100 characters and the newline, 101 in all.
    EXPECT_EQ (recorder.getReceived()[2].toString().length(), (int) SerialReadThread::maxLineLength);
    EXPECT_EQ (recorder.getReceived()[3].toString(), juce::String (std::string (100, 'x') + "\n"));

    device->removeSerialDeviceListener (&recorder);
}

TEST_F (SerialManagerTest, RawModeDeliversBytesAsTheyCome)
{
    pty.plug();
    auto* device = manager.getPort (pty.info(), true);
    ASSERT_NE (device, nullptr);
    // A fresh device is in LINES mode, so the mode is changed before a listener or any data
    // arrives.
    device->setMode (SerialDevice::RAW);
    device->addSerialDeviceListener (&recorder);

    // The zero byte would cut short a C string, 0x0A would end a line, and 0xFF is never valid in
    // UTF-8, so handling these bytes as text would show.
    const auto sent = bytes ({ 0x7E, 0x00, 0x0A, 0xFF, 0xE7 });
    ASSERT_TRUE (pty.writeMaster (sent));

    std::string got;
    ASSERT_TRUE (pumpUntil ([&]
    {
        // The bytes may come in several blocks, so each poll rebuilds the string from everything
        // received so far.
        got.clear();
        for (auto& v : recorder.getReceived())
            if (auto* block = v.getBinaryData())
                got.append (static_cast<const char*> (block->getData()), block->getSize());
        return got.size() >= sent.size();
    }, 3000));
    EXPECT_EQ (hex (got), hex (sent));

    // And what the device writes reaches the widget unchanged.
    EXPECT_EQ (device->writeBytes ({ 1, 2, 0xE7 }), 3);
    EXPECT_EQ (hex (pty.expectBytes (3)), "01 02 E7");

    device->removeSerialDeviceListener (&recorder);
}

TEST_F (SerialManagerTest, UnpluggedOpenPortIsAnnouncedThenDeleted)
{
    pty.plug();
    auto* device = manager.getPort (pty.info(), true);
    ASSERT_NE (device, nullptr);
    device->addSerialDeviceListener (&recorder);

    pty.unplug();

    // The recorder listens to both the manager and the device, hence one sequence: the port's
    // removal comes first, then the device closes and is removed.
    EXPECT_EQ (recorder.getEvents(), juce::StringArray ("added " + pty.getSlavePath(), "removed " + pty.getSlavePath(),
                                                        "closed", "device removed"));
    EXPECT_EQ (manager.openedPorts.size(), 0);

    // Plugged in again: a new port, opened only on request.
    pty.plug();
    EXPECT_EQ (manager.getPort (pty.info(), false), nullptr);
}

TEST_F (SerialManagerTest, PortThatCannotBeOpenedIsLoggedAndNotKept)
{
    SerialDeviceInfo missing ("/nonexistent/ttyUSB9", "Missing (ttyUSB9)", "USB\\VID_0403&PID_6001", 0x403, 0x6001);

    LogCapture log;
    EXPECT_EQ (manager.getPort (&missing, true), nullptr);
    EXPECT_TRUE (log.anyLineContains ("SerialManager::!!!Error trying to open port /nonexistent/ttyUSB9\n")) << joined (log.getLines());
    EXPECT_EQ (manager.openedPorts.size(), 0);
}

TEST (SerialManagerLifetime, DeletingTheManagerClosesAndRemovesOpenDevices)
{
    PseudoTerminal pty;
    ASSERT_TRUE (pty.isValid());
    // Registered before the manager exists, so the scan during its construction finds the port
    // without a call to updateDeviceList.
    serial::addExtraPort (pty.getSlavePath());

    SerialRecorder recorder;
    {
        SerialManager manager;
        SerialDeviceInfo* info = nullptr;
        for (auto* i : manager.portInfos)
            if (i->port == pty.getSlavePath())
                info = i;
        ASSERT_NE (info, nullptr);

        auto* device = manager.getPort (info, true);
        ASSERT_NE (device, nullptr);
        // The recorder listens to the device alone, so the final sequence has no "added" entry.
        device->addSerialDeviceListener (&recorder);
    }

    serial::removeExtraPort (pty.getSlavePath());
    EXPECT_EQ (recorder.getEvents(), juce::StringArray ("closed", "device removed"));
}

namespace
{
    /** The shared manager's timer must be gone before JUCE shuts down. */
    struct SerialManagerShutdown : public ::testing::Environment
    {
        void TearDown() override { SerialManager::deleteInstance(); }
    };

    // GoogleTest takes ownership of the environment and runs its TearDown after the last test. The
    // static initialiser registers it before the run starts.
    [[maybe_unused]] auto* const serialManagerShutdown = ::testing::AddGlobalTestEnvironment (new SerialManagerShutdown());
}
