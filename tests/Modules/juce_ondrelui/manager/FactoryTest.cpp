/*
 * Checks how Factory turns a list of definitions into a menu and turns a menu choice, a type name
 * or a path back into a new object. ThingFactory registers definitions whose creation function
 * stores the parameters it was given, so tests can inspect what reached it. Menu ids come from the
 * position of a definition in the list, which ties getMenu and createFromMenuChoice together.
 * Created objects belong to the caller and are held in unique_ptr here.
 */
#include <gtest/gtest.h>
#include "ManagerFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    using Def = FactorySimpleParametricDefinition<Thing>;

    /** Records the parameters each creation was given. */
    struct ThingFactory : public Factory<Thing>
    {
        void add (const String& path, const String& type)
        {
            definitions.add (Def::createDef (path, type, [this] (var params) -> Thing*
            {
                // Assigning a var that holds an object shares that object instead of copying it,
                // so lastParams shows the very parameters used for the creation.
                lastParams = params;
                auto* t = params["type"].toString() == "Other" ? new OtherThing() : new Thing();
                t->setNiceName (params["type"].toString());
                return t;
            }));
        }

        var lastParams;
    };

    /** "text=id" of a menu, sub-menus as "name[...]". */
    String describeFactoryMenu (const PopupMenu& menu)
    {
        StringArray parts;
        // The iterator stays on one level, so sub-menus are walked by the recursive call. One
        // without a name prints as just its brackets.
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            if (item.subMenu != nullptr)
                parts.add (item.text + "[" + describeFactoryMenu (*item.subMenu) + "]");
            else
                parts.add (item.text + "=" + String (item.itemID));
        }
        return parts.joinIntoString (" ");
    }
}

TEST (Factory, MenuOrderAndNesting)
{
    ThingFactory f;
    f.add ("", "X");
    f.add ("M", "Y");
    f.add ("", "Z");
    f.add ("A/B", "P");
    f.add ("A/C", "Q");
    f.add ("A/", "R");
    f.add ("A", "S");

    // An id is the definition's position plus one, so S, added seventh, is 7 wherever it appears.
    // On each level plain entries come before sub-menus, and these keep the order of first use.
    // The path "A/" gives a sub-menu with an empty name inside A.
    EXPECT_EQ (describeFactoryMenu (f.getMenu (0)), "X=1 Z=3 M[Y=2] A[S=7 B[P=4] C[Q=5] [R=6]]");
}

TEST (Factory, EachStartIdGetsItsOwnNumbering)
{
    ThingFactory f;
    f.add ("", "X");
    f.add ("", "Y");

    // The first caller's numbering must not leak into the second's: an
    // inspector asking from 1100 would otherwise get 1 and 2, which collide
    // with its own fixed entries.
    EXPECT_EQ (describeFactoryMenu (f.getMenu (0)), "X=1 Y=2");
    EXPECT_EQ (describeFactoryMenu (f.getMenu (1100)), "X=1101 Y=1102");
    EXPECT_EQ (describeFactoryMenu (f.getMenu (0)), "X=1 Y=2");

    // The caller subtracts its start id before asking: 1102 - 1100 is 2, the second definition.
    // Numbers outside 1 to 2 create nothing, including 0, which a popup menu returns when it is
    // dismissed.
    std::unique_ptr<Thing> chosen (f.createFromMenuChoice (1102 - 1100));
    ASSERT_NE (chosen, nullptr);
    EXPECT_EQ (chosen->niceName, "Y");
    EXPECT_EQ (f.createFromMenuChoice (0), nullptr);
    EXPECT_EQ (f.createFromMenuChoice (3), nullptr);
    EXPECT_EQ (f.createFromMenuChoice (-1), nullptr);
}

TEST (Factory, LookupsByTypeAndMenuPath)
{
    ThingFactory f;
    f.add ("Cuelist", "Go");
    f.add ("", "Go");
    f.add ("A/B", "C");
    f.add ("A", "B/C");

    struct Case { const char* path; int definition; };
    // The slash is part of the path even when the menu name is empty, so "/Go" is found and "Go"
    // is not. Case matters. Definitions 2 and 3 both spell "A/B/C", and 3 is the one expected.
    const Case cases[] = { { "Cuelist/Go", 0 }, { "cuelist/Go", -1 }, { "/Go", 1 }, { "Go", -1 },
                           { "A/B/C", 3 }, { "Cuelist/Stop", -1 }, { "", -1 } };

    for (auto& c : cases)
    {
        auto* d = f.getDefinitionForMenuPath (c.path);
        EXPECT_EQ (d, c.definition < 0 ? nullptr : f.definitions[c.definition]) << c.path;
    }

    std::unique_ptr<Thing> go (f.createByType ("Go"));
    ASSERT_NE (go, nullptr);
    EXPECT_EQ (f.lastParams["type"].toString(), "Go");

    LogCapture log;
    EXPECT_EQ (f.createByType ("Nope"), nullptr);
    // Type names are case-sensitive as well, so "go" fails and logs its own line, the second of
    // the two counted below.
    EXPECT_EQ (f.createByTypeWithData ("go", var()), nullptr);
    EXPECT_EQ (log.count ("Factory::!!!Type Nope does not exist for this manager."), 1) << joined (log.getLines());
    EXPECT_EQ (log.getLines().size(), 2);
}

TEST (Factory, DataOverlaysACopyOfTheParameters)
{
    ThingFactory f;
    f.add ("", "Go");
    auto* def = dynamic_cast<Def*> (f.definitions[0]);
    def->addParam ("actionType", 2)->addParam ("kept", "yes");

    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("actionType", 5);

    std::unique_ptr<Thing> made (f.createByTypeWithData ("Go", data));
    ASSERT_NE (made, nullptr);
    EXPECT_EQ ((int) f.lastParams["actionType"], 5);
    EXPECT_EQ (f.lastParams["kept"].toString(), "yes");
    // The definition still holds 2 although the creation saw 5. If the data were written into the
    // definition itself, every later creation would inherit it.
    EXPECT_EQ ((int) def->params["actionType"], 2);

    std::unique_ptr<Thing> plain (f.createWithData (def, var ("not an object")));
    EXPECT_EQ ((int) f.lastParams["actionType"], 2);
}

TEST (Factory, OneKindCreatesWithoutMenuAndNoKindCreatesNothing)
{
    ThingFactory f;
    f.add ("", "Only");
    std::unique_ptr<Thing> received;
    // With a single definition the callback runs before showMenuAndCreate returns, and it takes
    // ownership of the new object.
    f.showMenuAndCreate ([&] (Thing* t) { received.reset (t); });
    ASSERT_NE (received, nullptr);
    EXPECT_EQ (received->niceName, "Only");

    ThingFactory empty;
    EXPECT_EQ (describeFactoryMenu (empty.getMenu (0)), "");
    EXPECT_EQ (empty.createFromMenuChoice (1), nullptr);
}
