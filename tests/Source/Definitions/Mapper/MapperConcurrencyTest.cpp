/*
 * Builds two overlapping mappers in each of twelve rounds and takes them apart piece by piece
 * under a running engine. Waiting for cycles between groups of edits gives the engine a chance to
 * pick up an arrangement before parts of it go. What must hold at the end is that the surviving
 * Red channels list no mapper.
 */
#include "helpers/EngineUnderEdits.h"
#include "MapperWorld.h"
#include "Definitions/Mapper/MapperAction.h"
#include "Definitions/Fixture/FixtureManager.h"

using namespace lumivar::test;

// The engine computes the channels of running mappers (on its pool too)
// while the message thread edits their steps, deletes rows, mappers and a
// fixture, and another thread toggles and sizes them through their actions.
TEST (MapperConcurrency, MappersRowsAndStepsRemovedWhileTheEngineComputes)
{
    MapperWorld world (6);
    auto* brain = world.brain;
    auto* manager = MapperManager::getInstance();
    // The levels 0.1 to 0.6 reach both steps of row A: fixture 1 at 0.1 lies in the step ending at
    // 0.5, fixture 6 at 0.6 in the one ending at 1.
    for (int id = 1; id <= 6; ++id)
        world.programmer.set (world.channel (id, "Intensity"), 0.1f * (float) id);

    auto toggle = EngineUnderEdits::makeAction<MapperAction> (MapperAction::TOGGLE, "Mapper ID");
    auto size = EngineUnderEdits::makeAction<MapperAction> (MapperAction::SIZE, "Mapper ID");
    EngineUnderEdits engine (*brain, [&] (int i)
    {
        toggle->setValue (1, "osc", 0, false);
        size->setValue ((i % 10) / 10.0, "osc", 0, true);
    });

    for (int round = 0; round < 12; ++round)
    {
        Mapper* a = nullptr;
        Mapper* b = nullptr;
        auto* rowA = world.addMapper (1, 6, &a);
        MapperWorld::addStep (rowA, 0.5f, "Red", 1.0f);
        auto* stepA = MapperWorld::addStep (rowA, 1.0f, "Red", 0.0f);
        auto* rowB = world.addMapper (2, 5, &b);
        MapperWorld::addStep (rowB, 1.0f, "Red", 0.5f);
        // Fixtures 2 and 3 are now mapped by two rows of the same mapper, and by row A as well.
        auto* extraRow = b->rows.addItem (nullptr, juce::var(), false);
        MapperWorld::aim (extraRow, 1, 3);
        a->start();
        b->start();
        EXPECT_TRUE (engine.waitCycles (2));
        stepA->stepValue->setValue (0.8f);
        rowA->steps.removeItem (stepA, false);
        b->rows.removeItem (extraRow, false);
        EXPECT_TRUE (engine.waitCycles (1));
        // Happens once, while both mappers still exist; from round 7 on, row A's range 1 to 6
        // names a fixture that is gone.
        if (round == 6)
            FixtureManager::getInstance()->removeItem (brain->getFixtureById (6), false);
        manager->removeItem (round % 2 == 0 ? a : b, false);
        EXPECT_TRUE (engine.waitCycles (1));
        manager->clear();
    }

    EXPECT_GT (engine.stop(), 0);
    for (int id = 1; id <= 5; ++id)
    {
        auto* c = world.channel (id, "Red");
        const juce::ScopedLock sl (c->lock);
        EXPECT_TRUE (c->getMappers().isEmpty()) << "fixture " << id;
    }
}
