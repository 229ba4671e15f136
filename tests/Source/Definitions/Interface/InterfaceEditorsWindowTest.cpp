/*
 * Drives the context menu of the generic manager editor through handleContextMenuResult, without
 * showing a menu, and checks what lands in the DMX interfaces and in the interface list. The
 * fixture adds a main engine, a selection and widget cleanup to the shared interface fixture. Each
 * test asks a manager for its editor, sends it result ids, then compares item counts before and
 * after undo. The undo history is a singleton, so it is emptied around the work that a test wants
 * to measure.
 */
#include "InterfaceFixtures.h"

#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "Modules/juce_ondrelui/manager/ManagerFixtures.h"
#include "helpers/MessageLoop.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Interfaces in the project's list, with a main engine for the undo steps. */
    class InterfaceEditorsTest : public InterfaceTest
    {
    protected:
        // The history and the selection are emptied before the base class clears the list, so
        // neither still refers to its interfaces at that moment.
        void TearDown() override
        {
            UndoMaster::getInstance()->clearUndoHistory();
            selection.get().clearSelection (false);
            InterfaceTest::TearDown();
        }

        static int mappingsIn (DMXInterface* di)   { return di->mappingManager.getNumItems(); }

        // Declared first and so destroyed last: the selection and the widget cleanup go while the
        // engine still exists.
        ScopedMainEngine engine;
        TestSelection selection;
        WidgetCleanup cleanup;
    };
}

// "Paste (add)" in one selected DMX interface's "Mappings": every selected
// interface takes the two clipboard mappings, as one undo step.
TEST_F (InterfaceEditorsTest, PasteAddFillsTheMappingsOfEverySelectedInterface)
{
    auto* a = addDMX (false);
    auto* b = addDMX (false);
    auto* c = addDMX (false);
    auto* unselected = addDMX (false);
    // Starts from an empty history, so that the description and the undo below concern the paste
    // alone.
    UndoMaster::getInstance()->clearUndoHistory();

    DMXMapping first, second;
    first.setNiceName ("Fader");
    second.setNiceName ("Button");
    auto* clip = new DynamicObject();
    clip->setProperty ("items", Array<var> { first.getJSONData(), second.getJSONData() });
    SystemClipboard::copyTextToClipboard (JSON::toString (var (clip)));
    // The system clipboard may take a moment to hold the new text; pasting earlier could read what
    // was there before.
    ASSERT_TRUE (pumpUntil ([] { return SystemClipboard::getTextFromClipboard().contains ("Button"); }));

    selection.get().selectInspectables ({ a, b, c }, true, false);
    // The editor belongs to b alone, so a and c can get their mappings only by way of the
    // selection.
    std::unique_ptr<InspectableEditor> owner (b->mappingManager.getEditor (false));
    auto* editor = dynamic_cast<GenericManagerEditor<DMXMapping>*> (owner.get());
    ASSERT_NE (editor, nullptr);
    editor->handleContextMenuResult (GenericManagerEditor<DMXMapping>::pasteAddId);

    for (auto* di : { a, b, c })
    {
        ASSERT_EQ (mappingsIn (di), 2) << di->niceName;
        EXPECT_EQ (di->mappingManager.getItemAt (0)->niceName, "Fader");
        EXPECT_EQ (di->mappingManager.getItemAt (1)->niceName, "Button");
    }
    EXPECT_EQ (mappingsIn (unselected), 0);
    EXPECT_EQ (UndoMaster::getInstance()->getUndoDescription(), "Paste items to selected managers");

    // A single undo has to empty all three; with one step per interface, two of them would keep
    // their mappings.
    UndoMaster::getInstance()->undo();
    for (auto* di : { a, b, c })
        EXPECT_EQ (mappingsIn (di), 0) << di->niceName;
}

// Adding interfaces from the interface list's add entries, again and again,
// alone and with interfaces selected, undone and redone in between: every
// kind lands once per choice and the list stays whole.
TEST_F (InterfaceEditorsTest, AddingInterfacesFromTheMenuOverAndOver)
{
    std::unique_ptr<InspectableEditor> owner (manager->getEditor (false));
    auto* editor = dynamic_cast<GenericManagerEditor<Interface>*> (owner.get());
    ASSERT_NE (editor, nullptr);
    auto* undo = UndoMaster::getInstance();

    int expected = 0;
    for (int round = 0; round < 12; ++round)
    {
        SCOPED_TRACE (round);
        // The rounds cycle through three states: nothing selected, the manager with its first
        // interface, the manager alone. Round 1 already finds the four interfaces of round 0.
        if (round % 3 == 1 && manager->getNumItems() > 0)
            selection.get().selectInspectables ({ manager, manager->getItemAt (0) }, true, false);
        else if (round % 3 == 2)
            selection.get().selectInspectables ({ manager }, true, false);
        else
            selection.get().clearSelection (false);

        for (int id : { 1102, 1101, 1103, 1102 })
        {
            editor->handleContextMenuResult (id);
            ++expected;
            ASSERT_EQ (manager->getNumItems(), expected) << id;
            drainMessages (1);
        }

        // Undo takes back only the last of the four adds and redo returns it, so round 0 goes from
        // 4 to 3 and back to 4.
        undo->undo();
        --expected;
        ASSERT_EQ (manager->getNumItems(), expected);
        undo->redo();
        ++expected;
        ASSERT_EQ (manager->getNumItems(), expected);
        ASSERT_TRUE (drainMessages());
    }

    int osc = 0;
    for (auto* i : manager->getItemsArray())
        osc += dynamic_cast<OSCInterface*> (i) != nullptr ? 1 : 0;
    // The id 1102 is chosen twice in each of the 12 rounds, which makes 24 of the 48 interfaces.
    EXPECT_EQ (osc, 24);
}
