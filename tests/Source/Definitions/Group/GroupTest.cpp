#include "../Command/SelectionWorld.h"
#include "ExchangeIdRemapper.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    Group* newGroup()   { return GroupManager::getInstance()->addItem (nullptr, var(), false); }

    String namesInOrder()
    {
        StringArray names;
        for (auto* g : GroupManager::getInstance()->getItemsArray())
            names.add (g->niceName);
        return names.joinIntoString (", ");
    }
}

TEST (Group, ANewGroupIsNamedByItsIdHasOneLineAndNoSwitch)
{
    SelectionWorld w;
    auto* first = newGroup();
    EXPECT_EQ (first->niceName, "1 - New group");
    EXPECT_EQ (first->selection.items.size(), 1);
    EXPECT_EQ (first->enabled, nullptr);
    EXPECT_EQ (first->getTypeString(), "Group");

    newGroup();
    auto* third = newGroup();
    EXPECT_EQ (third->niceName, "3 - New group");

    third->userName->setValue ("Front");
    third->id->setValue (12);
    EXPECT_EQ (third->niceName, "12 - Front");
    third->userName->setValue ("");
    EXPECT_EQ (third->niceName, "12 - ");
    third->setNiceName ("Other");
    EXPECT_EQ (third->niceName, "12 - ") << "the name is always computed";

    // The list follows the IDs.
    first->id->setValue (20);
    EXPECT_EQ (namesInOrder(), "2 - New group, 12 - , 20 - New group");
}

// Renumbering by hand slides in the direction of the change and moves the
// single-ID lines that name the group; "Use another" is followed one level.
TEST (Group, RegistryTable)
{
    struct Case
    {
        const char* name;
        Array<int> others;
        int from, to, expected;
    };
    const Case cases[] = {
        { "5 to 2 while only 2 exists gives 1", { 2 }, 5, 2, 1 },
        { "5 to 2 while 1 and 2 exist stays 5", { 1, 2 }, 5, 2, 5 },
        { "2 to 7 while 7 and 8 are taken gives 9", { 7, 8 }, 2, 7, 9 },
        { "4 to 9 on a free ID", {}, 4, 9, 9 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SelectionWorld w;
        for (int id : c.others)
            w.group (id);
        auto* g = w.group (c.from);
        auto* single = SelectionWorld::line (w.selection, "g", c.from);
        auto* range = SelectionWorld::line (w.selection, "g", c.from, c.from + 2);

        g->id->setValue (c.to);
        EXPECT_EQ (g->getID(), c.expected);
        EXPECT_EQ (w.brain->getGroupById (c.expected), g);
        EXPECT_EQ (single->valueFrom->intValue(), c.expected);
        EXPECT_EQ (range->valueFrom->intValue(), c.from) << "a range stays";
    }
}

TEST (Group, UseAnotherIsFollowedOneLevel)
{
    SelectionWorld w;
    auto* three = w.group (3);
    three->useAnother->setValue (5);
    EXPECT_EQ (w.brain->getGroupById (3, true), nullptr) << "no group 5";
    EXPECT_EQ (w.brain->getGroupById (3, false), three);

    auto* five = w.group (5);
    w.group (7);
    five->useAnother->setValue (7);
    EXPECT_EQ (w.brain->getGroupById (3, true), five);
}

// Two groups saved with the same ID in one project: the later one keeps it,
// the earlier one takes the key the later one was built with. Items are built
// and loaded one at a time, so that key is the first free one, 1; built all
// ahead, the second would hold 2 and the first would end as "2 - A".
TEST (Group, AProjectWithTwoGroupsOfOneIdLoadsBoth)
{
    SelectionWorld w;
    auto saved = [] (const String& name)
    {
        Group g;
        g.userName->setValue (name);
        var data = g.getJSONData();
        ExchangeIdRemapper::writeItemId (data, 3);
        return data;
    };
    var items = Array<var> { saved ("A"), saved ("B") };
    auto* list = new DynamicObject();
    list->setProperty ("items", items);

    w.brain->isLoading = true;
    GroupManager::getInstance()->loadJSONData (var (list));
    w.brain->isLoading = false;

    EXPECT_EQ (namesInOrder(), "1 - A, 3 - B");

    StringArray savedIds;
    const var again = GroupManager::getInstance()->getJSONData()["items"];
    for (int i = 0; i < again.size(); ++i)
        savedIds.add (again[i].getProperty ("niceName", var()).toString() + "=" + String (ExchangeIdRemapper::readItemId (again[i])));
    EXPECT_EQ (savedIds.joinIntoString (", "), "1 - A=1, 3 - B=3");
}
