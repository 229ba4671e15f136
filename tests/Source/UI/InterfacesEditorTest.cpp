// The interfaces' inspector editor as the operator uses it: its add menu
// holds the three kinds, choosing one adds an interface in one undo step, and
// the interface's own editor asks before it removes it.

#include "Source/LVEngineFixture.h"
#include "Definitions/Interface/Interface.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "helpers/MenuDescription.h"
#include "helpers/WidgetCleanup.h"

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
