/*
 * Exercises the exchange of objects between projects through engine.exchange, then the content a
 * new project starts with. Most tests fill the singleton managers, select items or write a small
 * JSON file, run an export or import, and read the result back from the managers and the log.
 * Refusals are proved by comparing the whole project's JSON before and after, so the snapshot must
 * be taken just before the call under test. Exports work on the main selection, which makes
 * selecting a required step before them. Where work may be posted to the message loop, the tests
 * pump it before they look.
 */
#include "LVEngineFixture.h"

#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Group/GroupManager.h"
#include "Definitions/Command/CommandManager.h"
#include "Definitions/TimingPreset/TimingPresetManager.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::keysOf;
using lumivar::test::pumpMessagesFor;

namespace
{
    // Works for managers whose items may or may not carry an ID or a "Name" parameter, hence the
    // null checks. The name ends up in one of two places: a cuelist made with 1 and "Intro" reads
    // "1 - Intro" as its nice name and "Intro" as its user name, so later lookups must pick the
    // right one.
    template <class M>
    auto* addItem (M* manager, int id, const String& name)
    {
        auto* item = manager->addItem (nullptr, var(), false);
        if (item->id != nullptr)
            item->id->setValue (id);
        // A kind that names itself "ID - Name" takes the name as its "Name".
        if (item->userName != nullptr && ! item->userCanRename)
            item->userName->setValue (name);
        else
            item->setNiceName (name);
        return item;
    }

    // Adds to the selection instead of replacing it: the tests call this in loops and expect all
    // the objects picked that way in one export.
    void select (Inspectable* i)
    {
        InspectableSelectionManager::mainSelectionManager->selectInspectable (i, false, true);
    }

    // Gives the names in the manager's own order. The containers are held by references that can
    // be empty, so each is resolved and tested before use.
    StringArray namesOf (ControllableContainer* manager)
    {
        StringArray names;
        for (auto& ref : manager->controllableContainers)
            if (auto* c = ref.get())
                names.add (c->niceName);
        return names;
    }

    /** The familes and their channel types, "Family: type, type". */
    StringArray familyTable()
    {
        // Rows and types keep their order in the managers, so comparing two tables also compares
        // order. One row reads "Position: Pan, Tilt, PT Speed".
        StringArray rows;
        for (auto* f : ChannelFamilyManager::getInstance()->getItemsArray())
        {
            StringArray types;
            for (auto* t : f->channelTypes.getItemsArray())
                types.add (t->niceName);
            rows.add (f->niceName + ": " + types.joinIntoString (", "));
        }
        return rows;
    }

    /** A command whose selection names group 5 and whose value names preset 2,
        as the project file stores them. */
    var commandNamingGroup (int groupId)
    {
        // The raw string is broken off twice to insert the number, so both selections name the
        // same group; the second also sets "/thru". JSON::parse returns a void var on a syntax
        // error, so a slip in this text shows up only when the test runs.
        return JSON::parse (R"({ "niceName": "Cmd", "type": "Command", "containers": { "selections": { "items": [
            { "niceName": "Sel", "type": "CommandSelection", "parameters": [
                { "controlAddress": "/targetType", "value": "group" }, { "controlAddress": "/id", "value": )" + String (groupId) + R"( } ] },
            { "niceName": "Range", "type": "CommandSelection", "parameters": [
                { "controlAddress": "/targetType", "value": "group" }, { "controlAddress": "/id", "value": )" + String (groupId) + R"( },
                { "controlAddress": "/thru", "value": true } ] } ] } } })");
    }
}

//==============================================================================
TEST_F (ConsoleEngineTest, ExportWritesTheTwentyFourKindsInOrderWithCRLFAndNoBOM)
{
    // Cuelist 2 is made but never selected. With 1 and 3 selected around it, an export that took
    // the whole manager, or a range, would give three cuelists instead of two.
    auto* c1 = addItem (CuelistManager::getInstance(), 1, "Intro");
    addItem (CuelistManager::getInstance(), 2, "Not exported");
    auto* c3 = addItem (CuelistManager::getInstance(), 3, "Finale");
    auto* fx = addItem (EffectManager::getInstance(), 4, "Wave");
    for (auto* i : std::initializer_list<Inspectable*> { c1, c3, fx })
        select (i);

    const File f = folder.getChildFile ("show.reder");
    ASSERT_TRUE (engine.exchange.exportSelectionToFile (f).wasOk());

    // The raw bytes are read because loading the file as a string would drop a byte-order mark and
    // hide it from the check below.
    MemoryBlock bytes;
    ASSERT_TRUE (f.loadFileAsData (bytes));
    const String text = bytes.toString();
    // Guards the access to the first byte. A UTF-8 byte-order mark is EF BB BF, so looking at that
    // one byte is enough.
    ASSERT_GT (bytes.getSize(), 3u);
    EXPECT_NE ((uint8) bytes[0], 0xEF) << "no byte-order mark";
    EXPECT_TRUE (text.contains ("\r\n"));
    // With each CRLF pair taken out, a line feed that is left must have stood alone; -1 means
    // there was none.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1) << "every line ends in CRLF";

    const var data = JSON::parse (text);
    // The keys are joined into one text so that their order counts too. The fixed 24 below is
    // needed as well, since this line alone would still pass if getKeys() itself lost a key.
    EXPECT_EQ (keysOf (data).joinIntoString (" "), ExchangeFile::getKeys().joinIntoString (" "));
    EXPECT_EQ (keysOf (data).size(), 24);
    ASSERT_TRUE (data["cuelist"].isArray());
    EXPECT_EQ (data["cuelist"].size(), 2);
    EXPECT_EQ (data["cuelist"][0]["niceName"].toString(), "1 - Intro");
    EXPECT_EQ (data["cuelist"][1]["niceName"].toString(), "3 - Finale");
    EXPECT_EQ (data["effect"].size(), 1);

    // A JSON null parses to a void var. The loop goes over the keys really present in the file, so
    // a key left out is not counted as null: 24 keys less "cuelist" and "effect" leaves 22.
    int nulls = 0;
    for (auto& k : keysOf (data))
        if (data[Identifier (k)].isVoid())
            ++nulls;
    EXPECT_EQ (nulls, 22);
}

TEST_F (ConsoleEngineTest, ExportOfAFixtureTypeTakesTheFamiliesOfItsChannelTypes)
{
    // The built-in families must be there first, because the channels below look up their types in
    // them by family and type name.
    ChannelFamilyManager::getInstance()->importData (ChannelFamilyManager::getDefaultContent());
    auto* families = ChannelFamilyManager::getInstance();
    auto* ft = FixtureTypeManager::getInstance()->addItem (new FixtureType(), var(), false);
    ft->setNiceName ("RGB par");
    for (auto names : { std::pair<const char*, const char*> { "Dimmer", "Intensity" }, { "Color", "Red" }, { "Color", "Green" } })
    {
        auto* ch = ft->chansManager.addItem (nullptr, var(), false);
        ch->channelType->setTargetContainer (families->getChannelTypeByNames (names.first, names.second));
    }
    // Only the fixture type is selected by hand; the families in the data must come from following
    // its channels' types.
    select (ft);

    const var data = engine.exchange.getSelectionData();
    ASSERT_TRUE (data["channelFamilies"].isArray());
    // Three channels use two families, and Red and Green share "Color", so a family is listed once
    // however many of its types are used.
    ASSERT_EQ (data["channelFamilies"].size(), 2);
    EXPECT_EQ (data["channelFamilies"][0]["niceName"].toString(), "Dimmer");
    EXPECT_EQ (data["channelFamilies"][1]["niceName"].toString(), "Color");
    EXPECT_EQ (data["fixtureType"].size(), 1);
    // The families stay selected.
    EXPECT_TRUE (families->getItemWithName ("Dimmer")->isSelected);
    // No channel uses a Gobo type. Collecting the data changes the selection, and this checks that
    // it adds the needed families and not all of them.
    EXPECT_FALSE (families->getItemWithName ("Gobo")->isSelected);
}

TEST_F (ConsoleEngineTest, AFailedExportIsReportedAndLeavesNoFile)
{
    select (addItem (CuelistManager::getInstance(), 1, "Intro"));

    // The parent "folder" is a file: nothing can be written below it.
    const File blocker = folder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    const File target = blocker.getChildFile ("show.reder");

    const auto result = engine.exchange.exportSelectionToFile (target);
    EXPECT_TRUE (result.failed());
    // The failure is told twice, in the returned result for the caller and in the log for the
    // user, so both are checked.
    EXPECT_TRUE (result.getErrorMessage().contains (target.getFullPathName()));
    EXPECT_TRUE (log.anyLineContains ("Could not export the selection")) << log.getLines().joinIntoString ("\n");
    EXPECT_FALSE (target.exists());
}

TEST_F (ConsoleEngineTest, ExportThenImportIntoANewProjectReproducesTheObjects)
{
    ChannelFamilyManager::getInstance()->importData (ChannelFamilyManager::getDefaultContent());
    auto* iface = InterfaceManager::getInstance()->createDefaultDMXInterface();
    auto* ft = FixtureTypeManager::getInstance()->addItem (new FixtureType(), var(), false);
    ft->setNiceName ("Dimmer pack");
    auto* ch = ft->chansManager.addItem (nullptr, var(), false);
    ch->channelType->setTargetContainer (ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Dimmer", "Intensity"));
    ft->chansManager.numberChannels();
    auto* fixture = FixtureManager::getInstance()->addItem (new Fixture(), var(), false);
    fixture->id->setValue (12);
    fixture->devTypeParam->setTargetContainer (ft);
    auto* cuelist = addItem (CuelistManager::getInstance(), 7, "Main");
    // Lets updates posted by the edits above run before the objects are written, so that the file
    // and the later comparison see settled values.
    pumpMessagesFor (30);

    // The channel families are left out on purpose: they reach the file through the fixture type,
    // and without them its channel could not find "Intensity" again after the import.
    for (auto* i : std::initializer_list<Inspectable*> { iface, ft, fixture, cuelist })
        select (i);

    const File f = folder.getChildFile ("round.reder");
    ASSERT_TRUE (engine.exchange.exportSelectionToFile (f).wasOk());
    // Must be taken before the project is cleared, as it is read from the live selection. It is
    // the reference that the reimported objects are held against.
    const var exported = engine.exchange.getSelectionData();

    // The pointers to the objects made above must not be used after this; the checks below fetch
    // the new ones from the managers.
    engine.clear();
    // If something survived the clearing, the import would add copies beside it, and the
    // comparison would no longer be about the file alone.
    ASSERT_EQ (FixtureManager::getInstance()->items.size(), 0);
    engine.exchange.importRederFile (f);
    pumpMessagesFor (50);

    // The same objects: selecting everything again exports the same data.
    for (auto* m : std::initializer_list<ControllableContainer*> { InterfaceManager::getInstance(), ChannelFamilyManager::getInstance(),
                                                                   FixtureTypeManager::getInstance(), FixtureManager::getInstance(),
                                                                   CuelistManager::getInstance() })
        for (auto& ref : m->controllableContainers)
            if (auto* i = ref.get())
                select (i);
    const var reimported = engine.exchange.getSelectionData();

    // Compared as JSON text because two vars holding objects are equal only when they hold the
    // very same object, which a fresh import never gives.
    for (auto key : { "interfaces", "channelFamilies", "fixtureType", "fixture", "cuelist" })
        EXPECT_EQ (JSON::toString (reimported[key]), JSON::toString (exported[key])) << key;

    auto* back = FixtureManager::getInstance()->items.getFirst();
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->id->intValue(), 12);
    // A link between two imported objects must lead to the new fixture type, not merely carry its
    // name.
    EXPECT_EQ (back->devTypeParam->targetContainer.get(), FixtureTypeManager::getInstance()->items.getFirst());
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}

TEST_F (ConsoleEngineTest, ImportNeverMovesTheIDOfAnObjectAlreadyInTheProject)
{
    // IDs 5 and 6 are both taken among the cuelists, but only 5 among the groups. An imported 5
    // therefore has to become 7 in one kind and 6 in the other, which shows that each kind is
    // numbered on its own.
    auto* existing = addItem (CuelistManager::getInstance(), 5, "Existing");
    addItem (CuelistManager::getInstance(), 6, "Also there");
    auto* existingGroup = addItem (GroupManager::getInstance(), 5, "Stage left");

    var data (new DynamicObject());
    var cuelist = JSON::parse (R"({ "niceName": "5 - Imported", "type": "Cuelist", "parameters": [ { "controlAddress": "/id", "value": 5 }, { "controlAddress": "/name", "value": "Imported" } ] })");
    var group = JSON::parse (R"({ "niceName": "Imported group", "type": "Group", "parameters": [ { "controlAddress": "/id", "value": 5 } ] })");
    data.getDynamicObject()->setProperty ("cuelist", Array<var> { cuelist });
    data.getDynamicObject()->setProperty ("group", Array<var> { group });
    data.getDynamicObject()->setProperty ("command", Array<var> { commandNamingGroup (5) });

    engine.exchange.importReder (data);

    EXPECT_EQ (existing->id->intValue(), 5);
    EXPECT_EQ (existingGroup->id->intValue(), 5);
    // Searched by the user name, since the nice name of a cuelist also contains the ID that this
    // test expects to change.
    Cuelist* imported = nullptr;
    for (auto* c : CuelistManager::getInstance()->items)
        if (c->userName->stringValue() == "Imported")
            imported = c;
    ASSERT_NE (imported, nullptr);
    EXPECT_EQ (imported->id->intValue(), 7) << "the next free number at or above 5";
    // A group is named by its ID and "Name": found by number.
    auto* importedGroup = GroupManager::getInstance()->getItemWithID (6);
    ASSERT_NE (importedGroup, nullptr);
    EXPECT_NE (importedGroup, existingGroup);

    EXPECT_EQ (CommandManager::getInstance()->items.size(), 1);
    // The caller's data is not rewritten.
    EXPECT_EQ ((int) data["cuelist"][0]["parameters"][0]["value"], 5);
}

TEST_F (ConsoleEngineTest, ImportMergesFamiliesAndAddsObjectsTwice)
{
    ChannelFamilyManager::getInstance()->importData (ChannelFamilyManager::getDefaultContent());
    const auto before = familyTable();

    // "Red" is already in the built-in Color family and "Lime" is not, so one type must be merged
    // and one added. The null kind and the unknown key must not disturb the rest.
    var data = JSON::parse (R"({
        "channelFamilies": [ { "niceName": "Color", "type": "ChannelFamily", "containers": { "channelTypes": { "items": [
            { "niceName": "Red", "type": "ChannelType" }, { "niceName": "Lime", "type": "ChannelType" } ] } } } ],
        "cuelist": [ { "niceName": "Twice", "type": "Cuelist" } ],
        "effect": null, "unknownKind": [ 1, 2 ] })");

    // The second pass finds "Lime" already there and must leave it alone, whereas the cuelist is
    // added again.
    engine.exchange.importReder (data);
    engine.exchange.importReder (data);

    const auto after = familyTable();
    EXPECT_EQ (after.size(), before.size()) << "no family is added";
    // Row 1 is Color, whose last built-in type is "Color Ctrl". A second "Lime", or a repeated
    // "Red", would land after it and break this ending.
    EXPECT_TRUE (after[1].endsWith ("Color Ctrl, Lime")) << after[1];
    EXPECT_EQ (CuelistManager::getInstance()->items.size(), 2);
    Array<int> ids;
    for (auto* c : CuelistManager::getInstance()->getItemsArray())
        ids.add (c->id->intValue());
    // Both copies come from the same data without an ID, and still each needs its own number.
    EXPECT_NE (ids[0], ids[1]);
}

TEST_F (ConsoleEngineTest, ImportOfSomethingThatIsNoExchangeFileChangesNothing)
{
    addItem (CuelistManager::getInstance(), 1, "Keep");
    const auto before = JSON::toString (engine.getJSONData());

    // In turn: text that does not parse, valid JSON that is a list, valid JSON that is a string,
    // and an empty file. None of them has an object at the top.
    for (auto text : { "not json at all {", "[ 1, 2, 3 ]", "\"text\"", "" })
    {
        const File f = folder.getChildFile ("bad.reder");
        f.replaceWithText (text);
        engine.exchange.importRederFile (f);
    }
    engine.exchange.importReder (var());
    engine.exchange.importRederFile (folder.getChildFile ("missing.reder"));
    engine.exchange.importReder (JSON::parse (R"({ "cuelist": { "niceName": "Not in a list", "type": "Cuelist" } })"));

    EXPECT_EQ (JSON::toString (engine.getJSONData()), before);
    EXPECT_TRUE (log.anyLineContains ("is not an exchange file"));
    EXPECT_TRUE (log.anyLineContains ("\"cuelist\" of the exchange data is not a list"));
}

TEST_F (ConsoleEngineTest, AnExchangeFileIsCheckedWholeAsAPasteBeforeAnyItemIsMade)
{
    ChannelFamilyManager::getInstance()->importData (ChannelFamilyManager::getDefaultContent());

    // One row per file. The refused key names the top-level kind, while the list source names the
    // list where the fault was found, which can lie deeper: bad cues refuse "cuelist" but are
    // logged by "cues".
    struct Case
    {
        const char* name;
        const char* text;
        const char* refusedKey;     // null: the file imports
        const char* listSource;     // where the list's own line is logged
    };

    // Good kinds before the bad one: "interfaces", "channelFamilies" and
    // "cuelist" are read before "effect".
    const Case cases[] {
        { "entries that are no objects", R"({ "cuelist": [ 1, "x", true ] })", "cuelist", "Cuelist" },
        { "an item whose list holds no objects",
          R"({ "cuelist": [ { "niceName": "A", "containers": { "cues": { "items": [ 1, 2, 3 ] } } } ] })", "cuelist", "cues" },
        { "a family that is no object", R"({ "channelFamilies": [ 7 ] })", "channelFamilies", "Channel Families" },
        { "a type merged into an existing family that is no object",
          R"({ "channelFamilies": [ { "niceName": "Dimmer", "containers": { "channelTypes": { "items": [ 5 ] } } } ] })",
          "channelFamilies", "channelTypes" },
        { "a bad entry after good kinds",
          R"({ "interfaces": [ { "niceName": "Second", "type": "DMX" } ],
               "channelFamilies": [ { "niceName": "Lights", "type": "ChannelFamily" } ],
               "cuelist": [ { "niceName": "Good", "type": "Cuelist" } ],
               "effect": [ { "niceName": "Bad", "type": "Effect", "containers": { "rows": { "items": "x" } } } ] })",
          "effect", "rows" },
        { "a good file, with null and missing kinds",
          R"({ "channelFamilies": [ { "niceName": "Lights", "type": "ChannelFamily", "containers": { "channelTypes": { "items": [
                   { "niceName": "Lamp", "type": "ChannelType" } ] } } } ],
               "cuelist": [ { "niceName": "Good", "type": "Cuelist" } ], "effect": null })",
          nullptr, nullptr },
    };

    // Counts the lines that hold both texts at once. Two separate checks would also pass if the
    // key stood in one line and the reason in another.
    auto linesWith = [this] (const String& a, const String& b)
    {
        int n = 0;
        for (auto& l : log.getLines())
            n += l.contains (a) && l.contains (b) ? 1 : 0;
        return n;
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The counts below are per case, so lines from the case before must be gone.
        log.clear();
        const File f = folder.getChildFile ("case.reder");
        ASSERT_TRUE (f.replaceWithText (c.text));
        // Taken anew for each case, since a file that imports changes the project.
        const auto before = JSON::toString (engine.getJSONData());
        const int familiesBefore = ChannelFamilyManager::getInstance()->items.size();

        engine.exchange.importRederFile (f);

        // The accepted file proves that the refusals are not just a block on everything: it has a
        // null kind and lacks others, yet its family, type and cuelist must all arrive. "Lights"
        // is not a built-in family, so exactly one is added.
        if (c.refusedKey == nullptr)
        {
            EXPECT_EQ (log.countContaining ("is not imported"), 0) << log.getLines().joinIntoString ("\n");
            EXPECT_NE (CuelistManager::getInstance()->getItemWithName ("Good", true), nullptr);
            EXPECT_EQ (ChannelFamilyManager::getInstance()->items.size(), familiesBefore + 1);
            EXPECT_NE (ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Lights", "Lamp"), nullptr);
            continue;
        }

        EXPECT_EQ (JSON::toString (engine.getJSONData()), before) << "nothing is added, not even the kinds before";
        EXPECT_EQ (log.countContaining ("is not imported"), 1) << log.getLines().joinIntoString ("\n");
        EXPECT_EQ (linesWith ("case.reder is not imported, nothing was added: its \"" + String (c.refusedKey) + "\" list is refused",
                              LoadCheck::listNotInSavedForm), 1) << log.getLines().joinIntoString ("\n");
        EXPECT_EQ (linesWith (String (c.listSource) + "::", "saved items are not a list"), 1) << log.getLines().joinIntoString ("\n");

        // Data of no file is named as such.
        engine.exchange.importReder (JSON::parse (c.text));
        // The log is not cleared before this second import, so the count after it looks for the
        // wording used for data without a file. The general "is not imported" would now be found
        // twice.
        EXPECT_EQ (JSON::toString (engine.getJSONData()), before);
        EXPECT_EQ (log.countContaining ("The exchange data is not imported, nothing was added"), 1);
    }
}

TEST_F (ConsoleEngineTest, AFileIsImportedByItsExtensionWhateverItsCase)
{
    const File f = folder.getChildFile ("SHOW.REDER");
    f.replaceWithText (R"({ "cuelist": [ { "niceName": "From caps", "type": "Cuelist" } ] })");
    EXPECT_TRUE (engine.exchange.importFile (f));
    EXPECT_NE (CuelistManager::getInstance()->getItemWithName ("From caps", true), nullptr);

    // The return value tells whether the extension is one the console reads, not whether the
    // content was good: the table further down expects true for a broken ".reder" file.
    const File other = folder.getChildFile ("notes.txt");
    other.replaceWithText ("{}");
    EXPECT_FALSE (engine.exchange.importFile (other));
}

// An export keeps a name that ends in ".reder", in any case, and adds the
// extension to any other: Import lists and reads exchange files by it alone.
TEST (ExchangeFileName, AnExportAddsTheExchangeExtensionUnlessTheNameEndsWithIt)
{
    // Only paths are worked out here; nothing is created or written in this folder.
    const File folder ("/tmp/lumivar-exchange-names");
    const std::pair<const char*, const char*> cases[] {
        { "show", "show.reder" },
        { "show.v2", "show.v2.reder" },
        { "show.vesk", "show.vesk.reder" },
        { "show.reder.bak", "show.reder.bak.reder" },
        { "show.", "show.reder" },
        { "show.reder", "show.reder" },
        { "SHOW.REDER", "SHOW.REDER" },
        { "show.Reder", "show.Reder" },
    };
    // Full path names are compared as text, because comparing File objects ignores case on some
    // platforms and would let "SHOW.REDER" pass as "show.reder".
    for (auto& [typed, written] : cases)
        EXPECT_EQ (ExchangeFile::withExchangeExtension (folder.getChildFile (typed)).getFullPathName(),
                   folder.getChildFile (written).getFullPathName()) << typed;
}

// Whatever way a file comes in, one the console cannot read adds nothing and
// says so in an error line that names it: a file of another kind (an export
// named "show.v2" before the extension was added to it), and a broken or
// missing file of each kind it reads.
TEST_F (ConsoleEngineTest, AFileThatCannotBeImportedAddsNothingAndAnErrorNamesIt)
{
    // Valid exchange data, so in the rows that use it the file's name alone is the reason for the
    // refusal.
    const char* exchangeText = R"({ "cuelist": [ { "niceName": "Hidden", "type": "Cuelist" } ] })";
    // A null text means the file is never written, which gives the missing-file cases. The flag is
    // the value importFile must return.
    struct Case { const char* name; const char* text; bool ofAKnownKind; };
    const Case cases[] {
        { "show.v2", exchangeText, false },
        { "notes.txt", exchangeText, false },
        { "noextension", exchangeText, false },
        { "show.reder.bak", exchangeText, false },
        { "missing.v2", nullptr, false },
        { "broken.reder", "not json {", true },
        { "missing.reder", nullptr, true },
        { "broken.gdtf", "no zip", true },
        { "missing.gdtf", nullptr, true },
        { "broken.mvr", "no zip", true },
        { "missing.mvr", nullptr, true },
        { "broken.asc", "no keyword here", true },
        { "missing.asc", nullptr, true },
    };

    addItem (CuelistManager::getInstance(), 1, "Keep");
    const auto before = JSON::toString (engine.getJSONData());
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        log.clear();
        const File f = folder.getChildFile (c.name);
        if (c.text != nullptr)
        {
            ASSERT_TRUE (f.replaceWithText (c.text));
        }

        EXPECT_EQ (engine.exchange.importFile (f), c.ofAKnownKind);
        // Errors that are posted instead of logged at once get time to arrive, and so does an
        // unwanted second one, before the lines are counted.
        pumpMessagesFor (20);

        int namingErrors = 0;
        // Counts error lines, marked by "!!!", that contain the file's name. Exactly one is
        // wanted: none would leave the user guessing, and two would report one failure twice.
        for (auto& line : log.getLines())
            namingErrors += line.contains ("!!!") && line.contains (c.name) ? 1 : 0;
        EXPECT_EQ (namingErrors, 1) << log.getLines().joinIntoString ("\n");
        if (! c.ofAKnownKind)
        {
            EXPECT_TRUE (log.anyLineContains (String (c.name) + " is not imported: the console reads")) << log.getLines().joinIntoString ("\n");
        }
        EXPECT_EQ (JSON::toString (engine.getJSONData()), before);
    }
}

//==============================================================================
TEST_F (ConsoleEngineTest, ANewProjectHoldsTheBuiltInContentWithoutUndoOrChange)
{
    startNewProject();

    const StringArray expected {
        "Dimmer: Intensity, Haze, Fan, Shutter, Strobe, Chase, Dimmer Speed, Chase Speed, Chase Fade",
        "Color: Red, Green, Blue, White, Amber, UV, Cyan, Magenta, Yellow, Hue, Sat, Color, Color Macro, Color Speed, Color 1, Color 2, CTC, CTO, Color Ctrl",
        "Position: Pan, Tilt, PT Speed",
        "Focus: Frost, Focus, Zoom",
        "Gobo: Gobo 1, Gobo 1 Rot, Gobo 2, Gobo 2 Rot, Gobo Speed",
        "Beam: Iris, Prism, Prism Rot, Beam Speed",
        "Control: Ctrl, Reset, Lamp, FX Speed" };
    // Joined into one text, so a missing, extra or misplaced family or type fails the check and
    // the whole table is printed.
    EXPECT_EQ (familyTable().joinIntoString ("\n"), expected.joinIntoString ("\n"));

    int types = 0;
    for (auto* f : ChannelFamilyManager::getInstance()->getItemsArray())
        types += f->channelTypes.items.size();
    // The rows above add up as 9 + 19 + 3 + 3 + 5 + 4 + 4 = 47.
    EXPECT_EQ (types, 47);

    auto* intensity = ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Dimmer", "Intensity");
    ASSERT_NE (intensity, nullptr);
    // These flags do not show in the table of names, so they are checked apart, with Shutter as
    // the type of the same family that must not be HTP.
    EXPECT_TRUE (intensity->isHTP());
    EXPECT_TRUE (intensity->reactsToGrandMaster());
    EXPECT_FALSE (ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Dimmer", "Shutter")->isHTP());

    EXPECT_EQ (namesOf (InterfaceManager::getInstance()).joinIntoString (","), "DMX Universe 1");
    // The name alone does not prove the kind of interface, so its class is checked too.
    EXPECT_NE (dynamic_cast<DMXInterface*> (InterfaceManager::getInstance()->items.getFirst()), nullptr);

    ASSERT_EQ (FixtureTypeManager::getInstance()->items.size(), 1);
    auto* ft = FixtureTypeManager::getInstance()->items.getFirst();
    EXPECT_EQ (ft->niceName, "Channel");
    ASSERT_EQ (ft->chansManager.items.size(), 1);
    auto* ch = ft->chansManager.items.getFirst();
    EXPECT_EQ (ch->niceName, "Channel 1 - Intensity");
    EXPECT_EQ (ch->dmxChannel->intValue(), 1);
    EXPECT_EQ (ch->channelType->targetContainer.get(), intensity);

    // The colour picker points at the built-in colour types.
    EXPECT_EQ (engine.colorPickerTargets[10]->targetContainer->niceName, "Sat");

    // The built-in content must not count as an edit, or an untouched new project would already be
    // marked as changed.
    EXPECT_FALSE (engine.hasChangedSinceSaved());
    auto* undo = UndoMaster::getInstance();
    ASSERT_NE (undo, nullptr);
    // Were the filling in the undo history, a first undo would take away content that the user
    // never added.
    EXPECT_FALSE (undo->canUndo()) << undo->getUndoDescription();
}

TEST_F (ConsoleEngineTest, ANewProjectDoesNotOverwriteAProjectOpenedMeanwhile)
{
    const File f = folder.getChildFile ("opened.vesk");
    // Saved while the project has no families or interfaces, so any found after loading it can
    // only come from the filling of the new session.
    ASSERT_TRUE (engine.saveDocument (f).wasOk());

    // The filling is only posted here. Nothing may pump the message loop before the file is
    // loaded, or it would run too early and the case would not be tested.
    engine.createNewSession();
    // The file is opened before the posted filling runs.
    ASSERT_TRUE (engine.loadDocument (f).wasOk());
    // Gives the late filling its chance to run; without this the counts below would be zero
    // whether or not it holds back.
    pumpMessagesFor (100);

    EXPECT_EQ (ChannelFamilyManager::getInstance()->items.size(), 0);
    EXPECT_EQ (InterfaceManager::getInstance()->items.size(), 0);
}

TEST_F (ConsoleEngineTest, AnImportCanBeUndone)
{
    addItem (CuelistManager::getInstance(), 1, "Before");
    // Empties the history so that the undo below can only act on the import and not on the setup.
    UndoMaster::getInstance()->clearUndoHistory();

    engine.exchange.importReder (JSON::parse (R"({ "cuelist": [ { "niceName": "A", "type": "Cuelist" }, { "niceName": "B", "type": "Cuelist" } ] })"));
    ASSERT_EQ (CuelistManager::getInstance()->items.size(), 3);

    ASSERT_TRUE (UndoMaster::getInstance()->canUndo());
    // A single undo has to remove both A and B, so the import must be recorded as one step and not
    // one per item.
    UndoMaster::getInstance()->undo();
    EXPECT_EQ (namesOf (CuelistManager::getInstance()).joinIntoString (","), "1 - Before");
}
