/*
 * Checks a reorder by mouse from end to end: events are fed to the window's peer, the pressed view
 * is dragged over the list, and the message loop is pumped until the order of the items changes.
 * The items and their views must then agree, and one undo must bring both back and leave the
 * history empty.
 */
#include <gtest/gtest.h>
#include "ManagerUIFixtures.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A press, moves and a release through the window's peer, paced like a hand. */
    void pressAndMove (TestWindow& window, Point<int> from, const Array<Point<int>>& moves)
    {
        // The window must already be on the desktop, since its peer is used without a check.
        auto* peer = window.getPeer();
        // The lambda below adds 20 ms to this captured time for each event it sends, so the
        // timestamps keep rising.
        auto time = Time::currentTimeMillis();
        const auto mods = ModifierKeys (ModifierKeys::leftButtonModifier);
        auto send = [&] (Point<int> p, ModifierKeys m)
        {
            peer->handleMouseEvent (MouseInputSource::InputSourceType::mouse, p.toFloat(), m,
                                    MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation, time += 20);
            // Running the message loop between events lets posted work, such as the start of a
            // drag, happen before the next one.
            pumpMessagesFor (5);
        };
        send (from, ModifierKeys());
        send (from, mods);
        for (auto p : moves)
            send (p, mods);
        // The release comes where the last move ended, so moves must not be empty.
        send (moves.getLast(), ModifierKeys());
    }
}

TEST (BaseManagerUIWindow, DraggingTheFirstViewBelowTheLastIsOneUndoStep)
{
    ListPanelWorld w ({ "1", "2", "3" });
    TestWindow window (300, 300);
    window.addAndMakeVisible (*w.panel);
    w.panel->setBounds (0, 0, 220, 300);

    auto views = w.panel->getItemViewsCopy();
    auto inWindow = [&] (ThingView* v, float fraction)
    {
        // The view's bounds are relative to its parent, so they are converted before they can
        // serve as window positions.
        const auto r = window.getLocalArea (v->getParentComponent(), v->getBounds());
        return Point<int> (r.getX() + 40, r.getY() + (int) (r.getHeight() * fraction));
    };

    const auto from = inWindow (views[0], 0.5f);
    const auto to = inWindow (views[2], 0.9f);
    pressAndMove (window, from, { from + Point<int> (0, 4), from + Point<int> (0, 15), (from + to) / 2, to, to });

    ASSERT_TRUE (pumpUntil ([&] { return w.world.names() == "2,3,1"; }, 5000)) << w.world.names();
    EXPECT_EQ (w.viewNames(), "2,3,1");
    EXPECT_FALSE (w.panel->dragHovering);

    ASSERT_TRUE (w.world.undo().undo());
    EXPECT_EQ (w.world.names(), "1,2,3");
    EXPECT_EQ (w.viewNames(), "1,2,3");
    EXPECT_FALSE (w.world.undo().canUndo());
    // The drag image fades out on the desktop's animator: let it end while the display is open.
    EXPECT_TRUE (pumpUntil ([] { return ! Desktop::getInstance().getAnimator().isAnimating(); }));
    window.removeChildComponent (w.panel.get());
}
