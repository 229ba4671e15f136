#include "../Command/SelectionWorld.h"
#include "ExchangeIdRemapper.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Groups 1 "A" and 2 "B" and a line elsewhere naming group 1; the case
        acts, then the IDs of A, B, any new group and the line are read. */
    struct IdWorld : public SelectionWorld
    {
        IdWorld()
        {
            a = group (1);
            a->userName->setValue ("A");
            b = group (2);
            b->userName->setValue ("B");
            reference = line (selection, "g", 1);
        }

        /** A's saved form under another name (what a clipboard holds). */
        var savedCopyOfA (const String& name)
        {
            var data = a->getJSONData();
            data.getDynamicObject()->setProperty ("niceName", name);
            ExchangeIdRemapper::writeItemId (data, 1);   // a default "ID" is not saved
            return data;
        }

        Group* byName (const String& name)
        {
            for (auto* g : GroupManager::getInstance()->getItemsArray())
                if (g->userName->stringValue() == name)
                    return g;
            return nullptr;
        }

        Group* a = nullptr;
        Group* b = nullptr;
        CommandSelection* reference = nullptr;
    };
}

// Who gets which ID when, and when references follow, for the ways an
// object gets an "ID": a user's edit, a paste, a duplicate, a project load
// and the undo of a removal.
TEST (GroupIdRule, Table)
{
    struct Case
    {
        const char* name;
        std::function<Group* (IdWorld&)> act;   // returns the new group, if any
        int a, b, added, reference;
    };

    const std::vector<Case> cases {
        { "a user's edit slides past the taken ID and moves references", [] (IdWorld& w)
          {
              w.a->id->setValue (2);
              return (Group*) nullptr;
          }, 3, 2, 0, 3 },
        { "a paste takes the next free ID at or above the saved one", [] (IdWorld& w)
          {
              auto pasted = GroupManager::getInstance()->pasteItemsFromData (w.savedCopyOfA ("C"), false);
              return pasted.getFirst();
          }, 1, 2, 3, 1 },
        { "a duplicate does the same", [] (IdWorld& w)
          {
              w.a->duplicate();
              for (auto* g : GroupManager::getInstance()->getItemsArray())
                  if (g != w.a && g != w.b)
                      return g;
              return (Group*) nullptr;
          }, 1, 2, 3, 1 },
        { "while a project file loads the saved ID wins, the holder takes the loader's key", [] (IdWorld& w)
          {
              w.brain->isLoading = true;
              auto* loaded = GroupManager::getInstance()->addItemFromJSON (w.savedCopyOfA ("C"), false);
              w.brain->isLoading = false;
              return loaded;
          }, 3, 2, 1, 1 },
        { "undoing a removal gives the ID back while it is free", [] (IdWorld& w)
          {
              GroupManager::getInstance()->removeItem (w.b, true);
              w.b = nullptr;
              UndoMaster::getInstance()->undo();
              w.b = w.byName ("B");
              return (Group*) nullptr;
          }, 1, 2, 0, 1 },
        { "undoing a removal whose ID was taken meanwhile leaves the holder alone", [] (IdWorld& w)
          {
              GroupManager::getInstance()->removeItem (w.b, true);
              auto* d = w.group (2);
              d->userName->setValue ("D");
              UndoMaster::getInstance()->undo();
              w.b = w.byName ("B");
              return d;
          }, 1, 3, 2, 1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        IdWorld w;
        auto* added = c.act (w);
        ASSERT_NE (w.b, nullptr);
        EXPECT_EQ (w.a->getID(), c.a);
        EXPECT_EQ (w.b->getID(), c.b);
        if (c.added != 0)
        {
            ASSERT_NE (added, nullptr);
            EXPECT_EQ (added->getID(), c.added);
            EXPECT_EQ (w.brain->getGroupById (c.added), added);
        }
        EXPECT_EQ (w.brain->getGroupById (c.a), w.a);
        EXPECT_EQ (w.brain->getGroupById (c.b), w.b);
        EXPECT_EQ (w.reference->valueFrom->intValue(), c.reference);
        UndoMaster::getInstance()->clearUndoHistory();
    }
}
