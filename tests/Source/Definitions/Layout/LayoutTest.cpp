/*
 * Checks what a layout makes of its paths: the position of each sub-fixture, the spreads computed
 * from those positions, and the IDs and saved form of the layouts themselves. LayoutWorld supplies
 * one layout, and place() or placeOnLayout() put fixtures on it with Point paths. Positions are
 * then read in one of two ways: layoutPositionOf() forces a collection first, while a direct read
 * of the maps under layoutLock shows what earlier edits left there. Tests that load saved data
 * raise the brain's isLoading flag around the load, and no layout collects while it is up.
 */
#include "../Command/SelectionWorld.h"
#include "LayoutPlacing.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct LayoutWorld : public SelectionWorld
    {
        LayoutWorld()
        {
            // The first layout of the world, so tests that add more of them get IDs from 2 on.
            layout = LayoutManager::getInstance()->addItem (nullptr, var(), false);
        }

        /** Places n fixtures (1..n) at the points, one Point path each. */
        void place (const std::vector<Point<float>>& points)
        {
            // Paths are replaced but fixtures are kept, so a second call moves existing fixtures
            // instead of creating them twice.
            layout->paths.clear();
            int id = 1;
            for (auto p : points)
            {
                if (brain->getFixtureById (id) == nullptr)
                    fixture (id);
                placeOnLayout (*layout, brain->getFixtureById (id), p);
                ++id;
            }
        }

        // Lists the values in fixture order with three decimals, up to the first ID without a
        // fixture. A sub-fixture that has no value is left out without a mark, so a missing one
        // shows as a shorter text.
        String values (const Layout::Values& v)
        {
            StringArray s;
            for (int id = 1; brain->getFixtureById (id) != nullptr; ++id)
                if (auto* sf = brain->getFixtureById (id)->getSubFixture (0); v->contains (sf))
                    s.add (String ((*v)[sf], 3));
            return s.joinIntoString (" ");
        }

        // Belongs to the LayoutManager; clearing the manager leaves this pointer dangling.
        Layout* layout = nullptr;
    };
}

// Each spread on a small plan, including the bounds that divide by zero:
// equal bounds give 0, never a value that is not finite.
TEST (Layout, SpreadsTable)
{
    struct Case
    {
        const char* name;
        std::vector<Point<float>> points;
        // Called after the points are placed, and may change the layout before it asks for the
        // values.
        std::function<Layout::Values (Layout&)> spread;
        const char* expected;
    };

    // Direction and droplet values are scaled between the smallest and the largest: distances 0, 2
    // and 4 give 0, 0.5 and 1. Direction 90 points down, so y = 10 comes first. The circle runs
    // clockwise as a share of the turn, 90 degrees being 0.25; counter clockwise gives 1 minus
    // that, so 0.25 becomes 0.75. The wake differs with a single sub-fixture: its value isn't
    // scaled and stays at 2, its distance from the origin. The Perlin case sets a plan width of 3
    // - 3 = 0.
    const std::vector<Case> cases {
        { "direction 0", { { 0, 0 }, { 5, 0 }, { 10, 0 } }, [] (Layout& l) { return l.getDirectionValues (0); }, "0.000 0.500 1.000" },
        { "direction 90", { { 0, 10 }, { 0, 0 }, { 0, -10 } }, [] (Layout& l) { return l.getDirectionValues (90); }, "0.000 0.500 1.000" },
        { "direction, one sub-fixture", { { 3, 3 } }, [] (Layout& l) { return l.getDirectionValues (30); }, "0.000" },
        { "circle, complete revolution", { { 1, 0 }, { 0, -1 }, { -1, 0 }, { 0, 1 } },
          [] (Layout& l) { return l.getCircleValues ({ 0, 0 }, 0, false, false); }, "0.000 0.250 0.500 0.750" },
        { "circle, counter clockwise", { { 1, 0 }, { 0, -1 }, { -1, 0 }, { 0, 1 } },
          [] (Layout& l) { return l.getCircleValues ({ 0, 0 }, 0, false, true); }, "1.000 0.750 0.500 0.250" },
        { "circle, a sub-fixture on the origin", { { 0, 0 }, { 0, -1 } },
          [] (Layout& l) { return l.getCircleValues ({ 0, 0 }, 0, true, false); }, "0.000 0.000" },
        { "droplet, all at the same distance", { { 1, 0 }, { 0, 1 }, { -1, 0 } },
          [] (Layout& l) { return l.getDropletValues ({ 0, 0 }); }, "0.000 0.000 0.000" },
        { "droplet", { { 0, 0 }, { 2, 0 }, { 4, 0 } }, [] (Layout& l) { return l.getDropletValues ({ 0, 0 }); }, "0.000 0.500 1.000" },
        { "wake, one sub-fixture keeps its raw value", { { 2, 0 } },
          [] (Layout& l) { return l.getWakeValues ({ 0, 0 }, 0, 45); }, "2.000" },
        { "perlin over a plan of no extent", { { 1, 1 }, { 2, 2 } },
          [] (Layout& l) { l.dimensionsX->setPoint (3, 3); return l.getPerlinValues (1, 7); }, "0.000 0.000" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A world for each case, as a case may alter the layout itself, such as its dimensions.
        LayoutWorld w;
        w.place (c.points);
        EXPECT_EQ (w.values (c.spread (*w.layout)), c.expected);
    }
}

TEST (Layout, PerlinWithASeedRepeatsAndWithoutOneMoves)
{
    LayoutWorld w;
    w.place ({ { -5, 2 }, { 1, 7 }, { 3, -4 }, { 8, 8 } });
    // The second argument is the seed; 0 stands for no seed, as the calls below use it.
    const String seeded = w.values (w.layout->getPerlinValues (1, 7));
    EXPECT_EQ (w.values (w.layout->getPerlinValues (1, 7)), seeded);
    // Keeps distinct results only. Two of the four draws may agree by chance; the test fails only
    // if all of them do.
    StringArray unseeded;
    for (int i = 0; i < 4; ++i)
        unseeded.addIfNotAlreadyThere (w.values (w.layout->getPerlinValues (1, 0)));
    EXPECT_GT (unseeded.size(), 1);
}

TEST (Layout, RegistersAndSwapsIdsOnEdit)
{
    // Uses the plain SelectionWorld, because the layout of a LayoutWorld would already hold ID 1.
    SelectionWorld w;
    auto* a = LayoutManager::getInstance()->addItem (nullptr, var(), false);
    auto* b = LayoutManager::getInstance()->addItem (nullptr, var(), false);
    EXPECT_EQ (a->getID(), 1);
    EXPECT_EQ (b->getID(), 2);
    // ID 2 is taken by b, so b receives the 1 that a gives up. IDs stay unique and both lookups
    // follow the change.
    a->id->setValue (2);
    EXPECT_EQ (w.brain->getLayoutById (2), a);
    EXPECT_EQ (w.brain->getLayoutById (1), b);
}

// A list builds every item before it loads any: an object saved with ID 1
// after one saved with 5 must not keep the temporary 2 it was built with.
// The loaded list then runs in ID order.
TEST (Layout, ALoadedProjectGivesEveryObjectItsSavedIdWhateverItsPlace)
{
    SelectionWorld w;
    auto* manager = LayoutManager::getInstance();
    auto* five = manager->addItem (nullptr, var(), false);
    // Moves the first layout from 1 to 5, which frees 1 for the next one.
    five->id->setValue (5);
    auto* one = manager->addItem (nullptr, var(), false);
    one->userName->setValue ("One");
    ASSERT_EQ (one->getID(), 1);
    const var saved = manager->getJSONData();
    // The file lists 5 before 1.
    if (auto* items = saved["items"].getArray())
        std::reverse (items->begin(), items->end());

    manager->clear();
    // Raised as during a project load, and lowered again before the checks.
    w.brain->isLoading = true;
    manager->loadJSONData (saved);
    w.brain->isLoading = false;

    ASSERT_EQ (manager->items.size(), 2);
    EXPECT_EQ (manager->items[0]->getID(), 1);
    // The name shows that ID 1 came back with its own data, and not just that some layout ended up
    // with the number 1.
    EXPECT_EQ (manager->items[0]->userName->stringValue(), "One");
    EXPECT_EQ (manager->items[1]->getID(), 5);
}

TEST (Layout, ParametersAndPathsList)
{
    LayoutWorld w;
    StringArray names;
    for (auto* c : w.layout->controllables)
        names.add (c->niceName);
    // Drops the controllables listed before "ID", so only the layout's own sequence is compared.
    names.removeRange (0, names.indexOf ("ID"));
    EXPECT_EQ (names.joinIntoString ("|"),
               "ID|Name|From To X|From To Y|Tiles scale|Text scale|View output|Background image|Background transparency|"
               "View grid|Grid size|Grid color|Grid snap size|controlTracker|trackerId|trackerPlane|trackerThirdValue");
    EXPECT_EQ (w.layout->niceName, "1 - New layout");
    EXPECT_EQ (w.layout->paths.itemTypeName, "LVPath");
    EXPECT_FALSE (w.layout->paths.selectItemOnAdd);
    EXPECT_TRUE (w.layout->trackerThirdValue->canBeDisabled);
}

// Later enabled paths win; a disabled path places nothing yet counts for the fit.
TEST (Layout, CollectsTheEnabledPathsLastOneWinning)
{
    LayoutWorld w;
    auto* f = w.fixture (1);
    auto* sf = f->getSubFixture (0);
    placeOnLayout (*w.layout, f, { 1, 1 });
    // Same fixture, second path: the order in the list decides which of the two places it.
    auto* later = placeOnLayout (*w.layout, f, { 4, 2 });
    EXPECT_EQ (*layoutPositionOf (*w.layout, sf), Point<float> (4, 2));
    {
        const ScopedLock sl (w.layout->layoutLock);
        // Compares pointers: the fixture and its sub-fixture must refer to one point, not to two
        // equal ones.
        EXPECT_EQ (w.layout->fixturePositions[f], w.layout->subFixturePositions[sf]) << "one shared point";
    }

    later->enabled->setValue (false);
    // With the later path off, the earlier one places the fixture again.
    EXPECT_EQ (*layoutPositionOf (*w.layout, sf), Point<float> (1, 1));

    w.layout->fitToPaths();
    // The points (1, 1) and (4, 2) get a margin of 1 on each side: x runs from 1 - 1 = 0 to 4 + 1
    // = 5. The 5 comes from the disabled path.
    EXPECT_EQ (Point<float> (w.layout->dimensionsX->x, w.layout->dimensionsX->y), Point<float> (0, 5));
    EXPECT_EQ (Point<float> (w.layout->dimensionsY->x, w.layout->dimensionsY->y), Point<float> (0, 3));

    w.layout->paths.clear();
    w.layout->fitToPaths();
    // Without a path there is nothing to enclose, and the fit sets a fixed range.
    EXPECT_EQ (Point<float> (w.layout->dimensionsX->x, w.layout->dimensionsX->y), Point<float> (-6, 6));
    EXPECT_EQ (layoutPositionOf (*w.layout, sf), nullptr);
}

// An edit of a path moves the layout's positions without any forced collection.
TEST (Layout, EditsOfPathsAndSelectionsAreCollected)
{
    LayoutWorld w;
    for (int id = 1; id <= 3; ++id)
        w.fixture (id);
    auto* path = w.layout->paths.addItem (nullptr, var(), false);
    path->pathType->setValueWithKey ("Line");
    path->endPosition->setPoint (10, 0);
    SelectionWorld::line (path->selection, "f", 1, 2);

    // Reads the map as it stands. layoutPositionOf() would force a collection and hide a missed
    // edit. -1 means "not placed", an x that this line from 0 to 10 never gives.
    auto position = [&] (int id) -> float
    {
        const ScopedLock sl (w.layout->layoutLock);
        auto* sf = w.brain->getFixtureById (id)->getSubFixture (0);
        return w.layout->subFixturePositions.contains (sf) ? w.layout->subFixturePositions[sf]->x : -1.0f;
    };
    EXPECT_EQ (position (2), 10.0f);
    EXPECT_EQ (position (3), -1.0f);
    // With three fixtures on the line, fixture 2 moves from the end to the middle, and fixture 3
    // takes the end.
    path->selection.items[0]->valueTo->setValue (3);
    EXPECT_EQ (position (2), 5.0f);
    EXPECT_EQ (position (3), 10.0f);
}

TEST (Layout, NothingIsCollectedWhileTheBrainLoads)
{
    LayoutWorld w;
    auto* f = w.fixture (1);
    placeOnLayout (*w.layout, f, { 2, 3 });
    // Makes sure that the maps hold an entry before loading starts; otherwise the check at the end
    // would prove nothing.
    ASSERT_NE (layoutPositionOf (*w.layout, f->getSubFixture (0)), nullptr);

    w.brain->isLoading = true;
    w.layout->paths.clear();
    // Even a forced collection does nothing during loading.
    w.layout->computeData (true);
    w.brain->isLoading = false;
    // Read directly, because layoutPositionOf() would collect now that the flag is down, and find
    // no paths.
    const ScopedLock sl (w.layout->layoutLock);
    EXPECT_EQ (w.layout->subFixturePositions.size(), 1) << "the maps keep what they held";
}

// A path selecting by a filter on its own layout reads the layout's current
// maps instead of collecting again without end.
TEST (Layout, APathFilteringOnItsOwnLayoutDoesNotRecurse)
{
    LayoutWorld w;
    for (int id = 1; id <= 3; ++id)
        w.fixture (id);
    placeOnLayout (*w.layout, w.brain->getFixtureById (1), { 0, 0 });
    auto* path = w.layout->paths.addItem (nullptr, var(), false);
    // Fixtures 2 and 3 are on no other path, so a position for them can come only from this
    // self-filtering one.
    auto* line = SelectionWorld::line (path->selection, "f", 2, 3);
    line->layoutId->setValue (w.layout->getID());
    line->filter->setValueWithData ("layoutpoint");

    // Returning from this call at all is half of the test; the other half is that the path still
    // places its fixtures.
    w.layout->computeData (true);
    EXPECT_NE (layoutPositionOf (*w.layout, w.brain->getFixtureById (2)->getSubFixture (0)), nullptr);
}

TEST (Layout, CreateFixturePathAndBackgroundImage)
{
    LayoutWorld w;
    auto* f = w.fixture (12);
    // The path comes back without an owner. placeOnLayout() hands it to a layout's list; here it
    // joins none, so the test has to delete it.
    std::unique_ptr<LVPath> path (Layout::createFixturePath (f, 1, 3));
    EXPECT_EQ (path->niceName, "Fixture 12");
    EXPECT_EQ (Point<float> (path->position->x, path->position->y), Point<float> (1, 3));
    ASSERT_EQ (path->selection.items.size(), 1);
    EXPECT_EQ (SelectionWorld::names (path->selection), "12.0");

    const File png = File::createTempFile (".png");
    Image img (Image::ARGB, 4, 2, true);
    {
        FileOutputStream out (png);
        ASSERT_TRUE (PNGImageFormat().writeImageToStream (img, out));
    }
    w.layout->backgroundImagePath->setValue (png.getFullPathName());
    EXPECT_EQ (w.layout->backgroundImage.getWidth(), 4);
    w.layout->backgroundImagePath->setValue (png.getFullPathName() + ".missing");
    // A path that can't be loaded drops the earlier image instead of leaving it on show.
    EXPECT_FALSE (w.layout->backgroundImage.isValid());
    png.deleteFile();
}

// IDs fill the first gap, the list keeps ID order and the saved form holds
// each layout's paths.
TEST (Layout, ManagerOrderAndSavedForm)
{
    LayoutWorld w;
    auto* manager = LayoutManager::getInstance();
    auto* three = manager->addItem (nullptr, var(), false);
    // The world's layout has ID 1 and this one was given 2. Moving it to 3 opens the gap that the
    // next layout fills.
    three->id->setValue (3);
    auto* two = manager->addItem (nullptr, var(), false);
    EXPECT_EQ (two->getID(), 2);
    EXPECT_EQ (manager->shortName, "2dPlans");
    placeOnLayout (*two, w.fixture (1), { 1, 2 });

    const var saved = manager->getJSONData();
    // Collects the "/id" parameter of each saved layout, in the order in which the list is saved.
    StringArray ids;
    for (auto& item : *saved["items"].getArray())
        for (auto& p : *item["parameters"].getArray())
            if (p["controlAddress"].toString() == "/id")
                ids.add (p["value"].toString());
    EXPECT_EQ (ids.joinIntoString (" "), "1 2 3");
    // Added last but standing second: the list is sorted by ID, not by time of creation.
    EXPECT_EQ (manager->items[1], two);
    EXPECT_TRUE (saved["items"][1]["containers"].hasProperty ("paths"));

    // Deletes the layouts, so "two", "three" and w.layout must not be used from here on; the
    // checks go through manager->items.
    manager->clear();
    w.brain->isLoading = true;
    manager->loadJSONData (saved);
    w.brain->isLoading = false;
    ASSERT_EQ (manager->items.size(), 3);
    EXPECT_EQ (manager->items[1]->paths.items.size(), 1);
    // Goes beyond the path count: the loaded path must find its fixture again and place it.
    EXPECT_NE (layoutPositionOf (*manager->items[1], w.brain->getFixtureById (1)->getSubFixture (0)), nullptr);
}

