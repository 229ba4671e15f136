/*
 * Builds a small container tree and pins down the pop-up menus made from it: nesting, ids, the
 * marked entry, and the object an id maps back to. The tests construct a menu, compare the string
 * describe makes of it, and look ids up in the same object, so layout and lookup share one
 * numbering. In the expected strings name:3 is an entry with id 3, brackets hold a sub-menu, - is
 * a separator and * marks the object passed in as current. The last test checks the name ordering
 * of controllables on its own.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/ItemFixtures.h"
#include "helpers/MenuDescription.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
/** root -> A (A1, A2), B */
struct ChooserTree : public ::testing::Test
{
    // The add calls run in the order the menus list the entries. The fixture deletes none of the
    // four containers itself; its raw pointers only serve to name them.
    ChooserTree()
    {
        a = new ControllableContainer ("A");
        root.addChildContainer (a, true);
        a1 = new ControllableContainer ("A1");
        a2 = new ControllableContainer ("A2");
        a->addChildContainer (a1, true);
        a->addChildContainer (a2, true);
        b = new ControllableContainer ("B");
        root.addChildContainer (b, true);
    }

    // Declared before root, so it is constructed first and destroyed after the tree.
    ScopedMainEngine engine;
    ControllableContainer root { "Root" };
    ControllableContainer *a = nullptr, *a1 = nullptr, *a2 = nullptr, *b = nullptr;
};
} // namespace

TEST_F (ChooserTree, ContainerMenusMirrorTheTree)
{
    struct Case { const char* name; int maxLevel; bool select; bool onlyB; const char* expected; int choice; const char* chosen; };
    // Ids run depth first over the entries that can be chosen. Without "Select", A only opens its
    // sub-menu and takes no id, so A1, A2 and B get 1, 2 and 3; with it, A's own entry takes 1 and
    // the rest move up by one.
    const Case cases[] = {
        { "plain",         -1, false, false, "A[A1:1 A2:2] B:3",            3, "B" },
        { "select items",  -1, true,  false, "A[Select:1 - A1:2 A2:3] B:4", 1, "A" },
        { "level 0",        0, false, false, "A:1 B:2",                     2, "B" },
        // Sub menus holding only their "Select" entry (A, A1, A2) are left
        // out, but the ids they used stay used.
        { "filtered",      -1, true,  true,  "B:4",                         4, "B" },
    };

    for (auto& k : cases)
    {
        std::function<bool (ControllableContainer*)> filter;
        if (k.onlyB)
            filter = [this] (ControllableContainer* c) { return c == b; };

        ContainerChooserPopupMenu menu (&root, k.maxLevel, filter, {}, {}, k.select, nullptr);
        EXPECT_EQ (describe (menu), k.expected) << k.name;
        auto* got = menu.getContainerForResult (k.choice);
        ASSERT_NE (got, nullptr) << k.name;
        EXPECT_EQ (got->niceName, k.chosen) << k.name;
        // JUCE reports 0 for a menu dismissed without a choice, so 0 must map to nothing; 99 lies
        // past the highest id, 4.
        EXPECT_EQ (menu.getContainerForResult (0), nullptr) << k.name;
        EXPECT_EQ (menu.getContainerForResult (99), nullptr) << k.name;
    }
}

TEST_F (ChooserTree, ContainerTypeFiltersOfferOnlyItemsOfTheType)
{
    auto* item = new TestItem ("Thing");
    b->addChildContainer (item, true);

    ContainerChooserPopupMenu menu (&root, -1, nullptr, { "TestItem" }, {}, false, item);
    EXPECT_EQ (describe (menu), "A[] B[Thing:1*]");
    EXPECT_EQ (menu.getContainerForResult (1), item);

    ContainerChooserPopupMenu excluded (&root, -1, nullptr, {}, { "TestItem" }, false, nullptr);
    EXPECT_EQ (describe (excluded), "A[A1:1 A2:2] B[]");
}

TEST_F (ChooserTree, ControllableMenusListSubMenusFirstAndNumberAfterThem)
{
    a1->addControllable (new FloatParameter ("Deep", "", 0.0));
    auto* x = new FloatParameter ("X", "", 0.0);
    root.addControllable (x);
    root.addBoolParameter ("Y", "", false);
    root.addControllable (new FloatParameter ("Z", "", 0.0));

    ControllableChooserPopupMenu menu (&root, 0, -1, {}, {}, nullptr, x);
    EXPECT_EQ (describe (menu), "A[A1[Deep:1] A2[] -] B[] - X:2* Y:3 Z:4");
    EXPECT_EQ (menu.getControllableForResult (2), x);

    ControllableChooserPopupMenu offset (&root, 100, -1, {}, {}, nullptr, nullptr);
    EXPECT_EQ (offset.getControllableForResult (101)->niceName, "Deep");
    // With an offset of 100 the four controllables hold 101 to 104, so 100 and 105 are the nearest
    // misses on either side.
    EXPECT_EQ (offset.getControllableForResult (100), nullptr);
    EXPECT_EQ (offset.getControllableForResult (105), nullptr);

    ControllableChooserPopupMenu floats (&root, 0, -1, { "Float" }, {}, nullptr, nullptr);
    // A controllable filtered out takes no id, unlike the filtered containers above: without Y, Z
    // moves from 4 to 3.
    EXPECT_EQ (describe (floats), "A[A1[Deep:1] A2[] -] B[] - X:2 Z:3");

    // At the maximum level sub menus stop, the container's own controllables stay.
    ControllableChooserPopupMenu shallow (&root, 0, 0, {}, {}, [] (Controllable* c) { return c->niceName != "Y"; }, nullptr);
    EXPECT_EQ (describe (shallow), "X:1 Z:2");

    // A node deleted while the menu is open comes back as null.
    root.removeControllable (x);
    EXPECT_EQ (menu.getControllableForResult (2), nullptr);
}

TEST (ControllableComparator, OrdersByNameWithoutCase)
{
    struct Case { const char* a; const char* b; int expected; };
    // The result must be exactly -1, 0 or 1, not just have the right sign. "Ab" sorts before "abc"
    // because it is a prefix once case is ignored.
    const Case cases[] = { { "abc", "ABD", -1 }, { "Abc", "aBC", 0 }, { "b", "A", 1 }, { "Ab", "abc", -1 }, { "", "", 0 } };

    for (auto& k : cases)
    {
        BoolParameter pa (k.a, "", false), pb (k.b, "", false);
        EXPECT_EQ (ControllableComparator::getShared().compareElements (&pa, &pb), k.expected) << k.a << " / " << k.b;
    }
}
