#include "helpers/ActionDrivenDeletion.h"
#include "SelectionMasterWorld.h"
#include "Definitions/SelectionMaster/SelectionMasterAction.h"

using namespace lumivar::test;

// The engine computes the channels of running masters (on its pool too) while
// the message thread edits their selections, deletes masters and a fixture,
// and another thread starts, stops and sizes them through their actions.
TEST (SelectionMasterConcurrency, MastersRemovedWhileTheEngineComputes)
{
    SelectionMasterWorld world (6);
    for (int id = 1; id <= 6; ++id)
        world.programmer.set (world.intensity (id), 0.8f);

    struct Running
    {
        SelectionMaster* a;
        SelectionMaster* b;
    };
    ActionDrivenDeletion<SelectionMasterAction> test (*world.brain, "SelectionMaster ID", SelectionMasterAction::SIZE, false);
    test.run (*SelectionMasterManager::getInstance(), [&] (int)
    {
        Running r { world.addMaster (1, 6, SelectionMasterChannelSource::SCALE, 0.5f),
                    world.addMaster (2, 5, SelectionMasterChannelSource::OFFSET, 0.1f) };
        r.a->start();
        r.b->start();
        return r;
    },
    [&] (int round, Running& r)
    {
        r.b->selection.items[0]->valueTo->setValue (3 + round % 3);
        r.a->masterMode->setValueWithData (SelectionMasterChannelSource::INHIBIT);
    });

    expectChannelsListNone (1, 5, [&] (int id) { return world.intensity (id); },
                            [] (SubFixtureChannel& c) { return c.getSelectionMasters().isEmpty(); });
}
