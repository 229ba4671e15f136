/*
 * Stresses running trackers from several threads at once and then checks that no channel still
 * lists one. EngineUnderEdits runs engine cycles and, beside them, the action callback, while the
 * test's own thread adds, starts and removes trackers round by round. waitCycles lets the engine
 * work between edits, so that cycles meet the states in between.
 */
#include "helpers/EngineUnderEdits.h"
#include "TrackerWorld.h"
#include "Definitions/Tracker/TrackerAction.h"
#include "Definitions/Fixture/FixtureManager.h"

using namespace lumivar::test;

// The engine computes running trackers' channels while the message thread
// moves fixtures and deletes trackers and a fixture, and another thread
// toggles trackers and moves their target through actions.
TEST (TrackerConcurrency, TrackersRemovedWhileTheEngineComputes)
{
    TrackerWorld world (6);
    auto* brain = world.brain;
    auto* manager = TrackerManager::getInstance();

    auto toggle = EngineUnderEdits::makeAction<TrackerAction> (TrackerAction::TOGGLE, "Tracker ID");
    auto axis = EngineUnderEdits::makeAction<TrackerAction> (TrackerAction::AXIS, "Tracker ID");
    axis->param ("Range")->setValue (juce::var (juce::Array<juce::var> { -5.0, 5.0 }));
    // Declared after the two actions, so it is destroyed before them; its callback uses them by
    // reference.
    EngineUnderEdits engine (*brain, [&] (int i)
    {
        toggle->setValue (1, "osc", 0, false);
        axis->setValue ((i % 10) / 10.0, "osc", 0, false);
    });

    for (int round = 0; round < 12; ++round)
    {
        auto* a = world.addTracker (1, 6, { 0, 1, 0 });
        auto* b = world.addTracker (2, 5, { 1, 0, 0 });
        a->start();
        b->start();
        EXPECT_TRUE (engine.waitCycles (2));
        brain->getFixtureById (2)->position->setVector ((float) round, 0, 1);
        EXPECT_TRUE (engine.waitCycles (1));
        if (round == 6)
            FixtureManager::getInstance()->removeItem (brain->getFixtureById (6), false);
        manager->removeItem (round % 2 == 0 ? a : b, false);
        EXPECT_TRUE (engine.waitCycles (1));
        manager->clear();
    }

    EXPECT_GT (engine.stop(), 0);
    // Fixture 6 was removed in round 6, so the check ends at 5. The lock keeps the list still
    // while it is read.
    for (int id = 1; id <= 5; ++id)
    {
        auto* c = world.channel (id, "Pan");
        const juce::ScopedLock sl (c->lock);
        EXPECT_TRUE (c->getTrackers().isEmpty()) << "fixture " << id;
    }
}
