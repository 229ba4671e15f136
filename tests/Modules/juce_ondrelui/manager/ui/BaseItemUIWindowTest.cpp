/*
 * Puts the item view in a real window and feeds mouse events to the window's peer, so that JUCE
 * itself does the hit testing, hovering and drag and drop. World holds the window, item, view and
 * drop target; press() plays one whole gesture, after which the tests read call counts, the
 * dropped description and whether the view was hidden at each move. The last two tests call the
 * view's handlers directly, but still need the window for the name editor's focus.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseItemUI.h>
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "Modules/juce_ondrelui/manager/ui/ItemViewFixtures.h"
#include "helpers/MessageLoop.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    using ItemView = BaseItemUI<ViewItem>;

    /** Counts each handler's calls per component the event came from. */
    struct CountingView : public BaseItemUI<ViewItem>
    {
        using BaseItemUI::BaseItemUI;

        // Keyed by the component the event came from: the view also hears the events of its label,
        // so a press on the name is counted under the label. A second delivery of the same press
        // would make the count 2.
        std::map<Component*, int> downs, ups;
        void mouseDown (const MouseEvent& e) override   { ++downs[e.eventComponent]; BaseItemUI::mouseDown (e); }
        void mouseUp (const MouseEvent& e) override     { ++ups[e.eventComponent]; BaseItemUI::mouseUp (e); }
    };

    struct DropZone : public Component, public DragAndDropTarget
    {
        // Stays void until a drop arrives, which is how the tests tell a drop from none.
        var received;
        bool isInterestedInDragSource (const SourceDetails&) override   { return true; }
        void itemDropped (const SourceDetails& d) override              { received = d.description; }
    };

    struct World
    {
        World()
        {
            item.setSelectionManager (&selection);
            window.addAndMakeVisible (view);
            view.setBounds (10, 10, 200, 40);
            window.addAndMakeVisible (zone);
            zone.setBounds (10, 150, 300, 100);
        }

        // Runs before any member is destroyed, so the selection is cleared while the item and view
        // still exist.
        ~World()    { selection.clearSelection (false); }

        /** Press at from, move through the points, release at the last one. */
        void press (Point<int> from, const Array<Point<int>>& moves, ModifierKeys mods = ModifierKeys::leftButtonModifier)
        {
            auto* peer = window.getPeer();
            auto time = Time::currentTimeMillis();
            const TestWindow::KeysHeld keys (mods);
            auto send = [&] (Point<int> p, ModifierKeys m)
            {
                peer->handleMouseEvent (MouseInputSource::InputSourceType::mouse, p.toFloat(), m,
                                        MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation, time += 20);
            };
            // The first event has no button down and brings the pointer to the place; the second
            // presses there. Each event is stamped 20 ms after the one before.
            send (from, ModifierKeys());
            send (from, mods);
            for (auto p : moves)
            {
                send (p, mods);
                movedHidden.add (! view.isVisible());
            }
            // The mouse buttons are taken out but keys such as Shift stay, so this is a release
            // with the same keys held.
            send (moves.isEmpty() ? from : moves.getLast(), mods.withoutMouseButtons());
        }

        // Members are destroyed from the last to the first: the view goes before the window and
        // the item it uses, and cleanup goes at the very end.
        WidgetCleanup cleanup;
        InspectableSelectionManager selection { false };
        ViewItem item { "Spot 7" };
        TestWindow window { 400, 300 };
        CountingView view { &item };
        DropZone zone;
        Array<bool> movedHidden;
    };
}

TEST (BaseItemUIWindow, EachPressReachesTheViewOnceWhereverItLands)
{
    World w;
    // The label's bounds are in the view's coordinates, so the view's position is added to get a
    // point in the window.
    const auto onLabel = w.view.itemLabel.getBounds().getCentre() + w.view.getPosition();
    const auto onBody = Point<int> (w.view.getRight() - 40, w.view.getBottom() - 8);

    w.press (onBody, {});
    w.press (onLabel, {});

    EXPECT_EQ (w.view.downs[&w.view], 1);
    EXPECT_EQ (w.view.ups[&w.view], 1);
    EXPECT_EQ (w.view.downs[&w.view.itemLabel], 1);
    EXPECT_EQ (w.view.ups[&w.view.itemLabel], 1);
    EXPECT_TRUE (w.item.isSelected);
}

TEST (BaseItemUIWindow, DragCarriesTheItemAndHidesTheViewMeanwhile)
{
    World w;
    const auto from = Point<int> (w.view.getRight() - 40, w.view.getBottom() - 8);
    // The points lie 5, 40, 120 and 140 px below the press at (170, 42). The first is too near to
    // start a drag, so the view is still shown; from the second on it is hidden. The last two, at
    // y 162 and 182, are over the zone, which starts at 150.
    w.press (from, { from + Point<int> (0, 5), from + Point<int> (0, 40), from + Point<int> (0, 120), from + Point<int> (0, 140) });

    ASSERT_TRUE (pumpUntil ([&] { return ! w.zone.received.isVoid(); }, 5000));
    EXPECT_EQ (w.zone.received["type"].toString(), "Spot");
    EXPECT_EQ (w.zone.received["dataType"].toString(), "Spot");
    EXPECT_EQ (w.movedHidden, Array<bool> ({ false, true, true, true }));
    EXPECT_TRUE (pumpUntil ([&] { return w.view.isVisible(); }, 5000));
}

TEST (BaseItemUIWindow, MouseOverTheViewOrItsNameBrightensIt)
{
    World w;
    auto hoverAt = [&] (Point<int> p)
    {
        w.window.getPeer()->handleMouseEvent (MouseInputSource::InputSourceType::mouse, p.toFloat(), ModifierKeys(),
                                              MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation,
                                              Time::currentTimeMillis());
        // The same pixel is read wherever the pointer is, so a different colour comes from the
        // hover state and not from another part of the view.
        auto image = w.view.createComponentSnapshot (w.view.getLocalBounds(), true, 1.0f);
        return image.getPixelAt (120, 30).getARGB();
    };

    // Colour 0.4 grey darkened by 0.3 gives 78; brightened by 0.1, 94.
    const auto body = w.view.getPosition() + Point<int> (120, 30);
    const auto name = w.view.getPosition() + w.view.itemLabel.getBounds().getCentre();
    // Grey 0.4 is 102; 102 / 1.3 gives 78 (0x4E), and 255 - (255 - 78) / 1.1 gives 94 (0x5E). The
    // name is a child of the view, so moving onto it must not count as leaving.
    EXPECT_EQ (hoverAt (body), 0xFF5E5E5Eu);
    EXPECT_EQ (hoverAt (name), 0xFF5E5E5Eu);
    EXPECT_EQ (hoverAt ({ 350, 280 }), 0xFF4E4E4Eu);
}

TEST (BaseItemUIWindow, ShiftDragAndLockedItemsNeverDrag)
{
    for (bool locked : { false, true })
    {
        SCOPED_TRACE (locked ? "locked" : "shift");
        World w;
        w.item.locked->setValue (locked);
        const auto from = Point<int> (w.view.getRight() - 40, w.view.getBottom() - 8);
        const auto mods = locked ? ModifierKeys::leftButtonModifier
                                 : ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::shiftModifier);
        // Moves of 40 and 140 px start and finish a drag in the test above, so here Shift or the
        // lock is what holds it back.
        w.press (from, { from + Point<int> (0, 40), from + Point<int> (0, 140) }, mods);
        // A drop happens on the release, so nothing can arrive later.
        EXPECT_TRUE (w.zone.received.isVoid());
        EXPECT_FALSE (w.view.isDragAndDropActive());
        EXPECT_EQ (w.movedHidden, Array<bool> ({ false, false }));
    }
}

// The name editor takes the keyboard focus, which only a view on the screen can have.
TEST (BaseItemUIWindow, F2OpensTheNameEditorOfASelectedRenamableItemOnly)
{
    WidgetCleanup cleanup;
    struct Case { const char* name; bool selected; bool renamable; bool opens; };
    const Case cases[] = {
        { "selected, renamable",     true,  true,  true },
        { "not selected",            false, true,  false },
        { "selected, fixed name",    true,  false, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        InspectableSelectionManager selection (false);
        ViewItem item;
        item.userCanRename = c.renamable;
        item.setSelectionManager (&selection);
        if (c.selected)
            item.select (false, false);

        ItemView view (&item);
        TestWindow window (220, 60);
        window.addAndMakeVisible (view);
        view.setBounds (0, 0, 200, 30);
        // Returning false lets JUCE offer the key to the parent components, so the view may claim
        // F2 only when the editor opens.
        EXPECT_EQ (view.keyPressed (KeyPress (KeyPress::F2Key)), c.opens);
        EXPECT_EQ (view.itemLabel.isBeingEdited(), c.opens);
        EXPECT_FALSE (view.keyPressed (KeyPress ('a')));
        // Throws the edit away and closes the editor while the view and window still exist.
        view.itemLabel.hideEditor (true);
        selection.clearSelection (false);
    }
}

TEST (BaseItemUIWindow, HeaderControlsNeitherSelectNorDrag)
{
    WidgetCleanup cleanup;
    InspectableSelectionManager selection (false);
    ViewItem item;
    item.setSelectionManager (&selection);
    ItemView view (&item);
    TestWindow window (220, 60);
    window.addAndMakeVisible (view);
    view.setBounds (0, 0, 200, 40);

    for (Component* c : { (Component*) view.enableButton.get(), (Component*) view.colorUI.get(), (Component*) view.removeButton.get() })
    {
        ASSERT_NE (c, nullptr);
        SCOPED_TRACE (c->getName());
        view.mouseDown (mouseEventOn (*c, { 2, 2 }, { 2, 2 }));
        EXPECT_FALSE (item.isSelected);
        // The same 28 px drag is accepted from the name further down, so the refusal depends on
        // the component the event names.
        EXPECT_FALSE (view.shouldStartDrag (mouseEventOn (*c, { 2, 2 }, { 30, 2 })));
    }

    // The name selects and drags, but not while it is being edited.
    view.mouseDown (mouseEventOn (view.itemLabel, { 2, 2 }, { 2, 2 }));
    EXPECT_TRUE (item.isSelected);
    EXPECT_TRUE (view.shouldStartDrag (mouseEventOn (view.itemLabel, { 2, 2 }, { 30, 2 })));
    EXPECT_FALSE (view.shouldStartDrag (mouseEventOn (view.itemLabel, { 2, 2 }, { 30, 2 },
                                                      ModifierKeys::leftButtonModifier | ModifierKeys::shiftModifier)));
    view.itemLabel.showEditor();
    EXPECT_FALSE (view.shouldStartDrag (mouseEventOn (view.itemLabel, { 2, 2 }, { 30, 2 })));
    view.itemLabel.hideEditor (true);
    selection.clearSelection (false);
}
