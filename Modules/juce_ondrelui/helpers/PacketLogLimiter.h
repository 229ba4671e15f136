#pragma once

namespace juce
{

/** Bounds what a stream of bad packets writes to the log: the first packet of
    each kind is logged as it is, later ones of that kind are only counted, and
    the count is logged at most once per interval (when the next packet of any
    kind arrives after it, or on flush). Not thread-safe: a caller on several
    threads guards it; the clock is injectable for tests. */
class PacketLogLimiter
{
public:
    using Clock = std::function<int64()>;
    using Writer = std::function<void (const String& line)>;
    /** The line that reports count more of a kind; by default
        "<count> more <kind> packets received". */
    using CountLine = std::function<String (const String& kind, int count)>;

    explicit PacketLogLimiter (Writer writer, Clock clock = {}, int64 intervalMs = 1000, CountLine countLine = {});

    /** Counts a packet of that kind ("invalid Art-Net", ...): true for the
        first of its kind, which the caller logs in full itself. */
    bool report (const String& kind);

    /** Logs every pending count now. */
    void flush();

    /** The kinds seen so far; a caller keeps it bounded by folding rare
        kinds into one once it is large. */
    int getNumKinds() const noexcept    { return (int) kinds.size(); }
    bool isKnownKind (const String& kind) const;

    static constexpr int maxDistinctKinds = 8;

private:
    struct Kind
    {
        String name;
        int pending = 0;
        int64 lastLogged = 0;
    };

    void flushDue (int64 now, bool all);

    Writer writer;
    Clock clock;
    CountLine countLine;
    int64 intervalMs;
    std::vector<Kind> kinds;
};

} // namespace juce
