#pragma once

namespace juce
{

/** A PacketLogLimiter that several threads share, writing to the log: the
    first report of each kind is for the caller to log in full, later ones of
    that kind are counted and the count is logged (as a warning, under the
    source) at most once an interval. Kinds beyond maxKinds are counted
    together as otherKind. The limiter's lock is a leaf: nothing is logged
    under it. Any thread. */
class OncePerKindLog
{
public:
    OncePerKindLog (const String& logSource, PacketLogLimiter::CountLine countLine, PacketLogLimiter::Clock clock = {},
                    int maxKinds = PacketLogLimiter::maxDistinctKinds, const String& otherKind = "others");

    /** Counts one of the kind; true for the first of it, which the caller
        logs itself. Due counts are logged here, before it returns. */
    bool report (const String& kind);

    /** Logs every pending count now. */
    void flush();

    /** Logs every pending count, then takes every kind as new again. */
    void forgetKinds();

private:
    void writePending();
    PacketLogLimiter makeLimiter();

    const String source, otherKind;
    const int maxKinds;
    const PacketLogLimiter::CountLine countLine;
    const PacketLogLimiter::Clock clock;
    CriticalSection lock;   // a leaf: guards the two below
    StringArray pendingLines;
    PacketLogLimiter limiter;

    JUCE_DECLARE_NON_COPYABLE (OncePerKindLog)
};

} // namespace juce
