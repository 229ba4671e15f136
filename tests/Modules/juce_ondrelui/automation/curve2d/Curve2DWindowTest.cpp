/*
 * Drives a curve's editor through real window input. A fixture puts an Inspector into a window,
 * selects the curve so that its view appears, and connects the application's key commands; the
 * tests then send pointer moves, clicks and keys to the screen. Input arrives through the message
 * loop, so the tests pump messages and wait for its effect before checking it. One test compares
 * pictures of the segments before and after a split, the other draws keys along a path and drags a
 * segment. Both count undo steps, which is why the fixture starts with a cleared history.
 */
#include <gtest/gtest.h>
#include "Curve2DFixture.h"
#include <juce_ondrelui/automation/curve2d/ui/Curve2DEditor.h>
#include <juce_ondrelui/automation/curve2d/ui/CubicEasing2DUI.h>
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "helpers/ComponentSearch.h"
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/X11Tools.h"

using namespace juce;
using namespace lumivar::test;

// A curve in an Inspector in a window under Xvfb; the mouse and the keys come from xdotool.
namespace
{
    // Forwards command queries and calls to the static functions of OndrelMainComponentCommands,
    // so that the window answers the application's shortcuts without its main component. With no
    // next target, the chain ends here.
    struct Curve2DWindowCommands : public ApplicationCommandTarget
    {
        ApplicationCommandTarget* getNextCommandTarget() override                 { return nullptr; }
        void getAllCommands (Array<CommandID>& c) override                        { OndrelMainComponentCommands::getAllCommands (c); }
        void getCommandInfo (CommandID id, ApplicationCommandInfo& i) override    { OndrelMainComponentCommands::getCommandInfo (id, i); }
        bool perform (const InvocationInfo& info) override                        { return OndrelMainComponentCommands::perform (info); }
    };

    struct Curve2DWindowFixture
    {
        Curve2DWindowFixture()
        {
            UndoMaster::getInstance()->clearUndoHistory();
            window.addAndMakeVisible (inspector);
            inspector.setBounds (window.getLocalBounds());

            commands.registerAllCommandsForTarget (&target);
            commands.setFirstCommandTarget (&target);
            // The key mappings listen on the window and turn key presses into commands for the
            // target; undoByKey depends on this.
            window.addKeyListener (commands.getKeyMappings());
            window.setWantsKeyboardFocus (true);

            selection.selectInspectable (&curve);
            // Selecting the curve makes the Inspector build the view, which has to be laid out
            // before curve points can be turned into screen positions. If the view never appears,
            // the tests stop at their first assertion.
            pumpUntil ([this] { return (view = findView()) != nullptr && view->isShowing() && view->getWidth() > 100; });
        }

        ~Curve2DWindowFixture()
        {
            // Members are destroyed in reverse order, the curve and the commands before the
            // Inspector and the window. The Inspector must therefore let go of the curve, and the
            // window of the key mappings, before this body ends.
            selection.clearSelection (false);
            inspector.clear();
            window.removeKeyListener (commands.getKeyMappings());
            drainMessages();
            UndoMaster::deleteInstance();
        }

        Curve2DUI* findView()   { return findChild<Curve2DUI> (&inspector); }

        Point<int> onScreen (Point<float> curvePoint)
        {
            auto* v = findView();
            return v->localPointToGlobal (v->getPosInView (curvePoint));
        }

        static void moveTo (Point<int> screen)          { runTool ({ "xdotool", "mousemove", String (screen.x), String (screen.y) }); }

        /** The window has the keyboard focus, X's and the program's, so that keys from xdotool reach it. */
        bool focusWindow()
        {
            // Focus may arrive late, so the grab is repeated at each poll until the window or one
            // of its children has it.
            return lumivar::test::focusWindow (window)
                && pumpUntil ([this] { window.grabKeyboardFocus(); return window.hasKeyboardFocus (true); });
        }

        int undoSteps()                                 { return UndoMaster::getInstance()->getUndoDescriptions().size(); }

        /** Ctrl+Z from the keyboard, waiting for the undo history to shrink. */
        bool undoByKey()
        {
            if (! focusWindow())
                return false;
            // Counted before the key is sent, so that the wait can tell an undo that ran from a
            // key press that had no effect.
            const int before = undoSteps();
            runTool ({ "xdotool", "key", "--clearmodifiers", "ctrl+z" });
            return pumpUntil ([&] { return undoSteps() < before; }, 10000);
        }

        /** The view's pixels with the handles, the hover and the selection out of the picture. */
        Image snapshotOfSegments()
        {
            view = findView();
            moveTo (window.localPointToGlobal (Point<int> (5, 5)));
            // Only the keys and segments: clearing the whole selection would empty the Inspector.
            for (auto* k : curve.getItemsArray())
            {
                if (k->isSelected)
                    selection.deselectInspectable (k);
                if (k->easing != nullptr && k->easing->isSelected)
                    selection.deselectInspectable (k->easing.get());
            }
            // Deselecting and moving the pointer take effect through messages, so this waits until
            // no bezier segment shows an anchor handle and the pointer has left the view.
            EXPECT_TRUE (pumpUntil ([this]
            {
                for (auto* ui : view->getItemViewsCopy())
                    if (auto* c = dynamic_cast<CubicEasing2DUI*> (ui->easingUI.get()); c != nullptr && (c->handle1.isVisible() || c->handle2.isVisible()))
                        return false;
                return ! view->isMouseOver (true);
            }));
            drainMessages();

            // Key handles are hidden just for the snapshot and shown again right after it;
            // otherwise a split would change the picture by the new key's handle.
            for (auto* ui : view->getItemViewsCopy())
                ui->handle.setVisible (false);
            auto image = view->createComponentSnapshot (view->getLocalBounds());
            for (auto* ui : view->getItemViewsCopy())
                ui->handle.setVisible (true);
            return image;
        }

        ScopedMainEngine engine;
        TestWindow window { 700, 500 };
        Curve2DWindowCommands target;
        ApplicationCommandManager commands;
        InspectableSelectionManager selection { true };
        Inspector inspector { &selection };
        Curve2D curve;
        Curve2DUI* view = nullptr;
    };

    /** Pixels differing by more than a small amount in any channel. */
    int curve2DWindowTestDifferingPixels (const Image& a, const Image& b)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                // A pixel counts once however many channels differ, and a difference of exactly 40
                // does not count.
                if (std::abs (p.getRed() - q.getRed()) > 40 || std::abs (p.getGreen() - q.getGreen()) > 40 || std::abs (p.getBlue() - q.getBlue()) > 40)
                    ++count;
            }
        return count;
    }

    /** The largest difference of one channel between the images, outside a disc around a point. */
    int curve2DWindowTestWorstDifferenceAwayFrom (const Image& a, const Image& b, Point<int> centre, int radius)
    {
        int worst = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                // The radius is inclusive: with 3, a pixel exactly 3 away from the centre is
                // skipped.
                if (Point<int> (x, y).getDistanceFrom (centre) <= radius)
                    continue;
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                worst = jmax (worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()), std::abs (p.getBlue() - q.getBlue()));
            }
        return worst;
    }

    /** Pixels of the segments' grey on the dark plane. */
    int curve2DWindowTestSegmentPixels (const Image& a)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y).getBrightness() > 0.3f)
                    ++count;
        return count;
    }
}

TEST (Curve2DWindow, DoubleClickSplitsASegmentWithoutChangingItAndOneUndoRestoresIt)
{
    Curve2DWindowFixture w;
    ASSERT_NE (w.findView(), nullptr);

    auto* a = addCurveKey (w.curve, { -1.0f, 0.5f }, Easing2D::BEZIER);
    auto* b = addCurveKey (w.curve, { 0.0f, -0.5f }, Easing2D::BEZIER);
    auto* c = addCurveKey (w.curve, { 1.0f, 0.5f }, Easing2D::BEZIER);
    cubicOf (a)->anchor1->setPoint (0.0f, -0.6f);
    cubicOf (a)->anchor2->setPoint (-0.4f, 0.0f);
    cubicOf (b)->anchor1->setPoint (0.4f, 0.0f);
    cubicOf (b)->anchor2->setPoint (0.0f, -0.6f);
    ASSERT_TRUE (pumpUntil ([&] { return w.findView()->getItemViewsCopy().size() == 3; }));
    ASSERT_TRUE (drainMessages());

    const auto before = w.snapshotOfSegments();
    // Guards the comparisons below: two pictures without any segment would also be equal.
    ASSERT_GT (curve2DWindowTestSegmentPixels (before), 100);
    const auto anchorsBefore = std::make_pair (pointOf (cubicOf (a)->anchor1), pointOf (cubicOf (a)->anchor2));

    // The middle of the first segment, by distance along it.
    const auto middlePoint = a->easing->getValue (0.5f);
    const auto middle = w.onScreen (middlePoint);
    Curve2DWindowFixture::moveTo (middle);
    pumpMessagesFor (50);
    // Two clicks of button 1, 80 ms apart, make one double click. The pointer was moved and
    // messages pumped first, so that the view has seen the pointer arrive over the segment.
    runTool ({ "xdotool", "click", "--repeat", "2", "--delay", "80", "1" });
    ASSERT_TRUE (pumpUntil ([&] { return w.curve.getNumItems() == 4; }, 10000));

    auto* added = w.curve.getItemAt (1);
    ASSERT_NE (added, b);
    EXPECT_EQ (added->easingType->getValueKey(), "Bezier");
    EXPECT_EQ (w.curve.getItemAt (2), b);
    EXPECT_LT (added->getPosition().getDistanceFrom (middlePoint), 0.04f);
    ASSERT_TRUE (pumpUntil ([&] { return w.findView()->getItemViewsCopy().size() == 4; }));
    ASSERT_TRUE (drainMessages());

    const auto after = w.snapshotOfSegments();
    // The same drawn path: only anti-aliasing around the new joint may differ,
    // and elsewhere no pixel by more than a rounding of the blend.
    EXPECT_LT (curve2DWindowTestDifferingPixels (before, after), 12);
    // The snapshot above renewed w.view, so it can place the new key in the picture. Farther than
    // 3 pixels from it, a channel may differ by 2 at most.
    EXPECT_LE (curve2DWindowTestWorstDifferenceAwayFrom (before, after, w.view->getPosInView (added->getPosition()), 3), 2);
    EXPECT_EQ (w.undoSteps(), 1);

    ASSERT_TRUE (w.undoByKey());
    EXPECT_EQ (w.curve.getNumItems(), 3);
    EXPECT_EQ (w.curve.getItemAt (1), b);
    // Compared exactly, without a tolerance: undo has to bring back the former anchor values
    // themselves, not close ones.
    EXPECT_EQ (pointOf (cubicOf (a)->anchor1), anchorsBefore.first);
    EXPECT_EQ (pointOf (cubicOf (a)->anchor2), anchorsBefore.second);
    EXPECT_EQ (a->getNextKey(), b);
    ASSERT_TRUE (drainMessages());
    EXPECT_EQ (curve2DWindowTestDifferingPixels (before, w.snapshotOfSegments()), 0);
    (void) c;
}

TEST (Curve2DWindow, CtrlShiftDragDrawsKeysAsOneStepAndASegmentDragIsOneAnchorStep)
{
    Curve2DWindowFixture w;
    ASSERT_NE (w.findView(), nullptr);

    const auto from = w.onScreen ({ -1.2f, 0.6f }), to = w.onScreen ({ 1.2f, 0.6f });
    Curve2DWindowFixture::moveTo (from);
    pumpMessagesFor (30);
    // The modifiers go down before the button and are released after it below, so the whole stroke
    // is made with Ctrl+Shift held.
    runTool ({ "xdotool", "keydown", "ctrl+shift", "mousedown", "1" });
    for (int step = 1; step <= 24; ++step)
    {
        // An arc up over the middle of the plane.
        const float t = (float) step / 24.0f;
        // Half way, t = 0.5 gives (0, 0.6 - 1.2) = (0, -0.6); y grows downwards, so this is above
        // the start.
        const Point<float> p (-1.2f + 2.4f * t, 0.6f - 1.2f * std::sin (MathConstants<float>::pi * t));
        Curve2DWindowFixture::moveTo (w.onScreen (p));
        // Pumping after each move gives the view the chance to receive it as a point of its own,
        // instead of only the last position.
        pumpMessagesFor (20);
    }
    Curve2DWindowFixture::moveTo (to);
    runTool ({ "xdotool", "mouseup", "1", "keyup", "ctrl+shift" });
    // The number of keys is left open; at least two are needed because keys[0] and keys[1] are
    // read below.
    ASSERT_TRUE (pumpUntil ([&] { return w.curve.getNumItems() >= 2; }, 10000));
    EXPECT_FALSE (w.findView()->isDrawingPath);

    const auto keys = w.curve.getItemsArray();
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ (keys[i]->easingType->getValueKey(), "Bezier");
    EXPECT_EQ (keys[0]->niceName, "Key 0");
    EXPECT_TRUE (keys[1]->niceName.startsWith ("Key "));
    EXPECT_EQ (w.undoSteps(), 1);

    ASSERT_TRUE (w.undoByKey());
    EXPECT_EQ (w.curve.getNumItems(), 0);

    // A segment's middle dragged: both anchors follow by half, in one step.
    auto* a = addCurveKey (w.curve, { -1.0f, 0.0f }, Easing2D::BEZIER);
    addCurveKey (w.curve, { 1.0f, 0.0f }, Easing2D::BEZIER);
    ASSERT_TRUE (pumpUntil ([&] { return w.findView()->getItemViewsCopy().size() == 2; }));
    ASSERT_TRUE (drainMessages());
    const int stepsBefore = w.undoSteps();

    const auto grab = w.onScreen ({ 0.0f, 0.0f }), release = w.onScreen ({ 0.0f, 1.0f });
    Curve2DWindowFixture::moveTo (grab);
    pumpMessagesFor (30);
    runTool ({ "xdotool", "mousedown", "1" });
    for (int step = 1; step <= 10; ++step)
    {
        // Multiplying before dividing keeps the integer steps close to the line and makes step 10
        // land on the release point: for 128 pixels, step 3 gives 384 / 10 = 38.
        Curve2DWindowFixture::moveTo (grab + (release - grab) * step / 10);
        pumpMessagesFor (20);
    }
    runTool ({ "xdotool", "mouseup", "1" });
    ASSERT_TRUE (pumpUntil ([&] { return w.undoSteps() == stepsBefore + 1; }, 10000));

    EXPECT_EQ (UndoMaster::getInstance()->getUndoDescriptions()[0], "Move anchors");
    const auto a1 = pointOf (cubicOf (a)->anchor1), a2 = pointOf (cubicOf (a)->anchor2);
    // Each anchor ends at half the offset from its key to the release point: (0, 1) - (-1, 0) =
    // (1, 1) gives (0.5, 0.5), and (0, 1) - (1, 0) = (-1, 1) gives (-0.5, 0.5). The tolerance
    // takes up whole-pixel mouse positions.
    EXPECT_NEAR (a1.x, 0.5f, 0.02f);
    EXPECT_NEAR (a1.y, 0.5f, 0.02f);
    EXPECT_NEAR (a2.x, -0.5f, 0.02f);
    EXPECT_NEAR (a2.y, 0.5f, 0.02f);
    EXPECT_EQ (w.curve.getNumItems(), 2);

    ASSERT_TRUE (w.undoByKey());
    // Both anchors started at zero, and undo must return them to exactly that.
    EXPECT_EQ (pointOf (cubicOf (a)->anchor1), Point<float>());
    EXPECT_EQ (pointOf (cubicOf (a)->anchor2), Point<float>());
}
