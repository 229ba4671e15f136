// The interfaces' inspector editor as the operator uses it: its add menu
// holds the three kinds, choosing one adds an interface in one undo step, and
// the interface's own editor asks before it removes it.

#include "Source/LVEngineFixture.h"
#include "Definitions/Interface/Interface.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "helpers/MenuDescription.h"
#include "helpers/WidgetCleanup.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

TEST_F (ConsoleEngineTest, TheInterfacesEditorAddsByKindInOneStepAndAnInterfaceEditorAsksBeforeRemoving)
{
    WidgetCleanup widgets;
    auto* interfaces = InterfaceManager::getInstance();
    interfaces->clear();
    auto* undo = UndoMaster::getInstance();
    undo->clearUndoHistory();

    std::unique_ptr<InspectableEditor> editor (interfaces->getEditor (true));
    auto* managerEditor = dynamic_cast<GenericManagerEditor<Interface>*> (editor.get());
    ASSERT_NE (managerEditor, nullptr);
    const String menu = describe (managerEditor->createContextMenu());
    EXPECT_TRUE (menu.contains ("Add...[DMX:1101 OSC:1102 MIDI:1103]")) << menu;

    managerEditor->handleContextMenuResult (1102);
    ASSERT_EQ (interfaces->items.size(), 1);
    auto* osc = interfaces->items.getFirst();
    EXPECT_EQ (osc->getTypeString(), "OSC");
    undo->undo();
    EXPECT_EQ (interfaces->items.size(), 0);
    undo->redo();
    ASSERT_EQ (interfaces->items.size(), 1);
    osc = interfaces->items.getFirst();

    // Its own editor: removal asks while "Ask before removing items" is on.
    GlobalSettings::getInstance()->askBeforeRemovingItems->setValue (true);
    String asked;
    bool answer = false;
    ItemRemovalConfirmation::setAsker ([&] (const ItemRemovalConfirmation::Question& q, std::function<void (bool)> reply)
    {
        asked = q.title + " / " + q.message + " / " + q.confirmText + " / " + q.cancelText;
        reply (answer);
    });

    std::unique_ptr<InspectableEditor> itemEditor (osc->getEditor (false));
    auto* oscEditor = dynamic_cast<BaseItemEditor*> (itemEditor.get());
    ASSERT_NE (oscEditor, nullptr);
    ASSERT_NE (oscEditor->removeButton, nullptr);

    oscEditor->removeButton->triggerClick();   // a button's click comes as a message
    ASSERT_TRUE (pumpUntil ([&] { return asked.isNotEmpty(); }));
    EXPECT_EQ (asked, "Delete " + osc->niceName + " / Are you sure you want to delete this ? / Delete / Cancel");
    EXPECT_EQ (interfaces->items.size(), 1) << "Cancel keeps it";

    answer = true;
    oscEditor->removeButton->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return interfaces->items.isEmpty(); })) << "Delete removes it";
    itemEditor.reset();
    undo->undo();
    EXPECT_EQ (interfaces->items.size(), 1) << "Ctrl+Z brings it back";

    ItemRemovalConfirmation::setAsker (nullptr);
}

// "Add..." > "OSC" over and over as the menu answers: later, from a message,
// on the editor the inspector showed for the selection, while the inspector
// rebuilds its editor, the selection holds items that go away and undo and
// redo run between the choices. A choice whose editor is still there adds one
// interface and selects it alone; one whose editor went is dropped.
TEST_F (ConsoleEngineTest, TheInterfacesEditorsAddMenuStandsChoicesAmidSelectionChangesAndUndo)
{
    WidgetCleanup widgets;
    auto* interfaces = InterfaceManager::getInstance();
    interfaces->clear();
    auto* undo = UndoMaster::getInstance();
    undo->clearUndoHistory();
    auto* selection = InspectableSelectionManager::mainSelectionManager;
    ASSERT_NE (selection, nullptr);
    Inspector inspector (selection);
    inspector.setSize (400, 600);

    int expected = 0, answeredRounds = 0;
    bool lastStepAddedTheLast = false;   // the last undo step added the list's last interface
    for (int round = 0; round < 30; ++round)
    {
        // The manager, alone or with an interface that goes before the menu answers.
        Interface* goes = round % 3 == 0 ? nullptr : interfaces->items.getLast();
        selection->selectInspectable (interfaces, true);
        if (goes != nullptr)
            selection->selectInspectable (goes, false);
        GenericManagerEditor<Interface>* editor = nullptr;
        ASSERT_TRUE (pumpUntil ([&] { return (editor = dynamic_cast<GenericManagerEditor<Interface>*> (inspector.currentEditor.get())) != nullptr
                                             && inspector.currentInspectables.size() == (goes != nullptr ? 2 : 1); })) << round;

        // Held as the open menu holds it: the editor may go before the answer.
        Component::SafePointer<Component> safe (editor);

        // Gone by a removal just now, or by an undo of its addition that comes just before the answer.
        if (goes != nullptr)
        {
            if (round % 3 == 2 && lastStepAddedTheLast)
                MessageManager::callAsync ([] { UndoMaster::getInstance()->undo(); });
            else
                interfaces->removeItem (goes, true);
            --expected;
        }
        bool answered = false, done = false;
        MessageManager::callAsync ([safe, &answered]
        {
            if (auto* e = dynamic_cast<GenericManagerEditor<Interface>*> (safe.getComponent()))
            {
                e->handleContextMenuResult (1102);
                answered = true;
            }
        });
        MessageManager::callAsync ([&done] { done = true; });
        ASSERT_TRUE (pumpUntil ([&] { return done; })) << round;
        pumpMessagesFor (5);

        if (answered)
        {
            ++expected;
            ++answeredRounds;
        }
        ASSERT_EQ (interfaces->items.size(), expected) << round;
        lastStepAddedTheLast = answered;
        if (! answered)
            continue;

        auto* added = interfaces->items.getLast();
        EXPECT_EQ (added->getTypeString(), "OSC") << round;
        EXPECT_EQ (selection->getSelectedInspectables(), Array<Inspectable*> { added }) << round;
        EXPECT_TRUE (pumpUntil ([&] { return inspector.currentInspectables == Array<Inspectable*> { added }; })) << round;

        if (round % 4 == 3)
        {
            undo->undo();
            undo->redo();
            ASSERT_EQ (interfaces->items.size(), expected) << round;
        }
    }
    EXPECT_GE (answeredRounds, 10) << "the choices made while the editor stayed";
    selection->clearSelection (true);
    pumpMessagesFor (30);
}

// An interface being made adds its default output, which is in no list yet:
// the selection stays where the user left it (the inspector must not rebuild
// under the menu that makes the interface). Listed, it is selected as any new item.
TEST_F (ConsoleEngineTest, MakingAnOSCInterfaceLeavesTheSelectionWhereItWas)
{
    auto* interfaces = InterfaceManager::getInstance();
    interfaces->clear();
    auto* selection = InspectableSelectionManager::mainSelectionManager;
    ASSERT_NE (selection, nullptr);
    selection->selectInspectable (interfaces, true);

    std::unique_ptr<Interface> made (interfaces->factory.createByType ("OSC"));
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (selection->getSelectedInspectables(), Array<Inspectable*> { interfaces });

    auto* added = interfaces->addItem (made.release(), var(), true);
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (selection->getSelectedInspectables(), Array<Inspectable*> { added });
    selection->clearSelection (true);
}
