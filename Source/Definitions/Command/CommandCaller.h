#pragma once

#include "Definitions/ChannelValue/ChannelValue.h"
#include <functional>

class CommandTiming;
class MoveInBlackManager;

/** What the playback that computes a command brings to the computation:
    its cuelist's and programmer's timings, the calling cue's default times
    and the move-in-black lists and delays of both. A cue, a cuelist or a
    programmer fills one from its own members. */
struct CommandCaller
{
    bool hasCuelist = false;
    bool hasCue = false;

    CommandTiming* cuelistTiming = nullptr;
    CommandTiming* programmerTiming = nullptr;

    MoveInBlackManager* cuelistMoveInBlack = nullptr;
    float cuelistMibDelay = 0;
    MoveInBlackManager* cueMoveInBlack = nullptr;
    float cueMibDelay = -1;

    /** The cue's "HTP in delay", "HTP out delay", "LTP delay", "HTP in fade",
        "HTP out fade" and "LTP fade", seconds; below 0 when unset. */
    float cueHtpInDelay = -1, cueHtpOutDelay = -1, cueLtpDelay = -1;
    float cueHtpInFade = -1, cueHtpOutFade = -1, cueLtpFade = -1;

    /** The calling cuelist's current value for a channel, null when none. */
    std::function<ChannelValuePtr (SubFixtureChannel*)> cuelistValueFor;
};
