#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/dashboard/DashboardManager.h>
#include <juce_ondrelui/dashboard/DashboardGroupItem.h>
#include <juce_ondrelui/dashboard/DashboardItemFactory.h>
#include "Modules/juce_ondrelui/engine/EngineFixture.h"
#include "helpers/MessageLoop.h"
#include "helpers/RemoteCommand.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    constexpr int savedDepthBound = 10000;
    const String deepRefusal = "it would nest the project deeper than the 400 levels a project file can be opened with";

    /** The dashboards of the engine of one test, emptied when it ends. */
    struct DeepDashboards : public ::testing::Test
    {
        void TearDown() override
        {
            dashboards->clear();
            UndoMaster::getInstance()->clearUndoHistory();
        }

        /** Adds a group to the list as the remote control's ADD does; the group, or null when refused. */
        DashboardGroupItem* addGroupOverTheNetwork (DashboardItemManager& list)
        {
            const int refusals = world.log.countContaining ("Not added");
            sendRemoteCommand ("ADD", { { "address", list.getControlAddress() }, { "type", "DashboardGroupItem" } });
            EXPECT_TRUE (pumpUntil ([&] { return list.items.size() > 0 || world.log.countContaining ("Not added") > refusals; }, savedDepthBound))
                << "the ADD was neither made nor refused";
            return dynamic_cast<DashboardGroupItem*> (list.items.getFirst());
        }

        /** Groups nested in one another in the list, each added into the deepest, until one is refused. */
        DashboardItemManager& nestGroupsUntilRefused (DashboardItemManager& list)
        {
            auto* deepest = &list;
            while (nested < 200)
            {
                auto* group = addGroupOverTheNetwork (*deepest);
                if (group == nullptr)
                    break;
                deepest = &group->itemManager;
                ++nested;
            }
            return *deepest;
        }

        EngineWorld world;
        DashboardManager* dashboards = DashboardManager::getInstance();
        Dashboard* board = dashboards->addItem (nullptr, var(), false);
        int nested = 0;
    };

    int groupsBelow (DashboardItemManager& list)
    {
        int n = 0;
        for (auto* l = &list; l->items.size() > 0; ++n)
            l = &dynamic_cast<DashboardGroupItem*> (l->items.getFirst())->itemManager;
        return n;
    }
}

// Groups nest three levels each in the project file, and the remote control's
// ADD could nest them past the 400 levels the reader takes: the file saved
// but opened empty. Now the ADD that would pass the bound is refused, and the
// deepest tree that can be made saves and opens whole.
TEST_F (DeepDashboards, TheDeepestGroupTreeThatCanBeMadeSavesAndOpensWhole)
{
    auto& deepest = nestGroupsUntilRefused (board->itemManager);
    ASSERT_LT (nested, 200) << "no ADD was refused";
    EXPECT_GT (nested, 64);
    EXPECT_TRUE (world.log.anyLineContains ("Not added: " + deepRefusal));
    EXPECT_EQ (deepest.items.size(), 0);

    const auto file = world.file ("deep.vesk");
    ASSERT_TRUE (world.engine.saveDocumentData (file).wasOk()) << joined (world.log.getLines());
    const auto saved = JSON::toString (dashboards->getJSONData());

    ASSERT_TRUE (world.engine.loadDocumentNoCheck (file).wasOk());
    ASSERT_TRUE (pumpUntil ([&] { return ! world.engine.isLoadingFile; }, savedDepthBound));
    EXPECT_FALSE (world.log.anyLineContains ("Nested deeper"));
    ASSERT_EQ (dashboards->items.size(), 1);
    EXPECT_EQ (groupsBelow (dashboards->items.getFirst()->itemManager), nested);
    EXPECT_EQ (JSON::toString (dashboards->getJSONData()), saved);
}

// Should a tree past the bound get in all the same, its save fails and the
// file stays as it was: the save watches the text it writes, lists that write
// their items one at a time as well, rather than the form it was handed.
TEST_F (DeepDashboards, ATreeNestedPastTheBoundIsNotSavedAndTheFileStays)
{
    const auto file = world.file ("kept.vesk");
    ASSERT_TRUE (world.engine.saveDocumentData (file).wasOk());
    const auto before = file.loadFileAsString();

    // Added as a file's load adds them, which no edit can: its checks are off.
    world.engine.isLoadingFile = true;
    auto* list = &board->itemManager;
    for (int i = 0; i < 140 && list != nullptr; ++i)
    {
        auto* group = dynamic_cast<DashboardGroupItem*> (list->addItem (new DashboardGroupItem(), var(), false));
        list = group != nullptr ? &group->itemManager : nullptr;
    }
    world.engine.isLoadingFile = false;
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (groupsBelow (board->itemManager), 140);

    // Said once, with where and that the file stays; never "try again", as
    // no retry can change it. The remote control's save says the same.
    world.log.clear();
    const auto saved = world.engine.saveDocumentData (file);
    EXPECT_FALSE (saved.wasOk());
    EXPECT_EQ (file.loadFileAsString(), before);
    const String why = "The project was not saved: it nests deeper than the 400 levels a project file can be opened with, at "
                     + board->itemManager.getControlAddress() + "/";
    EXPECT_TRUE (saved.getErrorMessage().startsWith (why)) << saved.getErrorMessage();
    EXPECT_TRUE (saved.getErrorMessage().endsWith (". The previous file is kept as it was.")) << saved.getErrorMessage();
    EXPECT_EQ (world.log.countContaining (why), 1) << joined (world.log.getLines());
    EXPECT_FALSE (world.log.anyLineContains ("try again")) << joined (world.log.getLines());
    EXPECT_FALSE (world.log.anyLineContains ("try to save it again")) << joined (world.log.getLines());

    world.engine.setFile (file);
    world.log.clear();
    OSCRemoteControl::getInstance()->processMessage (OSCMessageData ("/saveFile", {}));
    EXPECT_TRUE (world.log.anyLineContains ("Cannot save file : " + why)) << joined (world.log.getLines());
    EXPECT_FALSE (world.log.anyLineContains ("try again")) << joined (world.log.getLines());
    EXPECT_FALSE (world.log.anyLineContains ("File saved."));
    EXPECT_EQ (file.loadFileAsString(), before);
}

// Every other way into the deepest list is refused as the ADD is, and a
// refused move leaves the item where it was, whether it would be undoable or
// not; a LOAD there changes nothing.
TEST_F (DeepDashboards, PastesMovesAndLoadsIntoTheDeepestListAreRefusedAndKeepWhatTheyMove)
{
    auto& deepest = nestGroupsUntilRefused (board->itemManager);
    ASSERT_LT (nested, 200);

    auto* loose = new DashboardGroupItem();
    board->itemManager.addItem (loose, var(), false);
    world.log.clear();

    EXPECT_TRUE (deepest.pasteItemsFromData (loose->getJSONData()).isEmpty());
    EXPECT_TRUE (world.log.anyLineContains ("Not pasted: " + deepRefusal));

    for (const bool undoable : { true, false })
    {
        world.log.clear();
        EXPECT_FALSE (deepest.acceptDroppedItem (loose, undoable, -1)) << undoable;
        EXPECT_TRUE (world.log.anyLineContains ("Not moved: " + deepRefusal)) << undoable;
        EXPECT_EQ (loose->parentContainer.get(), &board->itemManager) << undoable;
    }

    world.log.clear();
    sendRemoteCommand ("MOVE", { { "address", loose->getControlAddress() }, { "parent", deepest.getControlAddress() } });
    EXPECT_TRUE (pumpUntil ([&] { return world.log.anyLineContains ("Not moved"); }, savedDepthBound));
    EXPECT_EQ (loose->parentContainer.get(), &board->itemManager);

    const auto before = JSON::toString (dashboards->getJSONData());
    sendRemoteCommand ("LOAD", { { "address", deepest.getControlAddress() }, { "data", R"({"items": [{"type": "DashboardGroupItem"}]})" } });
    EXPECT_TRUE (pumpUntil ([&] { return world.log.anyLineContains ("refused: " + deepRefusal); }, savedDepthBound));
    EXPECT_EQ (JSON::toString (dashboards->getJSONData()), before);
    EXPECT_EQ (deepest.items.size(), 0);
}

// A fresh item's data is one level; the levels its own saved form adds below
// that must fit the room the check leaves for them.
TEST (SavedDepth, EveryDashboardItemKindSavesWithinTheHeadroom)
{
    ScopedMainEngine main;
    auto* factory = DashboardItemFactory::getInstance();
    ASSERT_NE (factory, nullptr);
    ASSERT_FALSE (factory->definitions.isEmpty());
    for (auto* def : factory->definitions)
    {
        std::unique_ptr<DashboardItem> item (factory->create (def));
        ASSERT_NE (item, nullptr) << def->type;
        EXPECT_LE (SafeJSON::depthOf (item->getJSONData()), 1 + SavedDepth::headroom) << def->type;
    }
}

// Containers a script adds into one another, and containers that data makes
// ("owned" children), nest without end too: past the bound a script's add and
// load and a remote LOAD are refused, and what was there stays.
TEST (SavedDepth, ContainersFromScriptsAndLoadsStopAtTheBound)
{
    ScopedMainEngine main;
    LogCapture log;
    ControllableContainer show ("Show");
    main.engine.addChildContainer (&show);
    JavascriptEngine js;
    js.registerNativeObject ("root", main.engine.getScriptObject().getDynamicObject());
    auto run = [&] (const String& code)
    {
        main.engine.updateScriptObject();
        Result r = Result::ok();
        const var v = js.evaluate (code, &r);
        EXPECT_TRUE (r.wasOk()) << r.getErrorMessage();
        return v;
    };

    // Each into the last one made, until one is refused.
    int made = 0;
    while (made < 300 && run ("root.show" + String::repeatedString (".c", made) + ".addContainer('c')").isObject())
        ++made;
    EXPECT_LT (made, 300);
    EXPECT_GT (made, 150);
    EXPECT_TRUE (log.anyLineContains ("Not added c: " + deepRefusal));

    auto* deepest = &show;
    for (int i = 0; i < made; ++i)
        deepest = deepest->getControllableContainerByName ("c");
    ASSERT_NE (deepest, nullptr);
    EXPECT_EQ (SavedDepth::levelOf (*deepest), 3 + 2 * made);

    // Data that makes a child of its own: two levels more than the room left there.
    const String data = R"({"containers": {"d": {"owned": true, "containers": {}}}})";
    const auto before = JSON::toString (show.getJSONData());
    sendRemoteCommand ("LOAD", { { "address", deepest->getControlAddress() }, { "data", data } });
    EXPECT_TRUE (pumpUntil ([&] { return log.anyLineContains ("refused: " + deepRefusal); }, savedDepthBound));

    EXPECT_FALSE ((bool) run ("root.show" + String::repeatedString (".c", made) + ".loadJSONData(" + data + ")"));
    EXPECT_TRUE (log.anyLineContains ("Nothing loaded: " + deepRefusal));
    EXPECT_EQ (JSON::toString (show.getJSONData()), before);
    EXPECT_EQ (deepest->getControllableContainerByName ("d"), nullptr);

    show.clear();
    main.engine.removeChildContainer (&show);
}

namespace
{
    /** Curves whose first key's value is drawn as a curve again, nested
        until a curve gets no keys: its keys would pass the bound. */
    struct NestedCurves
    {
        explicit NestedCurves (ControllableContainer& show)
        {
            top = new FloatParameter ("Top", "", 0.0, 0.0, 1.0);
            show.addControllable (top);
            for (Parameter* p = top; nested < 200; ++nested)
            {
                p->setControlMode (Parameter::AUTOMATION);
                deepest = dynamic_cast<ParameterNumberAutomation*> (p->getAutomation());
                if (deepest == nullptr)
                    return;
                deepest->stopPlaying();   // nothing moves while the forms are compared
                owner = p;
                if (deepest->automation.items.isEmpty())
                    return;
                p = deepest->automation.items.getFirst()->value;
            }
        }

        FloatParameter* top = nullptr;
        Parameter* owner = nullptr;                    // the parameter the deepest curve drives
        ParameterNumberAutomation* deepest = nullptr;
        int nested = 0;
    };
}

// A parameter's curve was in no known place of the file, so curves nested in
// keys' values passed the bound unchecked (70 of them made a project no save
// could write). Now the deepest curve's keys are refused, and every way of
// adding to it there is refused too, the project unchanged, and a save
// afterwards writes a file the reader opens.
TEST (SavedDepth, NestedCurvesStopAtTheBoundAndEveryWayToAddThereIsRefused)
{
    EngineWorld world;
    ControllableContainer show ("Show");
    world.engine.addChildContainer (&show);
    NestedCurves curves (show);
    ASSERT_NE (curves.deepest, nullptr);
    ASSERT_LT (curves.nested, 200) << "no key was refused";
    EXPECT_GT (curves.nested, 40);
    EXPECT_TRUE (world.log.anyLineContains ("Not added: " + deepRefusal));
    auto& keys = curves.deepest->automation;
    ASSERT_EQ (keys.items.size(), 0);

    const auto before = JSON::toString (show.getJSONData());
    auto* um = UndoMaster::getInstance();
    um->clearUndoHistory();
    auto refused = [&] (const String& what, const String& line)
    {
        EXPECT_TRUE (world.log.anyLineContains (line + deepRefusal)) << what << ": " << joined (world.log.getLines());
        EXPECT_EQ (JSON::toString (show.getJSONData()), before) << what;
        EXPECT_FALSE (um->canUndo()) << what;
        world.log.clear();
    };

    world.log.clear();
    EXPECT_EQ (keys.addKey (0.5f, 0.5f, true), nullptr);
    refused ("a key", "Not added: ");
    EXPECT_EQ (keys.addKey (0.5f, 0.5f, false), nullptr);
    refused ("a key not undoable", "Not added: ");
    keys.addKeys ({ new AutomationKey (0.2f, 0.1f), new AutomationKey (0.8f, 0.9f) }, true);
    refused ("\"Add Keys\"", "Not added: ");

    // The top curve's own form is far deeper than the room at the bottom.
    const var deepForm = curves.top->getJSONData();
    const var script = curves.owner->getScriptObject();
    Array<var> args { deepForm };
    EXPECT_FALSE ((bool) script.getDynamicObject()->invokeMethod ("loadJSONData", var::NativeFunctionArgs (script, args.getRawDataPointer(), args.size())));
    refused ("a parameter's script load", "Nothing loaded: ");

    // Keys there as a file's load would put them (its checks are off): a key
    // inserted between them is refused, and the one it split stays whole.
    world.engine.isLoadingFile = true;
    keys.addKey (0.0f, 0.0f, false);
    keys.addKey (1.0f, 1.0f, false);
    world.engine.isLoadingFile = false;
    ASSERT_EQ (keys.items.size(), 2);
    const auto withKeys = JSON::toString (show.getJSONData());
    keys.insertKeyAt (0.5f);
    EXPECT_EQ (keys.items.size(), 2);
    EXPECT_TRUE (world.log.anyLineContains ("Not added: " + deepRefusal));
    EXPECT_EQ (JSON::toString (show.getJSONData()), withKeys);

    const auto file = world.file ("curves.vesk");
    ASSERT_TRUE (world.engine.saveDocumentData (file).wasOk()) << joined (world.log.getLines());
    var read;
    EXPECT_TRUE (SafeJSON::parse (file.loadFileAsString(), read).wasOk());

    show.clear();
    world.engine.removeChildContainer (&show);
}

// An undo or a redo brings back what was checked where it stood then; what
// holds it may have moved deeper since (an edit outside the history). A step
// that would bring an item past the bound is refused and stays where it was,
// the item kept in the history; once there is room again it goes through.
TEST_F (DeepDashboards, UndoAndRedoBringBackNothingPastTheBound)
{
    auto& deepest = nestGroupsUntilRefused (board->itemManager);
    ASSERT_LT (nested, 200);

    // A loose group, and as one undo step a chain of three groups added into it.
    auto* loose = new DashboardGroupItem();
    board->itemManager.addItem (loose, var(), false);
    auto* um = UndoMaster::getInstance();
    um->clearUndoHistory();
    {
        auto* chain = new DashboardGroupItem();
        auto* middle = dynamic_cast<DashboardGroupItem*> (chain->itemManager.addItem (new DashboardGroupItem(), var(), false));
        middle->itemManager.addItem (new DashboardGroupItem(), var(), false);
        ASSERT_NE (loose->itemManager.addItem (chain, var(), true), nullptr);
    }
    ASSERT_TRUE (um->canUndo());
    ASSERT_EQ (groupsBelow (loose->itemManager), 3);

    // Moved outside the history into the deepest list that takes it empty.
    auto moveLoose = [&] (DashboardItemManager& to) { return to.acceptDroppedItem (loose, false, -1); };
    auto placeDeep = [&]
    {
        for (auto* list = &deepest; list != nullptr;)
        {
            if (moveLoose (*list))
                return true;
            auto* group = dynamic_cast<DashboardGroupItem*> (list->parentContainer.get());
            list = group != nullptr ? dynamic_cast<DashboardItemManager*> (group->parentContainer.get()) : nullptr;
        }
        return false;
    };

    // Undo takes the chain out; moved deep, the redo that brings it back is refused.
    ASSERT_TRUE (um->undo());
    ASSERT_EQ (loose->itemManager.items.size(), 0);
    ASSERT_TRUE (placeDeep());
    const auto placed = JSON::toString (dashboards->getJSONData());
    world.log.clear();
    EXPECT_FALSE (um->redo());
    EXPECT_TRUE (world.log.anyLineContains ("Not brought back: " + deepRefusal)) << joined (world.log.getLines());
    EXPECT_EQ (JSON::toString (dashboards->getJSONData()), placed);
    EXPECT_TRUE (um->canRedo());
    const auto file = world.file ("redo.vesk");
    EXPECT_TRUE (world.engine.saveDocumentData (file).wasOk());

    // Back at the top, the redo brings the chain back whole.
    ASSERT_TRUE (moveLoose (board->itemManager));
    ASSERT_TRUE (um->redo());
    EXPECT_EQ (groupsBelow (loose->itemManager), 3);

    // The same for an undo: the removal of the chain, undone deep down.
    auto* chain = loose->itemManager.items.getFirst();
    loose->itemManager.removeItem (chain, true);
    ASSERT_EQ (loose->itemManager.items.size(), 0);
    ASSERT_TRUE (placeDeep());
    world.log.clear();
    EXPECT_FALSE (um->undo());
    EXPECT_TRUE (world.log.anyLineContains ("Not brought back: " + deepRefusal)) << joined (world.log.getLines());
    EXPECT_EQ (loose->itemManager.items.size(), 0);
    EXPECT_TRUE (um->canUndo());
    EXPECT_TRUE (world.engine.saveDocumentData (file).wasOk());
    ASSERT_TRUE (moveLoose (board->itemManager));
    ASSERT_TRUE (um->undo());
    EXPECT_EQ (groupsBelow (loose->itemManager), 3);
}
