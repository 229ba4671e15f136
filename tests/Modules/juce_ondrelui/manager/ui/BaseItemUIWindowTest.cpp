#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseItemUI.h>
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "Modules/juce_ondrelui/manager/ui/ItemViewFixtures.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Counts each handler's calls per component the event came from. */
    struct CountingView : public BaseItemUI<ViewItem>
    {
        using BaseItemUI::BaseItemUI;

        std::map<Component*, int> downs, ups;
        void mouseDown (const MouseEvent& e) override   { ++downs[e.eventComponent]; BaseItemUI::mouseDown (e); }
        void mouseUp (const MouseEvent& e) override     { ++ups[e.eventComponent]; BaseItemUI::mouseUp (e); }
    };

    struct DropZone : public Component, public DragAndDropTarget
    {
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
            send (from, ModifierKeys());
            send (from, mods);
            for (auto p : moves)
            {
                send (p, mods);
                movedHidden.add (! view.isVisible());
            }
            send (moves.isEmpty() ? from : moves.getLast(), mods.withoutMouseButtons());
        }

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
    w.press (from, { from + Point<int> (0, 5), from + Point<int> (0, 40), from + Point<int> (0, 120), from + Point<int> (0, 140) });

    ASSERT_TRUE (pumpUntil ([&] { return ! w.zone.received.isVoid(); }, 5000));
    EXPECT_EQ (w.zone.received["type"].toString(), "Spot");
    EXPECT_EQ (w.zone.received["dataType"].toString(), "Spot");
    EXPECT_EQ (w.movedHidden, Array<bool> ({ false, true, true, true }));
    EXPECT_TRUE (pumpUntil ([&] { return w.view.isVisible(); }, 5000));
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
        w.press (from, { from + Point<int> (0, 40), from + Point<int> (0, 140) }, mods);
        // A drop happens on the release, so nothing can arrive later.
        EXPECT_TRUE (w.zone.received.isVoid());
        EXPECT_FALSE (w.view.isDragAndDropActive());
        EXPECT_EQ (w.movedHidden, Array<bool> ({ false, false }));
    }
}
