/*
 * Checks that the factory singleton makes controllables by type string, by menu id and through a
 * filtered request, and that saved data names a type it can make again. The tests share that one
 * instance, so a change to its definitions or menu carries over to the next test and has to be put
 * back. The last test destroys the factory along with an engine, after which getInstance returns
 * null. It must therefore stay behind the tests that use the factory; GoogleTest runs the tests of
 * a suite in the order they are written unless told to shuffle.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;

namespace
{
// Holds copies of an entry's id and text, so a result stays usable after a temporary menu has
// gone.
struct MenuItemInfo
{
    int id;
    String text;
};

std::vector<MenuItemInfo> itemsOf (const PopupMenu& menu)
{
    std::vector<MenuItemInfo> items;
    // The iterator starts before the first item, so next() has to run before getItem(). Its
    // recursive flag is left at the default, so entries of submenus would not be listed.
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back ({ it.getItem().itemID, it.getItem().text });
    return items;
}

// Takes ownership of what a create call hands over and deletes it at the end of the test. The
// callback captures this, so the collector must outlive any call made through it.
struct Collector
{
    OwnedArray<Controllable> received;
    ControllableFactory::CreationCallback callback()
    {
        return [this] (Controllable* c) { received.add (c); };
    }
};
} // namespace

TEST (ControllableFactory, CreatesEveryKindByItsExactTypeString)
{
    auto* factory = ControllableFactory::getInstance();
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (ControllableFactory::getInstance(), factory);

    struct Case { String type; String niceName; Controllable::Type code; };
    const Case cases[] = {
        { "Trigger", "New Trigger", Controllable::TRIGGER },
        { "Boolean", "New Bool Parameter", Controllable::BOOLEAN },
        { "Float", "New Float Parameter", Controllable::FLOAT },
        { "Integer", "New Int Parameter", Controllable::INTEGER },
        { "Enum", "new Enum Parameter", Controllable::ENUM },
        { "String", "New StringParameter", Controllable::STRING },
        { "Point2D", "New Point2D Parameter", Controllable::POINT2D },
        { "Point3D", "New Point3D Parameter", Controllable::POINT3D },
        { "Color", "New Color Parameter", Controllable::COLOR },
    };

    for (auto& c : cases)
    {
        std::unique_ptr<Controllable> made (factory->createControllable (c.type));
        // Stops the test on null, since the checks below dereference the pointer.
        ASSERT_NE (made, nullptr) << c.type;
        EXPECT_EQ (made->getTypeString(), c.type);
        EXPECT_EQ (made->niceName, c.niceName);
        EXPECT_EQ (made->type, c.code) << c.type;
        EXPECT_TRUE (made->description.isEmpty());
        EXPECT_TRUE (made->enabled);
    }

    // Initial states worth pinning: unbounded numbers, no enum options, black colour.
    std::unique_ptr<Controllable> f (factory->createControllable ("Float"));
    EXPECT_FALSE (dynamic_cast<Parameter*> (f.get())->hasRange());
    EXPECT_EQ ((double) dynamic_cast<Parameter*> (f.get())->getValue(), 0.0);
    std::unique_ptr<Controllable> i (factory->createControllable ("Integer"));
    EXPECT_FALSE (dynamic_cast<Parameter*> (i.get())->hasRange());
    std::unique_ptr<Controllable> e (factory->createControllable ("Enum"));
    EXPECT_EQ (dynamic_cast<EnumParameter*> (e.get())->getAllKeys().size(), 0);
    std::unique_ptr<Controllable> col (factory->createControllable ("Color"));
    EXPECT_EQ (dynamic_cast<ColorParameter*> (col.get())->getColor(), Colour (0xff000000));
    std::unique_ptr<Controllable> s (factory->createControllable ("String"));
    EXPECT_EQ (dynamic_cast<Parameter*> (s.get())->stringValue(), "");

    // File and Target are checked by class and not by type code, so they stand outside the table
    // above.
    std::unique_ptr<Controllable> file (factory->createControllable ("File"));
    ASSERT_NE (dynamic_cast<FileParameter*> (file.get()), nullptr);
    EXPECT_EQ (file->niceName, "New FileParameter");
    std::unique_ptr<Controllable> target (factory->createControllable ("Target"));
    ASSERT_NE (dynamic_cast<TargetParameter*> (target.get()), nullptr);
    EXPECT_EQ (target->niceName, "New TargetParameter");

    // Exact and case-sensitive; unknown kinds give nothing.
    for (auto* type : { "float", "FLOAT", "", "Custom", "file", "TARGET" })
        EXPECT_EQ (factory->createControllable (type), nullptr) << type;
}

TEST (ControllableFactory, MenusKeepTheDefinitionIds)
{
    auto* factory = ControllableFactory::getInstance();
    ASSERT_NE (factory, nullptr);

    const StringArray order { "Trigger", "Boolean", "Float", "Integer", "Enum", "String", "File",
                              "Point2D", "Point3D", "Target", "Color" };
    ASSERT_EQ (factory->controllableDefs.size(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (factory->controllableDefs[i]->controllableType, order[i]);

    // Every kind keeps its definition index + 1 as its menu id.
    auto full = itemsOf (factory->menu);
    const std::vector<std::pair<int, String>> expected { { 1, "Trigger" }, { 2, "Boolean" }, { 3, "Float" }, { 4, "Integer" },
                                                         { 5, "Enum" }, { 6, "String" }, { 7, "File" }, { 8, "Point2D" },
                                                         { 9, "Point3D" }, { 10, "Target" }, { 11, "Color" } };
    // A wrong count ends the test here, before the loop can index past the shorter list.
    ASSERT_EQ (full.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
    {
        EXPECT_EQ (full[k].id, expected[k].first);
        EXPECT_EQ (full[k].text, expected[k].second);
    }

    // A hidden definition leaves the menu only when asked, and is still made by type.
    factory->controllableDefs[1]->hideInMenu = true;
    // The rebuild is needed because itemsOf reads the menu stored in the factory. With true the
    // hidden Boolean is left out, so 11 entries become 10.
    factory->buildPopupMenu (true);
    EXPECT_EQ (itemsOf (factory->menu).size(), expected.size() - 1);
    // The filter respects the flag too: of the two types asked for, Boolean is hidden and Float
    // remains.
    EXPECT_EQ (itemsOf (factory->getFilteredPopupMenu ({ "Boolean", "Float" })).size(), 1u);
    std::unique_ptr<Controllable> hidden (factory->createControllable ("Boolean"));
    EXPECT_NE (hidden, nullptr);
    // With false the flag is ignored: Boolean is still marked hidden, yet the menu is back to 11
    // entries.
    factory->buildPopupMenu (false);
    EXPECT_EQ (itemsOf (factory->menu).size(), expected.size());
    // The factory is shared, so the flag is put back for the tests that follow.
    factory->controllableDefs[1]->hideInMenu = false;

    // Order comes from the definitions, not from the request: Integer is asked for first, but
    // Float with id 3 precedes Integer with id 4. The lower-case float and the unknown name match
    // nothing.
    auto filtered = itemsOf (factory->getFilteredPopupMenu ({ "Integer", "Float", "float", "Nothing" }));
    ASSERT_EQ (filtered.size(), 2u);
    EXPECT_EQ (filtered[0].id, 3);
    EXPECT_EQ (filtered[1].id, 4);

    // Choosing the second of them makes an integer parameter; a dismissed menu nothing.
    std::unique_ptr<Controllable> chosen (factory->createControllableForMenuResult (filtered[1].id));
    ASSERT_NE (chosen, nullptr);
    EXPECT_EQ (chosen->getTypeString(), "Integer");
    EXPECT_EQ (factory->createControllableForMenuResult (0), nullptr);
    // Id 7 stands for index 6, the File definition, while 12 is one past the last id and gives
    // null.
    std::unique_ptr<Controllable> fileFromMenu (factory->createControllableForMenuResult (7));
    EXPECT_NE (dynamic_cast<FileParameter*> (fileFromMenu.get()), nullptr);
    EXPECT_EQ (factory->createControllableForMenuResult (12), nullptr);
}

TEST (ControllableFactory, FilteredCreationWithoutAMenu)
{
    auto* factory = ControllableFactory::getInstance();
    ASSERT_NE (factory, nullptr);

    // One type: made at once and handed over, no menu.
    Collector one;
    // The callback has run by the time this returns, so the result can be checked at once.
    factory->showFilteredCreateMenu ({ "Color" }, one.callback());
    ASSERT_EQ (one.received.size(), 1);
    auto* colour = dynamic_cast<ColorParameter*> (one.received[0]);
    ASSERT_NE (colour, nullptr);
    EXPECT_EQ (colour->getColor(), Colours::black);

    // Types no definition makes: nothing is shown and the callback never runs.
    Collector none;
    factory->showFilteredCreateMenu ({ "Nope" }, none.callback());
    factory->showFilteredCreateMenu ({ "Nope", "Neither" }, none.callback());
    EXPECT_EQ (none.received.size(), 0);
}

TEST (ControllableFactory, SavedTypeMakesTheSameKindAgain)
{
    auto* factory = ControllableFactory::getInstance();
    ASSERT_NE (factory, nullptr);

    for (auto* def : factory->controllableDefs)
    {
        // createFunc is called directly below, so definitions that cannot create are passed over
        // first.
        if (! def->canCreate())
            continue;

        std::unique_ptr<Controllable> made (def->createFunc());
        // A value-only save can leave the type out, so the full form is asked for before the type
        // is read back.
        made->saveValueOnly = false;
        const String savedType = made->getJSONData()["type"].toString();
        EXPECT_EQ (savedType, def->controllableType);

        std::unique_ptr<Controllable> again (factory->createControllable (savedType));
        ASSERT_NE (again, nullptr) << savedType;
        // typeid on the dereferenced pointers compares the classes of the objects themselves, not
        // the declared Controllable.
        EXPECT_EQ (typeid (*again), typeid (*made));
    }
}

TEST (ControllableFactory, GoneForGoodOnceTheEngineIsDestroyed)
{
    {
        // The inner scope makes the engine's destructor run before the check that follows it.
        Engine engine ("Test", ".test");
        EXPECT_NE (ControllableFactory::getInstance(), nullptr);
    }

    // Asking again does not build a new factory, so callers have to cope with null from here on.
    EXPECT_EQ (ControllableFactory::getInstance(), nullptr);

    // Loading still works without it: typed members are just not created.
    ControllableContainer cc ("Params");
    cc.userCanAddControllables = true;
    // A var holding a DynamicObject counts references to it, so the raw new needs no delete.
    var element (new DynamicObject());
    element.getDynamicObject()->setProperty ("controlAddress", "/x");
    element.getDynamicObject()->setProperty ("type", "Boolean");
    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("parameters", Array<var> { element });
    // The load meets a typed member while there is no factory, and has to skip it without
    // dereferencing the null instance.
    cc.loadJSONData (data);
    EXPECT_TRUE (cc.controllables.isEmpty());
}
