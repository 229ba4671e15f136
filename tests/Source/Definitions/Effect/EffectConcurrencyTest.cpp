#include "helpers/ClockedDeletion.h"
#include "EffectWorld.h"

using namespace lumivar::test;

// The engine thread plays effects while the message thread edits, deletes and
// recreates them, their rows and parameters, and another thread sends MIDI
// clock, flashes and taps.
TEST (EffectConcurrency, EffectsRowsAndParametersDeletedWhileTheEngineComputes)
{
    EffectWorld world (6);
    ClockedDeletion test (*world.brain);
    test.run (*EffectManager::getInstance(), [] (Brain& b) { return b.getEffectById (1); },
    [] (Effect& a) { EffectWorld::aim (a.rows.items[0], 1, 6); },
    [] (Effect& b, int round)
    {
        EffectWorld::aim (b.rows.items[0], 2, 5);
        b.rows.items[0]->curveType->setValueWithData (round % 2 == 0 ? "chaser" : "perlin");
    },
    [] (Effect& a)
    {
        // A second row and parameter, edited and removed while running.
        auto* row = a.rows.addItem (nullptr, juce::var(), false);
        EffectWorld::aim (row, 3, 6);
        auto* extra = row->paramContainer.addItem (nullptr, juce::var(), false);
        extra->channelType->setTargetContainer (EffectWorld::channelType ("Intensity"));
        return row;
    },
    [&] (int, Effect&, Effect&, EffectRow& row)
    {
        auto* extra = row.paramContainer.items.getLast();
        extra->wings->setValue (2);
        row.paramContainer.items[0]->elementsSpread->setValue (0.5f);
        EXPECT_TRUE (test.waitCycles (2));
        row.paramContainer.removeItem (extra, false);
        EXPECT_TRUE (test.waitCycles (1));
    },
    [] (Effect&, int) {});

    expectChannelsListNone (1, 6, [&] (int id) { return world.intensity (id); },
                            [] (SubFixtureChannel& c) { return c.getEffects().isEmpty(); });
}
