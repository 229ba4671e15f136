/*
 * Wraps the limiter so that logging happens outside the lock. Under the lock, the limiter's writer
 * only appends to pendingLines; each public method then calls writePending, which takes the lines
 * out under the lock and logs them after releasing it.
 */
namespace juce
{

OncePerKindLog::OncePerKindLog (const String& logSource, PacketLogLimiter::CountLine line, PacketLogLimiter::Clock c,
                                int kinds, const String& other)
    : source (logSource), otherKind (other), maxKinds (kinds), countLine (std::move (line)), clock (std::move (c)),
      limiter (makeLimiter())
{
}

PacketLogLimiter OncePerKindLog::makeLimiter()
{
    return PacketLogLimiter ([this] (const String& l) { pendingLines.add (l); }, clock, 1000, countLine);
}

bool OncePerKindLog::report (const String& kind)
{
    bool first = false;
    {
        const ScopedLock sl (lock);
        const bool known = limiter.isKnownKind (kind);
        // With maxKinds 8, a ninth distinct kind is counted as otherKind, which then takes one
        // entry itself, so the limiter holds at most nine.
        first = limiter.report (known || limiter.getNumKinds() < maxKinds ? kind : otherKind);
    }
    writePending();
    return first;
}

void OncePerKindLog::flush()
{
    {
        const ScopedLock sl (lock);
        limiter.flush();
    }
    writePending();
}

void OncePerKindLog::forgetKinds()
{
    {
        const ScopedLock sl (lock);
        // Flushed before the limiter is replaced, or its pending counts would be lost.
        limiter.flush();
        limiter = makeLimiter();
    }
    writePending();
}

void OncePerKindLog::writePending()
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
