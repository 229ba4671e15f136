/*
 * Stands in for the system's MIDI devices with lists held in memory. push hands a message to the
 * started inputs opened under an identifier, and what is sent on an output is recorded for
 * sentBytes. Built with a directory, it also runs a thread that reads the FIFO "in" and pushes its
 * messages to "fake-in", and it writes the bytes of "fake-out" to the file "out". One lock guards
 * the lists, the open inputs and the records. Inputs and outputs keep a reference to the backend,
 * so it must outlive them.
 */
#include "FakeMIDIBackend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace juce;

namespace
{
    const String fakeIn ("fake-in"), fakeOut ("fake-out");

    MidiDeviceInfo info (const String& identifier, const String& name)
    {
        return MidiDeviceInfo (name, identifier);
    }

    int indexOf (const Array<MidiDeviceInfo>& list, const String& identifier)
    {
        for (int i = 0; i < list.size(); ++i)
            if (list.getReference (i).identifier == identifier)
                return i;
        return -1;
    }
}

//==============================================================================
class FakeMIDIBackend::FakeInput : public MIDIBackend::Input
{
public:
    FakeInput (FakeMIDIBackend& o, const String& id, MessageCallback cb)
        : owner (o), identifier (id), callback (std::move (cb)) {}

    // inputClosed takes the backend's lock, so closing from another thread waits for a delivery in
    // progress and the callback is not run afterwards.
    ~FakeInput() override   { owner.inputClosed (this); }

    void start() override   { started = true; }
    void stop() override    { started = false; }

    FakeMIDIBackend& owner;
    const String identifier;
    MessageCallback callback;
    // Atomic because start and stop write it without the lock while push may read it on another
    // thread.
    std::atomic<bool> started { false };
};

class FakeMIDIBackend::FakeOutput : public MIDIBackend::Output
{
public:
    FakeOutput (FakeMIDIBackend& o, const String& id) : owner (o), identifier (id) {}
    void sendMessageNow (const MidiMessage& m) override   { owner.recordSent (identifier, m); }

    FakeMIDIBackend& owner;
    const String identifier;
};

/** Reads DIR/in and turns its bytes into messages of "fake-in". The FIFO
    removed is "fake-in" unplugged; a FIFO made again at that path is the
    device plugged back in, read afresh. */
class FakeMIDIBackend::FifoReader : private Thread
{
public:
    FifoReader (FakeMIDIBackend& o, const File& f)
        : Thread ("Fake MIDI in"), owner (o), fifo (f)
    {
        if (! fifo.exists())
            mkfifo (fifo.getFullPathName().toRawUTF8(), 0600);

        reopen();
        if (fd < 0)
            Logger::writeToLog ("Fake MIDI : cannot open " + fifo.getFullPathName());
        // Started last, as run uses fd and fifo without a lock, and also after a failed open,
        // since run keeps trying to open the FIFO.
        startThread();
    }

    ~FifoReader() override
    {
        signalThreadShouldExit();
        // The thread must have ended before closeFifo, as it polls and reads the same fd. Its own
        // waits last at most 100 ms, so it notices the signal soon.
        while (isThreadRunning())
            waitForThreadToExit (1000);
        closeFifo();
    }

    bool isPresent() const      { return fifo.exists(); }

private:
    void closeFifo()
    {
        if (fd >= 0)
            ::close (fd);
        fd = -1;
    }

    void reopen()
    {
        closeFifo();
        // Held open for writing too, so the FIFO never reads as ended.
        fd = ::open (fifo.getFullPathName().toRawUTF8(), O_RDWR | O_NONBLOCK);
    }

    /** The open FIFO is still the one at the path. */
    bool isCurrent() const
    {
        // Inode and device number together identify a file, so a FIFO made again at the same path
        // is told apart from the one still held open.
        struct stat atPath {}, opened {};
        return fd >= 0 && ::stat (fifo.getFullPathName().toRawUTF8(), &atPath) == 0
            && ::fstat (fd, &opened) == 0 && atPath.st_ino == opened.st_ino && atPath.st_dev == opened.st_dev;
    }

    void run() override
    {
        // The running status, kept from one read to the next. After 90 3C 40, the bytes 3E 40
        // alone are then read as another note-on.
        uint8 status = 0;
        while (! threadShouldExit())
        {
            if (! isCurrent())
            {
                closeFifo();
                // Bytes from a new FIFO must not be completed with a status byte from the old one.
                status = 0;
                if (fifo.exists())
                    reopen();
                if (fd < 0)
                {
                    // With no FIFO to poll, this pause keeps the loop from spinning until one
                    // appears.
                    wait (50);
                    continue;
                }
            }

            pollfd p { fd, POLLIN, 0 };
            // A timeout or an error goes back to the top, where the exit signal and the FIFO are
            // checked again.
            if (::poll (&p, 1, 100) <= 0)
                continue;

            uint8 buffer[4096];
            const auto n = ::read (fd, buffer, sizeof (buffer));
            // A failed read gives n below 0 and skips the loop. Moving on by at least one byte
            // keeps it from standing still when the parser uses none.
            for (int used = 0, pos = 0; n > 0 && pos < (int) n; pos += jmax (1, used))
            {
                used = 0;
                // A SysEx in a byte stream has no embedded length (the
                // constructor's default would eat its first data byte).
                MidiMessage m (buffer + pos, (int) n - pos, used, status, 0.0, false);
                if (used > 0 && m.getRawDataSize() > 0)
                {
                    if (! m.isSysEx())
                        status = m.getRawData()[0];
                    owner.push (fakeIn, m);
                }
            }
        }
    }

    FakeMIDIBackend& owner;
    const File fifo;
    int fd = -1;
};

//==============================================================================
FakeMIDIBackend::FakeMIDIBackend() = default;

FakeMIDIBackend::FakeMIDIBackend (const File& dir)
    : directory (dir)
{
    // The directory has to exist before the reader makes its FIFO in it.
    directory.createDirectory();
    inputs.add (info (fakeIn, fakeIn));
    outputs.add (info (fakeOut, fakeOut));
    fifoReader = std::make_unique<FifoReader> (*this, directory.getChildFile ("in"));
}

FakeMIDIBackend::~FakeMIDIBackend()
{
    // Stops the reader thread while the lock and the open inputs still exist, as the thread uses
    // them through push.
    fifoReader = nullptr;
}

void FakeMIDIBackend::addInput (const String& identifier, const String& name)
{
    const ScopedLock sl (lock);
    // An identifier already listed is left alone and keeps its first name.
    if (indexOf (inputs, identifier) < 0)
        inputs.add (info (identifier, name));
}

void FakeMIDIBackend::addOutput (const String& identifier, const String& name)
{
    const ScopedLock sl (lock);
    if (indexOf (outputs, identifier) < 0)
        outputs.add (info (identifier, name));
}

void FakeMIDIBackend::removeInput (const String& identifier)
{
    const ScopedLock sl (lock);
    // An unknown identifier gives -1, which Array::remove ignores. Only the list changes: an input
    // already open stays in openInputs and still gets what is pushed.
    inputs.remove (indexOf (inputs, identifier));
}

void FakeMIDIBackend::removeOutput (const String& identifier)
{
    const ScopedLock sl (lock);
    outputs.remove (indexOf (outputs, identifier));
}

Array<MidiDeviceInfo> FakeMIDIBackend::getInputs()
{
    const ScopedLock sl (lock);
    // The entry is taken out of a copy, so "fake-in" is listed again as soon as its FIFO is back.
    // openInput looks at the full list and accepts it meanwhile.
    auto listed = inputs;
    if (fifoReader != nullptr && ! fifoReader->isPresent())
        listed.remove (indexOf (listed, fakeIn));
    return listed;
}

Array<MidiDeviceInfo> FakeMIDIBackend::getOutputs()
{
    const ScopedLock sl (lock);
    return outputs;
}

bool FakeMIDIBackend::push (const String& identifier, const MidiMessage& m)
{
    // Delivered under the lock: an input being closed waits for it.
    const ScopedLock sl (lock);
    bool delivered = false;
    // Several inputs may be open under one identifier and each started one gets the message. The
    // result is false when none did.
    for (auto* in : openInputs)
        if (in->identifier == identifier && in->started && in->callback)
        {
            in->callback (m);
            delivered = true;
        }
    return delivered;
}

std::vector<uint8> FakeMIDIBackend::sentBytes (const String& identifier)
{
    const ScopedLock sl (lock);
    return sent[identifier];
}

int FakeMIDIBackend::openCount (const String& identifier)
{
    const ScopedLock sl (lock);
    // Counts the successful openOutput calls so far; closing an output does not lower it, and
    // inputs are not counted.
    return opens[identifier];
}

std::unique_ptr<MIDIBackend::Input> FakeMIDIBackend::openInput (const String& identifier, MessageCallback callback)
{
    const ScopedLock sl (lock);
    if (indexOf (inputs, identifier) < 0)
        return nullptr;

    auto in = std::make_unique<FakeInput> (*this, identifier, std::move (callback));
    // The caller owns the input and the backend keeps a plain pointer, which the input's
    // destructor takes out again through inputClosed.
    openInputs.add (in.get());
    return in;
}

std::unique_ptr<MIDIBackend::Output> FakeMIDIBackend::openOutput (const String& identifier)
{
    const ScopedLock sl (lock);
    if (indexOf (outputs, identifier) < 0)
        return nullptr;

    ++opens[identifier];
    return std::make_unique<FakeOutput> (*this, identifier);
}

void FakeMIDIBackend::inputClosed (FakeInput* in)
{
    const ScopedLock sl (lock);
    openInputs.removeFirstMatchingValue (in);
}

void FakeMIDIBackend::recordSent (const String& identifier, const MidiMessage& m)
{
    const auto* data = m.getRawData();
    const auto size = (size_t) m.getRawDataSize();

    {
        // The lock covers only the record, so writing the file below does not hold up push or the
        // other calls.
        const ScopedLock sl (lock);
        auto& bytes = sent[identifier];
        bytes.insert (bytes.end(), data, data + size);
    }

    if (directory != File() && identifier == fakeOut)
    {
        // FileOutputStream starts at the end of an existing file, so each message is added after
        // the earlier ones. If it cannot be opened, the bytes are still in the record.
        FileOutputStream out (directory.getChildFile ("out"));
        if (out.openedOk())
        {
            out.write (data, size);
            out.flush();
        }
    }
}
