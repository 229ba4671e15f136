#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "SerialException.h"

namespace serial
{

enum class ByteSize { five = 5, six = 6, seven = 7, eight = 8 };
enum class Parity { none, odd, even, mark, space };
enum class StopBits { one, onePointFive, two };
enum class FlowControl { none, software, hardware };

/** Time limits of reads and writes, in milliseconds.

    A read of n bytes waits at most readConstant + readMultiplier * n in all,
    and, once a byte has come, at most interByte for the next one (noLimit
    switches that off). A write of n bytes likewise waits at most
    writeConstant + writeMultiplier * n for room. All zero: reads return what
    is waiting and writes what fits, without waiting. */
struct Timeout
{
    static constexpr uint32_t noLimit = std::numeric_limits<uint32_t>::max();

    uint32_t interByte = 0;
    uint32_t readConstant = 0;
    uint32_t readMultiplier = 0;
    uint32_t writeConstant = 0;
    uint32_t writeMultiplier = 0;

    /** Reads and writes each wait up to the given time, with no limit between bytes. */
    static Timeout simple (uint32_t milliseconds) { return { noLimit, milliseconds, 0, milliseconds, 0 }; }
};

/** A serial port on a Linux tty: raw bytes, any baud rate the driver takes
    (250000 for DMX included), framing, flow control, break and modem lines.

    One thread may read while another writes; reads are serialised among
    themselves, and so are writes and line controls. close() wakes a read or
    write that is waiting, so it returns promptly.

    Settings changed while the port is open take effect at once; on a closed
    port they are kept for the next open(). Ports without modem lines (such as
    pseudo-terminals) accept setRTS and setDTR as no-ops. */
class Serial
{
public:
    /** Opens the port at once when a name is given (throws as open() does). */
    explicit Serial (const juce::String& port = {},
                     uint32_t baudRate = 9600,
                     Timeout timeout = {},
                     ByteSize byteSize = ByteSize::eight,
                     Parity parity = Parity::none,
                     StopBits stopBits = StopBits::one,
                     FlowControl flowControl = FlowControl::none);
    ~Serial();

    /** Opens and configures the port. Throws SerialException without a port
        name or when already open, IOException when the system refuses. */
    void open();
    bool isOpen() const;
    /** Closes the port (nothing when closed); throws IOException when the
        system reports an error, the port being closed all the same. */
    void close();

    void setPort (const juce::String& port);
    juce::String getPort() const;

    void setTimeout (const Timeout& timeout);
    Timeout getTimeout() const;

    void setBaudRate (uint32_t baudRate);
    uint32_t getBaudRate() const;
    void setByteSize (ByteSize byteSize);
    ByteSize getByteSize() const;
    void setParity (Parity parity);
    Parity getParity() const;
    void setStopBits (StopBits stopBits);
    StopBits getStopBits() const;
    void setFlowControl (FlowControl flowControl);
    FlowControl getFlowControl() const;

    /** Bytes waiting to be read; 0 when the port is not open. */
    size_t available();

    /** Reads up to size bytes within the read timeout; returns how many came. */
    size_t read (uint8_t* buffer, size_t size);
    /** Appends up to size bytes to the buffer. */
    size_t read (std::vector<uint8_t>& buffer, size_t size = 1);
    std::string read (size_t size = 1);

    /** Reads up to and including eol, or until maxSize bytes, or until no byte
        comes within the read timeout for one byte. */
    std::string readLine (size_t maxSize = 65536, const std::string& eol = "\n");

    /** Writes within the write timeout; returns the count written. With a
        write timeout set, running out of it throws IOException (ETIMEDOUT),
        and so does every later write until the port is opened again: a
        device that stopped reading blocks its writer once, not per write.
        Without one it writes what fits. */
    size_t write (const uint8_t* data, size_t size);
    size_t write (const std::vector<uint8_t>& data);
    size_t write (const std::string& data);

    /** Returns once the written bytes have left for the device. Bounded by the
        write timeout for the bytes still queued when one is set (IOException
        when it runs out); without one it waits as long as the driver does. */
    void flush();
    /** True once a write or flush ran out of its time, until the next open(). */
    bool hasWriteTimedOut() const;
    /** Discards bytes received and not yet read. */
    void flushInput();
    /** Discards bytes written and not yet sent. */
    void flushOutput();

    /** Holds the line in break for the given time, with no write in between. */
    void sendBreak (int durationMs);
    void setBreak (bool level = true);
    void setRTS (bool level = true);
    void setDTR (bool level = true);

    class SerialImpl;

private:
    std::unique_ptr<SerialImpl> pimpl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Serial)
};

} // namespace serial
