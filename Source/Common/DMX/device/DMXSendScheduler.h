#pragma once

#include "DatagramBatch.h"
#include <atomic>
#include <vector>

class DMXDevice;

/** One thread ("DMX Send") that keeps every network device with "Always
    Send" on alive at its own "Target send rate", in place of a thread per
    universe. An engine cycle that changes such a device sends it itself
    (DMXCycleOutput); this thread sends a frame only where a period went by
    without one. Devices of equal rate keep one grid of due times, whatever
    the engine did, so they are sent together (in address order, the order
    in which whoever batches several devices takes their send locks):
    the thread wakes once per period, not once per device, and the Art-Net
    frames of one wake-up go to the system in one call (a DatagramBatch), in
    the same order. A device that the last engine cycle sent is not kept
    alive before the next cycle has ended without sending it: a late cycle
    must not find its universe's frame doubled just before its own. Serial
    widgets keep threads of their own: a stalled port must not hold up the
    network. */
class DMXSendScheduler : private juce::Thread
{
public:
    /** The process's scheduler, made on first use. Its thread runs while a
        device is registered. */
    static DMXSendScheduler& getInstance();
    /** At shutdown, once no device is left: ends the thread and deletes the
        scheduler (a later getInstance makes a new one). */
    static void deleteInstance();

    /** Sends device from now on; its first frame goes with the next frame
        of a device of the same rate. Idempotent. */
    void add (DMXDevice* device);
    /** After this returns no frame of device is being sent or will be. */
    void remove (DMXDevice* device);
    bool contains (DMXDevice* device) const;

    /** The rate changed: the next frame is scheduled from the new period. */
    void rateChanged (DMXDevice* device);

    /** The engine, after each cycle's output: wakes the thread when a
        keep-alive waits for that cycle's verdict. Any thread. */
    static void cycleEnded();

    /** How long past its due time a keep-alive waits for the engine's next
        cycle before it goes anyway (the engine stopped, or stalled). */
    static constexpr double cycleWaitMs = 1000.0;

    //==============================================================================
    /** The time the output goes by: ms of the high-resolution counter unless
        a clock of a test's own is set. */
    class Clock
    {
    public:
        virtual ~Clock() = default;
        virtual double getMs() const noexcept = 0;
    };

    /** The output's time in ms (due times, the engine's sends). Any thread. */
    static double now() noexcept;
    /** Replaces the counter with clock (null: the counter again), while no
        device is sent. With a clock set, the thread waits for timeMoved, or
        any other wake-up, instead of for the time of its next frame. */
    static void setClock (const Clock* clock);
    /** The set clock moved on: the thread looks at its devices again. */
    static void timeMoved();
    /** The time (of now()) of the thread's last look at its devices, once
        its frames had gone; -1 before the first under the clock set. */
    double getLastPassMs() const noexcept       { return lastPassMs.load(); }

private:
    DMXSendScheduler();
    void run() override;

    struct Entry
    {
        DMXDevice* device;
        double due;             // ms of now(), on its rate's grid
        int periodMs;
        double lastSent = 0;    // this thread's last frame of the device
    };

    /** The Art-Net frames go into the batch. Returns when the thread is
        needed next; waitsForCycle is set when a keep-alive waits for the
        engine's next cycle. Under lock and the frame lock. */
    double sendDueFrames (double now, bool& waitsForCycle);
    /** The due time of an entry, on its rate's grid, for a device joining
        now: in step with a device of the same rate when there is one. */
    double dueInStepWith (const DMXDevice* device, int periodMs, double now) const;

    std::vector<Entry> entries;
    /** The Art-Net frames of one wake-up, sent in one call. */
    DatagramBatch batch;
    juce::CriticalSection lock;   // entries; held across each send, so remove waits for it
    bool threadWanted = false;
    std::atomic<double> lastPassMs { -1.0 };
};
