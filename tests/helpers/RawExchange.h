#pragma once

#include <juce_core/juce_core.h>

namespace lumivar::test
{

/** Sends raw bytes to 127.0.0.1:port and returns what comes back until the
    peer closes, `until` appears, or boundMs end. */
inline juce::String rawExchange (int port, const juce::String& request, const juce::String& until = {}, int boundMs = 10000)
{
    juce::StreamingSocket s;
    if (! s.connect ("127.0.0.1", port, boundMs))
        return "(no connection)";
    s.write (request.toRawUTF8(), (int) request.getNumBytesAsUTF8());
    juce::MemoryOutputStream got;
    char buffer[4096];
    for (auto end = juce::Time::getMillisecondCounter() + (juce::uint32) boundMs; juce::Time::getMillisecondCounter() < end;)
    {
        if (s.waitUntilReady (true, 100) != 1)
            continue;
        const auto n = s.read (buffer, sizeof (buffer), false);
        if (n <= 0)
            break;
        got.write (buffer, (size_t) n);
        if (until.isNotEmpty() && got.toString().contains (until))
            break;
    }
    return got.toString();
}

} // namespace lumivar::test
