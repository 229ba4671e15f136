/*
 * Runs the engine through twelve rounds of edits while a callback on another thread toggles and
 * sizes a master through its actions. Each round adds two masters, starts and edits them, then
 * removes both; the waits in between let the engine compute with one state before the next edit.
 * At the end no remaining channel may still list a master.
 */
#include "helpers/EngineUnderEdits.h"
#include "SelectionMasterWorld.h"
#include "Definitions/SelectionMaster/SelectionMasterAction.h"
#include "Definitions/Fixture/FixtureManager.h"

using namespace lumivar::test;

// The engine computes the channels of running masters (on its pool too) while
// the message thread edits their selections, deletes masters and a fixture,
// and another thread starts, stops and sizes them through their actions.
TEST (SelectionMasterConcurrency, MastersRemovedWhileTheEngineComputes)
{
    SelectionMasterWorld world (6);
    auto* brain = world.brain;
    auto* manager = SelectionMasterManager::getInstance();
    for (int id = 1; id <= 6; ++id)
        world.programmer.set (world.intensity (id), 0.8f);

    auto toggle = EngineUnderEdits::makeAction<SelectionMasterAction> (SelectionMasterAction::TOGGLE, "SelectionMaster ID");
    auto size = EngineUnderEdits::makeAction<SelectionMasterAction> (SelectionMasterAction::SIZE, "SelectionMaster ID");
    EngineUnderEdits engine (*brain, [&] (int i)
    {
        toggle->setValue (1, "osc", 0, false);
        size->setValue ((i % 10) / 10.0, "osc", 0, false);
    });

    for (int round = 0; round < 12; ++round)
    {
        auto* a = world.addMaster (1, 6, SelectionMasterChannelSource::SCALE, 0.5f);
        auto* b = world.addMaster (2, 5, SelectionMasterChannelSource::OFFSET, 0.1f);
        a->start();
        b->start();
        EXPECT_TRUE (engine.waitCycles (2));
        b->selection.items[0]->valueTo->setValue (3 + round % 3);
        a->masterMode->setValueWithData (SelectionMasterChannelSource::INHIBIT);
        EXPECT_TRUE (engine.waitCycles (1));
        // Later rounds still select 1 thru 6 with fixture 6 gone, and the final loop stops at 5
        // for the same reason.
        if (round == 6)
            FixtureManager::getInstance()->removeItem (brain->getFixtureById (6), false);
        // Even and odd rounds take turns in which master goes by removeItem; clear() deletes the
        // other one.
        manager->removeItem (round % 2 == 0 ? a : b, false);
        EXPECT_TRUE (engine.waitCycles (1));
        manager->clear();
    }

    EXPECT_GT (engine.stop(), 0);
    for (int id = 1; id <= 5; ++id)
    {
        auto* c = world.intensity (id);
        const juce::ScopedLock sl (c->lock);
        EXPECT_TRUE (c->getSelectionMasters().isEmpty()) << "fixture " << id;
    }
}
