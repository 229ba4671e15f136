#pragma once

#include "DatagramBatch.h"

#include <array>
#include <atomic>
#include <mutex>

class DMXDevice;

/** The DMX side of an engine cycle. While the cycle's jobs write, every
    device that must leave with the cycle (one with "Always Send" off, or a
    network device with it on) joins the writing job's list once instead of
    sending a frame per byte. After the writes the listed devices are sent
    once each, in chunks the cycle's jobs take side by side: a chunk's
    Art-Net frames go to the system in one call, and a device's frames keep
    their order (its send lock is held until its frame has gone). The cycle
    holds the frame lock from its first write to the end of its sends, so the
    shared sender reads no frame meanwhile; the cycle is counted at its end,
    and the shared sender, which waits for that count before it keeps alive
    a universe the last cycle sent, is told.

    One per engine; what it lists and batches is reused from cycle to cycle. */
class DMXCycleOutput
{
public:
    static constexpr int maxJobs = 8;
    /** Devices per chunk of the send phase, and per job woken for it: the
        frames of a chunk leave in one system call, and a job costs more to
        wake than a few frames do to send. */
    static constexpr int devicesPerChunk = 32;

    DMXCycleOutput() = default;

    /** One cycle's output, from its first write to the end of its sends: the
        frame lock is held while it exists; at its end the cycle is counted
        and the shared sender is told. */
    class Cycle
    {
    public:
        explicit Cycle (DMXCycleOutput& output);
        ~Cycle();

    private:
        DMXCycleOutput& output;
        std::unique_lock<std::mutex> frame;
        JUCE_DECLARE_NON_COPYABLE (Cycle)
    };

    /** Set on a job's thread around its writes: the devices they reach join
        that job's list. */
    class JobWrites
    {
    public:
        JobWrites (DMXCycleOutput& output, int job) noexcept;
        ~JobWrites();
        JUCE_DECLARE_NON_COPYABLE (JobWrites)
    };

    /** After the last write: the jobs' lists, job by job, become the sends
        of the cycle. Returns how many chunks they make. */
    int prepareSends();
    int getNumToSend() const noexcept           { return toSend.size(); }

    /** Sends one chunk on the calling thread, job being its job's index:
        every device of it once, with the cycle's values. */
    void sendChunk (int job, int chunk);

    /** Cycles whose output has ended since the program started. A device
        that a cycle sent keeps that cycle's number; both are written and
        read under the frame lock. */
    static juce::int64 getCyclesEnded() noexcept    { return cyclesEnded.load(); }

private:
    static std::atomic<juce::int64> cyclesEnded;

    std::array<juce::Array<DMXDevice*>, maxJobs> jobLists;
    juce::Array<DMXDevice*> toSend;
    std::array<DatagramBatch, maxJobs> batches;

    JUCE_DECLARE_NON_COPYABLE (DMXCycleOutput)
};
