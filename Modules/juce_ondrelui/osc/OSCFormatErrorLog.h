#pragma once

namespace juce
{

/** The log of one receiver's packets that do not decode as OSC: the first
    of each kind in full (its bytes escaped and cut to about 200), later ones
    only counted, the count logged at most once a second. A flood of garbage
    so costs the receive thread a count under a leaf lock, not a formatted
    line per packet. Any thread. */
class OSCFormatErrorLog
{
public:
    explicit OSCFormatErrorLog (const String& logSource, PacketLogLimiter::Clock clock = {});
    ~OSCFormatErrorLog();

    /** reason is the decoder's; its kind is the text before " at byte". */
    void report (const void* data, size_t size, const String& reason);

    /** Logs every pending count now. */
    void flush();

    static constexpr int shownBytes = 200;

private:
    const String source;
    OncePerKindLog kinds;

    JUCE_DECLARE_NON_COPYABLE (OSCFormatErrorLog)
};

} // namespace juce
