/*
 * Exercises the application-wide settings object against a real engine: its defaults, the rules by
 * which one option enables another, its JSON form, and the effects of a change on logging,
 * autostart, automation keys and shortcuts. The fixture gives the engine its file extension and
 * update channel first, then fetches the settings singleton, and deletes it again while the engine
 * still exists. Most tests change a parameter and read the result directly. The ones about the
 * project mark also let the message loop run, and the storage tests save, overwrite and reload to
 * show that the load did the work.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include "../../../helpers/MessageLoop.h"
#include "../../../helpers/ObjectModelFixtures.h"

#include <cstdlib>

using namespace juce;
using lumivar::test::ScopedMainEngine;

namespace
{
    struct GlobalSettingsFixture : public ::testing::Test
    {
        // Declared as a member, so the engine is destroyed after TearDown() has deleted the
        // settings, which may still refer to it until then.
        ScopedMainEngine root;
        GlobalSettings* gs = nullptr;

        void SetUp() override
        {
            // Both engine values must be in place before getInstance() below: the tests expect the
            // extension inside two option labels, and the channel as the selected value, in a
            // freshly made object.
            root.engine.fileExtension = ".vesk";
            root.engine.updateChannel = "stableversion";
            gs = GlobalSettings::getInstance();
            ASSERT_NE (gs, nullptr);
        }

        void TearDown() override    { GlobalSettings::deleteInstance(); }

        // Lists the top-level containers in tree order, leaving out null entries, so one
        // comparison covers both the names and their order.
        StringArray childShortNames()
        {
            StringArray names;
            for (auto& c : gs->controllableContainers)
                if (c != nullptr)
                    names.add (c->shortName);
            return names;
        }
    };
}

TEST_F (GlobalSettingsFixture, FreshSettingsHaveTheirDefaultsAndTreeOrder)
{
    EXPECT_EQ (childShortNames(), StringArray ({ "startupAndUpdate", "interface", "saveAndLoad", "editing",
                                                 "oscRemoteControl", "keyMappings", "launchArguments" }));

    // The address is asked for relative to the start-up container, so the container's own name is
    // not part of it. Stored settings name their parameters in this same short form.
    EXPECT_EQ (gs->allowMultipleInstances->getControlAddress (&gs->startupCC), "/allowMultipleInstances");
    EXPECT_EQ (gs->openLastDocumentOnStartup->niceName, "Load last .vesk on startup");
    EXPECT_EQ (gs->openSpecificFileOnStartup->niceName, "Load specific .vesk on startup");
    // Disabled although the load-last option is off: a fresh object has not applied the enabling
    // rule yet. Loading the very same values in the next test is what turns this to true.
    EXPECT_FALSE (gs->openSpecificFileOnStartup->enabled);
    EXPECT_FALSE (gs->fileToOpenOnStartup->enabled);
    EXPECT_TRUE (gs->checkUpdatesOnStartup->boolValue());
    EXPECT_EQ (gs->updateChannel->getValueDataAsString(), "stableversion");
    EXPECT_EQ (gs->fontFamily->getValueKey(), "System default");
    EXPECT_EQ (gs->fontSize->intValue(), 14);
    EXPECT_EQ ((int) gs->fontSize->maximumValue, 30);
    EXPECT_EQ (gs->autoSaveCount->intValue(), 10);
    EXPECT_EQ (gs->actionOnCrash->getValueKey(), "Report");
    EXPECT_EQ (gs->defaultEasing->getValueKey(), "Bezier");
    EXPECT_EQ ((int) gs->defaultEasing->getValueData(), 1);
    EXPECT_FLOAT_EQ (gs->altScaleFactor->floatValue(), 0.5f);
    EXPECT_EQ (gs->keyMappingsContainer->editorIsCollapsed, true);
}

TEST_F (GlobalSettingsFixture, LoadOptionsFollowTheirEnablingRules)
{
    // Stored settings with the load-last option off: the specific option becomes usable.
    gs->loadJSONData (gs->getJSONData());
    EXPECT_TRUE (gs->openSpecificFileOnStartup->enabled);
    EXPECT_FALSE (gs->fileToOpenOnStartup->enabled);

    // Each link of the chain is checked on its own: the file field follows the specific option,
    // which in turn follows the load-last option.
    gs->openSpecificFileOnStartup->setValue (true);
    EXPECT_TRUE (gs->fileToOpenOnStartup->enabled);

    // Choosing the last document does more than disable the specific option, it also clears its
    // value. The file field, enabled a moment ago, is disabled along with it.
    gs->openLastDocumentOnStartup->setValue (true);
    EXPECT_FALSE (gs->openSpecificFileOnStartup->boolValue());
    EXPECT_FALSE (gs->openSpecificFileOnStartup->enabled);
    EXPECT_FALSE (gs->fileToOpenOnStartup->enabled);

    // The count depends on the auto-save switch, but the time stays enabled with the switch off.
    gs->enableAutoSave->setValue (false);
    EXPECT_FALSE (gs->autoSaveCount->enabled);
    EXPECT_TRUE (gs->autoSaveTime->enabled);

    gs->reloadFontRendererOnStartup->setValue (false);
    EXPECT_FALSE (gs->fontReloadDelay->enabled);
}

TEST_F (GlobalSettingsFixture, JsonRoundTripLeavesLaunchArgumentsOut)
{
    // Filled before saving, so that the missing name in the text shows an exclusion and not merely
    // an empty container.
    gs->fillLaunchArguments ("-f /tmp/show.vesk -headless", parseCommandLine ("-f /tmp/show.vesk -headless"));
    gs->fontSize->setValue (20);
    gs->actionOnCrash->setValueWithKey ("Recover");

    const var data = gs->getJSONData();
    // Searching the whole text finds the name at whatever depth it might appear, which a lookup of
    // one property would not.
    const String text = JSON::toString (data);
    EXPECT_FALSE (text.contains ("launchArguments")) << text;
    EXPECT_TRUE (data["containers"].hasProperty ("startupAndUpdate"));
    // The name occurs twice on purpose: the outer one is the container, the inner one the property
    // that holds its XML text.
    EXPECT_TRUE (data["containers"]["keyMappings"].hasProperty ("keyMappings"));

    // Different values are set before loading, so 20 and "Recover" can come back only from the
    // stored text.
    gs->fontSize->setValue (3);
    gs->actionOnCrash->setValueWithKey ("Kill");
    gs->loadJSONData (JSON::parse (text));
    EXPECT_EQ (gs->fontSize->intValue(), 20);
    EXPECT_EQ ((int) gs->actionOnCrash->getValueData(), GlobalSettings::RECOVER);
    // The launch arguments still show this start.
    EXPECT_NE (gs->launchArgsCC.getControllableByName ("commandLine"), nullptr);
}

TEST_F (GlobalSettingsFixture, InvalidStoredSettingsLoadNothing)
{
    gs->fontSize->setValue (22);
    // A failed parse yields a void value and the next line passes a plain string, so neither is an
    // object with settings in it.
    gs->loadJSONData (JSON::parse ("not json"));
    gs->loadJSONData (var ("text"));
    EXPECT_EQ (gs->fontSize->intValue(), 22);
    // A load that went through would have enabled this option, so its state shows that the
    // enabling rules did not run either.
    EXPECT_FALSE (gs->openSpecificFileOnStartup->enabled);
}

TEST_F (GlobalSettingsFixture, LaunchArgumentsShowEveryCommand)
{
    // Covers the naming rule: a command with one argument gives a parameter under its own name,
    // while "-x one two" gives x1 and x2, counted from 1. With the whole line that makes 1 + 1 + 1
    // + 2 = 5 entries.
    const String line = "-f /a/show.vesk -headless dummy -x one two";
    gs->fillLaunchArguments (line, parseCommandLine (line));

    struct Expected { const char* shortName; const char* value; };
    const Expected expected[] = { { "commandLine", "-f /a/show.vesk -headless dummy -x one two" },
                                  { "f", "/a/show.vesk" },
                                  { "headless", "dummy" },
                                  { "x1", "one" },
                                  { "x2", "two" } };

    ASSERT_EQ (gs->launchArgsCC.controllables.size(), 5);
    for (auto& e : expected)
    {
        // The cast gives null both for an unknown name and for a controllable that is no
        // Parameter, so one check covers both.
        auto* c = dynamic_cast<Parameter*> (gs->launchArgsCC.getControllableByName (e.shortName));
        ASSERT_NE (c, nullptr) << e.shortName;
        EXPECT_EQ (c->stringValue(), e.value) << e.shortName;
        EXPECT_TRUE (c->feedbackOnly) << e.shortName;
    }
    EXPECT_EQ (gs->launchArgsCC.getControllableByName ("x2")->description, "Argument #2 for this command");
}

// Does without the fixture, because SetUp() would already have made the settings with another
// channel before "nightly" could be set.
TEST (GlobalSettings, ThirdUpdateChannelComesFromTheEngine)
{
    ScopedMainEngine root;
    root.engine.updateChannel = "nightly";
    auto* gs = GlobalSettings::getInstance();
    ASSERT_NE (gs, nullptr);
    EXPECT_EQ (gs->updateChannel->getAllKeys(), StringArray ({ "Stable", "Beta", "nightly" }));
    EXPECT_EQ (gs->updateChannel->getValueDataAsString(), "nightly");
    GlobalSettings::deleteInstance();
    EXPECT_EQ (GlobalSettings::getInstance(), nullptr);   // never made again
}

TEST_F (GlobalSettingsFixture, EditsNeverChangeTheProjectMark)
{
    auto& engine = root.engine;
    engine.setChangedFlag (false);

    // One edit goes through the undoable path and one through the plain setter, as both could
    // reach the engine's changed flag.
    gs->fontSize->setValueUndoable (gs->fontSize->getValue(), 25);
    gs->alwaysOnTop->setValue (true);
    // Gives notifications posted to the message thread time to arrive, otherwise the flag could be
    // read before they had a chance to set it.
    lumivar::test::pumpMessagesFor (50);
    EXPECT_EQ (gs->fontSize->intValue(), 25);
    EXPECT_FALSE (engine.hasChangedSinceSaved());

    // The opposite direction: a project that already has unsaved changes keeps its mark when a
    // setting is edited.
    engine.changed();
    gs->fontSize->setValueUndoable (gs->fontSize->getValue(), 12);
    lumivar::test::pumpMessagesFor (50);
    EXPECT_TRUE (engine.hasChangedSinceSaved());
}

TEST_F (GlobalSettingsFixture, DefaultEasingIsWhatNewKeysGet)
{
    gs->defaultEasing->setValueWithKey ("Hold");
    EXPECT_EQ (AutomationKey::defaultEasingType.load(), (int) Easing::HOLD);
    // Made after the setting changed, since the default type is what a key receives when it is
    // constructed.
    AutomationKey key;
    ASSERT_NE (key.easing, nullptr);
    EXPECT_EQ ((int) key.easing->type, (int) Easing::HOLD);

    // Also puts the shared static value back to the default, as it outlives this test's settings
    // object.
    gs->defaultEasing->setValueWithKey ("Bezier");
    EXPECT_EQ (AutomationKey::defaultEasingType.load(), (int) Easing::BEZIER);
}

TEST_F (GlobalSettingsFixture, SaveLogsSwitchesTheLogFile)
{
    auto* logger = CustomLogger::getInstance();
    ASSERT_NE (logger, nullptr);
    const File folder = File::createTempFile ("logs");
    // Set before the switch is turned on, so the log file is created in the temporary folder.
    logger->setLogFolder (folder);

    var data = gs->getJSONData();
    gs->saveLogsToFile->setValue (true);
    EXPECT_TRUE (logger->isFileLogging());
    gs->saveLogsToFile->setValue (false);
    EXPECT_FALSE (logger->isFileLogging());

    // Loading stored settings with the switch on starts the file at start-up.
    gs->saveLogsToFile->setValue (true);
    const String stored = JSON::toString (gs->getJSONData());
    // Switched off between saving and loading, so that file logging afterwards can be due only to
    // the loaded value.
    gs->saveLogsToFile->setValue (false);
    gs->loadJSONData (JSON::parse (stored));
    EXPECT_TRUE (logger->isFileLogging());
    // Ends file logging before its folder is deleted.
    gs->saveLogsToFile->setValue (false);
    folder.deleteRecursively();
}

TEST_F (GlobalSettingsFixture, LaunchOnStartupWritesAndRemovesTheAutostartEntry)
{
    // The variable set below points the autostart lookup at this private folder, which leaves the
    // real user's entries alone.
    const File config = File::createTempFile ("xdg");
    ASSERT_TRUE (config.createDirectory());
    ::setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);

    const File entry = config.getChildFile ("autostart").getChildFile (GlobalSettings::getAutostartName() + ".desktop");
    gs->launchOnStartup->setValue (true);
    EXPECT_TRUE (entry.existsAsFile());
    gs->launchOnStartup->setValue (false);
    EXPECT_FALSE (entry.exists());

    ::unsetenv ("XDG_CONFIG_HOME");
    config.deleteRecursively();
}

TEST_F (GlobalSettingsFixture, KeyMappingsStoreOnlyTheUsersChanges)
{
    // A command target with one command bound to Ctrl+S by default.
    struct Target : public ApplicationCommandTarget
    {
        ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands (Array<CommandID>& c) override          { c.add (1); }
        void getCommandInfo (CommandID, ApplicationCommandInfo& info) override
        {
            info.setInfo ("Save", "Save the show", "File", 0);
            info.addDefaultKeypress ('s', ModifierKeys::commandModifier);
        }
        bool perform (const InvocationInfo&) override { return true; }
    };

    // Stands for a program start: a new manager that knows the default shortcuts and none of the
    // user's changes. The target is passed by reference and must outlive the managers.
    auto makeManager = [] (Target& t)
    {
        auto m = std::make_unique<ApplicationCommandManager>();
        m->registerAllCommandsForTarget (&t);
        return m;
    };

    Target target;
    auto manager = makeManager (target);
    KeyMappingsContainer::useMappingSet (manager->getKeyMappings());

    const String untouched = gs->getJSONData()["containers"]["keyMappings"]["keyMappings"].toString();
    EXPECT_TRUE (untouched.startsWith ("<?xml"));
    EXPECT_TRUE (untouched.contains ("KEYMAPPINGS"));
    // The trailing space matters: the root tag KEYMAPPINGS has an S at that place and does not
    // match, while both a MAPPING and an UNMAPPING element with attributes would.
    EXPECT_FALSE (untouched.contains ("MAPPING ")) << untouched;

    manager->getKeyMappings()->removeKeyPress (1, 0);
    const String stored = JSON::toString (gs->getJSONData());
    EXPECT_TRUE (stored.contains ("UNMAPPING"));

    // The next start: defaults registered, then the stored changes applied.
    auto next = makeManager (target);
    KeyMappingsContainer::useMappingSet (next->getKeyMappings());
    gs->loadJSONData (JSON::parse (stored));
    EXPECT_TRUE (gs->keyMappingsXml.contains ("UNMAPPING"));
    // Loading has only kept the XML text. The default key is still assigned until
    // restoreKeyMappings() applies that text to the mapping set in use, which takes the count from
    // 1 to 0.
    EXPECT_EQ (next->getKeyMappings()->getKeyPressesAssignedToCommand (1).size(), 1);
    gs->restoreKeyMappings();
    EXPECT_EQ (next->getKeyMappings()->getKeyPressesAssignedToCommand (1).size(), 0);

    // Text that is not XML leaves the defaults.
    auto third = makeManager (target);
    KeyMappingsContainer::useMappingSet (third->getKeyMappings());
    gs->keyMappingsXml = "<<not xml";
    gs->restoreKeyMappings();
    EXPECT_EQ (third->getKeyMappings()->getKeyPressesAssignedToCommand (1).size(), 1);

    // The mapping set is shared beyond this test body, and the managers that own the sets end
    // here, before TearDown() deletes the settings.
    KeyMappingsContainer::useMappingSet (nullptr);
}
