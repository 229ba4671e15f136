/*
 * Drives a Linux tty with non-blocking reads and writes, leaving the waiting to poll so that it
 * can be limited in time and cut short. Serial passes its calls on to SerialImpl, where an
 * operation takes readLock or writeLock, checks that the port is open and works on fd.
 * settingsLock is the innermost lock and is held just long enough to copy or change a field.
 * Settings are recorded first and applied by configure, at once on an open port or else by the
 * next open. Closing wakes waiting operations, then takes both locks.
 */
#include "Serial.h"

// The kernel's termios2 carries any baud rate (BOTHER); glibc's <termios.h>
// cannot be included beside it, so this file talks to the tty by ioctl alone.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace serial
{

namespace
{
    using Clock = std::chrono::steady_clock;

    // The steady clock is used so that setting the system time neither stretches nor cuts a wait.
    Clock::time_point deadlineAfter (uint64_t milliseconds)
    {
        return Clock::now() + std::chrono::milliseconds (milliseconds);
    }

    // A deadline already passed gives 0, and a very distant one is cut to what poll's int can
    // hold. Fractions are dropped, so with 0.6 ms left the answer is 0 and the time counts as up.
    int millisecondsUntil (Clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();
        return (int) juce::jlimit<int64_t> (0, std::numeric_limits<int>::max(), left);
    }

    // Drivers without modem lines (pseudo-terminals, some adapters) answer so.
    bool meansNoModemLines (int error)
    {
        return error == ENOTTY || error == EINVAL || error == EOPNOTSUPP;
    }
}

class Serial::SerialImpl
{
public:
    struct Settings
    {
        uint32_t baudRate;
        ByteSize byteSize;
        Parity parity;
        StopBits stopBits;
        FlowControl flowControl;
    };

    SerialImpl (const juce::String& portName, Timeout t, Settings s)
        : port (portName), timeout (t), settings (s)
    {
        // Checked before the pipe is made: a constructor that throws gets no destructor call, so
        // the pipe's descriptors would stay open.
        checkBaudRate (s.baudRate);
        // Neither end blocks, so close can write its wake-up byte without waiting and can read the
        // pipe until it is empty. O_CLOEXEC keeps the descriptors out of programs started from
        // this one.
        if (::pipe2 (wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
            throw IOException ("Could not create the wake-up pipe of a serial port", errno);
    }

    ~SerialImpl()
    {
        // close may throw, which a destructor must not let out. The pipe goes last because close
        // still uses it.
        try { close(); } catch (...) {}
        ::close (wakePipe[0]);
        ::close (wakePipe[1]);
    }

    //==============================================================================
    void open()
    {
        // scoped_lock takes the two mutexes without risk of deadlock, whichever order another
        // thread holds them in.
        std::scoped_lock locks (readLock, writeLock);

        const auto name = getPort();
        if (name.isEmpty())
            throw SerialException ("Cannot open a serial port without a port name");
        if (fd >= 0)
            throw SerialException ("Serial port " + name.toStdString() + " is already open");

        // O_NOCTTY keeps the port from becoming the program's controlling terminal. O_NONBLOCK
        // keeps the open from waiting for a carrier signal, and makes later reads and writes
        // return at once so that waitFor can do the waiting.
        const int newFd = ::open (name.toRawUTF8(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (newFd < 0)
            throw IOException ("Could not open " + name.toStdString(), errno);

        // Only a terminal device answers this request, so an ordinary file given as a port is
        // refused here.
        termios2 probe {};
        if (::ioctl (newFd, TCGETS2, &probe) != 0)
        {
            // Saved first, because the close that follows may overwrite errno.
            const int error = errno;
            ::close (newFd);
            throw IOException (name.toStdString() + " is not a serial port", error);
        }

        // Another program writing into a DMX line would garble it.
        ::ioctl (newFd, TIOCEXCL);

        try
        {
            // Runs on the local descriptor: until the port is fully set up, isOpen stays false and
            // a failure has only newFd to close.
            configure (newFd);
        }
        catch (...)
        {
            ::close (newFd);
            throw;
        }

        fd = newFd;
        // Opening again is what lets limited writes through after a timeout.
        writeTimedOut = false;
    }

    bool isOpen() const { return fd >= 0; }
    bool hasWriteTimedOut() const { return writeTimedOut; }

    void close()
    {
        if (fd < 0)
            return;

        // Wake a read or write that waits, then wait for it to leave.
        closing = true;
        // Flag and byte are both needed: the flag stops a wait that has not begun, the byte ends
        // one already inside poll. The result is ignored because a full pipe wakes the waiters
        // just as well.
        [[maybe_unused]] auto w = ::write (wakePipe[1], "x", 1);

        std::scoped_lock locks (readLock, writeLock);

        char drain[16];
        // A byte left in the pipe would end every wait at once after the port is opened again.
        while (::read (wakePipe[0], drain, sizeof (drain)) > 0) {}
        closing = false;

        // Another thread may have closed the port while this one waited for the locks.
        if (fd < 0)
            return;

        // fd is cleared before the system call, so the port counts as closed even when that call
        // reports an error. The call is not repeated: Linux gives the descriptor up even then, and
        // its number may already belong to another file.
        const int oldFd = fd.exchange (-1);
        if (::close (oldFd) != 0 && errno != EINTR)
            throw IOException ("Error while closing " + getPort().toStdString(), errno);
    }

    //==============================================================================
    void setPort (const juce::String& name)
    {
        // Changes the name alone. An open port keeps its descriptor, and the new name is used by
        // the next open.
        std::scoped_lock lock (settingsLock);
        port = name;
    }

    juce::String getPort() const
    {
        std::scoped_lock lock (settingsLock);
        return port;
    }

    void setTimeout (const Timeout& t)
    {
        std::scoped_lock lock (settingsLock);
        timeout = t;
    }

    Timeout getTimeout() const
    {
        std::scoped_lock lock (settingsLock);
        return timeout;
    }

    template <typename Change>
    void changeSettings (Change&& change)
    {
        // Held throughout, so that the descriptor cannot be closed during the change and two
        // changes cannot mix. settingsLock is released before configure runs, because configure
        // takes it again through getSettings and a std::mutex cannot be locked twice by one
        // thread.
        std::scoped_lock lock (writeLock);
        Settings previous;
        {
            std::scoped_lock guard (settingsLock);
            previous = settings;
            change (settings);
        }
        // On a closed port the change is just recorded; open applies it and reports values that do
        // not work.
        if (fd < 0)
            return;

        try
        {
            configure (fd);
        }
        catch (...)
        {
            // Keep the settings in force and on record the same.
            {
                std::scoped_lock guard (settingsLock);
                settings = previous;
            }
            // Puts the device back too, since the failed attempt may have reached it. A second
            // failure is dropped so that the caller gets the first error.
            try { configure (fd); } catch (...) {}
            throw;
        }
    }

    Settings getSettings() const
    {
        std::scoped_lock lock (settingsLock);
        return settings;
    }

    static void checkBaudRate (uint32_t baud)
    {
        if (baud == 0)
            throw SerialException ("A baud rate of 0 is not valid");
    }

    //==============================================================================
    size_t available()
    {
        // Shares readLock with the reads, so it waits while another thread is reading. A closed
        // port reports 0 rather than an error.
        std::scoped_lock lock (readLock);
        if (fd < 0)
            return 0;

        int count = 0;
        if (::ioctl (fd, FIONREAD, &count) != 0)
            throw IOException ("Could not ask " + getPort().toStdString() + " for waiting bytes", errno);
        return (size_t) juce::jmax (0, count);
    }

    size_t read (uint8_t* buffer, size_t size)
    {
        std::scoped_lock lock (readLock);
        requireOpen ("read");
        const auto t = getTimeout();
        // The time allowed grows with the size asked for: a constant of 50 and a multiplier of 10
        // give 90 ms for 4 bytes. The casts keep the sum from overflowing 32 bits.
        return readLocked (buffer, size, (uint64_t) t.readConstant + (uint64_t) t.readMultiplier * size, t.interByte);
    }

    std::string readLine (size_t maxSize, const std::string& eol)
    {
        std::scoped_lock lock (readLock);
        requireOpen ("readLine");
        const auto t = getTimeout();
        // This limit starts anew for each byte, so it bounds the silence between bytes and not the
        // whole line. With a constant of 50 and a multiplier of 10, a line may go on for as long
        // as no byte takes more than 60 ms.
        const uint64_t waitPerByte = (uint64_t) t.readConstant + t.readMultiplier;

        std::string line;
        while (line.size() < maxSize)
        {
            // Bytes are fetched singly so that nothing after the line end is taken from the port;
            // it stays there for the next call.
            uint8_t byte = 0;
            if (readLocked (&byte, 1, waitPerByte, Timeout::noLimit) == 0)
                break;

            line.push_back ((char) byte);
            // Compares the tail of the line, which allows ends of several characters such as
            // "\r\n". The end stays in the result, and an empty eol matches nothing, leaving size
            // and time as the limits.
            if (! eol.empty() && line.size() >= eol.size()
                 && line.compare (line.size() - eol.size(), eol.size(), eol) == 0)
                break;
        }
        return line;
    }

    size_t write (const uint8_t* data, size_t size)
    {
        std::scoped_lock lock (writeLock);
        requireOpen ("write");
        const auto t = getTimeout();
        // With both values at zero the write does not wait at all: it returns the number of bytes
        // the kernel took at once, without an error.
        const bool limited = t.writeConstant != 0 || t.writeMultiplier != 0;

        // A device that stopped taking bytes is not waited for again.
        if (limited && writeTimedOut)
            throw IOException ("Timed out writing to " + getPort().toStdString(), ETIMEDOUT);

        // One deadline for the whole write; progress does not extend it. A constant of 100 and a
        // multiplier of 2 allow 200 ms for 50 bytes.
        const auto deadline = deadlineAfter ((uint64_t) t.writeConstant + (uint64_t) t.writeMultiplier * size);

        size_t done = 0;
        while (done < size)
        {
            // The kernel may take just a part: if 200 of 513 bytes go in, the next round offers
            // the remaining 313 from offset 200.
            const auto n = ::write (fd, data + done, size - done);
            if (n > 0)
            {
                done += (size_t) n;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // EAGAIN means the output buffer is full, which is worth waiting for; other errors end
            // the write.
            if (n < 0 && errno != EAGAIN)
                throw IOException ("Could not write to " + getPort().toStdString(), errno);

            if (! waitFor (POLLOUT, millisecondsUntil (deadline)))
            {
                // A write cut short by close returns its count and leaves no timeout mark, as the
                // device itself did not stall.
                if (limited && ! closing)
                {
                    writeTimedOut = true;
                    throw IOException ("Timed out writing to " + getPort().toStdString(), ETIMEDOUT);
                }
                break;
            }
        }
        return done;
    }

    void flush()
    {
        std::scoped_lock lock (writeLock);
        requireOpen ("flush");
        const auto t = getTimeout();

        // The kernel's own drain cannot be interrupted, so when a write time
        // limit is set, wait for the queue here first and drain only what is left.
        if (t.writeConstant != 0 || t.writeMultiplier != 0)
        {
            // A driver that cannot report its queue is treated as having an empty one, which leads
            // straight to the drain below.
            int queued = 0;
            if (::ioctl (fd, TIOCOUTQ, &queued) != 0)
                queued = 0;

            const auto deadline = deadlineAfter ((uint64_t) t.writeConstant + (uint64_t) t.writeMultiplier * (uint64_t) juce::jmax (0, queued));
            while (queued > 0)
            {
                // Leaves quietly so that close, which is waiting for writeLock, can go on.
                if (closing)
                    return;
                if (Clock::now() >= deadline)
                {
                    // The same mark that write sets, so later limited writes fail at once until
                    // the port is reopened.
                    writeTimedOut = true;
                    throw IOException ("Timed out waiting for " + getPort().toStdString() + " to send its bytes", ETIMEDOUT);
                }

                // The queue is polled every millisecond, which lets the loop notice both a close
                // and the deadline.
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
                if (::ioctl (fd, TIOCOUTQ, &queued) != 0)
                    queued = 0;
            }
        }

        // With a nonzero argument this request sends no break; it waits until the output has gone
        // out. A signal may interrupt it, in which case it is started again.
        while (::ioctl (fd, TCSBRK, 1) != 0)
            if (errno != EINTR)
                throw IOException ("Could not drain " + getPort().toStdString(), errno);
    }

    void discard (int queue, const char* what)
    {
        // Takes writeLock for the input queue as well, so a read that is waiting for bytes does
        // not hold this up.
        std::scoped_lock lock (writeLock);
        requireOpen (what);
        if (::ioctl (fd, TCFLSH, queue) != 0)
            throw IOException ("Could not discard the buffered bytes of " + getPort().toStdString(), errno);
    }

    //==============================================================================
    void setBreak (bool level)
    {
        std::scoped_lock lock (writeLock);
        setBreakLocked (level);
    }

    void sendBreak (int durationMs)
    {
        // Kept for the whole break, so no write can fall into it. A close on another thread
        // therefore waits until the break is over.
        std::scoped_lock lock (writeLock);
        setBreakLocked (true);
        std::this_thread::sleep_for (std::chrono::milliseconds (juce::jmax (0, durationMs)));
        setBreakLocked (false);
    }

    void setModemLine (int line, bool level, const char* what)
    {
        std::scoped_lock lock (writeLock);
        requireOpen (what);
        // The set and clear requests touch only the bits passed, so changing RTS leaves DTR as it
        // was. A driver without such lines counts as success.
        int bits = line;
        if (::ioctl (fd, level ? TIOCMBIS : TIOCMBIC, &bits) != 0 && ! meansNoModemLines (errno))
            throw IOException (std::string ("Could not set ") + (line == TIOCM_RTS ? "RTS" : "DTR")
                                   + " of " + getPort().toStdString(), errno);
    }

private:
    void requireOpen (const char* operation) const
    {
        // The caller must hold readLock or writeLock; without one the port could be closed right
        // after this check.
        if (fd < 0)
            throw PortNotOpenedException (std::string ("Serial::") + operation);
    }

    void setBreakLocked (bool level)
    {
        // Expects writeLock to be held already, which lets sendBreak switch the break on and off
        // under a single lock.
        requireOpen ("setBreak");
        if (::ioctl (fd, level ? TIOCSBRK : TIOCCBRK) != 0)
            throw IOException ("Could not change the break state of " + getPort().toStdString(), errno);
    }

    /** Waits until fd is ready for the given event, the port is being closed,
        or the time is up; true only for the first. */
    bool waitFor (short event, int milliseconds)
    {
        // With no time left, poll is skipped. The flag catches a close that began before this
        // wait.
        if (milliseconds <= 0 || closing)
            return false;

        // The wake-up byte is watched but not read here, so that one byte can wake a waiting
        // reader and a waiting writer alike; close empties the pipe after both have left.
        pollfd fds[2] = { { fd, event, 0 }, { wakePipe[0], POLLIN, 0 } };
        const int r = ::poll (fds, 2, milliseconds);
        if (r < 0)
        {
            if (errno == EINTR)
                return true; // the caller tries again and recomputes its time
            throw IOException ("Could not wait on " + getPort().toStdString(), errno);
        }
        // Looked at before the port's own events, so closing wins even when data is ready.
        if (r == 0 || (fds[1].revents & POLLIN) != 0)
            return false;
        if ((fds[0].revents & POLLNVAL) != 0)
            throw IOException (getPort().toStdString() + " is no longer valid", EBADF);
        // An error counts only when the wanted event is absent: bytes that arrived before a
        // hang-up can still be read.
        if ((fds[0].revents & event) == 0 && (fds[0].revents & (POLLERR | POLLHUP)) != 0)
            throw IOException (getPort().toStdString() + " was disconnected", EIO);
        return true;
    }

    size_t readLocked (uint8_t* buffer, size_t size, uint64_t totalMs, uint32_t interByteMs)
    {
        // The caller holds readLock. Reading is tried before any waiting, so a limit of 0 ms still
        // collects the bytes already there.
        const auto deadline = deadlineAfter (totalMs);
        auto lastByte = Clock::now();
        size_t done = 0;

        while (done < size)
        {
            const auto n = ::read (fd, buffer + done, size - done);
            if (n > 0)
            {
                done += (size_t) n;
                lastByte = Clock::now();
                continue;
            }
            if (n == 0)
                throw IOException (getPort().toStdString() + " was disconnected", EIO);
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                throw IOException ("Could not read from " + getPort().toStdString(), errno);

            // The gap limit applies after the first byte. With 1000 ms in total and a gap of 20, a
            // byte arriving at 100 ms moves the end to 120 ms, and the next byte moves it again,
            // but not past the total.
            auto until = deadline;
            if (done > 0 && interByteMs != Timeout::noLimit)
                until = std::min (until, lastByte + std::chrono::milliseconds (interByteMs));

            // Running out of time and being closed are no errors here: the bytes so far are
            // returned, possibly none.
            if (! waitFor (POLLIN, millisecondsUntil (until)))
                break;
        }
        return done;
    }

    void configure (int target)
    {
        // The descriptor is passed in because open calls this before fd is set. The device's
        // current settings are read, altered and written back in one step, so an invalid value
        // below throws before the device is touched.
        const auto wanted = getSettings();
        const auto baud = wanted.baudRate;

        termios2 t {};
        if (::ioctl (target, TCGETS2, &t) != 0)
            throw IOException ("Could not read the settings of " + getPort().toStdString(), errno);

        // Raw bytes both ways: no echo, no line editing, no translation.
        t.c_iflag &= ~(tcflag_t) (IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
        t.c_oflag &= ~(tcflag_t) OPOST;
        t.c_lflag &= ~(tcflag_t) (ECHO | ECHOE | ECHONL | ICANON | ISIG | IEXTEN);
        // CLOCAL ignores the carrier line, so a device that does not drive it is no hang-up; CREAD
        // switches the receiver on.
        t.c_cflag |= CLOCAL | CREAD;
        // With O_NONBLOCK this makes an empty read fail with EAGAIN, so a
        // read of 0 bytes can only mean the device hung up.
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;

        // Any rate, given as a number; input runs at the output rate.
        t.c_cflag &= ~(tcflag_t) (CBAUD | (CBAUD << IBSHIFT));
        // BOTHER tells the kernel to take the rate from the two speed fields rather than from a
        // fixed code.
        t.c_cflag |= BOTHER;
        t.c_ispeed = baud;
        t.c_ospeed = baud;

        // The size is a field of two bits, so the old value has to go first: CS6 set over CS7
        // would read as CS8.
        t.c_cflag &= ~(tcflag_t) CSIZE;
        switch (wanted.byteSize)
        {
            case ByteSize::five:  t.c_cflag |= CS5; break;
            case ByteSize::six:   t.c_cflag |= CS6; break;
            case ByteSize::seven: t.c_cflag |= CS7; break;
            case ByteSize::eight: t.c_cflag |= CS8; break;
            default: throw SerialException ("Invalid byte size");
        }

        // CMSPAR turns the parity bit into a constant: with PARODD it is 1 (mark), without it 0
        // (space).
        t.c_cflag &= ~(tcflag_t) (PARENB | PARODD | CMSPAR);
        switch (wanted.parity)
        {
            case Parity::none:  break;
            case Parity::odd:   t.c_cflag |= PARENB | PARODD; break;
            case Parity::even:  t.c_cflag |= PARENB; break;
            case Parity::mark:  t.c_cflag |= PARENB | CMSPAR | PARODD; break;
            case Parity::space: t.c_cflag |= PARENB | CMSPAR; break;
            default: throw SerialException ("Invalid parity");
        }

        // With five data bits the hardware makes the second stop bit a half.
        t.c_cflag &= ~(tcflag_t) CSTOPB;
        switch (wanted.stopBits)
        {
            case StopBits::one: break;
            case StopBits::onePointFive:
            case StopBits::two: t.c_cflag |= CSTOPB; break;
            default: throw SerialException ("Invalid stop bits");
        }

        // Software flow control needs no clearing here, as IXON and IXOFF went with the raw-mode
        // flags above.
        t.c_cflag &= ~(tcflag_t) CRTSCTS;
        switch (wanted.flowControl)
        {
            case FlowControl::none: break;
            case FlowControl::software: t.c_iflag |= IXON | IXOFF; break;
            case FlowControl::hardware: t.c_cflag |= CRTSCTS; break;
            default: throw SerialException ("Invalid flow control");
        }

        // Takes effect at once, without waiting for bytes still queued for output.
        if (::ioctl (target, TCSETS2, &t) != 0)
            throw IOException ("Could not configure " + getPort().toStdString(), errno);

        // Drivers may round or refuse a rate without an error; say so.
        termios2 check {};
        // Up to 3 percent off is accepted: at 115200 that is 3456, so a device running at 111744
        // passes. If the rate cannot be read back, or reads as 0, nothing is concluded from it.
        if (::ioctl (target, TCGETS2, &check) == 0 && check.c_ospeed != 0
             && std::abs ((double) check.c_ospeed - baud) > baud * 0.03)
            throw IOException ("Baud rate " + std::to_string (baud) + " is not supported by "
                                   + getPort().toStdString() + " (it runs at " + std::to_string (check.c_ospeed) + ")", 0);
    }

    mutable std::mutex settingsLock;   // the fields below, as set by any thread
    juce::String port;
    Timeout timeout;
    Settings settings;

    // readLock guards reads and available(); writeLock guards writes and
    // line controls. open and close take both, so the fd is never closed
    // under an operation in progress.
    std::mutex readLock, writeLock;
    // Written with both locks held, but atomic because isOpen and the first check in close read it
    // without a lock. -1 means closed.
    std::atomic<int> fd { -1 };
    std::atomic<bool> closing { false };
    /** Set when a write or flush ran out of its time; cleared by open(). */
    std::atomic<bool> writeTimedOut { false };
    int wakePipe[2] = { -1, -1 };
};

//==============================================================================
Serial::Serial (const juce::String& port, uint32_t baudRate, Timeout timeout,
                ByteSize byteSize, Parity parity, StopBits stopBits, FlowControl flowControl)
    : pimpl (std::make_unique<SerialImpl> (port, timeout, SerialImpl::Settings { baudRate, byteSize, parity, stopBits, flowControl }))
{
    // An empty name gives a closed port, to be named with setPort and opened later. With a name, a
    // failure to open comes out of the constructor.
    if (port.isNotEmpty())
        pimpl->open();
}

// Defined here because destroying the unique_ptr needs the complete SerialImpl, whose destructor
// closes the port.
Serial::~Serial() = default;

void Serial::open()                           { pimpl->open(); }
bool Serial::isOpen() const                   { return pimpl->isOpen(); }
void Serial::close()                          { pimpl->close(); }

void Serial::setPort (const juce::String& p)  { pimpl->setPort (p); }
juce::String Serial::getPort() const          { return pimpl->getPort(); }
void Serial::setTimeout (const Timeout& t)    { pimpl->setTimeout (t); }
Timeout Serial::getTimeout() const            { return pimpl->getTimeout(); }

void Serial::setBaudRate (uint32_t b)
{
    // Checked before anything is recorded; on a closed port a rate of 0 would otherwise go
    // unnoticed until configure.
    SerialImpl::checkBaudRate (b);
    pimpl->changeSettings ([b] (auto& s) { s.baudRate = b; });
}

uint32_t Serial::getBaudRate() const         { return pimpl->getSettings().baudRate; }
void Serial::setByteSize (ByteSize b)        { pimpl->changeSettings ([b] (auto& s) { s.byteSize = b; }); }
ByteSize Serial::getByteSize() const         { return pimpl->getSettings().byteSize; }
void Serial::setParity (Parity p)            { pimpl->changeSettings ([p] (auto& s) { s.parity = p; }); }
Parity Serial::getParity() const             { return pimpl->getSettings().parity; }
void Serial::setStopBits (StopBits b)        { pimpl->changeSettings ([b] (auto& s) { s.stopBits = b; }); }
StopBits Serial::getStopBits() const         { return pimpl->getSettings().stopBits; }
void Serial::setFlowControl (FlowControl f)  { pimpl->changeSettings ([f] (auto& s) { s.flowControl = f; }); }
FlowControl Serial::getFlowControl() const   { return pimpl->getSettings().flowControl; }

size_t Serial::available()                         { return pimpl->available(); }
size_t Serial::read (uint8_t* buffer, size_t size) { return pimpl->read (buffer, size); }

size_t Serial::read (std::vector<uint8_t>& buffer, size_t size)
{
    // Appends to what the buffer holds, then trims to what came: with 10 bytes in it and 3 of 8
    // requested arriving, it ends at 13.
    const auto start = buffer.size();
    buffer.resize (start + size);
    const auto n = pimpl->read (buffer.data() + start, size);
    buffer.resize (start + n);
    return n;
}

std::string Serial::read (size_t size)
{
    std::string text (size, '\0');
    // Fewer bytes than asked for shorten the string; if none come in time it is empty.
    text.resize (pimpl->read (reinterpret_cast<uint8_t*> (text.data()), size));
    return text;
}

std::string Serial::readLine (size_t maxSize, const std::string& eol) { return pimpl->readLine (maxSize, eol); }

size_t Serial::write (const uint8_t* data, size_t size)    { return pimpl->write (data, size); }
bool Serial::hasWriteTimedOut() const                       { return pimpl->hasWriteTimedOut(); }
size_t Serial::write (const std::vector<uint8_t>& data)    { return pimpl->write (data.data(), data.size()); }
size_t Serial::write (const std::string& data)             { return pimpl->write (reinterpret_cast<const uint8_t*> (data.data()), data.size()); }

void Serial::flush()                       { pimpl->flush(); }
// Drops bytes received but not yet read; flushOutput below drops those written but not yet sent,
// whereas flush waits for them to go out.
void Serial::flushInput()                  { pimpl->discard (TCIFLUSH, "flushInput"); }
void Serial::flushOutput()                 { pimpl->discard (TCOFLUSH, "flushOutput"); }

void Serial::sendBreak (int durationMs)    { pimpl->sendBreak (durationMs); }
void Serial::setBreak (bool level)         { pimpl->setBreak (level); }
void Serial::setRTS (bool level)           { pimpl->setModemLine (TIOCM_RTS, level, "setRTS"); }
void Serial::setDTR (bool level)           { pimpl->setModemLine (TIOCM_DTR, level, "setDTR"); }

} // namespace serial
