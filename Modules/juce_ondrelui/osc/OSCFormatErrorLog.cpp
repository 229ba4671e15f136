/*
 * Turns undecodable packets into log lines: the per-kind log decides from the reason whether a
 * packet is written, and only then are its bytes escaped.
 */
namespace juce
{

OSCFormatErrorLog::OSCFormatErrorLog (const String& logSource, PacketLogLimiter::Clock clock)
    : source (logSource),
      // A decoder has few reasons; still, a bound keeps the list short.
      kinds (logSource, {}, std::move (clock), PacketLogLimiter::maxDistinctKinds, "OSC (other reasons)")
{
}

OSCFormatErrorLog::~OSCFormatErrorLog()
{
    flush();
}

void OSCFormatErrorLog::report (const void* data, size_t size, const String& reason)
{
    // The byte position is cut off: "bad tag at byte 12" and "bad tag at byte 40" both count as
    // "OSC (bad tag)".
    if (kinds.report ("OSC (" + reason.upToFirstOccurrenceOf (" at byte", false, false) + ")"))
        NLOGERROR (source, "OSC Error : " + escapedForLogLine (data, size, shownBytes)
                               + (reason.isNotEmpty() ? " (" + reason + ")" : String()));
}

void OSCFormatErrorLog::flush()
{
    kinds.flush();
}

} // namespace juce
