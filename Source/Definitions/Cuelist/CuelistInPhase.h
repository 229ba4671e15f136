#pragma once

#include "Cuelist.h"

// Cuelist's steps for a value of the channel phase, inline for the two
// callers that run for every channel a cuelist drives: applyAloneAt and the
// short computation of a channel that the cuelist alone drives.

forcedinline CuelistPlayback::Slot* Cuelist::plainSlotInPhase (const SubFixtureChannel* channel, int slot, double now) noexcept
{
    using P = CuelistPlayback;
    if (now != cycleLevels.at || (unsigned) slot >= (unsigned) cycleLevels.numSlots || activeValues.channelAt (slot) != channel)
        return nullptr;

    // The phase walks channels in the order their slots were made: the
    // slots a few channels on are those it reaches next. Fetched now,
    // they are there when it does, also when every job waits on memory.
    constexpr int ahead = 16;
    if (slot + ahead < cycleLevels.numSlots)
    {
        activeValues.prefetch (slot + ahead);
        playback.prefetch (slot + ahead);
    }
    auto& p = playback.slot (slot);
    if ((p.flags & (P::held | P::path | P::noStops | P::htpOverride)) == P::held && p.timing == cycleLevels.timing)
        return &p;
    return nullptr;
}

forcedinline float Cuelist::applyPlainInPhase (bool htp, CuelistPlayback::Slot& p, float beneath, CuelistApplication& applied)
{
    // applyValue's steps for this case, in its order (see there).
    using P = CuelistPlayback;
    const auto& m = cycleLevels.moment;
    juce::uint8 flags = p.flags;
    const bool fromStart = p.start >= 0;
    const float S = fromStart ? p.start : beneath;
    const float E = p.end >= 0 ? p.end : beneath;
    p.progress = m.progress;

    float r;
    bool onStack, queue, keepMoving = true;
    if (m.kind == P::Moment::fading)
    {
        r = S + (E - S) * m.w;
        onStack = queue = true;
    }
    else if (m.kind == P::Moment::delay)
    {
        r = S;
        onStack = false;
        queue = true;
    }
    else
    {
        r = E;
        onStack = p.end != -1;
        queue = (flags & P::ended) == 0;
        flags |= P::ended;
        keepMoving = htp && cycleLevels.htpMoving;
    }
    p.current = r;
    p.flags = (juce::uint8) (onStack ? (flags | P::onStack) : (flags & ~P::onStack));

    const float L = htp ? cycleLevels.htp : cycleLevels.ltp;
    const float B = (fromStart ? 1.0f : m.w) * (L - 1.0f) + 1.0f;
    float result;
    if (htp)
    {
        r *= B;
        applied.active = r >= beneath;
        result = juce::jmax (r, beneath);
    }
    else
    {
        if (! cycleLevels.ltpUnscaled)
            r = cycleLevels.absoluteLTP ? r * B : beneath + (r - beneath) * B;
        applied.active = true;
        result = r;
    }
    applied.again = keepMoving;
    applied.ended = (flags & P::ended) != 0;
    applied.command = p.command;
    applied.excludedFromGrandMaster = cycleLevels.excludedFromGM;

    if (queue && ! queuedFromPhase.load (std::memory_order_relaxed))
        queueFromPhase();
    return result;
}
