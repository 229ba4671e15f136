#include "../Command/SelectionWorld.h"
#include "Definitions/Layout/Layout.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct LayoutWorld : public SelectionWorld
    {
        LayoutWorld()
        {
            layout = LayoutManager::getInstance()->addItem (nullptr, var(), false);
        }

        /** Places n sub-fixtures (fixtures 1..n) at the points. */
        void place (const std::vector<Point<float>>& points)
        {
            int id = 1;
            const ScopedLock sl (layout->layoutLock);
            layout->subFixturePositions.clear();
            for (auto p : points)
            {
                if (brain->getFixtureById (id) == nullptr)
                    fixture (id);
                layout->subFixturePositions.set (brain->getFixtureById (id)->getSubFixture (0), p);
                ++id;
            }
        }

        String values (const Layout::Values& v)
        {
            StringArray s;
            for (int id = 1; brain->getFixtureById (id) != nullptr; ++id)
                if (auto* sf = brain->getFixtureById (id)->getSubFixture (0); v->contains (sf))
                    s.add (String ((*v)[sf], 3));
            return s.joinIntoString (" ");
        }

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
        std::function<Layout::Values (Layout&)> spread;
        const char* expected;
    };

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
        LayoutWorld w;
        w.place (c.points);
        EXPECT_EQ (w.values (c.spread (*w.layout)), c.expected);
    }
}

TEST (Layout, PerlinWithASeedRepeatsAndWithoutOneMoves)
{
    LayoutWorld w;
    w.place ({ { -5, 2 }, { 1, 7 }, { 3, -4 }, { 8, 8 } });
    const String seeded = w.values (w.layout->getPerlinValues (1, 7));
    EXPECT_EQ (w.values (w.layout->getPerlinValues (1, 7)), seeded);
    StringArray unseeded;
    for (int i = 0; i < 4; ++i)
        unseeded.addIfNotAlreadyThere (w.values (w.layout->getPerlinValues (1, 0)));
    EXPECT_GT (unseeded.size(), 1);
}

TEST (Layout, RegistersAndSwapsIdsOnEdit)
{
    SelectionWorld w;
    auto* a = LayoutManager::getInstance()->addItem (nullptr, var(), false);
    auto* b = LayoutManager::getInstance()->addItem (nullptr, var(), false);
    EXPECT_EQ (a->getID(), 1);
    EXPECT_EQ (b->getID(), 2);
    a->id->setValue (2);
    EXPECT_EQ (w.brain->getLayoutById (2), a);
    EXPECT_EQ (w.brain->getLayoutById (1), b);
}

// A list builds every item before it loads any: an object saved with ID 1
// after one saved with 5 must not keep the temporary 2 it was built with.
TEST (Layout, ALoadedProjectGivesEveryObjectItsSavedIdWhateverItsPlace)
{
    SelectionWorld w;
    auto* manager = LayoutManager::getInstance();
    auto* five = manager->addItem (nullptr, var(), false);
    five->id->setValue (5);
    auto* one = manager->addItem (nullptr, var(), false);
    one->userName->setValue ("One");
    ASSERT_EQ (one->getID(), 1);
    const var saved = manager->getJSONData();

    manager->clear();
    w.brain->isLoading = true;
    manager->loadJSONData (saved);
    w.brain->isLoading = false;

    ASSERT_EQ (manager->items.size(), 2);
    EXPECT_EQ (manager->items[0]->getID(), 5);
    EXPECT_EQ (manager->items[1]->getID(), 1);
    EXPECT_EQ (manager->items[1]->userName->stringValue(), "One");
}
