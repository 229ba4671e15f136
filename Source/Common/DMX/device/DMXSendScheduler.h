#pragma once

#include "DatagramBatch.h"
#include <vector>

class DMXDevice;

/** One thread ("DMX Send") that sends the frames of every network device
    with "Always Send" on, each at its own "Target send rate", in place of a
    thread per universe. A device's frames leave from this thread only, one
    after another, so their order is kept; devices of equal rate are sent
    together, in the order they joined, so the thread wakes once per period
    and not once per device. The Art-Net frames of one wake-up go to the
    system in one call (a DatagramBatch), in the same order. Serial widgets
    keep threads of their own: a stalled port must not hold up the network. */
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

private:
    DMXSendScheduler();
    void run() override;

    struct Entry
    {
        DMXDevice* device;
        double due;        // ms of the high-resolution clock
        int periodMs;
    };

    std::vector<Entry> entries;
    /** The Art-Net frames of one wake-up, sent in one call. */
    DatagramBatch batch;
    juce::CriticalSection lock;   // entries; held across each send, so remove waits for it
    bool threadWanted = false;
};
