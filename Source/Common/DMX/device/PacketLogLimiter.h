#pragma once

#include <juce_core/juce_core.h>

/** Bounds what a stream of bad packets writes to the log: the first packet of
    each kind is logged as it is, later ones of that kind are only counted, and
    the count is logged at most once per interval (when the next packet of any
    kind arrives after it, or on flush). Used by one receive thread; the clock
    is injectable for tests. */
class PacketLogLimiter
{
public:
    using Clock = std::function<juce::int64()>;
    using Writer = std::function<void (const juce::String& line)>;

    explicit PacketLogLimiter (Writer writer, Clock clock = {}, juce::int64 intervalMs = 1000);

    /** Counts a packet of that kind ("invalid Art-Net", ...): true for the
        first of its kind, which the caller logs in full itself. */
    bool report (const juce::String& kind);

    /** Logs every pending count now. */
    void flush();

    /** The kinds seen so far; a caller keeps it bounded by folding rare
        kinds into one once it is large. */
    int getNumKinds() const noexcept    { return (int) kinds.size(); }
    bool isKnownKind (const juce::String& kind) const;

    static constexpr int maxDistinctKinds = 8;

private:
    struct Kind
    {
        juce::String name;
        int pending = 0;
        juce::int64 lastLogged = 0;
    };

    void flushDue (juce::int64 now, bool all);

    Writer writer;
    Clock clock;
    juce::int64 intervalMs;
    std::vector<Kind> kinds;
};
