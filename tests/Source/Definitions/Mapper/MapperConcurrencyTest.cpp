#include "helpers/ActionDrivenDeletion.h"
#include "MapperWorld.h"
#include "Definitions/Mapper/MapperAction.h"

using namespace lumivar::test;

// The engine computes the channels of running mappers (on its pool too)
// while the message thread edits their steps, deletes rows, mappers and a
// fixture, and another thread toggles and sizes them through their actions.
TEST (MapperConcurrency, MappersRowsAndStepsRemovedWhileTheEngineComputes)
{
    MapperWorld world (6);
    for (int id = 1; id <= 6; ++id)
        world.programmer.set (world.channel (id, "Intensity"), 0.1f * (float) id);

    struct Running
    {
        Mapper* a = nullptr;
        Mapper* b = nullptr;
        MapperRow* rowA = nullptr;
        MapperStep* stepA = nullptr;
        MapperRow* extraRow = nullptr;
    };
    ActionDrivenDeletion<MapperAction> test (*world.brain, "Mapper ID", MapperAction::SIZE, true);
    test.run (*MapperManager::getInstance(), [&] (int)
    {
        Running r;
        r.rowA = world.addMapper (1, 6, &r.a);
        MapperWorld::addStep (r.rowA, 0.5f, "Red", 1.0f);
        r.stepA = MapperWorld::addStep (r.rowA, 1.0f, "Red", 0.0f);
        MapperWorld::addStep (world.addMapper (2, 5, &r.b), 1.0f, "Red", 0.5f);
        r.extraRow = r.b->rows.addItem (nullptr, juce::var(), false);
        MapperWorld::aim (r.extraRow, 1, 3);
        r.a->start();
        r.b->start();
        return r;
    },
    [&] (int, Running& r)
    {
        r.stepA->stepValue->setValue (0.8f);
        r.rowA->steps.removeItem (r.stepA, false);
        r.b->rows.removeItem (r.extraRow, false);
    });

    expectChannelsListNone (1, 5, [&] (int id) { return world.channel (id, "Red"); },
                            [] (SubFixtureChannel& c) { return c.getMappers().isEmpty(); });
}
