/*
 * Drives a complete engine through the life of a project: settings, saving, loading, clearing,
 * remote loads and shutdown. Helpers fill the managers with known objects, and many tests then
 * compare the saved JSON, or the text of the file, before and after a round trip. The managers are
 * singletons, so the helpers and the engine of the running test act on the same objects, and the
 * fixture's log capture shows what was refused or went wrong. Messages are pumped between steps so
 * that deferred work is done before a result is read. The shutdown test does without the fixture
 * and judges a child process by its exit code.
 */
#include "LVEngineFixture.h"

#include <climits>
#include <juce_ondrelui/helpers/StrictJSONReader.h>

#include "helpers/FileSizeLimit.h"
#include "helpers/VarTreeDifference.h"
#include "helpers/RemoteCommand.h"

#include "Brain.h"
#include "UI/InputPanel.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Group/GroupManager.h"
#include "Definitions/Preset/PresetManager.h"
#include "Definitions/Command/CommandManager.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Definitions/CurvePreset/CurvePresetManager.h"
#include "Definitions/TimingPreset/TimingPresetManager.h"
#include "Definitions/LVPathPreset/LVPathPresetManager.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Stamp/StampManager.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Mapper/MapperManager.h"
#include "Definitions/Tracker/TrackerManager.h"
#include "Definitions/SelectionMaster/SelectionMasterManager.h"
#include "Definitions/Multiplicator/MultiplicatorManager.h"
#include "Definitions/Layout/LayoutManager.h"
#include "Definitions/Bundle/BundleManager.h"
#include "Definitions/VirtualButton/VirtualButtonManager.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"
#include <juce_ondrelui/dashboard/DashboardManager.h>

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::FileSizeLimit;
using lumivar::test::keysOf;
using lumivar::test::drainMessages;
using lumivar::test::pumpMessagesFor;

namespace
{
    /** The engine's children after the framework's own three. */
    StringArray consoleChildShortNames (LVEngine& engine)
    {
        // Entries whose container is gone are skipped, so the positions counted below are those of
        // the live children.
        StringArray names;
        for (auto& ref : engine.controllableContainers)
            if (auto* c = ref.get())
                names.add (c->shortName);
        // The cut goes by position and relies on the framework adding its containers before the
        // console adds its own. One more framework container would turn up at the head of the
        // result and fail the order test.
        names.removeRange (0, 3);   // project settings, dashboards, parrots
        return names;
    }

    // Gives the display names in child order, so a caller can test both presence and order through
    // indexOf, which answers -1 for a name that is not there.
    StringArray childNames (ControllableContainer& c)
    {
        StringArray names;
        for (auto& ref : c.controllableContainers)
            if (auto* cc = ref.get())
                names.add (cc->niceName);
        return names;
    }

    /** A console item with an "ID" and a "Name", as a manager makes it. */
    template <class M>
    void addNamedItem (M* manager, int id, const String& name)
    {
        // With no item passed in, the manager makes one of its own kind. A fatal assertion here
        // returns from this helper alone and the calling test goes on, so a failure can be
        // followed by others that it caused.
        auto* item = manager->addItem (nullptr, var(), false);
        ASSERT_NE (item, nullptr);
        // Both fields are tested for null, so the same helper serves item kinds that lack either
        // of them.
        if (item->id != nullptr)
            item->id->setValue (id);
        // For a cuelist with ID 5 and the name "Main" the tests further down find the nice name "5
        // - Main", made from the two values set here.
        if (item->userName != nullptr)
            item->userName->setValue (name);
        // A kind the user cannot rename names itself from its "ID" and "Name".
        if (item->userCanRename)
            item->setNiceName (name);
    }

    /** One object in every manager the project file carries. */
    void fillEveryManager()
    {
        // A manager without items leaves its key out of the saved form, so the tests that compare
        // the complete list of keys need at least one object in each. A manager that joins the
        // project file also needs a line in this function.
        InterfaceManager::getInstance()->createDefaultDMXInterface();
        ChannelFamilyManager::getInstance()->importData (ChannelFamilyManager::getDefaultContent());

        auto* ft = FixtureTypeManager::getInstance()->addItem (new FixtureType(), var(), false);
        ft->setNiceName ("Par");
        auto* fixture = FixtureManager::getInstance()->addItem (new Fixture(), var(), false);
        fixture->id->setValue (7);
        fixture->userName->setValue ("Front par");

        addNamedItem (GroupManager::getInstance(), 3, "Front");
        addNamedItem (PresetManager::getInstance(), 4, "Warm");
        addNamedItem (CommandManager::getInstance(), 0, "Command 1");
        // Several tests look this cuelist up with getItemWithID (5) after a load, so its number
        // has to stay as it is.
        addNamedItem (CuelistManager::getInstance(), 5, "Main");
        addNamedItem (ProgrammerManager::getInstance(), 1, "Prog");
        addNamedItem (CurvePresetManager::getInstance(), 2, "Curve");
        addNamedItem (TimingPresetManager::getInstance(), 6, "Slow");
        addNamedItem (LVPathPresetManager::getInstance(), 8, "Path");
        addNamedItem (EffectManager::getInstance(), 9, "Chase");
        addNamedItem (StampManager::getInstance(), 10, "Stamp");
        addNamedItem (CarouselManager::getInstance(), 11, "Wheel");
        addNamedItem (MapperManager::getInstance(), 12, "Map");
        addNamedItem (TrackerManager::getInstance(), 13, "Follow");
        addNamedItem (MultiplicatorManager::getInstance(), 0, "Speed x2");
        addNamedItem (VirtualButtonManager::getInstance(), 0, "Button");
        addNamedItem (VirtualFaderColManager::getInstance(), 0, "Fader");
        addNamedItem (LayoutManager::getInstance(), 14, "Stage");
        addNamedItem (BundleManager::getInstance(), 15, "All");
        addNamedItem (SelectionMasterManager::getInstance(), 16, "Sub");
    }

    // The var is passed by value, but the copy refers to the same object, so the key also
    // disappears from the caller's tree. The callers pass the result of getJSONData() straight in
    // and go on with the returned value. The argument has to hold an object.
    var withoutMetaData (var project)
    {
        project.getDynamicObject()->removeProperty ("metaData");
        return project;
    }
}

//==============================================================================
TEST_F (ConsoleEngineTest, ManagersAreChildrenInTheirFixedOrderWithFinalNames)
{
    const StringArray expected { "inputPanel", "encoders", "interfaces", "channelFamilies", "fixtureType", "fixture", "group",
                                 "preset", "command", "cuelist", "programmer", "curvePreset", "timingPreset", "lVPathPreset",
                                 "effect", "stamp", "carousel", "mapper", "tracker", "selectionMaster", "multiplicators",
                                 "2dPlans", "bundle", "virtualButton", "virtualFaderCol", "assistant" };
    // Joined into one string, a mismatch shows both complete orders in a single message.
    EXPECT_EQ (consoleChildShortNames (engine).joinIntoString (" "), expected.joinIntoString (" "));

    // Item type names stay fixed for paste, drop and OSCQuery.
    EXPECT_EQ (CuelistManager::getInstance()->itemTypeName, "Cuelist");
    // The display name and the short name are separate: this manager shows "2D Plans", while the
    // list above has it as "2dPlans", which is also its key in the project file.
    EXPECT_EQ (LayoutManager::getInstance()->niceName, "2D Plans");
    EXPECT_EQ (MultiplicatorManager::getInstance()->itemTypeName, "Multiplicator");
    // The address is a slash and the short name. The remote load test further down relies on the
    // same pattern when it sends to "/interfaces".
    EXPECT_EQ (CuelistManager::getInstance()->getControlAddress(), "/cuelist");
}

TEST_F (ConsoleEngineTest, SettingsContainersGoToTheirSettingsSingletonsInOrder)
{
    auto* ps = ProjectSettings::getInstance();
    auto* gs = GlobalSettings::getInstance();
    ASSERT_NE (ps, nullptr);
    ASSERT_NE (gs, nullptr);

    auto projectChildren = childNames (*ps);
    auto globalChildren = childNames (*gs);
    const StringArray projectOnes { "Generic Project Settings", "Conductor infos Settings", "Virtual Playbacks Settings", "UI Settings",
                                    "Cuelist load window", "DMX Tester window", "Layout Viewer" };
    // Starting at -1 lets one strict comparison cover presence and order: a missing name has index
    // -1, which is not greater than any earlier position. Other children may stand between the
    // listed ones without failing the test.
    int last = -1;
    for (auto& n : projectOnes)
    {
        const int index = projectChildren.indexOf (n);
        EXPECT_GT (index, last) << n;
        last = index;
    }
    EXPECT_LT (globalChildren.indexOf ("Color Picker Settings"), globalChildren.indexOf ("Tracker Settings"));
    // The comparison above would also hold if the name were missing, since -1 is less than a valid
    // index. This line rules that out.
    EXPECT_GE (globalChildren.indexOf ("Color Picker Settings"), 0);
    EXPECT_EQ (projectChildren.indexOf ("Color Picker Settings"), -1);

    // The engine's changes to the machine settings.
    EXPECT_DOUBLE_EQ ((double) gs->altScaleFactor->floatValue(), (double) 0.002f);
    EXPECT_FALSE (gs->updateChannel->getAllKeys().contains ("Stable"));
    EXPECT_EQ (gs->updateChannel->getValueKey(), "Beta");
}

TEST_F (ConsoleEngineTest, SettingsHaveTheirInitialValuesAndClampToTheirMinimums)
{
    struct Case { IntParameter* p; const char* name; int initial; int minimum; int maximum; };
    // INT_MAX marks a setting with no tighter upper limit. The thread count is the one row with a
    // smaller maximum, 8.
    const Case cases[] = {
        { engine.tapTempoHistory, "Tap tempo history", 8, 1, INT_MAX },
        { engine.defaultPresetId, "Default preset ID", 0, 0, INT_MAX },
        { engine.multiThread, "MultiThread", 2, 2, 8 },
        { engine.buttonCols, "Button cols", 5, 1, INT_MAX },
        { engine.rotaryNumber, "Rotary number", 1, 0, INT_MAX },
        { engine.faderSize, "Fader Size", 3, 1, INT_MAX },
        { engine.encodersNumber, "Encoders number", 10, 1, INT_MAX },
        { engine.gridRows, "Grid rows", 20, 5, INT_MAX },
        { engine.encoderBigOffset, "Encoder big offset", 4, 2, INT_MAX },
        { engine.conductorId, "Conductor ID", 1, 1, INT_MAX },
        { engine.mainFontSize, "Main font size", 21, 1, INT_MAX },
        { engine.cuelistLoadWindowWidth, "Window Width", 810, 100, INT_MAX },
        { engine.cuelistLoadWindowHeight, "Windows Height", 610, 100, INT_MAX },
        { engine.cuelistLoadButtonHeight, "Button height", 40, 30, INT_MAX },
    };

    for (auto& c : cases)
    {
        ASSERT_NE (c.p, nullptr) << c.name;
        EXPECT_EQ (c.p->niceName, c.name);
        EXPECT_EQ (c.p->intValue(), c.initial) << c.name;
        // One step below the limit is enough: the grid rows have the minimum 5, so 4 is set and 5
        // has to be read back. Where the minimum is 0 the probe is -1.
        c.p->setValue (c.minimum - 1);
        EXPECT_EQ (c.p->intValue(), c.minimum) << c.name << " is clamped to its minimum";
        // The sum is made in double because INT_MAX + 10 overflows an int, which is undefined. As
        // a double it is exactly 2147483657, and the clamping is left to the parameter. For the
        // thread count the probe is 18 and 8 comes back.
        c.p->setValue ((double) c.maximum + 10.0);
        EXPECT_EQ (c.p->intValue(), c.maximum) << c.name << " is clamped to its maximum";
        // Without the reset the engine would go through the remaining rows with counts and sizes
        // of INT_MAX.
        c.p->resetValue();
    }

    EXPECT_EQ (engine.fadersSelectionMode->getValueData().toString(), "single");
    // The components are whole steps of 255, so they convert back to exactly 127 and 196 and the
    // colours can be compared without a tolerance.
    EXPECT_EQ (engine.currentCueColor->getColor(), Colour::fromFloatRGBA (127 / 255.0f, 127 / 255.0f, 127 / 255.0f, 1.0f));
    EXPECT_EQ (engine.nextCueColor->getColor(), Colour::fromFloatRGBA (196 / 255.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ (engine.genericProjectSettings.shortName, "genericProjectSettings");
}

TEST_F (ConsoleEngineTest, MultiThreadStartsDisabledAndItsSwitchReachesTheBrain)
{
    auto* brain = Brain::getInstance();
    ASSERT_NE (brain, nullptr);

    EXPECT_FALSE (engine.multiThread->enabled);
    EXPECT_EQ (engine.multiThread->intValue(), 2);

    engine.multiThread->setEnabled (true);
    // Enabling has to hand over the value the parameter already holds; nothing sets the 2 again.
    EXPECT_EQ (brain->getMultiThreadJobs(), 2);
    engine.multiThread->setValue (5);
    EXPECT_EQ (brain->getMultiThreadJobs(), 5);
    engine.multiThread->setEnabled (false);
    // The parameter still holds 5 at this point. The enabled state decides whether the number
    // counts, and a disabled setting reaches the brain as 0 jobs.
    EXPECT_EQ (brain->getMultiThreadJobs(), 0);
    engine.multiThread->resetValue();

    engine.defaultPresetId->setValue (12);
    EXPECT_EQ (brain->getDefaultPresetId(), 12);
    EXPECT_TRUE (brain->defaultPresetChanged.load());
}

TEST_F (ConsoleEngineTest, EachSettingAsksForItsPanelRefreshOnly)
{
    using R = LVEngine::PanelRefresh;
    Array<R> asked;
    // Takes the place of the engine's refresh callback with a recorder, so the test can read the
    // requests without any panel being open.
    engine.refreshPanels = [&asked] (R r) { asked.add (r); };

    struct Case { Parameter* p; R expected; };
    const Case cases[] = {
        { engine.encodersScale, R::encodersLayout }, { engine.encodersNumber, R::encodersRebuild },
        { engine.gridRows, R::gridCells }, { engine.gridColumns, R::gridLayout }, { engine.gridScale, R::gridLayout },
        { engine.buttonCols, R::virtualButtonGrid }, { engine.buttonRows, R::virtualButtonGrid },
        { engine.faderCols, R::virtualFaderGrid }, { engine.belowButtonNumbers, R::virtualFaderGrid },
        { engine.conductorId, R::conductorCuelist }, { engine.mainFontSize, R::conductorStyle },
        { engine.nextCueColor, R::conductorStyle },
        // These refresh nothing.
        { engine.tapTempoHistory, R::none }, { engine.encoderBigOffset, R::none }, { engine.multiThread, R::none },
        { engine.fadersSelectionMode, R::none }, { engine.cuelistLoadWindowWidth, R::none },
    };

    for (auto& c : cases)
    {
        // Emptied for each row, since requests left from the row before would be counted against
        // this one.
        asked.clear();
        // Every branch has to make a real change, as setting the value already held might notify
        // nobody. The selection mode starts at "single" and goes to "column"; numbers move up by
        // 3, so the grid rows go from 20 to 23 and the thread count from 2 to 5, still inside its
        // limit of 8.
        if (auto* e = dynamic_cast<EnumParameter*> (c.p))
            e->setValueWithData ("column");
        else if (auto* col = dynamic_cast<ColorParameter*> (c.p))
            col->setColor (Colours::green);
        else
            c.p->setValue ((double) c.p->getValue() + 3.0);

        if (c.expected == R::none)
        {
            EXPECT_TRUE (asked.isEmpty()) << c.p->niceName;
        }
        else
        {
            EXPECT_TRUE (asked.contains (c.expected)) << c.p->niceName;
            // Any change inside "Conductor infos Settings" also restyles the conductor panels.
            const bool conductor = c.p->parentContainer.get() == &engine.conductorInfosSettings;
            // Repeats of the expected refresh are accepted too. For the conductor ID the list may
            // hold conductorCuelist and conductorStyle, while for the grid rows any kind beside
            // gridCells fails.
            for (auto r : asked)
                EXPECT_TRUE (r == c.expected || (conductor && r == R::conductorStyle)) << c.p->niceName;
        }
    }

    // The recorder refers to a local array, and the engine outlives the test body: the fixture
    // still clears the selection and destroys the engine afterwards. A refresh asked for then
    // would write to an array that no longer exists.
    engine.refreshPanels = nullptr;
}

//==============================================================================
TEST_F (ConsoleEngineTest, SaveWritesTheManagerKeysAfterTheFrameworkKeysInTheProjectOrder)
{
    fillEveryManager();

    const auto keys = keysOf (engine.getJSONData());
    const StringArray expected { "interfaces", "fixtureType", "channelFamilies", "group", "preset", "fixture", "command", "cuelist",
                                 "programmer", "curvePreset", "timingPreset", "lVPathPreset", "effect", "stamp", "carousel",
                                 "mapper", "tracker", "multiplicators", "virtualButton", "virtualFaderCol", "2dPlans", "bundle",
                                 "selectionMaster" };

    // Everything from this key to the end is taken as the managers' part, so a framework key
    // written among or after them shows up in the joined comparison below.
    const int first = keys.indexOf ("interfaces");
    ASSERT_GE (first, 0) << keys.joinIntoString (" ");
    EXPECT_EQ (keys[0], "metaData");
    for (auto framework : { "projectSettings", "parrots" })
    {
        // These keys may be absent from a project that has nothing to store under them, so their
        // position is checked just where they appear.
        if (keys.contains (framework))
        {
            EXPECT_LT (keys.indexOf (framework), first) << framework;
        }
    }

    StringArray managerKeys;
    for (int i = first; i < keys.size(); ++i)
        managerKeys.add (keys[i]);
    EXPECT_EQ (managerKeys.joinIntoString (" "), expected.joinIntoString (" "));
    // Holds the declared key list to the same order as the form that was really written, so
    // neither can change without the other.
    EXPECT_EQ (LVEngine::getProjectManagerKeys().joinIntoString (" "), expected.joinIntoString (" "));
}

// The walks no other test observes: a load, a clear, an exchange import and the
// shutdown take the managers in these orders.
TEST_F (ConsoleEngineTest, ManagerTableGivesEveryWalkItsOrder)
{
    using Walk = LVEngine::ManagerWalk;
    // A kind without a key of its own is named by the short name of its instance. That needs the
    // instance to exist, as it does while the fixture's engine is up.
    auto walked = [] (Walk walk)
    {
        StringArray names;
        for (auto* kind : LVEngine::getManagerKinds (walk))
            names.add (kind->key != nullptr ? String (kind->key) : kind->access.get (false)->shortName);
        return names.joinIntoString (" ");
    };

    struct Row { Walk walk; const char* expected; };
    // The orders are not mirror images of each other, so a change to one walk says nothing about
    // the rest. Loading takes the interfaces first and shutdown takes them last; fixture types
    // come before fixtures on a load and after them on a clear. The load order also differs from
    // the saved order, where fixtureType stands before channelFamilies. The input panel, the
    // assistant and the encoders appear in the shutdown walk alone.
    for (auto row : { Row { Walk::load, "interfaces channelFamilies fixtureType group preset fixture command cuelist programmer "
                                        "curvePreset timingPreset lVPathPreset effect stamp carousel mapper tracker multiplicators "
                                        "2dPlans bundle selectionMaster virtualButton virtualFaderCol" },
                      Row { Walk::clear, "virtualFaderCol virtualButton selectionMaster tracker mapper multiplicators effect stamp "
                                         "carousel programmer cuelist command preset group fixture fixtureType channelFamilies "
                                         "interfaces timingPreset lVPathPreset curvePreset 2dPlans bundle" },
                      Row { Walk::exchangeImport, "interfaces channelFamilies fixtureType fixture group preset command cuelist "
                                                  "programmer curvePreset timingPreset lVPathPreset carousel mapper tracker "
                                                  "selectionMaster multiplicators effect stamp 2dPlans virtualButton "
                                                  "virtualFaderCol dashboards bundle" },
                      Row { Walk::shutdown, "virtualButton virtualFaderCol inputPanel assistant bundle 2dPlans "
                                            "multiplicators stamp effect carousel selectionMaster tracker mapper programmer "
                                            "encoders cuelist command preset group fixture fixtureType channelFamilies "
                                            "timingPreset lVPathPreset curvePreset interfaces" } })
        EXPECT_EQ (walked (row.walk), row.expected) << "walk " << (int) row.walk;

    // A key finds its row, and the row reaches that key's manager.
    for (auto* key : { "cuelist", "fixture", "dashboards" })
        ASSERT_NE (LVEngine::findManagerKind (key), nullptr) << key;
    // The lookup needs the exact key: the plural finds no row and gives null.
    EXPECT_EQ (LVEngine::findManagerKind ("cuelists"), nullptr);
    EXPECT_EQ (LVEngine::findManagerKind ("cuelist")->access.get (false), CuelistManager::getInstanceWithoutCreating());
}

TEST_F (ConsoleEngineTest, AnEmptyManagerLeavesNoKeyAndAMissingKeyLoadsEmpty)
{
    addNamedItem (CuelistManager::getInstance(), 2, "Only");
    const auto keys = keysOf (engine.getJSONData());
    EXPECT_TRUE (keys.contains ("cuelist"));
    for (auto k : { "stamp", "lVPathPreset", "selectionMaster", "bundle" })
        EXPECT_FALSE (keys.contains (k)) << k;

    const File f = folder.getChildFile ("one.vesk");
    ASSERT_TRUE (engine.saveDocument (f).wasOk());
    // Added after the save, so the file has no "stamp" key. The load has to empty this manager
    // although it finds no data for it.
    addNamedItem (StampManager::getInstance(), 4, "Left over");
    ASSERT_TRUE (engine.loadDocument (f).wasOk());
    EXPECT_EQ (StampManager::getInstance()->items.size(), 0);
    // One cuelist and not two: the load replaces what the manager held and does not add to it.
    EXPECT_EQ (CuelistManager::getInstance()->items.size(), 1);
}

// A document's parsed entries are let go as their items are built; any other
// list (a paste, an undo step's copy, a load outside a document) is left whole.
TEST_F (ConsoleEngineTest, OnlyADocumentBeingReadLetsGoOfTheEntriesItHasBuilt)
{
    auto* cuelists = CuelistManager::getInstance();
    addNamedItem (cuelists, 2, "Two");
    addNamedItem (cuelists, 3, "Three");
    const var saved = cuelists->getJSONData()["items"];
    ASSERT_EQ (saved.size(), 2);
    const String savedText = JSON::toString (saved);

    // The first two fields are the engine state set for the round, the third is what should become
    // of the entries. The middle row shows that the loading flag alone is not enough; a document
    // has to be held as well.
    struct Case { const char* what; bool loadingFile, documentHeld, released; };
    const Case cases[] = {
        { "a paste or an undo step", false, false, false },
        { "a load outside a document (new session)", true, false, false },
        { "a document being read", true, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The manager starts each round empty, so the count of 2 is that round's own and the IDs 2
        // and 3 are free again.
        cuelists->clear();
        var list = JSON::parse (savedText);
        // A second reference to the entry's object, which keeps it alive after the list has let go
        // of it, so its content can still be compared below.
        const var firstEntry = list[0];

        engine.isLoadingFile = c.loadingFile;
        // An empty object is enough to stand for the document being read, because the entries come
        // from the list passed in and not from here.
        engine.loadingData = c.documentHeld ? var (new DynamicObject()) : var();
        cuelists->addItemsFromJSON (list, false);
        // Both fields go back before the first fatal assertion, which would otherwise return with
        // the engine still in its loading state.
        engine.isLoadingFile = false;
        engine.loadingData = var();

        ASSERT_EQ (cuelists->items.size(), 2);
        EXPECT_EQ (cuelists->getItemWithID (2)->niceName, "2 - Two");
        EXPECT_EQ (cuelists->getItemWithID (3)->niceName, "3 - Three");
        // Released entries turn void in place and are not removed. The size stays 2, and an index
        // into the list keeps its meaning while the items are built.
        EXPECT_EQ (list.size(), 2);
        for (int i = 0; i < list.size(); ++i)
            EXPECT_EQ (list[i].isVoid(), c.released) << i;
        // Outside a document the entry is left whole; in one, the lists it
        // holds (the curves' keys) let go of their entries too.
        EXPECT_EQ (JSON::toString (firstEntry) == JSON::toString (saved[0]), ! c.released);
    }
}

TEST_F (ConsoleEngineTest, ProjectWithEveryManagerComesBackIdenticalAfterSaveAndLoad)
{
    fillEveryManager();
    // Lets deferred changes settle first. One that arrived after the snapshot would show as a
    // difference between the two forms, although the file was read correctly.
    pumpMessagesFor (50);

    const var before = withoutMetaData (engine.getJSONData());
    const File f = folder.getChildFile ("every.vesk");
    ASSERT_TRUE (engine.saveDocument (f).wasOk());

    // Empties the engine between save and load, so the objects found afterwards can come from
    // nowhere but the file.
    engine.clear();
    EXPECT_EQ (CuelistManager::getInstance()->items.size(), 0);
    ASSERT_TRUE (engine.loadDocument (f).wasOk());
    pumpMessagesFor (50);

    const var after = withoutMetaData (engine.getJSONData());
    // Comparing the text covers the order of the keys and items as well as their values.
    EXPECT_EQ (JSON::toString (after), JSON::toString (before));
    EXPECT_EQ (CuelistManager::getInstance()->getItemWithID (5)->niceName, "5 - Main");
    // Asked after the pumping, so changes that a load triggers late must not mark the project as
    // changed either.
    EXPECT_FALSE (engine.hasChangedSinceSaved());
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}

// Controls bound to a cuelist, to a member of one of its parts and to the
// part itself follow its rename in every address they save:
// saved before (the kept texts) and after the rename, the file reopens with
// the controls bound at the new address and no broken link.
TEST_F (ConsoleEngineTest, ARenamedCuelistsDashboardControlsReopenBoundAtItsNewAddress)
{
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    cuelist->id->setValue (2);
    auto* dashboard = DashboardManager::getInstance()->addItem (nullptr, var(), false);
    // The element type is written out because the four pointers differ in type and the list's type
    // could not be deduced from them.
    for (DashboardItemTarget* t : std::initializer_list<DashboardItemTarget*> { cuelist->htpLevel, cuelist->goBtn, cuelist->chaserSpeed,
                                                                                &cuelist->chaserOptions })
        dashboard->itemManager.addItem (t->makeDashboardItem(), var(), false);
    pumpMessagesFor (20);

    const File f = folder.getChildFile ("renamed.vesk");
    ASSERT_TRUE (engine.saveDocument (f).wasOk());
    const String oldAddress = cuelist->getControlAddress();
    cuelist->userName->setValue ("Front");
    const String newAddress = cuelist->getControlAddress();
    ASSERT_NE (newAddress, oldAddress);

    // Reads the address text each control has stored, not the address of the object it is bound
    // to, since the text is what the file carries. Items of another class are passed over.
    auto targetsOf = [] (Dashboard& d)
    {
        StringArray texts;
        for (auto* item : d.itemManager.getItemsArray())
            if (auto* bound = dynamic_cast<DashboardInspectableItem*> (item))
                texts.add (bound->target->stringValue());
        return texts;
    };
    const StringArray expected { cuelist->htpLevel->getControlAddress(), cuelist->goBtn->getControlAddress(),
                                 cuelist->chaserSpeed->getControlAddress(), cuelist->chaserOptions.getControlAddress() };
    for (auto& address : expected)
        ASSERT_TRUE (address.startsWith (newAddress + "/")) << address;
    // No messages have been pumped since the rename, so the stored texts have to follow it at
    // once.
    EXPECT_EQ (targetsOf (*dashboard), expected);

    ASSERT_TRUE (engine.saveDocument (f).wasOk());
    // With the slash the search finds addresses below the old one. Without it, the old address
    // could also match inside the new one if that merely extends it.
    EXPECT_FALSE (f.loadFileAsString().contains (oldAddress + "/")) << f.loadFileAsString();

    // The link messages checked below then come from this load and not from the steps before it.
    log.clear();
    ASSERT_TRUE (engine.loadDocument (f).wasOk());
    pumpMessagesFor (50);
    auto* reopened = DashboardManager::getInstance()->getItemAt (0);
    ASSERT_NE (reopened, nullptr);
    EXPECT_EQ (targetsOf (*reopened), expected);
    EXPECT_FALSE (log.anyLineContains ("Link is broken")) << lumivar::test::joined (log.getLines());
    EXPECT_FALSE (loggedError()) << lumivar::test::joined (log.getLines());
}

// What a project file can hold beyond plain names and values (escapes, text
// beyond ASCII, numbers of every kind, empty and deeply nested arrays and
// objects, here in the custom data of a cuelist's name and in the name
// itself) reads back as JUCE's parser reads it, and a load and a save give
// the same bytes.
TEST_F (ConsoleEngineTest, AProjectOfEveryKindOfJSONValueSavesTheSameBytesAfterALoad)
{
    fillEveryManager();
    auto* cuelist = CuelistManager::getInstance()->getItemWithID (5);
    ASSERT_NE (cuelist, nullptr);
    // The space after \x01 is needed: a hex escape takes in every hex digit that follows, so the
    // "c" of the next word would become part of the number.
    cuelist->userName->setValue (String (CharPointer_UTF8 ("Tab\t \"quoted\" back\\slash / \x01 caf\xc3\xa9 \xe2\x82\xac")));

    // Each repeat opens an array and an object, so 150 of them make 300 levels, with one more for
    // the empty array in the middle. The whole document has to stay within SafeJSON::maxDepth, the
    // limit given to the strict reader below.
    const String nested = String::repeatedString ("[{\"a\":", 150) + "[]" + String::repeatedString ("}]", 150);
    // The numbers sit at the edges of the types: 2147483648 is the first that no longer fits a
    // 32-bit int, the one after it is the largest 64-bit value, 5e-324 is the smallest double
    // above zero, and 0.30000000000000004 needs all of its 17 digits. The text is left open after
    // "nested" and closed by the brace added at the end.
    const var custom = JSON::parse (String (CharPointer_UTF8 (R"({"ints":[0, -1, 2147483647, -2147483647, 2147483648, 9223372036854775807],)"
                                                            R"("doubles":[0.1, -0.0, 1e300, 5e-324, 0.30000000000000004, -123.456],)"
                                                            R"("texts":["", "\u00e9\u20ac", "line\nbreak\ttab", "\"\\/"],)"
                                                            R"("empty":{"a":[], "o":{}}, "flags":[true, false, null],)"
                                                            R"("nested":)")) + nested + "}");
    ASSERT_TRUE (custom.isObject());
    cuelist->userName->setCustomData (custom);
    pumpMessagesFor (50);

    const File f = folder.getChildFile ("values.vesk");
    ASSERT_TRUE (engine.saveDocument (f).wasOk());
    const String saved = f.loadFileAsString();
    var juces, strict;
    ASSERT_TRUE (JSON::parse (saved, juces).wasOk());
    ASSERT_TRUE (StrictJSONReader::read (saved, strict, SafeJSON::maxDepth));
    // The same text goes through both parsers. The helper answers with text and an empty one means
    // equal trees, so a failure prints the difference and not two documents.
    EXPECT_EQ (lumivar::test::varTreeDifference (strict, juces), String());

    engine.clear();
    ASSERT_TRUE (engine.loadDocument (f).wasOk());
    pumpMessagesFor (50);
    EXPECT_EQ (JSON::toString (CuelistManager::getInstance()->getItemWithID (5)->userName->getCustomData()), JSON::toString (custom));

    const File again = folder.getChildFile ("again.vesk");
    ASSERT_TRUE (engine.saveDocument (again).wasOk());
    // Compares the files' text and not the parsed forms, so the spelling of numbers and escapes
    // has to survive the round trip too.
    EXPECT_EQ (again.loadFileAsString(), saved);
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}

// A character beyond U+FFFF in a name, as the console writes it (an escaped
// surrogate pair) or as raw UTF-8, and the surrogates JUCE's parser keeps
// alone, load into the String that parser makes, byte for byte, through the
// compact reader where it can; a save writes what JUCE writes for that
// String, which for the console's own form is the bytes loaded.
TEST_F (ConsoleEngineTest, NamesBeyondTheBasicPlaneLoadAsJUCEReadsThemAndSaveTheSameBytes)
{
    fillEveryManager();
    auto* cuelist = CuelistManager::getInstance()->getItemWithID (5);
    ASSERT_NE (cuelist, nullptr);
    // The name is swapped in the file's text and not in the engine. That way the reader meets
    // spellings that a save does not produce, such as raw UTF-8.
    const String placeholder = "name-in-the-file";
    cuelist->userName->setValue (placeholder);
    pumpMessagesFor (50);
    const File first = folder.getChildFile ("first.vesk");
    ASSERT_TRUE (engine.saveDocument (first).wasOk());
    const String saved = first.loadFileAsString();
    // In the name and in the cuelist's nice name.
    ASSERT_TRUE (saved.contains ("\"" + placeholder + "\"") && saved.contains ("\"5 - " + placeholder + "\""));

    // The field "written" is JSON source, so a doubled backslash here is a single one in the file.
    // The last field says whether the strict reader takes the text or turns it down.
    struct Case { const char* what; String written; bool compact; };
    // The first pair works out as 0x10000 + 0x3C * 0x400 + 0x389 = 0x1F389, the same character
    // that the raw row spells in four bytes. The raw row ends with U+10FFFF, the highest code
    // point there is.
    const Case cases[] = {
        { "an escaped surrogate pair, as the console writes it", "Party \\ud83c\\udf89 \\ud83d\\ude00", true },
        { "raw UTF-8", String (CharPointer_UTF8 ("Party \xf0\x9f\x8e\x89 \xf4\x8f\xbf\xbf")), true },
        { "a lone low surrogate", "low \\udc00", true },
        { "a lone high surrogate", "high \\ud83c", false },
        { "a low surrogate before a high one", "\\udf89\\ud83c", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const String text = saved.replace (placeholder, c.written);
        const File f = folder.getChildFile ("beyond.vesk");
        ASSERT_TRUE (f.replaceWithText (text));
        var strict;
        // Where the strict reader answers false, the load below still has to succeed and give the
        // same name as JUCE's parser.
        EXPECT_EQ (StrictJSONReader::read (text, strict, SafeJSON::maxDepth), c.compact);

        engine.clear();
        ASSERT_TRUE (engine.loadDocument (f).wasOk());
        pumpMessagesFor (50);
        auto* loaded = CuelistManager::getInstance()->getItemWithID (5);
        ASSERT_NE (loaded, nullptr);
        // The expected name is JUCE's own reading of the same spelling, put into an array to make
        // a complete document of it.
        const String juces = JSON::parse ("[\"" + c.written + "\"]")[0].toString();
        EXPECT_EQ (lumivar::test::varTreeDifference (loaded->userName->stringValue(), juces), String());

        const File again = folder.getChildFile ("again.vesk");
        ASSERT_TRUE (engine.saveDocument (again).wasOk());
        // The save writes the name in JUCE's escaped form, in both places where the placeholder
        // stood. The raw UTF-8 row therefore comes back escaped and differs from the text loaded,
        // which is why the next check is left to ASCII spellings.
        const String expected = saved.replace (placeholder, JSON::escapeString (juces));
        EXPECT_EQ (lumivar::test::varTreeDifference (again.loadFileAsString(), expected), String());
        // What the console writes is ASCII: loading and saving it again gives its bytes.
        if (CharPointer_ASCII::isValidString (c.written.toRawUTF8(), (int) c.written.getNumBytesAsUTF8()))
        {
            EXPECT_EQ (lumivar::test::varTreeDifference (again.loadFileAsString(), text), String());
        }
    }
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}

namespace
{
    /** Where a list of the saved form also holds an item under "containers":
        the path of each such copy. */
    void findItemCopies (const var& node, const String& path, StringArray& copies)
    {
        // Walks a list by index so that the path names the position, as in
        // "/cuelist/items[0]/cues".
        if (auto* list = node.getArray())
        {
            for (int i = 0; i < list->size(); ++i)
                findItemCopies (list->getReference (i), path + "[" + String (i) + "]", copies);
            return;
        }
        // Plain values end the walk here, as neither a list nor an object can be found below them.
        auto* o = node.getDynamicObject();
        if (o == nullptr)
            return;
        // An item counts as a copy when the "containers" object beside the list has a property
        // under the short name of its nice name. An object without "containers" yields a void var,
        // which has no properties, so its items add nothing.
        if (auto* items = o->getProperty ("items").getArray())
            for (auto& item : *items)
                if (o->getProperty ("containers").hasProperty (toShortName (item["niceName"].toString(), true)))
                    copies.add (path + "/" + item["niceName"].toString());
        for (auto& p : o->getProperties())
            findItemCopies (p.value, path + "/" + p.name.toString(), copies);
    }

    /** A cuelist of cues of two commands each, with a name of every kind of text. */
    void addCueScale (int cues)
    {
        // Relies on fillEveryManager having made this cuelist first.
        auto* cuelist = CuelistManager::getInstance()->getItemWithID (5);
        ASSERT_NE (cuelist, nullptr);
        cuelist->userName->setValue (String (CharPointer_UTF8 ("Tab\t \"quoted\" back\\slash / \x01 caf\xc3\xa9 \xe2\x82\xac")));
        for (int i = 0; i < cues; ++i)
        {
            auto* cue = cuelist->cues.addItem (nullptr, var(), false);
            // Fills the cue up to two commands whatever number it starts with, so the size of the
            // project does not depend on what a new cue brings along.
            while (cue->commands.items.size() < 2)
                cue->commands.addItem (nullptr, var(), false);
        }
    }
}

// A save writes the project's form as it makes it: the bytes are those of the
// whole form's text in both layouts, every list holds its items once (curves
// and their keys among them), and a save, an autosave or a copy that fills
// the disk half way through its lists is a failure that leaves the file.
TEST_F (ConsoleEngineTest, ASaveWritesTheWholeFormsTextWithEachItemOnce)
{
    fillEveryManager();
    addCueScale (30);
    // The expected text and the save are made one after the other from the live objects, so a
    // change still waiting in the message queue could fall between them.
    ASSERT_TRUE (drainMessages());

    const File f = folder.getChildFile ("whole.vesk");
    auto* compressed = GlobalSettings::getInstance()->compressOnSave;
    // The layout belongs to the global settings and not to the project, so the test remembers it
    // and puts it back at the end.
    const bool wasCompressed = compressed->boolValue();
    for (bool allOnOneLine : { true, false })
    {
        SCOPED_TRACE (allOnOneLine ? "one line" : "lines");
        compressed->setValue (allOnOneLine);
        // The 15 is the number of decimal places, which shapes the text being compared. The save
        // has to use the same limit for the two to agree.
        const String whole = JSON::toString (engine.getJSONData(), allOnOneLine, 15);
        ASSERT_TRUE (engine.saveDocument (f).wasOk());
        // A plain truth check keeps a failure from printing two complete projects.
        EXPECT_TRUE (f.loadFileAsString() == whole);

        StringArray copies;
        findItemCopies (JSON::parse (f), {}, copies);
        EXPECT_EQ (copies.size(), 0) << "first: " << copies[0];
    }

    // The loop ended with the layout of many lines, so these are the bytes that the failing writes
    // below have to leave in place.
    const MemoryBlock before = [&] { MemoryBlock m; f.loadFileAsData (m); return m; }();
    engine.changed();
    struct Case { const char* what; std::function<Result()> write; File file; };
    const Case cases[] = {
        { "save", [&] { return engine.saveDocument (f); }, f },
        { "autosave", [&] { return engine.saveBackupFile (0); }, engine.getAutosaveFolder (f).getChildFile ("whole_autosave_0.vesk") },
        { "copy", [&] { return engine.saveCopy(); }, folder.getChildFile ("whole copy.vesk") },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        log.clear();
        {
            // Half the size of the good file lets a write begin normally and fail part of the way
            // through. The inner scope lifts the limit again before the log and the files are
            // looked at.
            const FileSizeLimit halfWay ((rlim_t) before.getSize() / 2);
            EXPECT_TRUE (c.write().failed());
        }
        EXPECT_TRUE (log.anyLineContains ("Error saving the document") || log.anyLineContains ("Error saving document"));
        EXPECT_FALSE (log.anyLineContains ("File saved."));
        // The project file itself has to stay, so it is exempt. The autosave and the copy must not
        // leave a partial file under their names.
        EXPECT_FALSE (c.file != f && c.file.existsAsFile());
    }
    MemoryBlock after;
    f.loadFileAsData (after);
    EXPECT_TRUE (after == before);
    // A failed save must not clear the changed state, or the user could close the project
    // believing it was stored.
    EXPECT_TRUE (engine.hasChangedSinceSaved());
    compressed->setValue (wasCompressed);
}

TEST_F (ConsoleEngineTest, LoadCreatesItsStepsAtOnceAndHoldsTheBrainOnlyWhileLoading)
{
    addNamedItem (CuelistManager::getInstance(), 1, "A");
    const File f = folder.getChildFile ("steps.vesk");
    ASSERT_TRUE (engine.saveDocument (f).wasOk());
    ASSERT_TRUE (engine.loadDocument (f).wasOk());

    ProgressTask* loading = nullptr;
    // The loop has no break, so if several tasks carry the name the last one in the list is taken.
    for (auto* t : engine.subTasks)
        if (t->name == "loading")
            loading = t;
    ASSERT_NE (loading, nullptr);

    StringArray steps;
    for (auto* t : loading->subTasks)
        steps.add (t->name);
    // The file holds a single cuelist, yet a step is expected for every manager. The steps
    // therefore cannot depend on which keys the file has.
    const StringArray expected { "Interfaces", "SubFixture Param Types", "Fixture Types", "Fixtures", "Groups", "Presets", "Commands",
                                 "Cuelists", "Programmers", "Curve Presets", "Timing Presets", "Path Presets", "Effects", "Stamps",
                                 "Carousels", "Mappers", "Trackers", "Multiplicators", "Layouts", "Bundles", "Selection Masters",
                                 "Virtual buttons", "Virtual faders" };
    const int first = steps.indexOf ("Interfaces");
    ASSERT_GE (first, 0) << steps.joinIntoString (", ");
    // Whatever stands before the first console step is cut off. The dashboard and parrot steps are
    // then taken out wherever they are, so their place is not checked.
    steps.removeRange (0, first);
    steps.removeString ("Dashboard");
    steps.removeString ("Parrot");
    EXPECT_EQ (steps.joinIntoString (", "), expected.joinIntoString (", "));

    // The engine thread runs again, with no flag left raised.
    auto* brain = Brain::getInstance();
    EXPECT_TRUE (brain->isThreadRunning());
    EXPECT_FALSE (brain->isLoading.load());
    EXPECT_FALSE (brain->suspendCycle.load());
    // A thread that sits suspended still counts as running, so the test waits for the cycle
    // counter to move beyond the value read here.
    const auto cycles = brain->cycleCount.load();
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return brain->cycleCount.load() > cycles; }, 2000));
}

TEST_F (ConsoleEngineTest, ClearResetsTheProjectSettingsButKeepsTheOnesItShould)
{
    engine.gridRows->setValue (40);
    engine.conductorId->setValue (3);
    engine.cuelistLoadButtonsPerLine->setValue (9);
    engine.cuelistSheetFontSize->setValue (30);
    engine.multiThread->setValue (6);
    addNamedItem (EffectManager::getInstance(), 2, "Fx");

    engine.clear();

    EXPECT_EQ (engine.gridRows->intValue(), 20);
    EXPECT_EQ (engine.conductorId->intValue(), 1);
    EXPECT_EQ (engine.cuelistLoadButtonsPerLine->intValue(), 5);
    // This font size and the thread count below keep the values set above, while the three
    // settings before them return to their initial ones.
    EXPECT_EQ (engine.cuelistSheetFontSize->intValue(), 30);
    EXPECT_EQ (engine.multiThread->intValue(), 6);
    EXPECT_EQ (EffectManager::getInstance()->items.size(), 0);

    auto* brain = Brain::getInstance();
    EXPECT_TRUE (brain->isThreadRunning());
    EXPECT_FALSE (brain->suspendCycle.load());
    EXPECT_FALSE (brain->isClearing.load());

    // The clear leaves these two alone, so the test has to reset them itself.
    engine.cuelistSheetFontSize->resetValue();
    engine.multiThread->resetValue();
}

TEST_F (ConsoleEngineTest, DefaultChannelTargetsFollowTheFamiliesByNameIgnoringCase)
{
    // A project whose families are written in lower case still finds them.
    var families = JSON::parse (R"([
        { "niceName": "color", "type": "ChannelFamily", "containers": { "channelTypes": { "items": [
            { "niceName": "red", "type": "ChannelType" }, { "niceName": "Sat", "type": "ChannelType" } ] } } },
        { "niceName": "Position", "type": "ChannelFamily", "containers": { "channelTypes": { "items": [
            { "niceName": "Tilt", "type": "ChannelType" } ] } } } ])");
    ChannelFamilyManager::getInstance()->importData (families);

    engine.assignDefaultChannelTargets();

    // The targets are addressed by index: 0 is expected to find "red" and 10 "Sat", while 1 has no
    // matching channel type in this project.
    auto* red = engine.colorPickerTargets[0];
    auto* saturation = engine.colorPickerTargets[10];
    ASSERT_NE (red->targetContainer.get(), nullptr);
    EXPECT_EQ (red->targetContainer->niceName, "red");
    ASSERT_NE (saturation->targetContainer.get(), nullptr);
    // The label reads "Saturation channel" but the channel type found is "Sat", so the match does
    // not go by the target's display name.
    EXPECT_EQ (saturation->niceName, "Saturation channel");
    EXPECT_EQ (saturation->targetContainer->niceName, "Sat");
    EXPECT_EQ (engine.trackerTiltChannel->targetContainer->niceName, "Tilt");
    // Names that do not exist leave their targets alone.
    EXPECT_EQ (engine.colorPickerTargets[1]->targetContainer.get(), nullptr);
    // The family "Position" exists and holds "Tilt", but has no pan channel. Finding the family
    // must not be enough to set a target.
    EXPECT_EQ (engine.trackerPanChannel->targetContainer.get(), nullptr);
}

TEST_F (ConsoleEngineTest, TheDMXTesterOffersOnlyDMXInterfaces)
{
    auto* dmx = InterfaceManager::getInstance()->createDefaultDMXInterface();
    auto* osc = InterfaceManager::getInstance()->addItemFromJSON (JSON::parse (R"({ "type": "OSC" })"), false);
    ASSERT_NE (dmx, nullptr);
    ASSERT_NE (osc, nullptr);
    // An unset filter cannot be called, so its presence is asserted before the two calls.
    ASSERT_TRUE (engine.dmxTesterInterface->containerFilter != nullptr);
    EXPECT_TRUE (engine.dmxTesterInterface->containerFilter (dmx));
    EXPECT_FALSE (engine.dmxTesterInterface->containerFilter (osc));
}

TEST_F (ConsoleEngineTest, SelectedCuesAreEmptiedByClearAndLoadAndLoseDeletedCues)
{
    // Real cues of no cuelist: neither the clear nor the load deletes them, so
    // only the engine's own emptying clears the list.
    auto ownA = std::make_unique<Cue>(), ownB = std::make_unique<Cue>();
    auto* cueA = ownA.get();
    auto* cueB = ownB.get();

    // The selection goes from A to A, B. Calling again for A with 1 takes it out and leaves B, and
    // once more puts it back at the end, giving B, A. With 1 the call therefore works as a toggle.
    engine.selectCue (cueA, 0);
    engine.selectCue (cueB, 1);
    EXPECT_EQ (engine.selectedCues, (Array<Cue*> { cueA, cueB }));
    engine.selectCue (cueA, 1);
    EXPECT_EQ (engine.selectedCues, Array<Cue*> { cueB });
    engine.selectCue (cueA, 1);
    // The list holds plain pointers, so a deleted cue has to drop out of it at once or the engine
    // would keep a pointer to freed memory.
    ownB.reset();
    EXPECT_EQ (engine.selectedCues, Array<Cue*> { cueA });

    engine.clear();
    EXPECT_TRUE (engine.selectedCues.isEmpty());

    const File f = folder.getChildFile ("cues.vesk");
    ASSERT_TRUE (engine.saveDocument (f).wasOk());
    // Selected after the save, with the clear already behind it, so the load is the step that has
    // to empty the list.
    engine.selectCue (cueA, 0);
    ASSERT_EQ (engine.selectedCues, Array<Cue*> { cueA });
    ASSERT_TRUE (engine.loadDocument (f).wasOk());
    EXPECT_TRUE (engine.selectedCues.isEmpty());
}

//==============================================================================
#include "Common/DMX/DMXManager.h"
#include "Common/DMX/device/ArtnetSocket.h"
#include "Common/Serial/SerialManager.h"
#include "Definitions/Encoders/Encoders.h"
#include "Definitions/Assistant/Assistant.h"

namespace
{
    /** True when no console singleton is left and none can be made again. */
    template <class... S>
    bool allGone()
    {
        // The instance is looked up without creating it first, and the && stops there if one is
        // left. The second call would normally make a new one, so a null from it shows that the
        // class refuses to be created again.
        return ((S::getInstanceWithoutCreating() == nullptr && S::getInstance() == nullptr) && ...);
    }


    // Goes through an engine's whole life without the fixture and answers with a bool, because the
    // calling test passes the result on as an exit code.
    bool shutdownLeavesNothing()
    {
        auto engine = std::make_unique<LVEngine>();
        engine->createMainSelectionManager();
        // Gives two managers an item each, so the shutdown has real objects to delete and not just
        // empty lists.
        InterfaceManager::getInstance()->createDefaultDMXInterface();
        CuelistManager::getInstance()->addItem (nullptr, var(), false);
        pumpMessagesFor (50);
        // Destroying the engine is the step under test; everything asked after this line has to
        // cope with the engine being gone.
        engine.reset();

        return Engine::mainEngine == nullptr
            && allGone<Brain, InputPanel, Encoders, Assistant, InterfaceManager, ChannelFamilyManager, FixtureTypeManager,
                       FixtureManager, GroupManager, PresetManager, CommandManager, CuelistManager, ProgrammerManager,
                       CurvePresetManager, TimingPresetManager, LVPathPresetManager, EffectManager, StampManager,
                       CarouselManager, MapperManager, TrackerManager, SelectionMasterManager, MultiplicatorManager,
                       LayoutManager, BundleManager, VirtualButtonManager, VirtualFaderColManager, DMXManager,
                       SerialManager, ArtnetSocket>();
    }
}

TEST (LVEngineShutdown, DeletesEveryConsoleSingletonForGood)
{
    // In a fresh process of its own: the singletons of a run exist only once.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // The exit code carries the answer: 0 when nothing is left, 1 otherwise. The statement has to
    // end the process itself, since returning from it counts as a failure of the death test.
    EXPECT_EXIT (std::exit (shutdownLeavesNothing() ? 0 : 1), ::testing::ExitedWithCode (0), "");
}

// Over the remote control, a LOAD of a list's items in another form than
// their saved one is refused whole: the universes stay (and with them every
// fixture's link and the Art-Net output) and the project is as it was. Every
// saved list's own saved form, as SAVE gives it, loads: its items are made
// anew and nothing is refused.
// A cuelist's chaser speed drawn as a curve: a LOAD of the chaser options in
// their own saved form but for the curve's keys, given as something else than
// a list of objects, lost the keys (or made one default key of them) and
// switched the chaser on beside. Now it is refused whole, and so is the same
// curve loaded into the speed by a script.
TEST_F (ConsoleEngineTest, ALoadOfChaserOptionsWithBrokenCurveKeysChangesNothing)
{
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    ASSERT_NE (cuelist, nullptr);
    // The speed needs a curve before the form is saved, because the test later replaces the keys
    // stored under "paramAutomation".
    cuelist->chaserSpeed->setControlMode (Parameter::AUTOMATION);
    auto* curve = dynamic_cast<ParameterNumberAutomation*> (cuelist->chaserSpeed->getAutomation());
    ASSERT_NE (curve, nullptr);
    curve->stopPlaying();   // its position stays where the forms are compared
    ASSERT_NE (curve->automation.addKey (0.5f, 0.25f, false), nullptr);
    // The key added at 0.5 makes three, so the curve already had two. Neither losing the keys nor
    // falling back to a single one could then go unnoticed in the comparison.
    ASSERT_EQ (curve->automation.items.size(), 3);

    const auto address = cuelist->chaserOptions.getControlAddress();
    const auto before = JSON::toString (cuelist->getJSONData());
    const var saved = cuelist->chaserOptions.getJSONDataDefault();   // what SAVE answers

    auto entryOf = [] (var& form, Parameter* p) -> var*
    {
        for (auto& entry : *form["parameters"].getArray())
            if (entry["controlAddress"].toString() == "/" + p->shortName)
                return &entry;
        return nullptr;
    };

    // Two broken shapes: a string where the list should be, and a list whose entry is a number and
    // not an object.
    for (const var& keys : { var ("x"), var (Array<var> { 1 }) })
    {
        SCOPED_TRACE (JSON::toString (keys));
        // A deep copy, since a copied var would share its objects and the damage of the first
        // round would carry over into the second.
        var form = saved.clone();
        auto* speed = entryOf (form, cuelist->chaserSpeed);
        ASSERT_NE (speed, nullptr);
        (*speed)["paramAutomation"]["automation"].getDynamicObject()->setProperty ("items", keys);
        form["parameters"].getArray()->add (JSON::parse ("{\"controlAddress\": \"/" + cuelist->isChaser->shortName + "\", \"value\": true}"));

        log.clear();
        lumivar::test::sendRemoteCommand ("LOAD", { { "address", address }, { "data", JSON::toString (form, true) } });
        // The command is carried out later on the message loop, so the test waits for the refusal
        // in the log before it looks at the cuelist.
        EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return log.anyLineContains ("LOAD of " + address + " refused, nothing was changed"); }, 10000))
            << lumivar::test::joined (log.getLines());
        EXPECT_TRUE (log.anyLineContains ("saved items are not a list")) << lumivar::test::joined (log.getLines());
        // The form also asked for the chaser to be switched on, which is valid by itself. It has
        // to stay off, because a refusal covers the whole form and not just the broken list.
        EXPECT_FALSE (cuelist->isChaser->boolValue());
        EXPECT_EQ (JSON::toString (cuelist->getJSONData()), before);

        log.clear();
        const var script = cuelist->chaserSpeed->getScriptObject();
        Array<var> args { *speed };
        const var loaded = script.getDynamicObject()->invokeMethod ("loadJSONData", var::NativeFunctionArgs (script, args.getRawDataPointer(), args.size()));
        // The script call answers on return, so no waiting is needed here. A refusal shows in the
        // returned value as well as in the log.
        EXPECT_FALSE ((bool) loaded);
        EXPECT_TRUE (log.anyLineContains ("Nothing loaded: a list is not in its saved form")) << lumivar::test::joined (log.getLines());
        EXPECT_EQ (JSON::toString (cuelist->getJSONData()), before);
    }
}

TEST_F (ConsoleEngineTest, RemoteLoadsTakeEveryListsSavedFormAndRefuseAnyOtherWhole)
{
    fillEveryManager();
    ASSERT_TRUE (drainMessages());
    auto load = [] (const String& address, const String& data)
    {
        lumivar::test::sendRemoteCommand ("LOAD", { { "address", address }, { "data", data } });
    };

    // Taken after the queue is drained, so that a difference found later comes from the refused
    // loads and not from work left over from filling the managers.
    const auto before = JSON::toString (withoutMetaData (engine.getJSONData()));
    for (auto* broken : { R"({"items": "x"})", R"({"items": [1]})" })
    {
        log.clear();
        load ("/interfaces", broken);
        EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return log.anyLineContains ("LOAD of /interfaces refused, nothing was changed"); }, 10000)) << broken;
        EXPECT_TRUE (log.anyLineContains ("Interfaces::!!saved items are not a list")) << lumivar::test::joined (log.getLines());
    }
    EXPECT_EQ (JSON::toString (withoutMetaData (engine.getJSONData())), before);

    // One at a time: the remote control's queue holds only a few loads at once.
    log.clear();
    // Counts the lists that were really loaded, as the loop passes over kinds that are no manager
    // or hold no items.
    int lists = 0;
    for (auto* kind : LVEngine::getManagerKinds (LVEngine::ManagerWalk::save))
        if (auto* m = dynamic_cast<BaseManagerCore*> (kind->access.get != nullptr ? kind->access.get (false) : nullptr))
            if (m->getNumItems() > 0)
            {
                // Held weakly: a new item may take the place in memory of the one it replaces.
                WeakReference<Inspectable> first (m->getBaseItemsArray().getFirst());
                load (m->getControlAddress(), JSON::toString (m->getJSONData(), true));
                // Both halves are needed: the old item has to be gone, and the manager has to hold
                // items again. In the middle of a replacement the first can be true while the list
                // is still empty.
                EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return first.get() == nullptr && m->getNumItems() > 0; }, 10000)) << m->niceName;
                ++lists;
            }
    // Guards against a loop that skipped its work and passed with nothing loaded. The project form
    // has 23 manager keys, so more than 20 leaves little room for a list that was left out.
    EXPECT_GT (lists, 20);
    // The log was cleared after the broken loads, so a refusal found here belongs to one of the
    // saved forms sent in the loop.
    EXPECT_FALSE (log.anyLineContains ("refused")) << lumivar::test::joined (log.getLines());
}
