namespace juce
{

OSCFormatErrorLog::OSCFormatErrorLog (const String& logSource, PacketLogLimiter::Clock clock)
    : source (logSource),
      limiter ([this] (const String& line) { pendingLines.add (line); }, std::move (clock))
{
}

OSCFormatErrorLog::~OSCFormatErrorLog()
{
    flush();
}

void OSCFormatErrorLog::report (const void* data, size_t size, const String& reason)
{
    auto kind = "OSC (" + reason.upToFirstOccurrenceOf (" at byte", false, false) + ")";
    bool first = false;
    {
        const ScopedLock sl (lock);
        // A decoder has few reasons; still, a bound keeps the list short.
        if (! limiter.isKnownKind (kind) && limiter.getNumKinds() >= PacketLogLimiter::maxDistinctKinds)
            kind = "OSC (other reasons)";
        first = limiter.report (kind);
    }
    writePending();

    if (first)
        NLOGERROR (source, "OSC Error : " + escapedForLogLine (data, size, shownBytes)
                               + (reason.isNotEmpty() ? " (" + reason + ")" : String()));
}

void OSCFormatErrorLog::flush()
{
    {
        const ScopedLock sl (lock);
        limiter.flush();
    }
    writePending();
}

void OSCFormatErrorLog::writePending()
{
    StringArray lines;
    {
        const ScopedLock sl (lock);
        lines.swapWith (pendingLines);
    }
    for (auto& l : lines)
        NLOGWARNING (source, l);
}

} // namespace juce
