/*
 * Test rig that puts selection masters over dimmers and computes one channel on demand, without a
 * running engine. A master is added to the project's list and aimed at a fixture range, then a
 * programmer level is set and the channel updated, so a test reads what the master makes of that
 * level.
 */
#pragma once

#include "../Command/CommandWorld.h"
#include "../ChannelValue/ChannelTestSources.h"
#include "Definitions/SelectionMaster/SelectionMaster.h"
#include "Definitions/SelectionMaster/SelectionMasterManager.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/ChannelValue/SubFixtureChannel.h"

namespace lumivar::test
{

/** Dimmers 1..n, each held at a level by a programmer of layer 1, and
    selection masters of the project's list on their "Intensity". */
struct SelectionMasterWorld : public CommandWorld
{
    explicit SelectionMasterWorld (int fixtures = 4) : CommandWorld (fixtures, { "Intensity" }) {}

    ~SelectionMasterWorld()
    {
        // Masters go first, then the programmer leaves its channels while it still exists, since
        // members are destroyed after this body. Ids without a fixture give null and are skipped.
        SelectionMasterManager::getInstance()->clear();
        for (int id = 1; id <= 8; ++id)
            if (auto* c = intensity (id))
                c->removeProgrammer (&programmer);
    }

    /** A new master of the list on fixtures first..last's "Intensity". */
    SelectionMaster* addMaster (int first, int last, int mode = SelectionMasterChannelSource::SCALE, float size = 1.0f)
    {
        // The size is written with auto start and stop off, and the switch goes on last.
        auto* m = SelectionMasterManager::getInstance()->addItem (nullptr, juce::var(), false);
        aim (m, first, last);
        m->masterMode->setValueWithData (mode);
        m->autoStartAndStop->setValue (false);
        m->sizeValue->setValue (size);
        m->autoStartAndStop->setValue (true);
        return m;
    }

    static void aim (SelectionMaster* m, int first, int last)
    {
        // Each call adds another selection line; equal ends leave "thru" untouched.
        auto* line = m->selection.addItem (nullptr, juce::var(), false);
        line->valueFrom->setValue (first);
        if (last != first)
        {
            line->thru->setValue (true);
            line->valueTo->setValue (last);
        }
        m->followedChannel->setTargetContainer (channelType ("Intensity"));
    }

    SubFixtureChannel* intensity (int fixtureId)
    {
        auto* f = brain->getFixtureById (fixtureId);
        auto* sf = f != nullptr ? f->getSubFixture (0) : nullptr;
        return sf != nullptr ? sf->getChannel (channelType ("Intensity")) : nullptr;
    }

    /** Fixture id's "Intensity" computed now with the programmer at level. */
    float output (int fixtureId, float level)
    {
        auto* c = intensity (fixtureId);
        if (c == nullptr)
            return -1.0f;
        // The programmer stays on the channel after the call, until the destructor removes it.
        programmer.set (c, level);
        c->isDirty = false;
        c->updateVal (1000.0);
        return c->outputValue.load();
    }

    static bool holds (SubFixtureChannel* c, SelectionMaster* m)
    {
        const juce::ScopedLock sl (c->lock);
        return c->getSelectionMasters().contains (m);
    }

    FakeProgrammer programmer;
};

} // namespace lumivar::test
