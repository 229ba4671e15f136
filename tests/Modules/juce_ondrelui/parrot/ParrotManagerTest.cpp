/*
 * Tests the list of parrots as a part of the engine, through saving, loading, clearing and undo,
 * and as the "Set in Parrot" submenu of a controllable's widget. The document tests use an
 * EngineWorld, write a file, load it again and compare objects or JSON; the menu tests use a
 * ParrotWorld and hand item ids to the widget. Some targets link only after the file has been
 * read, so the tests that depend on them wait for the "loaded" event and pump messages before they
 * look.
 */
#include "ParrotFixtures.h"
#include <juce_ondrelui/dashboard/DashboardManager.h>
#include "../engine/EngineFixture.h"
#include "helpers/MenuDescription.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The "Set in Parrot" submenu of a widget's menu, as text. */
    String parrotMenuOf (ControllableUI& ui)
    {
        // The iterator and the submenu pointer refer into this menu, so it is kept in a local
        // until the text is made.
        const auto menu = ui.createContextMenu();
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == "Set in Parrot" && it.getItem().subMenu != nullptr)
                return describe (*it.getItem().subMenu);
        // Differs from the text of an empty submenu, so a missing entry is not mistaken for one
        // without items.
        return "<none>";
    }
}

TEST (ParrotManager, OneListOutOfTheRemoteControl)
{
    ScopedMainEngine main;
    auto* parrots = ParrotManager::getInstance();
    ASSERT_NE (parrots, nullptr);
    EXPECT_EQ (parrots, ParrotManager::getInstance());
    EXPECT_EQ (parrots->shortName, "parrots");
    EXPECT_EQ (parrots->parentContainer.get(), &main.engine);
    EXPECT_TRUE (parrots->hideInRemoteControl);

    const var saved = parrots->getJSONData();
    // The list is hidden from the start, and that state is not written to the project.
    EXPECT_FALSE (saved.hasProperty ("hideInRemoteControl"));
    EXPECT_FALSE (JSON::toString (main.engine.getOSCQueryData()).contains ("/parrots"));
}

TEST (ParrotManager, SavedUnderParrotsAndClearedWithTheProjectWithoutUndo)
{
    EngineWorld world;
    auto* parrots = ParrotManager::getInstance();
    auto* first = parrots->addItem (nullptr, var(), true);
    // Both are added as undoable steps, so an undo history exists when the project is cleared
    // below.
    parrots->addItem (nullptr, var(), true);
    first->setNiceName ("Warm up");

    const File f = world.file ("show.vesk");
    ASSERT_TRUE (world.engine.saveDocument (f).wasOk());
    const var saved = JSON::parse (f);
    ASSERT_EQ (saved["parrots"]["items"].size(), 2);
    EXPECT_EQ (saved["parrots"]["items"][0]["niceName"].toString(), "Warm up");

    ASSERT_TRUE (world.engine.loadDocumentNoCheck (f).wasOk());
    // The list still held two parrots when the file was loaded; two and not four means that a load
    // replaces them.
    ASSERT_EQ (parrots->getNumItems(), 2);
    EXPECT_EQ (parrots->getItemAt (0)->niceName, "Warm up");

    world.engine.clear();
    EXPECT_EQ (parrots->getNumItems(), 0);
    // The undo must find nothing that brings a cleared parrot back.
    UndoMaster::getInstance()->undo();
    EXPECT_EQ (parrots->getNumItems(), 0);

    parrots->addItem (nullptr, var(), false);
    // This document has no "parrots" entry, and loading it has to empty the list all the same.
    const File bare = world.writeFile ("bare.vesk", R"({"metaData":{"version":"1.0.1b99"}})");
    ASSERT_TRUE (world.engine.loadDocumentNoCheck (bare).wasOk());
    EXPECT_EQ (parrots->getNumItems(), 0);
}

TEST (ParrotManager, TargetUnderTheDashboardsKeepsItsKeysThroughLoadAndSave)
{
    EngineWorld world;
    auto* dashboards = DashboardManager::getInstance();
    dashboards->userCanAddControllables = true;
    auto* fader = new FloatParameter ("Fader", "", 0.0, 0.0, 1.0);
    // Together with userCanAddControllables this lets the load create the fader anew, instead of
    // only giving a value to an existing one.
    fader->saveValueOnly = false;
    dashboards->addControllable (fader);

    auto* parrot = ParrotManager::getInstance()->addItem (nullptr, var(), false);
    parrot->addTarget (fader);
    parrot->forceStartValue->setValue (false);
    parrot->records.addItem (nullptr, var(), false);
    parrot->getCurrentRecord()->addKey (fader, 0.5, 0.75);
    parrot->getCurrentRecord()->setTotalTime (1.0);

    const File f = world.file ("show.vesk");
    ASSERT_TRUE (world.engine.saveDocument (f).wasOk());
    // The load replaces the fader, so the pointer must not be used after it; the address is what
    // finds the new one.
    const String address = fader->getControlAddress();
    EXPECT_TRUE (address.startsWith ("/dashboards/"));

    // Parrots load before the dashboards: the fader does not exist yet then.
    ASSERT_TRUE (world.engine.loadDocumentNoCheck (f).wasOk());
    ASSERT_TRUE (pumpUntil ([&] { return world.events.contains ("loaded"); }));
    // Lets work that was posted during the load finish before the links are checked.
    pumpMessagesFor (20);

    auto* loadedFader = dynamic_cast<FloatParameter*> (world.engine.getControllableForAddress (address));
    ASSERT_NE (loadedFader, nullptr);
    ASSERT_EQ (ParrotManager::getInstance()->getNumItems(), 1);
    auto* loaded = ParrotManager::getInstance()->getItemAt (0);
    EXPECT_EQ (loaded->getTargets(), (Array<Controllable*> { loadedFader }));
    ASSERT_NE (loaded->getCurrentRecord(), nullptr);
    // The key was read while its target was still missing, so it had to be held until the fader
    // appeared.
    EXPECT_EQ (loaded->getCurrentRecord()->getNumKeys (loadedFader), 1);

    const File again = world.file ("again.vesk");
    ASSERT_TRUE (world.engine.saveDocument (again).wasOk());
    const var saved = JSON::parse (again)["parrots"]["items"][0];
    EXPECT_EQ (JSON::toString (saved["targets"], true), "[\"" + address + "\"]");
    // Keys are saved under the target's address as pairs of time and value, here 0.75 at 0.5
    // seconds.
    EXPECT_EQ (JSON::toString (saved["records"]["items"][0]["data"][Identifier (address)], true), "[[0.5, 0.75]]");
}

TEST (ParrotManager, SetInParrotMenu)
{
    ParrotWorld world;
    WidgetCleanup cleanup;
    auto& parrots = world.parrots();
    // ParrotWorld comes with one parrot, which would otherwise be listed in the menu.
    parrots.clear();

    std::unique_ptr<ControllableUI> ui (world.level->createWidget());
    ASSERT_NE (ui, nullptr);
    EXPECT_EQ (parrotMenuOf (*ui), "Create new Parrot:19999");

    // One undo step makes the parrot with its target.
    ui->handleContextMenuResult (ParrotManager::createParrotMenuId);
    ASSERT_EQ (parrots.getNumItems(), 1);
    auto* created = parrots.getItemAt (0);
    EXPECT_EQ (created->getTargets(), (Array<Controllable*> { world.level }));
    // A parrot's id is 20000 plus its index in the list, and the star marks a ticked entry.
    EXPECT_EQ (parrotMenuOf (*ui), "Parrot:20000* - Create new Parrot:19999");

    ASSERT_TRUE (UndoMaster::getInstance()->undo());
    // If making the parrot and adding its target were separate steps, one undo would leave an
    // empty parrot behind.
    EXPECT_EQ (parrots.getNumItems(), 0);

    // A ticked entry removes the target, an unticked one adds it.
    auto* a = parrots.addItem (nullptr, var(), false);
    parrots.addItem (nullptr, var(), false);
    ui->handleContextMenuResult (20000);
    // The first parrot has the level as its target and is ticked, so the same id now removes it.
    EXPECT_EQ (parrotMenuOf (*ui), "Parrot:20000* Parrot 1:20001 - Create new Parrot:19999");
    ui->handleContextMenuResult (20000);
    EXPECT_TRUE (a->getTargets().isEmpty());
    // The parameter that held the link is gone too, not merely emptied.
    EXPECT_EQ (a->targetsContainer.controllables.size(), 0);

    // An index past the list (it shrank while the menu was open) does nothing.
    ui->handleContextMenuResult (20005);
    // Id 20005 means index 5 in a list of two, so it must neither add a parrot nor reach past the
    // end.
    EXPECT_EQ (parrots.getNumItems(), 2);

    // A read-only controllable makes a parrot without a target.
    std::unique_ptr<ControllableUI> readOnlyUI (world.readOnly->createWidget());
    readOnlyUI->handleContextMenuResult (ParrotManager::createParrotMenuId);
    ASSERT_EQ (parrots.getNumItems(), 3);
    // The new parrot is at index 2, the first two being those added above.
    EXPECT_TRUE (parrots.getItemAt (2)->getTargets().isEmpty());
}

TEST (ParrotManager, EveryListedParrotActs)
{
    ParrotWorld world;
    WidgetCleanup cleanup;
    auto& parrots = world.parrots();
    // With 102 parrots the last has index 101 and id 20101, so a range of only a hundred ids would
    // leave it out.
    while (parrots.getNumItems() < 102)
        parrots.addItem (nullptr, var(), false);

    std::unique_ptr<ControllableUI> ui (world.level->createWidget());
    EXPECT_TRUE (parrotMenuOf (*ui).contains (":20101 - Create new Parrot:19999"));
    ui->handleContextMenuResult (20101);
    EXPECT_EQ (parrots.getItemAt (101)->getTargets(), (Array<Controllable*> { world.level }));
}

TEST (ParrotManager, AReadOnlyTargetIsRefusedWhenItLinksLateAndLeavesNoTarget)
{
    // A parrot's "Status" resolves only once that parrot is in the list: "A"'s
    // targets on "B" resolve after the load, "B"'s on "A" while it loads. The
    // recorded key would set "B"'s status to "Recording".
    EngineWorld world;
    const auto refusals = [&]
    {
        // The log is never emptied here, so the count runs on: two after the load, three after the
        // typed address.
        int n = 0;
        for (auto& line : world.log.getLines())
            n += line.contains ("This parameter is read only, so it can't be parroted") ? 1 : 0;
        return n;
    };
    const auto savedTargets = [&] (const File& f, int parrot)
    {
        return JSON::toString (JSON::parse (f)["parrots"]["items"][parrot]["targets"], true);
    };
    // Each parrot targets the other's status, which is read only, and the other's loop, which is
    // not. "A" also has an empty target between the two.
    const File f = world.writeFile ("late.vesk", R"({"metaData":{"version":"1.0.1b99"},"parrots":{"items":[
        {"niceName":"A","type":"Parrot","targets":["/parrots/b/status","","/parrots/b/loop"],
         "records":{"items":[{"niceName":"Record","type":"Record","data":{"/parrots/b/status":[[0,"Recording"]]},"totalTime":60}]}},
        {"niceName":"B","type":"Parrot","targets":["/parrots/a/status","/parrots/a/loop"]}]}})");
    ASSERT_TRUE (world.engine.loadDocumentNoCheck (f).wasOk());
    ASSERT_TRUE (pumpUntil ([&] { return world.events.contains ("loaded"); }));
    pumpMessagesFor (20);

    auto* parrots = ParrotManager::getInstance();
    ASSERT_EQ (parrots->getNumItems(), 2);
    auto* a = parrots->getItemAt (0);
    auto* b = parrots->getItemAt (1);
    // Confirms the address used in the file, so that the missing status targets come from a
    // refusal and not from a name that does not resolve.
    ASSERT_EQ (b->status->getControlAddress(), "/parrots/b/status");
    EXPECT_EQ (a->getTargets(), (Array<Controllable*> { b->loop }));
    EXPECT_EQ (b->getTargets(), (Array<Controllable*> { a->loop }));
    // Of A's three saved targets only the loop remains; the empty one is dropped as well.
    EXPECT_EQ (a->targetsContainer.controllables.size(), 1) << "the late refusal leaves no target";
    EXPECT_EQ (b->targetsContainer.controllables.size(), 1);
    // One refusal for each parrot, although the two links resolve at different moments.
    EXPECT_EQ (refusals(), 2);

    const File saved = world.file ("saved.vesk");
    ASSERT_TRUE (world.engine.saveDocument (saved).wasOk());
    EXPECT_EQ (savedTargets (saved, 0), "[\"/parrots/b/loop\"]");
    EXPECT_EQ (savedTargets (saved, 1), "[\"/parrots/a/loop\"]");

    a->startPlaying();
    // This parrot runs on the real clock. Progress above 0 means that the key at 0 has been due,
    // and the record's 60 seconds keep it from ending during the test.
    EXPECT_TRUE (pumpUntil ([&] { return a->playProgression->floatValue() > 0.0f; }, 10000));
    EXPECT_EQ (a->status->getValueKey(), "Playing");
    EXPECT_EQ (b->status->getValueKey(), "Idle");
    a->stopPlaying();

    // An address typed into a target parameter links through the same check;
    // the emptied parameter is not saved.
    auto* typed = b->addTarget (nullptr);
    // A target added as null is an empty parameter, which takes an address as typed text.
    typed->setValue (b->playProgression->getControlAddress());
    pumpMessagesFor (20);
    EXPECT_EQ (b->getTargets(), (Array<Controllable*> { a->loop }));
    EXPECT_TRUE (typed->stringValue().isEmpty()) << "the refused link is not kept";
    EXPECT_EQ (refusals(), 3);
    ASSERT_TRUE (world.engine.saveDocument (saved).wasOk());
    // The parameter is still there in the parrot, but since it is empty the saved list is the same
    // as before.
    EXPECT_EQ (savedTargets (saved, 1), "[\"/parrots/a/loop\"]");
}
