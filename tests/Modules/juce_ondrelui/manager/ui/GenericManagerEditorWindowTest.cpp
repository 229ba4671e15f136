/*
 * Covers the two editor features that need a display: pasting from the system clipboard, and
 * dragging an item by its header with mouse input through a window. Both finish some time after
 * the call that starts them, so the tests pump the message loop until the clipboard text or the
 * new order appears, then check that one undo reverts the step.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/manager/ui/GenericManagerEditor.h>
#include "Modules/juce_ondrelui/manager/ManagerFixtures.h"
#include "helpers/MessageLoop.h"
#include "helpers/WidgetCleanup.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
// "Paste (add)" reads the system clipboard, which needs a display.
TEST (GenericManagerEditorWindow, PasteAddAddsTheCopiedItemAsOneStep)
{
    WidgetCleanup cleanup;
    ManagerWorld world;
    TestSelection selection;
    auto* spot = world.add ("Spot", 3.0f);
    // Adding Spot is dropped from the history, so the undo at the end can take away the pasted
    // copy but not the original.
    world.undo().clearUndoHistory();

    GenericManagerEditor<Thing> editor (&world.manager, true);
    spot->copy();
    // The clipboard may take a while to hold the copied text, and pasting earlier would read
    // whatever was there before.
    ASSERT_TRUE (pumpUntil ([] { return SystemClipboard::getTextFromClipboard().contains ("Spot"); }, 5000));

    editor.handleContextMenuResult (GenericManagerEditor<Thing>::pasteAddId);
    ASSERT_EQ (world.manager.getNumItems(), 2);
    EXPECT_FLOAT_EQ (world.manager.getItemAt (1)->value->floatValue(), 3.0f);
    EXPECT_EQ (editor.itemEditors.size(), 2);

    world.undo().undo();
    EXPECT_EQ (world.names(), "Spot");
}
} // namespace

namespace
{
// A real header drag: the first item editor dropped below the last moves the
// item to the end in one undo step.
TEST (GenericManagerEditorWindow, DraggingAnItemHeaderBelowTheLastMovesItThere)
{
    WidgetCleanup cleanup;
    ManagerWorld world;
    TestSelection selection;
    for (auto& n : { "A", "B", "C" })
        world.add (n);
    world.undo().clearUndoHistory();

    TestWindow window (400, 600);
    GenericManagerEditor<Thing> editor (&world.manager, true);
    window.addAndMakeVisible (editor);
    editor.setBounds (0, 0, 400, 600);
    editor.resized();
    ASSERT_EQ (editor.itemEditors.size(), 3);

    auto* first = editor.itemEditors[0];
    ASSERT_TRUE (first->dragEnabled);
    // dragIconBounds is relative to the item editor, so its position is added. The outer editor
    // sits at 0, 0 in the window, which makes the sum a window position too.
    const auto handle = first->dragIconBounds.getCentre() + first->getPosition();
    const auto last = editor.itemEditors[2]->getBounds();
    // 2 pixels above the bottom edge is in the lower half of the last row, which means the end of
    // the list.
    window.drag (handle, { handle.x, last.getBottom() - 2 });

    EXPECT_TRUE (pumpUntil ([&] { return world.names() == "B,C,A"; }, 5000)) << world.names();
    world.undo().undo();
    EXPECT_EQ (world.names(), "A,B,C");
}
} // namespace
