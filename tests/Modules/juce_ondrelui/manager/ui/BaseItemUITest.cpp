/*
 * Builds an item view over a ViewItem, changes the item or hands the view made-up mouse events,
 * and reads back bounds, names, sizes and undo state. No test here opens a window of its own:
 * calls go straight to the view, its label or its resizers. Items on the stack are declared before
 * their views, so the view is destroyed first. The tests that change global settings run in a
 * fixture that puts the old values back.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseItemUI.h>
#include <juce_ondrelui/manager/ui/ManagerUIItemContainer.h>
#include "helpers/ItemFixtures.h"
#include "ItemViewFixtures.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    using ItemView = BaseItemUI<ViewItem>;

    /** A shown view of the given size. */
    template <class V>
    void show (V& view, int w, int h)
    {
        // JUCE calls resized() from setSize() only when the size changes, so the last call lays
        // the view out even if it already had this size.
        view.setVisible (true);
        view.setSize (w, h);
        view.resized();
    }

    /** Settings for the tests that read them, put back as they were. */
    struct BaseItemUIWithSettings : public ::testing::Test
    {
        // Built before SetUp() and destroyed after TearDown(), so it is still there when the old
        // values are put back.
        ScopedMainEngine env;
        GlobalSettings* gs = nullptr;
        int fontSizeBefore = 14;
        bool askingBefore = true;

        void SetUp() override
        {
            gs = GlobalSettings::getInstance();
            ASSERT_NE (gs, nullptr);
            fontSizeBefore = gs->fontSize->intValue();
            askingBefore = gs->askBeforeRemovingItems->boolValue();
            gs->fontSize->setValue (14);
        }

        void TearDown() override
        {
            // A test's asker captures that test's locals by reference. Dropping it here covers a
            // test that a failed ASSERT left early.
            ItemRemovalConfirmation::setAsker ({});
            gs->fontSize->setValue (fontSizeBefore);
            gs->askBeforeRemovingItems->setValue (askingBefore);
            UndoMaster::deleteInstance();
            AssetManager::deleteInstance();
            OndrelUITimers::deleteInstance();
        }
    };
}

TEST (BaseItemUI, HeaderPlacesItsPartsFromBothSides)
{
    WidgetCleanup cleanup;
    const String longName ("A name far too long to fit in the little header of this view");
    // Counted from the right, 200 - 3 = 197: the button takes 181 to 197, the swatch 165 to 177
    // within a 16 px slot from 163, and after a gap of 2 the label ends at 161 = 21 + 140. Without
    // the widgets it has all of 3 to 197. A short name leaves it 30 wide, though more room is
    // free.
    struct Case { const char* name; String itemName; bool full; Rectangle<int> label; };
    // Width 200, margin 3, header 16 (font 14): the label starts after the
    // enable toggle and stops before the swatch and the remove button.
    const Case cases[] = {
        { "short name, full header",  "A",      true,  { 21, 4, 30, 14 } },
        { "long name, full header",   longName, true,  { 21, 4, 140, 14 } },
        { "long name, bare header",   longName, false, { 3, 4, 194, 14 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ViewItem item (c.itemName, c.full, c.full);
        item.removableByUser = c.full;
        ItemView view (&item);
        show (view, 200, 40);

        EXPECT_EQ (view.headerHeight, 16);
        EXPECT_EQ (view.itemLabel.getBounds(), c.label);
        EXPECT_EQ (view.enableButton != nullptr, c.full);
        EXPECT_EQ (view.removeButton != nullptr, c.full);
        EXPECT_EQ (view.colorUI != nullptr, c.full);
        if (c.full)
        {
            EXPECT_EQ (view.enableButton->getBounds(), Rectangle<int> (3, 3, 16, 16));
            EXPECT_EQ (view.removeButton->getBounds(), Rectangle<int> (181, 3, 16, 16));
            EXPECT_EQ (view.colorUI->getBounds(), Rectangle<int> (165, 5, 12, 12));
        }
    }
}

TEST (BaseItemUI, ListSizeGivesTheSizeAndMiniModeShrinksToTheHeader)
{
    WidgetCleanup cleanup;
    ViewItem item;
    item.listSize->setValue (40);
    ItemView view (&item);
    view.setVisible (true);
    EXPECT_EQ (view.getHeight(), 40);

    Component extra;
    view.addAndMakeVisible (extra);
    view.headerExtraComponents.add (&extra);

    struct MiniRecorder : public ItemView::ItemUIListener
    {
        int changes = 0;
        void itemUIMiniModeChanged (ItemView*) override     { ++changes; }
    } recorder;
    view.addItemUIListener (&recorder);

    view.setSize (200, 40);
    item.miniMode->setValue (true);
    // Header 16 plus the margin of 3 above and below gives 22.
    EXPECT_EQ (view.getHeight(), 22);
    EXPECT_EQ (view.getWidth(), 200);
    EXPECT_FALSE (extra.isVisible());

    item.miniMode->setValue (false);
    // The height comes back from listSize, so collapsing must not have stored 22 there.
    EXPECT_EQ (view.getHeight(), 40);
    EXPECT_TRUE (extra.isVisible());
    EXPECT_EQ (recorder.changes, 2);
    view.removeItemUIListener (&recorder);
}

TEST (BaseItemUI, RenameTakesTheNewNameInOneStepAndRefusesAnEmptyOne)
{
    WidgetCleanup cleanup;
    ViewItem item ("Spot 1");
    ItemView view (&item);
    show (view, 200, 30);
    auto& undo = *UndoMaster::getInstance();
    undo.clearUndoHistory();

    // The synchronous notification makes the label call its listeners before setText() returns, so
    // the item can be checked at once. An empty name is refused: the label goes back to the old
    // text and no undo step is left.
    view.itemLabel.setText ("", sendNotificationSync);
    EXPECT_EQ (item.niceName, "Spot 1");
    EXPECT_EQ (view.itemLabel.getText(), "Spot 1");
    EXPECT_FALSE (undo.canUndo());

    view.itemLabel.setText ("Wash 2", sendNotificationSync);
    EXPECT_EQ (item.niceName, "Wash 2");
    ASSERT_TRUE (undo.canUndo());
    undo.undo();
    EXPECT_EQ (item.niceName, "Spot 1");
    // The label follows the item's own rename.
    EXPECT_EQ (view.itemLabel.getText(), "Spot 1");
}

TEST (BaseItemUI, EdgeResizersWriteTheListSizeAndStopAtTheirMinimum)
{
    WidgetCleanup cleanup;
    // Both edges stay inside the 3 px margin: the lower one ends at 49 + 8 = 57 = 60 - 3, the
    // right one at 193 + 4 = 197 = 200 - 3. Dragging down by 20 gives 60 + 20 = 80; dragging up by
    // 100 would give -40, so the height stops at 28.
    struct Case { const char* name; ItemView::ResizeDirection direction; Rectangle<int> edge; Point<float> drag; int size; };
    // The view is 200 x 60; the vertical minimum is header 16 + gap 2 + content 2 + 8.
    const Case cases[] = {
        { "vertical, grow",      ItemView::RESIZE_VERTICAL,   { 3, 49, 194, 8 }, { 0, 20 },    80 },
        { "vertical, too small", ItemView::RESIZE_VERTICAL,   { 3, 49, 194, 8 }, { 0, -100 },  28 },
        { "horizontal, grow",    ItemView::RESIZE_HORIZONTAL, { 193, 21, 4, 36 }, { 30, 0 },   230 },
        { "horizontal, too small", ItemView::RESIZE_HORIZONTAL, { 193, 21, 4, 36 }, { -300, 0 }, 24 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const bool vertical = c.direction == ItemView::RESIZE_VERTICAL;
        ViewItem item;
        // One parameter serves both directions: it holds the height of a vertical view and the
        // width of a horizontal one.
        item.listSize->setValue (vertical ? 60 : 200);
        ItemView view (&item, c.direction);
        view.setVisible (true);
        view.setSize (200, 60);
        ASSERT_NE (view.edgeResizer, nullptr);
        EXPECT_EQ (view.edgeResizer->getBounds(), c.edge);

        // Through the component, as the peer reaches it.
        Component& edge = *view.edgeResizer;
        edge.mouseDown (mouseEventOn (edge, { 2, 2 }, { 2, 2 }));
        edge.mouseDrag (mouseEventOn (edge, { 2, 2 }, Point<float> (2, 2) + c.drag));
        edge.mouseUp (mouseEventOn (edge, { 2, 2 }, Point<float> (2, 2) + c.drag));

        EXPECT_EQ (vertical ? view.getHeight() : view.getWidth(), c.size);
        // The stored size has to follow the drag, since a view built later takes its size from it.
        EXPECT_EQ ((int) item.listSize->floatValue(), c.size);
    }
}

TEST (BaseItemUI, CornerGripReportsResizeDragsToTheHost)
{
    WidgetCleanup cleanup;
    InspectableSelectionManager selection (false);
    ViewItem item;
    item.setSelectionManager (&selection);
    item.viewUISize->setPoint (120.0f, 80.0f);
    ItemView view (&item, ItemView::RESIZE_ALL);
    view.setVisible (true);
    EXPECT_EQ (view.getBounds().getWidth(), 120);
    EXPECT_EQ (view.getBounds().getHeight(), 80);
    // The size came from viewUISize during construction and has not changed since, so the layout
    // is asked for directly. The grip then ends 3 px short of both sides: 104 + 13 = 117 and 67 +
    // 10 = 77.
    view.resized();
    ASSERT_NE (view.cornerResizer, nullptr);
    EXPECT_EQ (view.cornerResizer->getBounds(), Rectangle<int> (104, 67, 13, 10));

    struct Host : public BaseItemMinimalUI<ViewItem>::ItemMinimalUIListener
    {
        Array<Point<int>> drags;
        int ends = 0;
        void itemUIResizeDrag (BaseItemMinimalUI<ViewItem>*, const Point<int>& offset) override  { drags.add (offset); }
        void itemUIResizeEnd (BaseItemMinimalUI<ViewItem>*) override                             { ++ends; }
    } host;
    view.addItemMinimalUIListener (&host);

    auto& grip = *view.cornerResizer;
    // The events name the grip as their component but go to the view's own handlers, which have to
    // tell a resize from a drag of the item. The press stores the size that the resize starts
    // from.
    view.mouseDown (mouseEventOn (grip, { 2, 2 }, { 2, 2 }));
    EXPECT_EQ (item.sizeReference, Point<float> (120.0f, 80.0f));
    view.mouseDrag (mouseEventOn (grip, { 2, 2 }, { 12.6f, -3.4f }));
    view.mouseUp (mouseEventOn (grip, { 2, 2 }, { 12.6f, -3.4f }));

    ASSERT_EQ (host.drags.size(), 1);
    // From (2, 2) to (12.6, -3.4) is (10.6, -5.4), which rounds to (11, -5); cutting off the
    // fraction would give 10.
    EXPECT_EQ (host.drags[0], Point<int> (11, -5));
    EXPECT_EQ (host.ends, 1);
    view.removeItemMinimalUIListener (&host);
    // Done while the item still exists, because the selection manager outlives it and must not
    // keep hold of it.
    selection.clearSelection (false);
}

TEST (BaseItemUI, ItemContainerTellsThePanelOfChildBounds)
{
    struct Panel : public Component
    {
        Array<Component*> changed;
        void childBoundsChanged (Component* c) override     { changed.add (c); }
    } panel;

    // JUCE reports bounds changes to a component's direct parent. The child belongs to the
    // container, so the panel hears of them because the container passes them on.
    ManagerUIItemContainer<ControllableContainer, ViewItem, ItemView> container (&panel);
    Component child;
    container.addAndMakeVisible (child);
    child.setBounds (0, 0, 10, 10);
    child.setSize (10, 30);
    EXPECT_EQ (panel.changed, Array<Component*> ({ &child, &child }));
}

TEST_F (BaseItemUIWithSettings, FontSizeSetsTheHeaderUnlessASubclassChangedIt)
{
    ViewItem item;
    ItemView follows (&item);
    ItemView fixed (&item);
    // A height other than the one the view worked out from the font counts as chosen, and the font
    // change must leave it alone.
    fixed.headerHeight = 30;
    show (follows, 200, 60);
    show (fixed, 200, 60);

    gs->fontSize->setValue (20);
    // 20 + 2 = 22, as 14 + 2 = 16 before. The label's font follows in both views, whatever the
    // header does.
    EXPECT_EQ (follows.headerHeight, 22);
    EXPECT_FLOAT_EQ (follows.itemLabel.getFont().getHeight(), 20.0f);
    EXPECT_EQ (fixed.headerHeight, 30);
    EXPECT_FLOAT_EQ (fixed.itemLabel.getFont().getHeight(), 20.0f);
}

TEST_F (BaseItemUIWithSettings, RemoveButtonAsksWhenTheSettingIsOn)
{
    struct Case { const char* name; bool asking; bool itemConfirms; int answer; bool questionAsked; bool removed; };
    const Case cases[] = {
        { "setting off",          false, true,  -1, false, true },
        { "item asks no one",     true,  false, -1, false, true },
        { "Cancel",               true,  true,  0,  true,  false },
        { "Delete",               true,  true,  1,  true,  true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        gs->askBeforeRemovingItems->setValue (c.asking);
        TestManager manager;
        auto* item = manager.addItem ("Spot 3");
        item->confirmBeforeRemove = c.itemConfirms;

        Array<ItemRemovalConfirmation::Question> asked;
        // Kept rather than called, so that the reply can be given after the view's scope has
        // ended.
        std::function<void (bool)> answer;
        ItemRemovalConfirmation::setAsker ([&] (const ItemRemovalConfirmation::Question& q, std::function<void (bool)> a)
        {
            asked.add (q);
            answer = std::move (a);
        });

        {
            BaseItemUI<TestItem> view (item);
            ASSERT_NE (view.removeButton, nullptr);
            view.removeButton->triggerClick();
            // triggerClick() posts its click as a message, so the queue has to run. The wait ends
            // on either outcome: a question, or the item's removal.
            pumpUntil ([&] { return asked.size() > 0 || manager.getItems().isEmpty(); }, 2000);
            ASSERT_EQ (asked.size(), c.questionAsked ? 1 : 0);
            if (c.questionAsked)
            {
                EXPECT_EQ (asked[0].title, "Delete Spot 3");
                EXPECT_EQ (asked[0].message, "Are you sure you want to delete this ?");
                EXPECT_EQ (asked[0].confirmText, "Delete");
                EXPECT_EQ (asked[0].cancelText, "Cancel");
            }
        }

        // The answer may come after the view has gone.
        if (answer)
            answer (c.answer == 1);
        EXPECT_EQ (manager.getItems().isEmpty(), c.removed);
        // The lambda refers to this round's locals, so it has to go before they do.
        ItemRemovalConfirmation::setAsker ({});
    }
}
