/*
 * Drives the serial port class through a pseudo-terminal, so real tty calls run without hardware.
 * The fixture opens the port on the slave side with a 300 ms time limit, and the tests play the
 * device by writing and reading the master side. Line settings are read back through the separate
 * slave descriptor that the pseudo-terminal holds open, so they show what reached the kernel and
 * not what the port remembers. The timing checks use wide upper bounds, so that a slow machine
 * doesn't fail them.
 */
#include <gtest/gtest.h>

#include "Common/Serial/lib/serial/Serial.h"
#include "PseudoTerminal.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <atomic>
#include <thread>

using lumivar::test::PseudoTerminal;
using Clock = std::chrono::steady_clock;

namespace
{
    long long millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - start).count();
    }

    std::string allByteValues()
    {
        std::string bytes;
        // The counter is an int because a char can't hold 256, so the loop would never end.
        for (int i = 0; i < 256; ++i)
            bytes.push_back ((char) i);
        return bytes;
    }

    /** The line settings of a tty as the kernel holds them. */
    termios2 settingsOf (const PseudoTerminal& pty)
    {
        // termios2 carries both speeds as plain numbers, so rates without a B constant, such as
        // 250000 and 31250, can be compared directly.
        termios2 t {};
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which doesn't compile
        // in a function that returns one. On failure the caller gets the zeroed struct.
        EXPECT_EQ (::ioctl (pty.getObserver(), TCGETS2, &t), 0);
        return t;
    }

    class SerialOnPty : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A failed ASSERT in SetUp keeps the test body from running, so the tests can use port
            // without checking it.
            ASSERT_TRUE (pty.isValid());
            // The lower bounds of 250 ms in the tests below rely on these 300 ms. Change them
            // together.
            port = std::make_unique<serial::Serial> (pty.getSlavePath(), 115200, serial::Timeout::simple (300));
            ASSERT_TRUE (port->isOpen());
        }

        // Polls for up to two seconds, since bytes written to the master needn't be readable on
        // the slave at once. The final comparison is for equality, so surplus bytes fail as well
        // as missing ones.
        bool waitForAvailable (size_t count)
        {
            const auto start = Clock::now();
            while (port->available() < count && millisecondsSince (start) < 2000)
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            return port->available() == count;
        }

        // Declared before port and so destroyed after it: the port still has a live master side
        // while it closes.
        PseudoTerminal pty;
        std::unique_ptr<serial::Serial> port;
    };
}

TEST_F (SerialOnPty, BytesTravelUnchangedBothWays)
{
    // Every byte value, so CR/LF translation, echo, signals or XON/XOFF
    // handling left on in the line settings would show.
    const auto bytes = allByteValues();

    EXPECT_EQ (port->write (bytes), bytes.size());
    port->flush();
    EXPECT_EQ (pty.readMaster (bytes.size()), bytes);

    ASSERT_TRUE (pty.writeMaster (bytes));
    ASSERT_TRUE (waitForAvailable (bytes.size()));

    // The one byte already in the vector tells appending from overwriting: 256 bytes read must
    // leave 257.
    std::vector<uint8_t> received { 0xAA };
    EXPECT_EQ (port->read (received, bytes.size()), bytes.size());
    ASSERT_EQ (received.size(), bytes.size() + 1);
    EXPECT_EQ (received.front(), 0xAA); // appended, not overwritten
    EXPECT_EQ (std::string (received.begin() + 1, received.end()), bytes);
    EXPECT_EQ (port->available(), 0u);

    // Nothing the port wrote came back as an echo.
    EXPECT_EQ (pty.readMaster (1, 50), "");
}

TEST_F (SerialOnPty, ReadsStopAtTheirTimeLimits)
{
    // Nothing comes: the read gives up after its time.
    auto start = Clock::now();
    EXPECT_EQ (port->read (10), "");
    auto elapsed = millisecondsSince (start);
    // Slightly under the 300 ms limit, to leave room for timer rounding.
    EXPECT_GE (elapsed, 250);
    EXPECT_LT (elapsed, 1500);

    // Part of the count comes: that part is returned at the time limit.
    ASSERT_TRUE (pty.writeMaster ("abc"));
    start = Clock::now();
    EXPECT_EQ (port->read (10), "abc");
    EXPECT_LT (millisecondsSince (start), 1500);

    // With a gap limit between bytes, a pause ends the read long before the total.
    port->setTimeout ({ 50, 5000, 0, 1000, 0 });
    ASSERT_TRUE (pty.writeMaster ("xy"));
    start = Clock::now();
    EXPECT_EQ (port->read (10), "xy");
    // Two seconds lies between the 50 ms gap limit and the 5000 ms total, so passing shows that
    // the gap ended the read.
    EXPECT_LT (millisecondsSince (start), 2000);

    // No time limit at all: what is waiting, at once.
    port->setTimeout ({});
    start = Clock::now();
    EXPECT_EQ (port->read (10), "");
    EXPECT_LT (millisecondsSince (start), 100);
}

TEST_F (SerialOnPty, ReadLineStopsAtEndOfLineSizeOrSilence)
{
    // All lines arrive in one write, so each readLine must leave what follows its own line for the
    // next call.
    ASSERT_TRUE (pty.writeMaster ("one\ntwo\r\nabcdefgh\npartial"));

    EXPECT_EQ (port->readLine(), "one\n");
    EXPECT_EQ (port->readLine (65536, "\r\n"), "two\r\n");
    // The size limit cuts "abcdefgh\n" after four characters. The next call has to continue at
    // "efgh\n", with nothing skipped.
    EXPECT_EQ (port->readLine (4), "abcd");
    EXPECT_EQ (port->readLine(), "efgh\n");

    const auto start = Clock::now();
    // "partial" has no line end, so it comes back only once the 300 ms are over.
    EXPECT_EQ (port->readLine(), "partial");
    EXPECT_GE (millisecondsSince (start), 250);
    EXPECT_EQ (port->readLine(), "");
}

TEST_F (SerialOnPty, FramingSettingsReachTheLine)
{
    struct Case
    {
        uint32_t baud;
        serial::ByteSize size;
        serial::Parity parity;
        serial::StopBits stops;
        serial::FlowControl flow;
        tcflag_t expectedSize, expectedParity;
        bool twoStops, hardwareFlow, softwareFlow;
    };
    // The rows run in turn on one open port, so each must also clear what the row before it set:
    // the second row expects the first row's two stop bits gone, the fourth expects hardware flow
    // control off again.
    const Case cases[] = {
        { 250000, serial::ByteSize::eight, serial::Parity::none, serial::StopBits::two, serial::FlowControl::none, CS8, 0, true, false, false },
        { 115200, serial::ByteSize::eight, serial::Parity::none, serial::StopBits::one, serial::FlowControl::none, CS8, 0, false, false, false },
        { 9600, serial::ByteSize::seven, serial::Parity::even, serial::StopBits::one, serial::FlowControl::hardware, CS7, PARENB, false, true, false },
        { 57600, serial::ByteSize::eight, serial::Parity::odd, serial::StopBits::one, serial::FlowControl::software, CS8, PARENB | PARODD, false, false, true },
        { 31250, serial::ByteSize::five, serial::Parity::space, serial::StopBits::onePointFive, serial::FlowControl::none, CS5, PARENB | CMSPAR, true, false, false },
    };

    for (auto& c : cases)
    {
        port->setBaudRate (c.baud);
        port->setByteSize (c.size);
        port->setParity (c.parity);
        port->setStopBits (c.stops);
        port->setFlowControl (c.flow);

        const auto t = settingsOf (pty);
        EXPECT_EQ (t.c_ospeed, c.baud);
        EXPECT_EQ (t.c_ispeed, c.baud);
        // The pty driver forces eight bits without parity on every change;
        // only the bits it leaves alone can be seen here.
        EXPECT_EQ (t.c_cflag & CSIZE, (tcflag_t) CS8) << c.baud;
        // PARENB is masked out on both sides because the driver clears it. Odd parity still shows
        // as PARODD and space parity as CMSPAR, while even parity leaves 0.
        EXPECT_EQ (t.c_cflag & (PARODD | CMSPAR), c.expectedParity & (PARODD | CMSPAR)) << c.baud;
        EXPECT_EQ ((t.c_cflag & CSTOPB) != 0, c.twoStops) << c.baud;
        EXPECT_EQ ((t.c_cflag & CRTSCTS) != 0, c.hardwareFlow) << c.baud;
        EXPECT_EQ ((t.c_iflag & IXON) != 0, c.softwareFlow) << c.baud;
        EXPECT_EQ (port->getBaudRate(), c.baud);
    }

    EXPECT_THROW (port->setBaudRate (0), serial::SerialException);
    // The refused rate must not replace the last good one, which is that of the final row.
    EXPECT_EQ (port->getBaudRate(), 31250u);
}

TEST_F (SerialOnPty, SettingsMadeWhileClosedApplyOnOpen)
{
    // SetUp opened the port at 115200 with one stop bit, so the values found after reopening can
    // only come from the calls made while it was closed.
    port->close();
    EXPECT_FALSE (port->isOpen());
    port->setBaudRate (250000);
    port->setStopBits (serial::StopBits::two);
    port->open();
    ASSERT_TRUE (port->isOpen());

    const auto t = settingsOf (pty);
    EXPECT_EQ (t.c_ospeed, 250000u);
    EXPECT_NE (t.c_cflag & CSTOPB, 0u);
    // In canonical mode the tty would hold bytes back until a line end, which breaks binary data.
    EXPECT_EQ (t.c_lflag & ICANON, 0u);
}

TEST_F (SerialOnPty, BreakAndModemLinesWorkWithoutModemLines)
{
    // A pty has no modem lines and no break: the DMX framing calls must pass.
    EXPECT_NO_THROW ({
        port->setBreak (true);
        port->setBreak (false);
        port->sendBreak (5);
        port->setRTS (false);
        port->setDTR (false);
        port->setRTS (true);
        port->setDTR (true);
    });

    // The line still carries data afterwards.
    EXPECT_EQ (port->write (std::string ("\x00\x01\x02", 3)), 3u);
    EXPECT_NO_THROW (port->flush());
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    EXPECT_EQ (pty.readMaster (3), std::string ("\x00\x01\x02", 3));
}

TEST_F (SerialOnPty, FlushInputDiscardsWaitingBytes)
{
    ASSERT_TRUE (pty.writeMaster ("stale bytes"));
    // Without this wait the flush could run before the bytes arrive, and they would turn up in the
    // read of "fresh".
    ASSERT_TRUE (waitForAvailable (11));
    port->flushInput();
    EXPECT_EQ (port->available(), 0u);

    ASSERT_TRUE (pty.writeMaster ("fresh"));
    EXPECT_EQ (port->read (5), "fresh");
}

TEST_F (SerialOnPty, LostDeviceIsAnErrorNotAnEmptyRead)
{
    // Closing the master hangs up the slave, much as unplugging an adapter does. Both kinds of
    // read must then throw, because an empty result already means that the time ran out.
    pty.closeMaster();
    EXPECT_THROW (port->read (1), serial::IOException);
    EXPECT_THROW (port->readLine(), serial::IOException);
    EXPECT_NO_THROW (port->close());
    EXPECT_FALSE (port->isOpen());
}

TEST_F (SerialOnPty, CloseWakesAWaitingRead)
{
    // Ten seconds is beyond both limits below, so the read can finish in time only if close()
    // wakes it.
    port->setTimeout (serial::Timeout::simple (10000));

    std::atomic<bool> finished { false };
    std::string got = "unset";
    std::thread reader ([&]
    {
        // The read may return empty or find the port closed, and both are accepted. Another
        // exception type would escape the thread and terminate the whole test program.
        try { got = port->read (10); }
        catch (const serial::PortNotOpenedException&) { got = "not open"; }
        finished = true;
    });

    // Gives the reader time to be inside read() when the port closes. If it is late, it gets the
    // "not open" result instead.
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    const auto start = Clock::now();
    port->close();
    EXPECT_LT (millisecondsSince (start), 2000);

    while (! finished && millisecondsSince (start) < 5000)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    EXPECT_TRUE (finished.load());
    // The join comes before got is read: the loop above can also end by time, with the reader
    // still running.
    reader.join();
    EXPECT_TRUE (got == "" || got == "not open") << got;
    EXPECT_FALSE (port->isOpen());
}

TEST_F (SerialOnPty, ReadAndWriteFromTwoThreadsAtOnce)
{
    // The device echoes; one thread writes while another reads.
    std::atomic<bool> stop { false };
    std::thread echo ([&]
    {
        while (! stop)
        {
            // The short time limit lets the thread look at stop again soon when no data comes.
            const auto chunk = pty.readMaster (512, 20);
            if (! chunk.empty())
                pty.writeMaster (chunk);
        }
    });

    std::string sent;
    // i * 7 alone repeats every 256 bytes. Adding i / 256 shifts each block by one, so byte 0 is 0
    // but byte 256 is 1, and a lost or swapped block shows.
    for (int i = 0; i < 20000; ++i)
        sent.push_back ((char) ((i * 7 + i / 256) & 0xff));

    std::thread writer ([&]
    {
        for (size_t i = 0; i < sent.size(); i += 500)
            port->write (sent.substr (i, 500));
    });

    std::string received;
    const auto start = Clock::now();
    // A read may return only part of the count at its time limit, so the parts are gathered until
    // all 20000 bytes are back or ten seconds have passed.
    while (received.size() < sent.size() && millisecondsSince (start) < 10000)
        received += port->read (sent.size() - received.size());

    writer.join();
    // The echo thread stops last: until everything has been received, it still has to drain the
    // writer's bytes and send them back.
    stop = true;
    echo.join();
    EXPECT_EQ (received.size(), sent.size());
    // Compared as a bool, so that a failure doesn't print 20000 bytes of binary data.
    EXPECT_TRUE (received == sent);
}

TEST (Serial, ClosedPortAndBadPaths)
{
    serial::Serial port;
    EXPECT_FALSE (port.isOpen());
    // Unlike the calls below, available() answers 0 on a closed port and doesn't throw.
    EXPECT_EQ (port.available(), 0u);
    EXPECT_THROW (port.read (1), serial::PortNotOpenedException);
    EXPECT_THROW (port.readLine(), serial::PortNotOpenedException);
    EXPECT_THROW (port.write (std::string ("x")), serial::PortNotOpenedException);
    EXPECT_THROW (port.flush(), serial::PortNotOpenedException);
    EXPECT_THROW (port.setBreak (true), serial::PortNotOpenedException);
    EXPECT_THROW (port.setRTS (true), serial::PortNotOpenedException);
    EXPECT_THROW (port.setDTR (true), serial::PortNotOpenedException);
    EXPECT_NO_THROW (port.close());
    // The port was made without a path, so there is nothing to open.
    EXPECT_THROW (port.open(), serial::SerialException);

    // createTempFile only picks an unused name, so the directory still has to be made.
    const auto dir = juce::File::createTempFile ("serial");
    ASSERT_TRUE (dir.createDirectory());
    const auto plainFile = dir.getChildFile ("notATty");
    ASSERT_TRUE (plainFile.replaceWithText ("data"));

    // Two different failures: a path that doesn't exist, and a file that opens but is no terminal.
    // Both must give a system error number and name the path.
    for (auto& path : { dir.getChildFile ("missing").getFullPathName(), plainFile.getFullPathName() })
    {
        try
        {
            serial::Serial bad (path);
            ADD_FAILURE() << "opened " << path;
        }
        catch (const serial::IOException& e)
        {
            EXPECT_NE (e.getErrorNumber(), 0);
            EXPECT_TRUE (juce::String (e.what()).contains (path)) << e.what();
        }
    }
    dir.deleteRecursively();

    PseudoTerminal pty;
    ASSERT_TRUE (pty.isValid());
    serial::Serial open (pty.getSlavePath());
    // Opening twice is an error, but it must leave the first connection open.
    EXPECT_THROW (open.open(), serial::SerialException);
    EXPECT_TRUE (open.isOpen());
}
