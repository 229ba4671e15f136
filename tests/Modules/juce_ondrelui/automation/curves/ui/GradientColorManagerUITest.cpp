/*
 * Drives a gradient bar against a real engine and checks its picture, its key handles and the
 * edits made through it. Keys go into the gradient, its events make the bar create one handle view
 * per key, and a worker thread renders the colours into an image shared under a spin lock. Views
 * and picture therefore arrive at different moments: tests pump messages until the views match,
 * then wait for a finished picture before reading pixels. Mouse handlers are called directly with
 * built events, so the component an event names decides how the bar treats it.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/automation/curves/ui/GradientColorManagerEditor.h>
#include "helpers/MenuDescription.h"
#include "helpers/MessageLoop.h"
#include "helpers/WidgetCleanup.h"
#include "helpers/ObjectModelFixtures.h"
#include "Modules/juce_ondrelui/manager/ManagerFixtures.h"

using namespace juce;
using lumivar::test::pumpUntil;

namespace
{
    using Cleanup = lumivar::test::WidgetCleanup;

    /** A gradient in the engine tree (so edits reach the undo history), shown
        by a bar inside a parent of the given size. */
    struct BarWorld
    {
        // The default length of 10 on a width of 200 gives 20 px per unit of time, the scale
        // behind the handle and drag numbers below. With false as its second argument the gradient
        // starts without keys, so item counts include only what a test adds.
        explicit BarWorld (float length = 10.0f, int w = 200, int h = 40)
            : gradient (length, false)
        {
            engine.engine.addChildContainer (&gradient);
            bar = std::make_unique<GradientColorManagerUI> (&gradient);
            parent.addAndMakeVisible (bar.get());
            parent.setSize (w, h);
            bar->setBounds (0, 0, w, h);
        }

        ~BarWorld()
        {
            // The bar goes first, while the gradient it shows is still alive and still in the
            // engine tree. The gradient is a member here, so it has to be taken out of the tree
            // before it is destroyed.
            bar.reset();
            engine.engine.removeChildContainer (&gradient);
        }

        // Creates a key and hands it to the gradient; the returned pointer is for inspection and
        // must not be deleted by the test. It dangles once the key is removed or the gradient
        // cleared.
        GradientColor* key (float t, Colour c, bool none = false)
        {
            auto* k = new GradientColor (t, c);
            if (none)
                k->interpolation->setValueWithKey ("None");
            gradient.addItem (k, var(), false);
            gradient.reorderItems();
            return k;
        }

        /** Delivers the queued manager and container events. */
        void settle()
        {
            // The views are created from queued events, so a new key has no handle until messages
            // run. The match is expected rather than asserted: an assertion would leave only this
            // helper, not the calling test.
            EXPECT_TRUE (pumpUntil ([this] { return bar->itemViews.size() == gradient.items.size(); })) << "the bar's views never matched its items";
            // Equal counts do not mean the queue is empty, hence a short extra run for events that
            // are still waiting.
            lumivar::test::pumpMessagesFor (20);
        }

        // True once no render is pending and the image has the bar's present width. The width
        // check turns down an image made for an earlier size.
        bool pictureReady()
        {
            if (bar->isImageDirty())
                return false;
            // The worker replaces the image on its own thread, so even the validity and width
            // checks need the lock.
            const SpinLock::ScopedLockType sl (bar->imageLock);
            return bar->gradientImage.isValid() && bar->gradientImage.getWidth() == bar->getWidth();
        }

        // Reads row 0, which is enough because the colour varies only along x. It takes the lock
        // itself, and a JUCE SpinLock is not re-entrant: calling this while holding imageLock
        // would spin forever.
        Colour pixel (int x)
        {
            const SpinLock::ScopedLockType sl (bar->imageLock);
            return bar->gradientImage.getPixelAt (x, 0);
        }

        // Declaration order matters: the engine is built before the gradient and destroyed after
        // it, and the bar, declared last, never outlives the gradient.
        lumivar::test::ScopedMainEngine engine;
        GradientColorManager gradient;
        Component parent;
        std::unique_ptr<GradientColorManagerUI> bar;
    };

    // Both points are in the coordinates of c, and c is also given as the original component. The
    // drag distance is now minus down, so { 6, 8 } to { 26, 8 } reads as 20 px to the right. The
    // final true marks the mouse as dragged, in presses as well.
    MouseEvent mouseOn (Component& c, Point<float> down, Point<float> now, ModifierKeys mods, int clicks = 1)
    {
        return MouseEvent (Desktop::getInstance().getMainMouseSource(), now, mods,
                           MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation,
                           MouseInputSource::defaultRotation, MouseInputSource::defaultTiltX, MouseInputSource::defaultTiltY,
                           &c, &c, Time::getCurrentTime(), down, Time::getCurrentTime(), clicks, true);
    }

    // Allows each 8-bit channel to be off by one, which absorbs rounding in interpolation and in
    // brightening or darkening.
    void expectColour (Colour actual, Colour expected, const String& what)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 1) << what;
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 1) << what;
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 1) << what;
        EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), 1) << what;
    }
}

TEST (GradientColorManagerUI, PictureFollowsLinearAndNoneInterpolation)
{
    Cleanup cleanup;
    BarWorld w (10.0f, 100);
    w.key (0.0f, Colour (0, 0, 0));
    // The interpolation belongs to the key that starts a segment: None here holds this colour from
    // 5 on, while the stretch before it follows the black key and stays linear.
    w.key (5.0f, Colour (200, 100, 0), true);
    w.key (10.0f, Colour (0, 0, 255));
    w.settle();
    // Asks for a fresh render now that all three keys are in, so that the picture waited for is
    // not one made with fewer keys.
    w.bar->markDirty();
    ASSERT_TRUE (pumpUntil ([&] { return w.pictureReady(); }));

    // Column i shows position 10 i / 100: linear from black up to 5, then held.
    struct Case { int x; Colour expected; };
    // Column 25 is position 2.5, half way to the key at 5, hence half of (200, 100, 0). Column 49
    // is 4.9, or 98 percent of the way: 196 and 98. Column 99 is 9.9, still before the blue key,
    // so no blue may show.
    const Case cases[] = {
        { 0,  Colour (0, 0, 0) },
        { 25, Colour (100, 50, 0) },
        { 49, Colour (196, 98, 0) },
        { 50, Colour (200, 100, 0) },
        { 99, Colour (200, 100, 0) },
    };
    for (const auto& c : cases)
        expectColour (w.pixel (c.x), c.expected, "column " + String (c.x));
}

TEST (GradientColorManagerUI, BarBuiltAtZeroWidthFillsInOnceLaidOut)
{
    Cleanup cleanup;
    lumivar::test::ScopedMainEngine engine;
    // With true the gradient brings its own keys, which is why colours can be checked below
    // although none are added.
    GradientColorManager gradient (1.0f, true);
    GradientColorManagerEditor editor (&gradient, false);
    EXPECT_EQ (editor.getWidth(), 100);
    EXPECT_EQ (editor.getHeight(), 60);
    EXPECT_EQ (editor.gradientUI.getBounds(), Rectangle<int> (0, 0, 100, 60));
    EXPECT_TRUE (editor.gradientUI.followLength);

    // This bar is never given a size before the wait, so its worker starts at width 0. The thread
    // has to survive those passes and the picture has to stay marked dirty, or nothing would be
    // drawn after the layout.
    GradientColorManagerUI bar (&gradient);
    EXPECT_EQ (bar.getThreadName(), "Colors " + gradient.niceName);
    // Passes while the width is 0 are skipped, not the end of the worker.
    ASSERT_TRUE (pumpUntil ([&] { return bar.workerPasses >= 3; }));
    EXPECT_TRUE (bar.isThreadRunning());
    EXPECT_TRUE (bar.isImageDirty());

    // No markDirty call follows: the pending mark from the zero-width phase, or the resize, must
    // be enough to get a picture.
    bar.setSize (64, 20);
    ASSERT_TRUE (pumpUntil ([&] { return ! bar.isImageDirty(); }));
    // Held to the end of the test. Being declared after the bar, the lock is released before the
    // bar is destroyed, so the worker cannot be left waiting for it during shutdown.
    const SpinLock::ScopedLockType sl (bar.imageLock);
    ASSERT_EQ (bar.gradientImage.getWidth(), 64);
    expectColour (bar.gradientImage.getPixelAt (0, 0), Colour (0, 128, 0), "first key");
    expectColour (bar.gradientImage.getPixelAt (32, 0), Colour (128, 192, 0), "half way");
}

TEST (GradientColorManagerUI, PaintsCheckerboardUnderThePicture)
{
    Cleanup cleanup;
    BarWorld w (1.0f, 48, 24);
    // Both ends are fully transparent, so whatever the snapshot shows comes from the background
    // and not from the red.
    w.key (0.0f, Colour (255, 0, 0).withAlpha (0.0f));
    w.key (1.0f, Colour (255, 0, 0).withAlpha (0.0f));
    w.settle();
    w.bar->markDirty();
    ASSERT_TRUE (pumpUntil ([&] { return w.pictureReady(); }));

    const auto snapshot = w.bar->createComponentSnapshot (w.bar->getLocalBounds(), false);
    // A transparent gradient shows the 12 x 12 checks: white, then white darkened by 0.2.
    expectColour (snapshot.getPixelAt (2, 2), Colours::white, "first check");
    // Pixel 14 lies in the second 12-px column. At y = 2 that is an odd check and darkened; at y =
    // 14 the row moves on as well and the colour is white again.
    expectColour (snapshot.getPixelAt (14, 2), Colours::white.darker (0.2f), "second check");
    expectColour (snapshot.getPixelAt (14, 14), Colours::white, "diagonal check");
}

TEST (GradientColorManagerUI, HandlesSitOnTheirKeysAndHideOutsideTheView)
{
    Cleanup cleanup;
    BarWorld w (10.0f, 200, 40);
    auto* a = w.key (0.0f, Colours::red);
    auto* b = w.key (5.0f, Colours::green);
    auto* c = w.key (10.0f, Colours::blue);
    auto* d = w.key (12.0f, Colours::white);
    w.settle();
    w.bar->resized();

    struct Case { GradientColor* key; Rectangle<int> bounds; bool visible; };
    // Each x is time times 20 minus half the handle's 12 px: 5 gives 100 - 6 = 94. A key exactly
    // at the end of the view, 10, still shows; the one at 12 does not.
    const Case cases[] = {
        { a, { -6, 22, 12, 16 }, true },
        { b, { 94, 22, 12, 16 }, true },
        { c, { 194, 22, 12, 16 }, true },
        { d, { 234, 22, 12, 16 }, false },
    };
    for (const auto& cs : cases)
    {
        auto* ui = w.bar->getUIForItem (cs.key);
        ASSERT_NE (ui, nullptr);
        // Bounds are compared only for visible handles; where a hidden one lies is left open.
        if (cs.visible)
        {
            EXPECT_EQ (ui->getBounds(), cs.bounds) << cs.key->time->floatValue();
        }
        EXPECT_EQ (ui->isVisible(), cs.visible) << cs.key->time->floatValue();
        EXPECT_EQ (ui->colorUI->getBounds(), Rectangle<int> (2, 4, 8, 8));
        EXPECT_FALSE (ui->colorUI->showMenuOnRightClick);
    }

    // Following the length: 10 -> 5 hides the keys beyond 5.
    w.bar->followLength = true;
    w.gradient.length->setValue (5.0f);
    // The length reaches the bar through an event, hence the wait. With a view of 0..5 the key at
    // 5 moves to the right edge, 200 - 6 = 194.
    ASSERT_TRUE (pumpUntil ([&] { return w.bar->viewEnd == 5.0f; }));
    EXPECT_TRUE (w.bar->getUIForItem (b)->isVisible());
    EXPECT_EQ (w.bar->getUIForItem (b)->getX(), 194);
    EXPECT_FALSE (w.bar->getUIForItem (c)->isVisible());

    // An empty view puts every handle at x = 0.
    w.bar->viewStart = 3.0f;
    // Start and end are equal, so a plain position-to-pixel division would divide by zero; the
    // handle must fall back to x = 0, drawn from -6.
    w.bar->viewEnd = 3.0f;
    w.bar->placeKeyUI (w.bar->getUIForItem (b));
    EXPECT_EQ (w.bar->getUIForItem (b)->getBounds(), Rectangle<int> (-6, 22, 12, 16));
}

TEST (GradientColorManagerUI, HandleColoursFollowSelectionAndKeyColour)
{
    Cleanup cleanup;
    BarWorld w;
    auto* k = w.key (1.0f, Colour (100, 50, 200));
    w.settle();
    auto* ui = w.bar->getUIForItem (k);
    ASSERT_NE (ui, nullptr);

    expectColour (ui->getFillColour(), Colour (100, 50, 200), "plain fill");
    // Darkening by 0.7 divides each channel by 1.7: 100 gives 59, 50 gives 29 and 200 gives 118.
    expectColour (ui->getOutlineColour(), Colour (59, 29, 118), "plain outline darkened by 0.7");

    k->colorParameter->setColor (Colour (10, 20, 30));
    // The handle keeps its own copy of the key's colour, refreshed by an event, so it lags behind
    // the parameter until messages run.
    ASSERT_TRUE (pumpUntil ([&] { return ui->backgroundColour == Colour (10, 20, 30); }));

    k->setPreselected (true);
    expectColour (ui->getFillColour(), Colour (24, 181, 239), "preselected");
    // The key is still preselected here, so this also shows that selection takes precedence over
    // preselection.
    k->setSelected (true);
    expectColour (ui->getFillColour(), Colour (255, 146, 47), "selected");
    // 1 - (1 - c) / 1.4 for each channel.
    expectColour (ui->getOutlineColour(), Colour (255, 177, 107), "selected outline");
    k->setSelected (false);
    k->setPreselected (false);
}

TEST (GradientColorManagerUI, DragMovesTheKeyAndTheOtherUnlockedSelectedKeys)
{
    Cleanup cleanup;
    BarWorld w (10.0f, 200, 40);
    lumivar::test::TestSelection selection;
    auto* a = w.key (2.0f, Colours::red);
    auto* b = w.key (4.0f, Colours::green);
    auto* locked = w.key (6.0f, Colours::blue);
    w.settle();
    locked->locked->setValue (true);
    a->select();
    // The true argument adds to the selection; without it the key selected before would be dropped
    // and would not follow the drag.
    b->select (true);
    locked->select (true);

    auto* ui = w.bar->getUIForItem (a);
    // The press goes to the handle and the drag to the bar. The press has to come first, since the
    // later movement is measured from it.
    ui->mouseDown (mouseOn (*ui, { 6, 8 }, { 6, 8 }, ModifierKeys::leftButtonModifier));
    // The bar listens to its handles: a 20-px drag on a 200-px view of 0..10 is 1.0.
    w.bar->mouseDrag (mouseOn (*ui, { 6, 8 }, { 26, 8 }, ModifierKeys::leftButtonModifier));
    EXPECT_FLOAT_EQ (a->time->floatValue(), 3.0f);
    EXPECT_FLOAT_EQ (b->time->floatValue(), 5.0f);
    EXPECT_FLOAT_EQ (locked->time->floatValue(), 6.0f);

    // A drag that starts on the swatch moves the key too; the bar ignores its own drags.
    auto* swatch = ui->colorUI.get();
    // The new press makes 3.0 the starting point: 10 px is 0.5, giving 3.5. Measured from the
    // first press it would have been 2.5.
    ui->mouseDown (mouseOn (*swatch, { 4, 4 }, { 4, 4 }, ModifierKeys::leftButtonModifier));
    w.bar->mouseDrag (mouseOn (*swatch, { 4, 4 }, { 14, 4 }, ModifierKeys::leftButtonModifier));
    EXPECT_FLOAT_EQ (a->time->floatValue(), 3.5f);
    w.bar->mouseDrag (mouseOn (*w.bar, { 4, 4 }, { 100, 4 }, ModifierKeys::leftButtonModifier));
    EXPECT_FLOAT_EQ (a->time->floatValue(), 3.5f);

    // The release records the whole drag as one step.
    auto* um = UndoMaster::getInstance();
    // Emptied just before the release, so the count below covers only what the release records.
    // Undo then returns to the positions at the second press, 3.0 and 5.0, not to the original 2.0
    // and 4.0.
    um->clearUndoHistory();
    w.bar->mouseUp (mouseOn (*swatch, { 4, 4 }, { 14, 4 }, ModifierKeys()));
    EXPECT_EQ (um->getUndoDescriptions().size(), 1);
    EXPECT_TRUE (um->undo());
    EXPECT_FLOAT_EQ (a->time->floatValue(), 3.0f);
    EXPECT_FLOAT_EQ (b->time->floatValue(), 5.0f);

    for (auto* k : { a, b, locked })
        k->deselect();
}

TEST (GradientColorManagerUI, DoubleClickAddsTheShownColourInOneUndoStep)
{
    Cleanup cleanup;
    BarWorld w (10.0f, 100, 40);
    w.key (0.0f, Colour (0, 0, 0));
    w.key (10.0f, Colour (200, 0, 100));
    w.settle();
    auto* um = UndoMaster::getInstance();
    um->clearUndoHistory();

    auto* handle = w.bar->itemViews.getFirst();
    // The event is sent to the bar but names a handle as its component, as happens when the bar
    // listens to its handles.
    w.bar->mouseDoubleClick (mouseOn (*handle, { 3, 3 }, { 3, 3 }, ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (w.gradient.items.size(), 2) << "a double-click on a handle adds nothing";

    // At 0.1 per pixel, 25.4 becomes 2.5 and not 2.54: the pixel is made whole first. A quarter of
    // the way from black to (200, 0, 100) is (50, 0, 25).
    w.bar->mouseDoubleClick (mouseOn (*w.bar, { 25.4f, 5 }, { 25.4f, 5 }, ModifierKeys::leftButtonModifier, 2));
    ASSERT_EQ (w.gradient.items.size(), 3);
    auto* added = w.gradient.items[1];
    EXPECT_FLOAT_EQ (added->time->floatValue(), 2.5f);
    expectColour (added->colorParameter->getColor(), Colour (50, 0, 25), "colour shown at 2.5");
    ASSERT_TRUE (pumpUntil ([&] { return w.bar->itemViews.size() == 3; }));

    EXPECT_TRUE (um->undo());
    EXPECT_EQ (w.gradient.items.size(), 2);
    // Removed views are gone without pumping messages, whereas the added one had to be waited for
    // above.
    EXPECT_EQ (w.bar->itemViews.size(), 2);
}

TEST (GradientColorManagerUI, CtrlClickAndMenuSetTheInterpolation)
{
    Cleanup cleanup;
    BarWorld w;
    auto* k = w.key (1.0f, Colours::red, true);
    w.settle();
    auto* ui = w.bar->getUIForItem (k);
    auto* um = UndoMaster::getInstance();
    um->clearUndoHistory();

    // In the expected text each number is a menu id, the option's index plus one, and the star
    // marks the ticked option. Id 0 stays free because JUCE returns it for a dismissed menu.
    EXPECT_EQ (lumivar::test::describe (ui->createInterpolationMenu()), "Interpolation[Linear:1 None:2*]");

    // "None" is the last option: the next one wraps to "Linear", and undo brings "None" back.
    ui->mouseDown (mouseOn (*ui, { 6, 8 }, { 6, 8 }, ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::commandModifier)));
    EXPECT_EQ (k->interpolation->getValueKey(), "Linear");
    EXPECT_EQ (lumivar::test::describe (ui->createInterpolationMenu()), "Interpolation[Linear:1* None:2]");
    EXPECT_TRUE (um->undo());
    EXPECT_EQ (k->interpolation->getValueKey(), "None");

    ui->handleInterpolationMenuResult (1);
    EXPECT_EQ (k->interpolation->getValueKey(), "Linear");
    ui->handleInterpolationMenuResult (0);
    EXPECT_EQ (k->interpolation->getValueKey(), "Linear") << "a dismissed menu changes nothing";
    ui->handleInterpolationMenuResult (2);
    EXPECT_EQ (k->interpolation->getValueKey(), "None");
    k->deselect();
}

TEST (GradientColorManagerUI, KeyChangesMarkThePictureAndRemovingTheLastKeyClearsIt)
{
    Cleanup cleanup;
    BarWorld w (1.0f, 40);
    auto* k = w.key (0.0f, Colours::red);
    w.settle();
    ASSERT_TRUE (pumpUntil ([&] { return w.pictureReady(); }));
    expectColour (w.pixel (10), Colours::red, "one red key");

    k->colorParameter->setColor (Colours::blue);
    // A ready picture alone may still be the red one, as the colour event has to arrive before the
    // picture is marked dirty. The pixel is therefore part of the condition.
    ASSERT_TRUE (pumpUntil ([&] { return w.pictureReady() && w.pixel (10) == Colours::blue; }));

    w.gradient.removeItem (k, false);
    EXPECT_TRUE (w.bar->itemViews.isEmpty());
    // With no keys left the picture must become transparent instead of keeping the last colour.
    // The worker is still running and draws that, so it takes a wait.
    ASSERT_TRUE (pumpUntil ([&] { return w.pictureReady() && w.pixel (10).getAlpha() == 0; }));
}

TEST (GradientColorManagerUI, ClearingStopsTheWorkerAndANewKeyRestartsIt)
{
    Cleanup cleanup;
    BarWorld w (1.0f, 40);
    w.key (0.0f, Colours::red);
    w.settle();
    ASSERT_TRUE (pumpUntil ([&] { return w.pictureReady(); }));

    // A gradient clears itself on its way out: the worker has ended when the clear returns.
    w.gradient.clear();
    // Checked without pumping: the worker reads the gradient's keys, so it must have stopped
    // before a dying gradient goes further. The picture is blank at once too.
    EXPECT_FALSE (w.bar->isThreadRunning());
    EXPECT_TRUE (w.bar->itemViews.isEmpty());
    EXPECT_EQ (w.pixel (10).getAlpha(), 0);

    w.gradient.addColorAt (0.5f, Colours::blue);
    ASSERT_TRUE (pumpUntil ([&] { return w.bar->itemViews.size() == 1 && w.pictureReady() && w.pixel (10) == Colours::blue; }));
    EXPECT_TRUE (w.bar->isThreadRunning());
}

TEST (GradientColorManagerUI, BarKeepsTheTemplateOutOfItsWay)
{
    Cleanup cleanup;
    BarWorld w (1.0f, 120, 30);
    w.key (0.5f, Colours::red);
    w.settle();

    // No add button nor viewport among the children: only the handles.
    EXPECT_EQ (w.bar->getNumChildComponents(), 1);
    EXPECT_EQ (w.bar->getChildComponent (0), w.bar->itemViews.getFirst());
    EXPECT_TRUE (w.bar->backgroundTransparent);
    EXPECT_FALSE (w.bar->animateNewItems);

    // Moving a handle by hand does not lay the bar out (which would put it back).
    auto* ui = w.bar->itemViews.getFirst();
    // JUCE tells a parent when a child's bounds change, so a bar that answered with a layout would
    // undo this move immediately.
    ui->setTopLeftPosition (3, 3);
    EXPECT_EQ (ui->getPosition(), Point<int> (3, 3));
}
