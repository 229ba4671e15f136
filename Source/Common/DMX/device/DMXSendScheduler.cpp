#include "DMXSendScheduler.h"
#include "DMXDevice.h"
#include "DMXCycleOutput.h"
#include "ArtnetSocket.h"

#include <algorithm>
#include <functional>

using namespace juce;

namespace
{
    // Never destroyed: a device may still leave during static destruction.
    CriticalSection& instanceLock()
    {
        static auto* l = new CriticalSection();
        return *l;
    }
    DMXSendScheduler* instance = nullptr;
    std::atomic<const DMXSendScheduler::Clock*> testClock { nullptr };
}

double DMXSendScheduler::now() noexcept
{
    if (auto* clock = testClock.load (std::memory_order_acquire))
        return clock->getMs();
    return Time::getMillisecondCounterHiRes();
}

void DMXSendScheduler::setClock (const Clock* clock)
{
    testClock.store (clock, std::memory_order_release);

    // A pass of the old clock's time (one in flight holds the lock) must not
    // read as one of the new clock's.
    const ScopedLock sl (instanceLock());
    if (instance != nullptr)
    {
        const ScopedLock entriesLock (instance->lock);
        instance->lastPassMs = -1.0;
        instance->notify();
    }
}

void DMXSendScheduler::timeMoved()
{
    const ScopedLock sl (instanceLock());
    if (instance != nullptr)
        instance->notify();
}

DMXSendScheduler& DMXSendScheduler::getInstance()
{
    const ScopedLock sl (instanceLock());
    if (instance == nullptr)
        instance = new DMXSendScheduler();
    return *instance;
}

void DMXSendScheduler::deleteInstance()
{
    DMXSendScheduler* s = nullptr;
    {
        const ScopedLock sl (instanceLock());
        std::swap (s, instance);
    }
    if (s == nullptr)
        return;

    s->signalThreadShouldExit();
    s->notify();
    s->waitForThreadToExit (-1);
    delete s;
}

DMXSendScheduler::DMXSendScheduler() : Thread ("DMX Send") {}

void DMXSendScheduler::add (DMXDevice* device)
{
    if (device == nullptr)
        return;

    bool start = false;
    {
        const ScopedLock sl (lock);
        for (auto& e : entries)
            if (e.device == device)
                return;

        // In address order: a wake-up's batch holds its devices' send locks
        // until it has gone, and every holder of several takes them so.
        const int period = DMXDevice::getSendPeriodMs (device->sendRate.load());
        const auto place = std::lower_bound (entries.begin(), entries.end(), device,
                                             [] (const Entry& e, const DMXDevice* d) { return std::less<>() (e.device, d); });
        entries.insert (place, Entry { device, dueInStepWith (device, period, now()), period });
        start = ! threadWanted;
        threadWanted = true;
    }

    if (start)
    {
        // A loop that found the list empty ends at once; wait for it first.
        waitForThreadToExit (-1);
        startThread (Thread::Priority::highest);
    }
    else
    {
        notify();
    }
}

void DMXSendScheduler::remove (DMXDevice* device)
{
    const ScopedLock sl (lock);
    entries.erase (std::remove_if (entries.begin(), entries.end(), [device] (const Entry& e) { return e.device == device; }),
                   entries.end());
}

bool DMXSendScheduler::contains (DMXDevice* device) const
{
    const ScopedLock sl (lock);
    for (auto& e : entries)
        if (e.device == device)
            return true;
    return false;
}

void DMXSendScheduler::rateChanged (DMXDevice* device)
{
    {
        const ScopedLock sl (lock);
        const int period = DMXDevice::getSendPeriodMs (device->sendRate.load());
        const double due = dueInStepWith (device, period, now());

        for (auto& e : entries)
            if (e.device == device)
            {
                e.periodMs = period;
                e.due = due;
            }
    }
    notify();
}

double DMXSendScheduler::dueInStepWith (const DMXDevice* device, int periodMs, double now) const
{
    // One wake-up sends every device of a rate.
    for (auto& e : entries)
        if (e.device != device && e.periodMs == periodMs)
            return e.due;
    return now;
}

namespace
{
    /** A keep-alive waits for the engine's next cycle. */
    std::atomic<bool> cycleWanted { false };
}

void DMXSendScheduler::cycleEnded()
{
    if (! cycleWanted.load())
        return;

    const ScopedLock sl (instanceLock());
    if (instance != nullptr && cycleWanted.exchange (false))
        instance->notify();
}

void DMXSendScheduler::run()
{
    for (;;)
    {
        double next = 0;
        {
            const ScopedLock sl (lock);
            if (entries.empty() || threadShouldExit())
            {
                threadWanted = false;
                return;
            }

            // The frames are read between two engine cycles' writes, never
            // during one, and the clock once the cycle that held them is over.
            std::unique_lock<std::mutex> frame (DMXDevice::getFrameLock());
            const double time = now();
            bool waitsForCycle = false;
            DatagramBatch::collectInto (&batch);
            next = sendDueFrames (time, waitsForCycle);
            DatagramBatch::collectInto (nullptr);
            // Set under the frame lock: a cycle ending after it tells.
            cycleWanted = waitsForCycle;
            frame.unlock();

            // Still under this lock, so remove waits for them.
            if (! batch.isEmpty())
            {
                if (auto* artnetSocket = ArtnetSocket::getInstanceWithoutCreating())
                    artnetSocket->send (batch);
                else
                    batch.clear();
            }
            lastPassMs = time;
        }

        // A test's clock moves only when it says so: until then the thread
        // rests (its next frame is always more than a millisecond away).
        const double wait = next - now();
        if (testClock.load (std::memory_order_acquire) != nullptr)
            Thread::wait (-1);
        else if (wait >= 1.0)
            Thread::wait ((int) wait);
    }
}

double DMXSendScheduler::sendDueFrames (double now, bool& waitsForCycle)
{
    double next = now + 1000.0;
    const auto cyclesEnded = DMXCycleOutput::getCyclesEnded();

    // Index by index: a send may not change the list (remove waits for this
    // lock), so the walk stays whole. A frame due within the next
    // millisecond goes now: the wait has that resolution.
    for (auto& e : entries)
    {
        if (e.due > now + 1.0)
        {
            next = jmin (next, e.due);
            continue;
        }

        auto* d = e.device;
        // A frame the engine sent after a cycle that changed the device
        // counts as one of these: keep-alives fill the gaps. This thread's
        // own frames are a grid step apart, whatever its wake-ups' jitter;
        // one it sent off the grid (after waiting for a cycle) only keeps
        // the next step from following it closely.
        const double byCycle = d->lastCycleSendMs.load (std::memory_order_relaxed);
        if (byCycle + e.periodMs <= now + 1.0 && e.lastSent + e.periodMs / 2.0 <= now)
        {
            if (d->lastSentCycle.load (std::memory_order_relaxed) == cyclesEnded && now < byCycle + e.periodMs + cycleWaitMs)
            {
                // The last cycle sent it, so the next may well do so too:
                // its end decides (the grid time stays, so the frame goes
                // at once if that cycle leaves the device alone).
                waitsForCycle = true;
                next = jmin (next, byCycle + e.periodMs + cycleWaitMs);
                continue;
            }

            if (d->enabled && d->alwaysSendOn.load())
                d->sendBuffer();
            e.lastSent = now;
        }

        // On the grid of its rate: devices of a rate stay in step, and
        // frames missed by a stall are not made up.
        while (e.due <= now + 1.0)
            e.due += e.periodMs;
        next = jmin (next, e.due);
    }

    return next;
}
