#include "helpers/ClockedDeletion.h"
#include "CarouselWorld.h"

using namespace lumivar::test;

// The engine thread plays carousels while the message thread edits, deletes
// and recreates them, their rows and steps, and another thread sends MIDI
// clock, flashes, swops, taps and stops.
TEST (CarouselConcurrency, CarouselsRowsAndStepsDeletedWhileTheEngineComputes)
{
    CarouselWorld world (6);
    ClockedDeletion test (*world.brain);
    test.run (*CarouselManager::getInstance(), [] (Brain& b) { return b.getCarouselById (1); },
    [] (Carousel& a)
    {
        CarouselWorld::aim (a.rows.items[0], 1, 6);
        CarouselWorld::setSteps (a.rows.items[0], { 0.0f, 1.0f, 0.5f }, 0.5f);
    },
    [] (Carousel& b, int)
    {
        CarouselWorld::aim (b.rows.items[0], 2, 5);
        CarouselWorld::setSteps (b.rows.items[0], { 1.0f, 0.0f }, 0.0f);
        b.rows.items[0]->speedShift->setValue (-2.0f);
    },
    [] (Carousel& a)
    {
        // A second row with steps, edited and removed while running.
        auto* row = a.rows.addItem (nullptr, juce::var(), false);
        CarouselWorld::aim (row, 3, 6);
        CarouselWorld::setSteps (row, { 0.2f, 0.9f }, 1.0f);
        return row;
    },
    [&] (int, Carousel&, Carousel&, CarouselRow& row)
    {
        row.wings->setValue (2);
        row.steps.items[0]->duration->setValue (3.0f);
        EXPECT_TRUE (test.waitCycles (2));
        row.steps.removeItem (row.steps.items[1], false);
        EXPECT_TRUE (test.waitCycles (1));
    },
    [] (Carousel& c, int presses)
    {
        if ((presses & 7) == 5)
            c.stop (0.05f);
    });

    EXPECT_FALSE (world.brain->swopActive.load()) << "no deleted carousel stays in the swop list";
    expectChannelsListNone (1, 6, [&] (int id) { return world.intensity (id); },
                            [] (SubFixtureChannel& c) { return c.getCarousels().isEmpty(); });
}
