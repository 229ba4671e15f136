/*
 * Paints watcher views and the panel that lists them into images, and checks layout, repainting
 * and what replaces the graph when the target is gone. ViewWorld supplies an engine whose "Level"
 * is watched, makeView lays out that watcher's view, and the pixel helpers compare or count what
 * graphOf captured. A view follows its watcher through a timer whose state changes later than the
 * watcher's, so tests wait for it before they take a picture.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/detective/ui/DetectivePanel.h>
#include "helpers/MessageLoop.h"
#include "DetectiveFixtures.h"

using namespace juce;
using namespace lumivar::test;

// Headless: the views and the panel are painted into images, never shown.

namespace
{
    /** The engine with "Level" watched. */
    struct ViewWorld : public WatchedEngine
    {
        // The base class is complete by now, so the engine and "Level" exist when watchLevel()
        // runs.
        ViewWorld() : watcher (watchLevel()) {}

        juce::ParameterDetectiveWatcher* watcher;
    };

    /** A watcher's view, laid out 300 x 120. */
    std::unique_ptr<ControllableDetectiveWatcherUI> makeView (ControllableDetectiveWatcher& w)
    {
        // getUI() makes a new view that the caller owns. Tests declare it after the world, so it
        // is destroyed before the watcher it shows.
        std::unique_ptr<ControllableDetectiveWatcherUI> view (w.getUI());
        view->setVisible (true); // views lay themselves out only while visible
        view->setSize (300, 120);
        return view;
    }

    Image graphOf (ControllableDetectiveWatcherUI& view)
    {
        // Cropped to the graph at scale 1, so pixel (0, 0) of the image is the corner of
        // graphBounds and one image pixel is one screen unit.
        return view.createComponentSnapshot (view.graphBounds, true, 1.0f);
    }

    int brightPixels (const Image& image)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.4f)
                    ++n;
        return n;
    }

    bool sameImage (const Image& a, const Image& b)
    {
        // Sizes are compared first, as the loops below read both images with the bounds of a.
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }
}

TEST (DetectiveViews, EachWatcherGetsTheViewOfItsKind)
{
    ViewWorld world;
    auto view = makeView (*world.watcher);
    EXPECT_NE (dynamic_cast<ParameterDetectiveWatcherUI*> (view.get()), nullptr);
    EXPECT_EQ (view->resizeDirection, ControllableDetectiveWatcherUI::RESIZE_VERTICAL);
    EXPECT_EQ (view->targetUI->noTargetText, "[Click to select an element]");

    // The base watcher gets the base view: the cast to the parameter view must fail.
    ControllableDetectiveWatcher plain;
    std::unique_ptr<ControllableDetectiveWatcherUI> plainView (plain.getUI());
    EXPECT_EQ (dynamic_cast<ParameterDetectiveWatcherUI*> (plainView.get()), nullptr);
}

TEST (DetectiveViews, HeaderHoldsTimeThenTargetAndTheGraphFillsTheRest)
{
    ViewWorld world;
    auto view = makeView (*world.watcher);

    const auto time = view->timeUI->getBounds(), target = view->targetUI->getBounds();
    EXPECT_EQ (time.getWidth(), 196) << "200 px inset by 2";
    // The two slots touch, so the gap is the target's inset of 1 plus the time's inset of 2. By
    // the same inset, a width of 158 means a slot of at most 160.
    EXPECT_EQ (target.getRight(), time.getX() - 3) << "the target chooser just left of it (insets 1 and 2)";
    EXPECT_LE (target.getWidth(), 158);
    EXPECT_GT (view->graphBounds.getY(), time.getBottom());
    EXPECT_GT (view->graphBounds.getHeight(), 40);
    // makeView sets a height of 120 while a new watcher's listSize is 100, so the two agree only
    // if the view wrote its height back.
    EXPECT_EQ ((int) world.watcher->listSize->floatValue(), view->getHeight()) << "the edge resizer keeps the size";
}

TEST (DetectiveViews, RepaintsWhileWatchingAndFreezesWhenDisabled)
{
    ViewWorld world;
    auto view = makeView (*world.watcher);
    EXPECT_TRUE (view->isTimerRunning());

    world.level->setValue (0.9);
    world.watcher->enabled->setValue (false);
    // The timer stops some time after the watcher is disabled, and the picture is taken only once
    // it has. From then on the view has a valid snapshot to show.
    ASSERT_TRUE (pumpUntil ([&] { return ! view->isTimerRunning(); }));
    ASSERT_TRUE (view->snapshot.isValid());
    const auto frozen = graphOf (*view);
    EXPECT_GT (brightPixels (frozen), 0) << "the graph as it was";

    // A disabled watcher goes on recording changes, so these two would move the curve if the view
    // still drew from the history.
    world.level->setValue (0.1);
    world.level->setValue (0.6);
    EXPECT_TRUE (sameImage (graphOf (*view), frozen)) << "a disabled watcher's view does not move";

    world.watcher->enabled->setValue (true);
    EXPECT_TRUE (pumpUntil ([&] { return view->isTimerRunning(); }));
}

TEST (DetectiveViews, TargetDestroyedReplacesTheGraph)
{
    ViewWorld world;
    auto view = makeView (*world.watcher);

    // "Target destroyed" is light text in the middle of the dark graph area.
    auto middleOf = [] (const Image& image)
    {
        return image.getClippedImage (image.getBounds().withSizeKeepingCentre (120, 16));
    };
    // At 0.2 the curve runs about 80% of the way down, below the middle strip of 16 rows: in a
    // graph 90 high the strip covers rows 37 to 52 and the curve lies near 72.
    EXPECT_LT (brightPixels (middleOf (graphOf (*view))), 5) << "a graph at 0.2 leaves the middle dark";

    world.box.removeControllable (world.level);
    ASSERT_TRUE (pumpUntil ([&] { return ! view->isTimerRunning(); }));

    const auto image = graphOf (*view);
    EXPECT_GT (brightPixels (middleOf (image)), 20);
    // A pixel near the corner, away from the text, shows the plain background that took the
    // graph's place.
    EXPECT_EQ (image.getPixelAt (2, 2), Colour (34, 34, 34));
}

TEST (DetectivePanel, ShowsEveryWatcherWithoutAnAddButton)
{
    ViewWorld world;
    auto* other = new Point2DParameter ("Pos", "");
    world.box.addControllable (other);

    DetectivePanel panel (Detective::panelName);
    panel.setSize (300, 400);
    ASSERT_EQ (panel.itemViews.size(), 1) << "the watchers already there";
    EXPECT_NE (dynamic_cast<ParameterDetectiveWatcherUI*> (panel.itemViews[0]), nullptr);
    EXPECT_TRUE (panel.addItemButton == nullptr || ! panel.addItemButton->isVisible());

    world.detective().watchControllable (other);
    // The view of a watcher added later may arrive after watchControllable returns, unlike the one
    // made with the panel above.
    EXPECT_TRUE (pumpUntil ([&] { return panel.itemViews.size() == 2; }));
    BaseItemMinimalUI<ControllableDetectiveWatcher>* newest = panel.itemViews[1];
    EXPECT_EQ (newest->item, world.detective().getWatcherFor (other));
}

TEST (DetectivePanel, WatchingOpensThePanelOnce)
{
    ViewWorld world;
    auto* panels = ShapeShifterManager::getInstance();
    ShapeShifterFactory::getInstance()->addDefinition (Detective::panelName, &DetectivePanel::create);
    // Claims a main window, which a headless run does not have. It is set after ViewWorld has
    // already watched "Level", so the count below starts with the next call.
    panels->hasMainWindow = [] { return true; };

    auto countDetectivePanels = [panels]
    {
        int n = 0;
        for (auto* p : panels->openPanels)
            n += p->hasContent (Detective::panelName) ? 1 : 0;
        return n;
    };

    // The control already has a watcher, so this call adds none, yet it must still open the panel.
    world.detective().watchControllable (world.level);
    ASSERT_EQ (countDetectivePanels(), 1);
    world.detective().watchControllable (world.level);
    EXPECT_EQ (countDetectivePanels(), 1) << "brought forward, not opened again";
    EXPECT_EQ (world.detective().getNumItems(), 1);

    // Closes the opened panel while the engine and its watchers still exist, since world is
    // destroyed after this line.
    panels->clearAllPanelsAndWindows();
}
