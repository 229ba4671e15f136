/*
 * Exercises path presets through their manager: IDs and list order, point names, saving and
 * loading, and the link from one preset to another. The manager is a shared instance, so each test
 * first creates a world that empties it again at the end. Lookups by ID go through that world's
 * brain.
 */
#include "../Command/SelectionWorld.h"
#include "Definitions/LVPathPreset/LVPathPresetManager.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct PathPresetWorld : public SelectionWorld
    {
        // Runs before the base destructor, so the presets are cleared while the rest of the world
        // still exists.
        ~PathPresetWorld()
        {
            LVPathPresetManager::getInstance()->clear();
        }

        static String pointNames (LVPathPreset& p)
        {
            StringArray s;
            for (auto* c : p.points.controllables)
                s.add (c->niceName);
            return s.joinIntoString (" | ");
        }
    };
}

TEST (LVPathPreset, NewPresetsTheirNamesAndIdOrder)
{
    PathPresetWorld w;
    auto* m = LVPathPresetManager::getInstance();
    auto* a = m->addItem (nullptr, var(), false);
    auto* b = m->addItem (nullptr, var(), false);
    EXPECT_EQ (a->niceName, "1 - New path preset");
    EXPECT_EQ (b->getID(), 2);
    EXPECT_EQ (m->shortName, "lVPathPreset");

    // Taking an ID that is in use swaps the two: b becomes 1 and a moves to 2, so IDs stay unique.
    b->id->setValue (1);
    EXPECT_EQ (a->getID(), 2);
    EXPECT_EQ (m->items[0], b) << "the list follows the IDs";
    EXPECT_EQ (w.brain->getPathPresetById (1), b);
}

// Names count the points and skip a taken one; removing a point frees no number
// that is still counted.
TEST (LVPathPreset, PointNamesAfterRemovalAndReload)
{
    PathPresetWorld w;
    auto* m = LVPathPresetManager::getInstance();
    auto* p = m->addItem (nullptr, var(), false);
    for (int i = 0; i < 3; ++i)
        p->points.customAddFunction (&p->points);
    EXPECT_EQ (PathPresetWorld::pointNames (*p), "Point 1 | Point 2 | Point 3");

    p->points.removeControllable (p->points.controllables[0]);
    // Two points remain, so the count leads to 3. That name is taken, hence "Point 4", and the
    // freed number 1 is not used again.
    p->points.customAddFunction (&p->points);
    EXPECT_EQ (PathPresetWorld::pointNames (*p), "Point 2 | Point 3 | Point 4");

    dynamic_cast<Point2DParameter*> (p->points.controllables[2])->setPoint (1.5f, -2);
    const var saved = m->getJSONData();
    // From here on p must not be used; only the saved data carries the points over.
    m->clear();
    w.brain->isLoading = true;
    m->loadJSONData (saved);
    w.brain->isLoading = false;

    ASSERT_EQ (m->items.size(), 1);
    auto* loaded = m->items[0];
    EXPECT_EQ (PathPresetWorld::pointNames (*loaded), "Point 2 | Point 3 | Point 4");
    auto* last = dynamic_cast<Point2DParameter*> (loaded->points.controllables[2]);
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (last->x, 1.5f);
    EXPECT_EQ (last->y, -2.0f);
    EXPECT_TRUE (last->removable);
    EXPECT_TRUE (last->userCanRename);
    // A new preset starts without points, so the saved data must hold enough to create each one
    // again, not just its value.
    EXPECT_FALSE (last->saveValueOnly);
}

TEST (LVPathPreset, UseAnotherIsFollowedOnce)
{
    PathPresetWorld w;
    auto* m = LVPathPresetManager::getInstance();
    auto* one = m->addItem (nullptr, var(), false);
    auto* two = m->addItem (nullptr, var(), false);
    auto* three = m->addItem (nullptr, var(), false);
    // This makes a chain from 3 to 1 to 2. Looking up 3 with links followed must stop at 1, and
    // without them it gives 3 itself.
    three->useAnother->setValue (1);
    one->useAnother->setValue (2);
    EXPECT_EQ (w.brain->getPathPresetById (3, true), one);
    EXPECT_EQ (w.brain->getPathPresetById (3, false), three);
    three->useAnother->setValue (7);
    EXPECT_EQ (w.brain->getPathPresetById (3, true), nullptr) << "a missing other gives none, not this one";
    ignoreUnused (two);
}
