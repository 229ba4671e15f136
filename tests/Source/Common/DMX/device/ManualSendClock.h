#pragma once

#include "Common/DMX/device/DMXSendScheduler.h"
#include "helpers/MessageLoop.h"

#include <atomic>

namespace lumivar::test
{

/** While it exists, the DMX output's time stands still but for advance():
    the shared sender's due times and wake-ups and the engine's send times
    follow it, so a test places frames on the keep-alive grid exactly however
    busy the machine is. Made before the devices it times, gone after them. */
class ManualSendClock : public DMXSendScheduler::Clock
{
public:
    ManualSendClock()                   { DMXSendScheduler::setClock (this); }
    ~ManualSendClock() override         { DMXSendScheduler::setClock (nullptr); }

    double getMs() const noexcept override  { return ms.load(); }

    /** Moves the time on, then waits until the shared sender has looked at
        its devices at the new time (what was due by then has gone). False
        when it did not within a generous bound: no device is sent. */
    [[nodiscard]] bool advance (double byMs)
    {
        ms = ms.load() + byMs;
        DMXSendScheduler::timeMoved();
        return senderCaughtUp();
    }

    /** Waits until the shared sender's last look was at the current time. */
    [[nodiscard]] bool senderCaughtUp() const
    {
        const double target = ms.load();
        return waitFor ([target] { return DMXSendScheduler::getInstance().getLastPassMs() >= target; }, 10000);
    }

private:
    // Far from 0, the time a device that no cycle sent was last sent by one.
    std::atomic<double> ms { 1.0e6 };
};

/** A base that makes the clock before a fixture's other bases make devices. */
struct WithManualSendClock
{
    ManualSendClock clock;
};

} // namespace lumivar::test
