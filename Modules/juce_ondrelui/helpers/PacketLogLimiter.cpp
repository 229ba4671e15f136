/*
 * Keeps one entry per kind with a pending count and the time of its last line. There is no timer:
 * counts are written only from within report or flush, so they wait for the next call.
 */
namespace juce
{

PacketLogLimiter::PacketLogLimiter (Writer w, Clock c, int64 interval, CountLine line)
    : writer (std::move (w)),
      clock (c ? std::move (c) : Clock ([] { return (int64) Time::getMillisecondCounterHiRes(); })),
      countLine (line ? std::move (line) : CountLine ([] (const String& kind, int n)
      {
          return String (n) + " more " + kind + " packet" + (n == 1 ? "" : "s") + " received";
      })),
      intervalMs (interval)
{
}

bool PacketLogLimiter::report (const String& kind)
{
    const int64 now = clock();
    // Runs before this packet is counted. With a 1000 ms interval and packets of one kind at 0,
    // 200, 400 and 1000, the last call writes "2 more" and leaves itself pending.
    flushDue (now, false);

    for (auto& k : kinds)
    {
        if (k.name == kind)
        {
            ++k.pending;
            return false;
        }
    }

    kinds.push_back ({ kind, 0, now });
    return true;
}

bool PacketLogLimiter::isKnownKind (const String& kind) const
{
    for (auto& k : kinds)
        if (k.name == kind)
            return true;
    return false;
}

void PacketLogLimiter::flush()
{
    flushDue (clock(), true);
}

void PacketLogLimiter::flushDue (int64 now, bool all)
{
    for (auto& k : kinds)
    {
        if (k.pending == 0 || (! all && now - k.lastLogged < intervalMs))
            continue;

        writer (countLine (k.name, k.pending));
        k.pending = 0;
        k.lastLogged = now;
    }
}

} // namespace juce
