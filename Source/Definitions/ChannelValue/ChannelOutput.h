#pragma once

#include "SubFixtureChannel.h"

/** The steps from a logical channel's computed value to its DMX bytes,
    shared by the physical channel's output and a channel's direct output so
    that both give the same bytes. Inlined: they run for every changed
    channel of every cycle. */
namespace ChannelOutput
{
    /** The writer's value after its inversion and curve (none: 0). */
    inline double levelOf (const SubFixtureChannel* winner) noexcept
    {
        if (winner == nullptr)
            return 0.0;

        double b = (double) winner->outputValue.load (std::memory_order_relaxed);
        if (! (b >= 0.0))
            b = 0.0;
        if (winner->invertOutput)
            b = 1.0 - b;
        if (auto* curve = winner->activeOutCurve)
            b = curve->getValueAtPosition (b);
        return b;
    }

    /** x (after a patch's corrections) within the writer's DMX range. */
    inline float inRange (const SubFixtureChannel* winner, float x) noexcept
    {
        return winner != nullptr ? (float) (winner->getDmxRangeFrom() + (winner->getDmxRangeTo() - winner->getDmxRangeFrom()) * (double) x)
                                 : 0.0f;
    }

    /** 0..1 (clamped, not-a-number as 0) as one byte, or as coarse and fine
        bytes; returns how many. For a float, x + 0.5 truncated is exactly
        std::round (x): x = d * 255 (or 65535) is exact in a double, and so
        is x + 0.5 wherever it could round up. */
    inline int toBytes (float d, bool sixteenBit, int* bytes) noexcept
    {
        const double x = d > 0.0f ? (d < 1.0f ? (double) d : 1.0) : 0.0;
        if (! sixteenBit)
        {
            bytes[0] = (int) (x * 255.0 + 0.5);
            return 1;
        }

        const int w = (int) (x * 65535.0 + 0.5);
        bytes[0] = w >> 8;
        bytes[1] = w & 0xff;
        return 2;
    }
}
