/*
 * Checks the exchange between the presets a fixture type owns and the console presets in the grid,
 * which are matched by name. Export writes a type preset as targets of one reference fixture, the
 * lowest ID of the type, and raises the console preset's mode so that it reaches the whole type.
 * Import goes the other way and keeps what the console presets give to that reference fixture. The
 * tests start these steps through the type's triggers or directly on a preset, then compare both
 * sides as short text summaries.
 */
#include "PresetFixtures.h"
#include <thread>

using namespace lumivar::test;
using namespace juce;

namespace
{
    /** A "Par" type (Intensity and Red in sub-fixture 1, Intensity in 2)
        with fixtures 5 and 3, and a "Spot" type (Intensity, Pan in 1) with
        fixture 7. */
    struct FixtureTypePresetGridTest : public ::testing::Test, public PresetWorld
    {
        FixtureTypePresetGridTest()
        {
            // Sub-fixture 2 of the Par has no Red, so the two sub-fixtures can be told apart by
            // their channels. Fixture 5 is added before 3, so a reference chosen by order of
            // addition instead of by ID would show in the summaries.
            par = addTypeWith ("Par", { "Intensity", "Red" }, 1);
            addChannel (par, "8bits", "Intensity", 2);
            spot = addTypeWith ("Spot", { "Intensity", "Pan" }, 1);
            f5 = addFixtureWithId (par, 5);
            f3 = addFixtureWithId (par, 3);
            f7 = addFixtureWithId (spot, 7);
        }

        FixtureTypePreset* addTypePreset (FixtureType* t, const String& name)
        {
            auto* p = t->presetsManager.addItem (nullptr, var(), false);
            p->setNiceName (name);
            return p;
        }

        // Values are added in the order of the list, and the summaries print them in that order.
        static FixtureTypePresetValues* addItem (FixtureTypePreset* p, int subId, std::initializer_list<std::pair<const char*, float>> values)
        {
            auto* item = p->values.addItem (nullptr, var(), false);
            item->subFixtureId->setValue (subId);
            item->subFixtureId->setEnabled (true);
            for (auto& [typeName, value] : values)
            {
                auto* v = item->values.addItem (nullptr, var(), false);
                v->channelType->setTargetContainer (channelType (typeName));
                v->value->setValue (value);
            }
            return item;
        }

        /** "sub:Type=value ..." per item, "|" between items. */
        static String summary (FixtureTypePreset* p)
        {
            StringArray items;
            for (auto* item : p->values.getItemsArray())
            {
                // A disabled ID keeps its number and is marked, as in "2(off): Intensity=0.50". A
                // value whose channel type is not set prints "-" instead of a name.
                String s = String (item->subFixtureId->intValue()) + (item->subFixtureId->enabled ? ":" : "(off):");
                for (auto* v : item->values.getItemsArray())
                    s << " " << (v->getChannelType() != nullptr ? v->getChannelType()->niceName : "-") << "=" << String (v->value->floatValue(), 2);
                items.add (s);
            }
            return items.joinIntoString (" | ");
        }

        // The same notation with fixture and sub-fixture in front, as in "3.1: Intensity=0.50". A
        // target without values still prints its "3.2:", while a preset without targets gives an
        // empty string.
        static String summary (Preset* p)
        {
            StringArray targets;
            for (auto* t : p->getTargets())
            {
                String s = String (t->fixtureId->intValue()) + "." + String (t->subFixtureId->intValue()) + ":";
                for (auto* v : t->getValues())
                    s << " " << (v->getChannelType() != nullptr ? v->getChannelType()->niceName : "-") << "=" << String (v->value->floatValue(), 2);
                targets.add (s);
            }
            return targets.joinIntoString (" | ");
        }

        // Returns a fresh array, so it has to be called again after a trigger to see presets added
        // since.
        static Array<Preset*> consolePresets()     { return PresetManager::getInstance()->getItemsArray(); }

        FixtureType* par = nullptr;
        FixtureType* spot = nullptr;
        Fixture* f5 = nullptr;
        Fixture* f3 = nullptr;
        Fixture* f7 = nullptr;
    };
}

TEST_F (FixtureTypePresetGridTest, CreateMissingThenImportGivesAConsolePresetAndLeavesTheTypePresetAsItWas)
{
    auto* warm = addTypePreset (par, "Warm");
    addItem (warm, 1, { { "Intensity", 0.5f }, { "Red", 0.25f } });
    addItem (warm, 2, { { "Intensity", 0.75f } });
    // Taken before any trigger, to show later that the round trip through the grid changed
    // nothing.
    const String before = summary (warm);

    par->createPresetsBtn->trigger();

    ASSERT_EQ (1, consolePresets().size());
    auto* console = consolePresets()[0];
    EXPECT_EQ (String ("Warm"), console->userName->stringValue());
    EXPECT_EQ ((int) Preset::fixtureTypeMode, console->getMode());
    // Written as the reference fixture's (the lowest ID of the type).
    EXPECT_EQ (String ("3.1: Intensity=0.50 Red=0.25 | 3.2: Intensity=0.75"), summary (console));
    // The values have to be computed before they are looked up. Fixture 5 gets 0.75 although only
    // 3.2 is written, because the mode spreads it over the type; -1 for the Spot means that the
    // preset holds no value for it.
    console->computeValues();
    EXPECT_EQ (0.75f, valueFor (console, f5, "Intensity", 2));
    EXPECT_EQ (-1.0f, valueFor (console, f7, "Intensity", 1));

    // The import finds the console preset "Warm" and refills the type preset of that name, so no
    // second one is added.
    par->importPresetsBtn->trigger();
    EXPECT_EQ (1, par->presetsManager.items.size());
    EXPECT_EQ (before, summary (warm));

    // "Export in existing grid" writes into it again without adding a second one.
    par->exportPresetsBtn->trigger();
    EXPECT_EQ (1, consolePresets().size());
    EXPECT_EQ (String ("3.1: Intensity=0.50 Red=0.25 | 3.2: Intensity=0.75"), summary (console));
}

TEST_F (FixtureTypePresetGridTest, WithoutAFixtureOfTheTypeImportEmptiesAndExportChangesNothing)
{
    // No fixture of this type exists, so there is no reference fixture to read from or write to.
    auto* unused = addTypeWith ("Unused", { "Intensity" }, 1);
    auto* look = addTypePreset (unused, "Look");
    addItem (look, 1, { { "Intensity", 0.5f } });
    auto* console = addPreset (1, "Look");
    addValue (addTarget (console, 3, 1), "Intensity", 0.9f);

    // Import empties the list before it gathers values, and here nothing is gathered, although a
    // console preset of the same name exists.
    look->importFromGrid();
    EXPECT_EQ (0, look->values.items.size());

    // Filled again because the import emptied it; otherwise the export would have nothing that
    // could show up in the console preset.
    addItem (look, 1, { { "Intensity", 0.5f } });
    look->exportToGrid (true);
    unused->createPresetsBtn->trigger();
    EXPECT_EQ (1, consolePresets().size());
    // The mode staying at SubFixture shows that the export stopped before raising the reach, not
    // only before writing values.
    EXPECT_EQ ((int) Preset::subFixtureMode, console->getMode());
    EXPECT_EQ (String ("3.1: Intensity=0.90"), summary (console));
}

TEST_F (FixtureTypePresetGridTest, ExportReplacesOnlyThisTypesTargetsAndRaisesTheReachToTheFixtureType)
{
    auto* warm = addTypePreset (par, "Warm");
    addItem (warm, 1, { { "Intensity", 0.5f } })->subFixtureId->setEnabled (false);   // its value still counts

    // Three targets with different fates: 5 belongs to the Par and is replaced by 3.1, 7 belongs
    // to the Spot and stays, and 42 has no fixture, so it belongs to no type and stays too.
    auto* console = addPreset (1, "Warm");
    addValue (addTarget (console, 5, 1), "Intensity", 0.1f);
    addValue (addTarget (console, 7, 1), "Intensity", 0.9f);
    addValue (addTarget (console, 42, 1), "Intensity", 0.3f);
    auto* lower = addPreset (2, "warm");   // another name: letter case counts
    auto* wide = addPreset (3, "Wide");
    // This mode already reaches further than the fixture type, so the export must leave it alone
    // instead of lowering it.
    wide->presetType->setValueWithData ((int) Preset::sameChannelsMode);
    auto* wideType = addTypePreset (par, "Wide");
    // An item without values still becomes a target, seen below as "3.2:" with nothing after it.
    addItem (wideType, 2, {});

    warm->exportToGrid (false);
    EXPECT_EQ ((int) Preset::fixtureTypeMode, console->getMode());
    EXPECT_EQ (String ("3.1: Intensity=0.50 | 7.1: Intensity=0.90 | 42.1: Intensity=0.30"), summary (console));
    EXPECT_EQ (String(), summary (lower));
    EXPECT_EQ ((int) Preset::subFixtureMode, lower->getMode());

    wideType->exportToGrid (false);
    EXPECT_EQ ((int) Preset::sameChannelsMode, wide->getMode());
    EXPECT_EQ (String ("3.2:"), summary (wide));
}

TEST_F (FixtureTypePresetGridTest, ImportKeepsOnlyChannelTypesTheReferenceSubFixturesHave)
{
    auto* warm = addTypePreset (par, "Warm");
    addItem (warm, 9, { { "Intensity", 0.1f } });   // replaced by the import

    // Two console presets of the name are both read; values of fixture 5
    // (not the reference) in a "SubFixture" preset give nothing.
    auto* first = addPreset (1, "Warm");
    // Sub-fixture 3.1 takes Red from here and nothing else. No item for sub-fixture 2 comes from
    // this preset, since the 0.40 is held by fixture 5 and a SubFixture preset does not carry it
    // over to 3.
    auto* ownTarget = addTarget (first, 3, 1);
    addValue (ownTarget, "Red", 0.25f);
    addValue (ownTarget, "Pan", 0.5f);        // no Pan in the Par: left out
    addValue (addTarget (first, 5, 2), "Intensity", 0.4f);
    auto* second = addPreset (2, "Warm");
    second->presetType->setValueWithData ((int) Preset::fixtureTypeMode);
    // Written on 5.2 but with the reach of the type, so it arrives at both 3.1 and 3.2 as 0.75.
    addValue (addTarget (second, 5, 2), "Intensity", 0.75f);
    auto* spotOnly = addPreset (3, "Spot look");
    addValue (addTarget (spotOnly, 7, 1), "Pan", 0.5f);

    // The "Fixture Type" one reaches both reference sub-fixtures: two items for 1.
    warm->importFromGrid();
    EXPECT_EQ (String ("1: Red=0.25 | 1: Intensity=0.75 | 2: Intensity=0.75"), summary (warm));

    // The type's own import adds a type preset only for console presets it can use.
    par->importPresetsBtn->trigger();
    StringArray names;
    for (auto* p : par->presetsManager.getItemsArray())
        names.add (p->niceName);
    // "Spot look" holds a value for fixture 7 only, which gives the Par's reference fixture
    // nothing, so no empty type preset is made for it.
    EXPECT_EQ (StringArray ({ "Warm" }), names);
    EXPECT_EQ (String ("1: Red=0.25 | 1: Intensity=0.75 | 2: Intensity=0.75"), summary (warm));

    // Seen from the Spot it is the other way round: neither "Warm" preset reaches fixture 7, so
    // "Spot look" alone is added, under its console name.
    spot->importPresetsBtn->trigger();
    ASSERT_EQ (1, spot->presetsManager.items.size());
    auto* spotPreset = spot->presetsManager.getItemsArray()[0];
    EXPECT_EQ (String ("Spot look"), spotPreset->niceName);
    EXPECT_EQ (String ("1: Pan=0.50"), summary (spotPreset));
}

TEST_F (FixtureTypePresetGridTest, ATypePresetSavesItsValuesInsideItselfAndLoadsThemBack)
{
    auto* warm = addTypePreset (par, "Warm");
    // Red is stored for sub-fixture 2 although the Par has none there, so saving and loading do
    // not filter by the type's channels as the import does.
    addItem (warm, 2, { { "Intensity", 0.5f }, { "Red", 0.25f } });
    warm->values.getItemsArray()[0]->subFixtureId->setEnabled (false);

    const var data = warm->getJSONData();
    EXPECT_EQ (String ("BaseItem"), data["type"].toString());

    auto* loaded = par->presetsManager.addItem (nullptr, data, false);
    EXPECT_EQ (String ("2(off): Intensity=0.50 Red=0.25"), summary (loaded));

    // A copied value pastes into a type preset's "Values" list.
    auto* item = loaded->values.getItemsArray()[0];
    // One item comes back from the paste and is appended: the copied Red appears a second time and
    // does not replace the first.
    EXPECT_EQ (1, item->values.pasteItemsFromData (item->values.getItemsArray()[1]->getCopyData(), false).size());
    EXPECT_EQ (String ("2(off): Intensity=0.50 Red=0.25 Red=0.25"), summary (loaded));
}

TEST_F (FixtureTypePresetGridTest, TriggersFiredOnAnotherThreadRunOnTheMessageThread)
{
    auto* warm = addTypePreset (par, "Warm");
    addItem (warm, 1, { { "Intensity", 0.5f } });

    // Joined at once, before any messages are pumped, so both triggers are waiting when the next
    // line looks at the grid.
    std::thread ([this, warm] { par->createPresetsBtn->trigger(); warm->exportToGridTrigger->trigger(); }).join();
    EXPECT_TRUE (consolePresets().isEmpty());   // posted, not run on the firing thread

    ASSERT_TRUE (pumpUntil ([] { return ! consolePresets().isEmpty(); }));
    // The wait above ends with the first preset. Pumping a little longer lets the posted export
    // run as well, so the count shows that it added no second preset.
    pumpMessagesFor (20);
    ASSERT_EQ (1, consolePresets().size());
    EXPECT_EQ (String ("3.1: Intensity=0.50"), summary (consolePresets()[0]));
}
