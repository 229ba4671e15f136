/*
 * Builds the editor an item makes for itself and drives it directly, checking which header parts
 * exist, where they sit and what they do to the manager. Clicks go in through buttonClicked with
 * the button's own pointer, so no mouse event is needed. A removal that needs confirming lands in
 * answers as a callback, and the item stays in the manager until the test calls that callback with
 * true. Some tests destroy the editor or the item before the other is done, to show that neither
 * depends on the other staying alive.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/manager/ui/BaseItemEditor.h>
#include "Modules/juce_ondrelui/manager/ManagerFixtures.h"
#include "helpers/WidgetCleanup.h"
#include "RemovalQuestions.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
std::unique_ptr<BaseItemEditor> editorOf (BaseItem& item, bool isRoot)
{
    // The caller owns the editor. One of another type gives null here, so the tests assert the
    // result before they use it.
    return std::unique_ptr<BaseItemEditor> (dynamic_cast<BaseItemEditor*> (item.getEditor (isRoot)));
}

/** A manager of things in a main engine, the removal questions answered by the test. */
struct BaseItemEditorTest : public ::testing::Test
{
    // Members are destroyed in reverse order, so this one goes last, after the world, the
    // selection and the questions.
    WidgetCleanup cleanup;
    ManagerWorld world;
    TestSelection selection;
    RemovalQuestions questions;
    // Refers into questions, so it has to be declared after it.
    std::vector<std::function<void (bool)>>& answers = questions.answers;

    void setAsking (bool on)    { questions.setAsking (on); }
};

TEST_F (BaseItemEditorTest, TheInspectorEditsAnItemWithItsOwnEditor)
{
    auto* spot = world.add ("Spot");
    auto editor = editorOf (*spot, true);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->item, spot);
    EXPECT_EQ (editor->items, Array<BaseItem*> { spot });
}

TEST_F (BaseItemEditorTest, HeaderPartsDependOnTheFlagsAndTheRoot)
{
    // The first five fields are the input, the last four the header parts expected. Row two is a
    // root with all flags on: it keeps the remove button and the colour swatch but loses the
    // duplicate button and dragging.
    struct Case { bool isRoot, removable, duplicable, coloured, draggable; bool remove, duplicate, colour, drag; };
    const Case cases[] = {
        { false, true,  true,  true,  true,  true,  true,  true,  true },
        { true,  true,  true,  true,  true,  true,  false, true,  false },
        { false, false, true,  false, true,  false, true,  false, true },
        { false, true,  false, false, false, true,  false, false, false },
        { true,  false, false, false, true,  false, false, false, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (String (c.isRoot ? "root" : "child") + " removable " + String ((int) c.removable)
                      + " duplicable " + String ((int) c.duplicable) + " coloured " + String ((int) c.coloured));
        Thing item;
        item.removableByUser = c.removable;
        item.duplicableByUser = c.duplicable;
        item.draggableInEditor = c.draggable;
        if (c.coloured)
            item.enableItemColor();

        auto editor = editorOf (item, c.isRoot);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->removeButton != nullptr, c.remove);
        EXPECT_EQ (editor->duplicateButton != nullptr, c.duplicate);
        EXPECT_EQ (editor->colorUI != nullptr, c.colour);
        EXPECT_EQ (editor->dragEnabled, c.drag);
        for (auto* b : { editor->removeButton.get(), editor->duplicateButton.get() })
        {
            if (b != nullptr)
            {
                EXPECT_EQ (b->getParentComponent(), editor.get());
            }
        }

        // The container editor's own remove button never shows beside the item's.
        EXPECT_EQ (editor->GenericControllableContainerEditor::removeButton, nullptr);
    }
}

TEST_F (BaseItemEditorTest, HeaderCellsAreTakenFromTheRightAtMostTwentyPixels)
{
    // A cell is as wide as the header is high, up to 20 pixels, and the button inside is 4
    // smaller: a height of 12 gives 12 and 8, a height of 30 gives 20 and 16.
    struct Case { int headerHeight; bool removable; int cell; int buttonSize; };
    const Case cases[] = { { 12, true, 12, 8 }, { 30, true, 20, 16 }, { 20, false, 20, 16 } };
    const int width = 300;

    for (auto& c : cases)
    {
        SCOPED_TRACE (String (c.headerHeight) + (c.removable ? " removable" : ""));
        Thing item;
        item.removableByUser = c.removable;
        item.enableItemColor();
        auto editor = editorOf (item, false);
        ASSERT_NE (editor, nullptr);
        editor->headerHeight = c.headerHeight;
        editor->setSize (width, 200);
        // setSize lays out only when the size changes, so the direct call makes sure that the
        // headerHeight set above is used.
        editor->resized();

        int right = width;
        // Walks leftwards from the right edge, with a 2 pixel inset in the cell. At height 12 the
        // remove button is at x 290, right drops to 286, the duplicate button is at 276, right
        // drops to 272, the swatch is at 262 and right ends at 260. A failed assertion leaves only
        // the lambda, not the test.
        auto expectCell = [&] (Component* comp, int gapAfter)
        {
            ASSERT_NE (comp, nullptr);
            EXPECT_EQ (comp->getBounds(), Rectangle<int> (right - c.cell + 2, 2, c.buttonSize, c.buttonSize)) << comp->getName();
            right -= c.cell + gapAfter;
        };

        if (c.removable)
            expectCell (editor->removeButton.get(), 2);
        expectCell (editor->duplicateButton.get(), 2);
        expectCell (editor->colorUI.get(), 0);

        // The name takes what is left, left of the swatch.
        EXPECT_LE (editor->containerLabel.getRight(), right);
    }
}

TEST_F (BaseItemEditorTest, RemoveAsksOnlyWhileTheSettingAndTheItemWantIt)
{
    struct Case { bool asking, itemConfirms, asks; };
    for (auto c : { Case { false, true, false }, Case { true, false, false }, Case { true, true, true } })
    {
        SCOPED_TRACE (String ((int) c.asking) + String ((int) c.itemConfirms));
        // Answers left from the case before would upset both the count and answers[0].
        questions.clear();
        setAsking (c.asking);
        auto* spot = world.add ("Spot", 0.0f, false);
        spot->confirmBeforeRemove = c.itemConfirms;
        auto editor = editorOf (*spot, false);
        ASSERT_NE (editor, nullptr);

        editor->buttonClicked (editor->removeButton.get());
        EXPECT_EQ ((int) answers.size(), c.asks ? 1 : 0);
        // With a question open the item is still there; without one it is gone before
        // buttonClicked returns.
        EXPECT_EQ (world.manager.getNumItems(), c.asks ? 1 : 0);
        editor.reset();

        if (c.asks)
        {
            EXPECT_EQ (questions.asked[0].title, "Delete Spot");
            answers[0] (true); // the editor is gone; the answer still removes
        }
        EXPECT_EQ (world.manager.getNumItems(), 0);
    }
}

TEST_F (BaseItemEditorTest, CancelKeepsTheItemAndDeleteIsOneUndoableStep)
{
    setAsking (true);
    auto* spot = world.add ("Spot");
    world.add ("Wash");
    // Drops whatever the two adds left in the history, so the removal is the only step there is to
    // undo.
    world.undo().clearUndoHistory();
    auto editor = editorOf (*spot, false);
    ASSERT_NE (editor, nullptr);

    // Two clicks open two independent questions: the first is cancelled, and the second can still
    // remove the item.
    editor->buttonClicked (editor->removeButton.get());
    editor->buttonClicked (editor->removeButton.get());
    ASSERT_EQ (answers.size(), 2u);
    answers[0] (false);
    EXPECT_EQ (world.names(), "Spot,Wash");

    answers[1] (true);
    EXPECT_EQ (world.names(), "Wash");
    // A single undo is enough, and it puts Spot back in its old place before Wash, not at the end.
    world.undo().undo();
    EXPECT_EQ (world.names(), "Spot,Wash");
}

TEST_F (BaseItemEditorTest, DuplicatePutsACopyAfterTheItem)
{
    auto* spot = world.add ("Spot", 7.0f);
    world.add ("Wash");
    auto editor = editorOf (*spot, false);
    ASSERT_NE (editor, nullptr);

    editor->buttonClicked (editor->duplicateButton.get());
    ASSERT_EQ (world.manager.getNumItems(), 3);
    // Index 1 lies between Spot and Wash, so a copy appended to the list would fail here.
    auto* copy = world.manager.getItemAt (1);
    EXPECT_NE (copy, spot);
    EXPECT_FLOAT_EQ (copy->value->floatValue(), 7.0f);
}

TEST_F (BaseItemEditorTest, DragsCarryTheItemTypeAndDataType)
{
    struct Case { String dataType; };
    for (auto c : { Case { "" }, Case { "Fixture" } })
    {
        Thing item;
        item.dataType = c.dataType;
        auto editor = editorOf (item, false);
        ASSERT_NE (editor, nullptr);
        const var d = editor->createDragDescription();
        EXPECT_EQ (d["type"].toString(), "Thing");
        // A missing key would also read as empty text below, so its presence is checked on its
        // own.
        ASSERT_TRUE (d.hasProperty ("dataType"));
        EXPECT_EQ (d["dataType"].toString(), c.dataType);
    }
}

TEST_F (BaseItemEditorTest, AnEditorOutlivingItsItemDoesNothing)
{
    auto* spot = world.add ("Spot");
    auto editor = editorOf (*spot, false);
    ASSERT_NE (editor, nullptr);
    // The editor now refers to an item that is gone. The calls below have to notice that: no
    // question is asked, no copy is made and the layout still runs.
    world.manager.removeItem (spot, false);

    editor->buttonClicked (editor->removeButton.get());
    editor->buttonClicked (editor->duplicateButton.get());
    editor->resized();
    EXPECT_EQ (world.manager.getNumItems(), 0);
    EXPECT_TRUE (answers.empty());
}
} // namespace
