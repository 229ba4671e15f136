#pragma once

#include <gtest/gtest.h>
#include "helpers/RunningEngine.h"

namespace lumivar::test
{

/** The rounds of a test of deletion while the engine computes, the same for
    every kind of running source. In each of 12 rounds start (round) makes
    two objects of the manager's, running, and returns them with what the
    round edits (a struct with members a and b at least); two cycles pass;
    edit (round, running) changes them while they run, waiting on the engine
    as it needs; one of the two is deleted (a in even rounds, b in odd ones);
    two cycles pass; and the manager is cleared. */
template <class Manager, class Start, class Edit>
void deleteWhileRunning (RunningEngine& engine, Manager& manager, Start&& start, Edit&& edit)
{
    for (int round = 0; round < 12; ++round)
    {
        auto running = start (round);
        EXPECT_TRUE (engine.waitCycles (2));
        edit (round, running);
        manager.removeItem (round % 2 == 0 ? running.a : running.b, false);
        EXPECT_TRUE (engine.waitCycles (2));
        manager.clear();
    }
}

/** What such a test finds at its end: the channel of each fixture first to
    last (channelOf (id)) lists no object of the kind any more (listsNone
    (channel), read under the channel's lock). */
template <class ChannelOf, class ListsNone>
void expectChannelsListNone (int first, int last, ChannelOf&& channelOf, ListsNone&& listsNone)
{
    for (int id = first; id <= last; ++id)
    {
        auto* channel = channelOf (id);
        const juce::ScopedLock sl (channel->lock);
        EXPECT_TRUE (listsNone (*channel)) << "fixture " << id;
    }
}

} // namespace lumivar::test
