/*
 * Takes one dimmer value through export, save and load in a single running engine. A fixture type,
 * a fixture and a type preset are built on the loaded channel type, and two button triggers turn
 * the type preset into a console preset. The saved file is checked as raw JSON before it is
 * loaded, so a mistake in writing shows apart from one in reading. Loading replaces the objects,
 * which is why everything after it is looked up again instead of using the earlier pointers.
 */
#include "../../LVEngineFixture.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Preset/PresetManager.h"
#include "Brain.h"

using namespace juce;
using namespace lumivar::test;

// The type's buttons make a console preset of the type preset's name; the
// project saves it with its values and the default preset setting, and
// loads both back.
TEST_F (ConsoleEngineTest, ATypePresetExportedToTheGridIsSavedWithTheProjectAndLoadsBack)
{
    startNewProject();
    auto* intensity = ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Dimmer", "Intensity");

    auto* ft = FixtureTypeManager::getInstance()->addItem (new FixtureType(), var(), false);
    ft->chansManager.addItem (nullptr, var(), false)->channelType->setTargetContainer (intensity);
    auto* fixture = FixtureManager::getInstance()->addItem (new Fixture(), var(), false);
    fixture->devTypeParam->setTargetContainer (ft);
    fixture->id->setValue (4);

    auto* typePreset = ft->presetsManager.addItem (nullptr, var(), false);
    typePreset->setNiceName ("Warm");
    auto* item = typePreset->values.addItem (nullptr, var(), false);
    item->subFixtureId->setEnabled (true);
    auto* v = item->values.addItem (nullptr, var(), false);
    v->channelType->setTargetContainer (intensity);
    v->value->setValue (0.6);

    ft->createPresetsBtn->trigger();
    ft->importPresetsBtn->trigger();
    auto* console = PresetManager::getInstance()->getItemsArray().getFirst();
    ASSERT_NE (nullptr, console);
    engine.defaultPresetId->setValue (console->getID());

    const File f = folder.getChildFile ("presets.vesk");
    ASSERT_TRUE (engine.saveDocument (f).wasOk());
    const var saved = JSON::parse (f.loadFileAsString());
    const var savedPreset = saved["preset"]["items"][0];
    // The ID goes in front of the name: "Warm" with ID 1 becomes "1 - Warm".
    EXPECT_EQ (String ("1 - Warm"), savedPreset["niceName"].toString());
    const var savedTarget = savedPreset["containers"]["subfixtures"]["items"][0];
    EXPECT_EQ (String ("BaseItem"), savedTarget["type"].toString());
    EXPECT_EQ (String ("BaseItem"), savedTarget["containers"]["values"]["items"][0]["type"].toString());

    ASSERT_TRUE (engine.loadDocument (f).wasOk());
    // Gives work posted to the message loop during the load a chance to run before the lookups.
    pumpMessagesFor (50);
    intensity = ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Dimmer", "Intensity");   // the loaded one

    EXPECT_EQ (1, engine.defaultPresetId->intValue());
    EXPECT_EQ (1, Brain::getInstance()->getDefaultPresetId());
    auto* loaded = PresetManager::getInstance()->getItemWithID (1);
    ASSERT_NE (nullptr, loaded);
    EXPECT_EQ ((int) Preset::fixtureTypeMode, loaded->getMode());
    ASSERT_EQ (1, loaded->getTargets().size());
    auto* target = loaded->getTargets()[0];
    // The type preset names no fixture; this 4 is the ID set above on the one fixture of the type.
    EXPECT_EQ (4, target->fixtureId->intValue());
    ASSERT_EQ (1, target->getValues().size());
    EXPECT_EQ (intensity, target->getValues()[0]->getChannelType());
    EXPECT_FLOAT_EQ (0.6f, target->getValues()[0]->value->floatValue());

    // The type keeps its own preset with the same value, beside the console preset made from it.
    auto* loadedType = FixtureTypeManager::getInstance()->getItemsArray().getLast();
    ASSERT_EQ (1, loadedType->presetsManager.items.size());
    auto* loadedItem = loadedType->presetsManager.getItemsArray()[0]->values.getItemsArray().getFirst();
    ASSERT_NE (nullptr, loadedItem);
    ASSERT_EQ (1, loadedItem->values.items.size());
    EXPECT_FLOAT_EQ (0.6f, loadedItem->values.getItemsArray()[0]->value->floatValue());
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}
