#pragma once

#include "Brain.h"
#include "Definitions/Cuelist/Cuelist.h"

namespace lumivar::test
{

/** What a MIDI or OSC press on cuelist 1 does, for a RemoteThread: it looks the
    cuelist up by ID under the structure lock and goes, or kills it on every
    killEvery-th press; false while there is no cuelist 1. */
inline auto goOrKillCuelistOne (Brain& brain, int killEvery)
{
    return [b = &brain, killEvery] (int presses)
    {
        const BrainStructureLock structure;
        auto* c = b->getCuelistById (1);
        if (c == nullptr)
            return false;
        if (presses % killEvery == killEvery - 1)
            c->kill();
        else
            c->goNext (-1, -1);
        return true;
    };
}

} // namespace lumivar::test
