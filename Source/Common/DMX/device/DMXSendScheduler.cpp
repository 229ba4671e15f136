#include "DMXSendScheduler.h"
#include "DMXDevice.h"
#include "ArtnetSocket.h"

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

        const int period = DMXDevice::getSendPeriodMs (device->sendRate.load());
        double due = Time::getMillisecondCounterHiRes();
        // In step with a device of the same rate: one wake-up sends both.
        for (auto& e : entries)
            if (e.periodMs == period)
            {
                due = e.due;
                break;
            }

        entries.push_back ({ device, due, period });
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
        double due = Time::getMillisecondCounterHiRes();
        for (auto& e : entries)
            if (e.device != device && e.periodMs == period)
            {
                due = e.due;
                break;
            }

        for (auto& e : entries)
            if (e.device == device)
            {
                e.periodMs = period;
                e.due = due;
            }
    }
    notify();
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

            const double now = Time::getMillisecondCounterHiRes();
            next = now + 1000.0;

            // Index by index: a send may not change the list (remove waits
            // for this lock), so the walk stays whole. A frame due within the
            // next millisecond goes now: the wait below has that resolution.
            // The Art-Net frames are collected and leave together after the
            // walk, still under this lock. The frames are read between two
            // engine cycles' writes, never during one.
            std::unique_lock<std::mutex> frame (DMXDevice::getFrameLock());
            DatagramBatch::collectInto (&batch);
            for (auto& e : entries)
            {
                if (e.due <= now + 1.0)
                {
                    auto* d = e.device;
                    // A frame the engine sent after a cycle that changed the
                    // device counts as this one: keep-alives fill the gaps.
                    const double sentByCycle = d->lastCycleSendMs.load (std::memory_order_relaxed);
                    if (sentByCycle + e.periodMs > now + 1.0)
                    {
                        e.due = sentByCycle + e.periodMs;
                    }
                    else
                    {
                        if (d->enabled && d->alwaysSendOn.load())
                            d->sendBuffer();

                        // The period counts from the frame's due time, so the
                        // rate holds; frames missed by a stall are not made up.
                        e.due += e.periodMs;
                        if (e.due < now)
                            e.due = now + e.periodMs;
                    }
                }
                next = jmin (next, e.due);
            }
            DatagramBatch::collectInto (nullptr);
            frame.unlock();

            if (! batch.isEmpty())
            {
                if (auto* artnetSocket = ArtnetSocket::getInstanceWithoutCreating())
                    artnetSocket->send (batch);
                else
                    batch.clear();
            }
        }

        const int wait = (int) (next - Time::getMillisecondCounterHiRes());
        if (wait >= 1)
            Thread::wait (wait);
    }
}
