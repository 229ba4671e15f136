#include "helpers/ActionDrivenDeletion.h"
#include "TrackerWorld.h"
#include "Definitions/Tracker/TrackerAction.h"

using namespace lumivar::test;

// The engine computes running trackers' channels while the message thread
// moves fixtures and deletes trackers and a fixture, and another thread
// toggles trackers and moves their target through actions.
TEST (TrackerConcurrency, TrackersRemovedWhileTheEngineComputes)
{
    TrackerWorld world (6);
    auto* brain = world.brain;

    struct Running
    {
        Tracker* a;
        Tracker* b;
    };
    ActionDrivenDeletion<TrackerAction> test (*brain, "Tracker ID", TrackerAction::AXIS, false);
    test.sliderAction().param ("Range")->setValue (juce::var (juce::Array<juce::var> { -5.0, 5.0 }));
    test.run (*TrackerManager::getInstance(), [&] (int)
    {
        Running r { world.addTracker (1, 6, { 0, 1, 0 }), world.addTracker (2, 5, { 1, 0, 0 }) };
        r.a->start();
        r.b->start();
        return r;
    },
    [&] (int round, Running&)
    {
        brain->getFixtureById (2)->position->setVector ((float) round, 0, 1);
    });

    expectChannelsListNone (1, 5, [&] (int id) { return world.channel (id, "Pan"); },
                            [] (SubFixtureChannel& c) { return c.getTrackers().isEmpty(); });
}
