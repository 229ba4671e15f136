#include <gtest/gtest.h>
#include "helpers/ObjectModelFixtures.h"
#include "Brain.h"
#include "ExchangeIdRemapper.h"
#include "Definitions/TimingPreset/TimingPresetManager.h"
#include "Definitions/CurvePreset/CurvePresetManager.h"

using namespace juce;

// Timing and curve presets share the project's ID rule and the "ID - Name"
// title; one table runs for both kinds.
namespace
{
    template <class Manager, class Item>
    struct PresetKind
    {
        using M = Manager;
        using T = Item;
    };

    struct TimingKind : PresetKind<TimingPresetManager, TimingPreset>
    {
        static constexpr const char* defaultName = "New timing preset";
        static T* lookup (int id)   { return Brain::getInstance()->getTimingPresetById (id); }
    };

    struct CurveKind : PresetKind<CurvePresetManager, CurvePreset>
    {
        static constexpr const char* defaultName = "New curve";
        static T* lookup (int id)   { return Brain::getInstance()->getCurvePresetById (id); }
    };

    template <class K>
    struct PresetIdRule : public ::testing::Test
    {
        using M = typename K::M;
        using T = typename K::T;

        PresetIdRule()              { Brain::getInstance()->stopEngine(); }
        ~PresetIdRule() override
        {
            Brain::getInstance()->isLoading = false;
            M::getInstance()->clear();
            UndoMaster::getInstance()->clearUndoHistory();
        }

        static T* add (const String& name = {})
        {
            auto* p = M::getInstance()->addItem (nullptr, var(), false);
            if (name.isNotEmpty())
                p->userName->setValue (name);
            return p;
        }

        /** p's saved form under another name, with its "ID" written out. */
        static var savedCopy (T* p, const String& name, int id)
        {
            var data = p->getJSONData();
            ExchangeIdRemapper::writeItemId (data, id);
            Array<var> params;
            if (auto* saved = data["parameters"].getArray())
                for (auto& param : *saved)
                    if (param["controlAddress"] != "/name")
                        params.add (param);
            var entry (new DynamicObject());
            entry.getDynamicObject()->setProperty ("controlAddress", "/name");
            entry.getDynamicObject()->setProperty ("value", name);
            params.add (entry);
            data.getDynamicObject()->setProperty ("parameters", params);
            return data;
        }

        static String titlesInOrder()
        {
            StringArray names;
            for (auto* p : M::getInstance()->getItemsArray())
                names.add (p->niceName);
            return names.joinIntoString (", ");
        }
    };
}

using Kinds = ::testing::Types<TimingKind, CurveKind>;
TYPED_TEST_SUITE (PresetIdRule, Kinds);

TYPED_TEST (PresetIdRule, TitlesAndRenumbering)
{
    using Test = PresetIdRule<TypeParam>;
    const String n (TypeParam::defaultName);

    auto* first = Test::add();
    auto* second = Test::add();
    EXPECT_EQ (first->niceName, "1 - " + n);
    EXPECT_EQ (second->niceName, "2 - " + n);
    EXPECT_EQ (first->enabled != nullptr, true) << "the hidden switch stays";
    EXPECT_FALSE (first->canBeDisabled);
    EXPECT_FALSE (first->userCanRename);

    // A user's edit onto a taken ID swaps the two; titles and order follow.
    second->id->setValue (1);
    EXPECT_EQ (first->getID(), 2);
    EXPECT_EQ (Test::titlesInOrder(), "1 - " + n + ", 2 - " + n);
    EXPECT_EQ (TypeParam::lookup (1), second);
    EXPECT_EQ (TypeParam::lookup (2), first);
    EXPECT_EQ (TypeParam::M::getInstance()->getItemsArray().getFirst(), second);

    // A free number renumbers that preset alone and moves it.
    second->id->setValue (7);
    second->userName->setValue ("Slow");
    EXPECT_EQ (Test::titlesInOrder(), "2 - " + n + ", 7 - Slow");
    EXPECT_EQ (TypeParam::lookup (1), nullptr);

    second->userName->setValue ("");
    second->setNiceName ("Other");
    EXPECT_EQ (second->niceName, "7 - ") << "the title is always computed";

    // A deleted preset leaves its ID free for the next one.
    auto* third = Test::add();
    EXPECT_EQ (third->getID(), 1);
    TypeParam::M::getInstance()->removeItem (first, false);
    EXPECT_EQ (TypeParam::lookup (2), nullptr);
    EXPECT_EQ (Test::add()->getID(), 2);
}

// Objects arriving with a saved ID: a paste or a duplicate never takes an ID
// away from its holder, a project load gives the saved ID to the later one.
TYPED_TEST (PresetIdRule, ArrivalsWithASavedId)
{
    using Test = PresetIdRule<TypeParam>;
    auto* manager = TypeParam::M::getInstance();
    auto* a = Test::add ("A");
    auto* b = Test::add ("B");
    auto* c = Test::add ("C");

    auto pasted = manager->pasteItemsFromData (Test::savedCopy (b, "X", 2), false);
    ASSERT_EQ (pasted.size(), 1);
    EXPECT_EQ (pasted[0]->getID(), 4);
    EXPECT_EQ (pasted[0]->niceName, "4 - X");
    EXPECT_EQ (b->getID(), 2);

    c->duplicate();
    EXPECT_EQ (c->getID(), 3);
    EXPECT_EQ (Test::titlesInOrder(), "1 - A, 2 - B, 3 - C, 4 - X, 5 - C");

    // A file that holds two presets with ID 3.
    const var first = Test::savedCopy (a, "Early", 3), second = Test::savedCopy (a, "Late", 3);
    manager->clear();
    auto* items = new DynamicObject();
    items->setProperty ("items", Array<var> { first, second });
    Brain::getInstance()->isLoading = true;
    manager->loadJSONData (var (items));
    Brain::getInstance()->isLoading = false;
    EXPECT_EQ (Test::titlesInOrder(), "1 - Early, 3 - Late");
    EXPECT_EQ (TypeParam::lookup (3)->userName->stringValue(), "Late");
}
