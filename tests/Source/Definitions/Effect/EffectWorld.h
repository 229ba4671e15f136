#pragma once

#include "../Command/CommandWorld.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Effect/EffectManager.h"

namespace lumivar::test
{

/** Dimmer fixtures 1..n and effects whose one row drives their
    "Intensity", on a clock the test sets. */
struct EffectWorld : public CommandWorld
{
    explicit EffectWorld (int fixtures = 4) : CommandWorld (fixtures, { "Intensity" }) {}

    ~EffectWorld()
    {
        EffectManager::getInstance()->clear();
    }

    /** A new effect from the manager whose row selects fixtures first..last. */
    Effect* addEffect (int first = 1, int last = 4)
    {
        auto* e = EffectManager::getInstance()->addItem (nullptr, juce::var(), false);
        e->clock = [this] { return clockMs; };
        aim (e->rows.items[0], first, last);
        return e;
    }

    static void aim (EffectRow* row, int first, int last)
    {
        auto* line = row->selection.items[0];
        line->valueFrom->setValue (first);
        if (last != first)
        {
            line->thru->setValue (true);
            line->valueTo->setValue (last);
        }
        row->paramContainer.items[0]->channelType->setTargetContainer (channelType ("Intensity"));
    }

    SubFixtureChannel* intensity (int fixtureId)
    {
        auto* f = brain->getFixtureById (fixtureId);
        auto* sf = f != nullptr ? f->getSubFixture (0) : nullptr;
        return sf != nullptr ? sf->getChannel (channelType ("Intensity")) : nullptr;
    }

    static bool lists (SubFixtureChannel* c, Effect* e)
    {
        const juce::ScopedLock sl (c->lock);
        return c->getEffects().contains (e);
    }

    double clockMs = 10000;
};

} // namespace lumivar::test
