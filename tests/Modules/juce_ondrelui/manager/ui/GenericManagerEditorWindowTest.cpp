#include <gtest/gtest.h>
#include <juce_ondrelui/manager/ui/GenericManagerEditor.h>
#include "Modules/juce_ondrelui/manager/ManagerFixtures.h"
#include "helpers/MessageLoop.h"
#include "helpers/WidgetCleanup.h"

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
    world.undo().clearUndoHistory();

    GenericManagerEditor<Thing> editor (&world.manager, true);
    spot->copy();
    ASSERT_TRUE (pumpUntil ([] { return SystemClipboard::getTextFromClipboard().contains ("Spot"); }, 5000));

    editor.handleContextMenuResult (GenericManagerEditor<Thing>::pasteAddId);
    ASSERT_EQ (world.manager.getNumItems(), 2);
    EXPECT_FLOAT_EQ (world.manager.getItemAt (1)->value->floatValue(), 3.0f);
    EXPECT_EQ (editor.itemEditors.size(), 2);

    world.undo().undo();
    EXPECT_EQ (world.names(), "Spot");
}
} // namespace
