/*
 * Drives the InspectableSelector overlay with hand-built mouse events and checks which objects it
 * preselects as the band moves and selects on release. A test calls start(), then drag() and
 * release(), and reads the outcome through preselected(), selected() and the ended list. The
 * selector is a singleton tied to the main selection manager, so SetUp creates the manager before
 * asking for the selector, and TearDown drops it again.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/inspectable/InspectableSelector.h>
#include "helpers/ObjectModelFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
/** A panel of three views (the third inside a sub-panel), each showing one
    object, under a main selection manager of the test's own. */
struct InspectableSelectorTest : public ::testing::Test, public InspectableSelector::SelectorListener
{
    ScopedMainEngine env;
    std::unique_ptr<InspectableSelectionManager> selection;
    Component panel, subPanel, a, b, c;
    ControllableContainer objA { "A" }, objB { "B" }, objC { "C" };
    InspectableSelector* selector = nullptr;
    // Gets one entry for each selectionEnded call and is not cleared between loop cases, which is
    // why the tests read getLast().
    Array<Array<Component*>> ended;

    void SetUp() override
    {
        ASSERT_EQ (InspectableSelectionManager::mainSelectionManager, nullptr);
        selection = std::make_unique<InspectableSelectionManager> (true);

        panel.setBounds (0, 0, 400, 300);
        a.setBounds (10, 10, 50, 20);
        b.setBounds (100, 10, 50, 20);
        subPanel.setBounds (0, 100, 200, 100);
        c.setBounds (10, 10, 50, 20); // (10, 110) in the panel
        panel.addAndMakeVisible (a);
        panel.addAndMakeVisible (b);
        panel.addAndMakeVisible (subPanel);
        subPanel.addAndMakeVisible (c);

        selector = InspectableSelector::getInstance();
        ASSERT_NE (selector, nullptr);
        selector->addSelectorListener (this);
    }

    void TearDown() override
    {
        // One test has already lost the selector together with the manager by now, so this looks
        // without making a new one.
        if (auto* s = InspectableSelector::getInstanceWithoutCreating())
            s->removeSelectorListener (this);
        selection.reset();
    }

    void selectionEnded (Array<Component*> views) override    { ended.add (views); }

    void start (bool clearAtStart = true)
    {
        // Views and objects are matched by index: a shows objA, b shows objB, c shows objC.
        selector->startSelection (&panel, { &a, &b, &c }, { &objA, &objB, &objC }, nullptr, clearAtStart);
    }

    // down is where the button was pressed, now is where the pointer is. Both are passed on as
    // given, with no conversion when from is not the panel.
    MouseEvent event (Point<float> down, Point<float> now, Component* from = nullptr)
    {
        auto* source = from != nullptr ? from : &panel;
        return MouseEvent (Desktop::getInstance().getMainMouseSource(), now, ModifierKeys::leftButtonModifier, 0, 0, 0, 0, 0,
                           source, source, Time::getCurrentTime(), down, Time::getCurrentTime(), 1, true);
    }

    void drag (Point<float> down, Point<float> now)     { selector->mouseDrag (event (down, now)); }
    void release (Point<float> down, Point<float> now)  { selector->mouseUp (event (down, now)); }

    String preselected()
    {
        String s;
        for (auto* o : { &objA, &objB, &objC })
            if (o->isPreselected)
                s << o->niceName;
        return s;
    }

    String selected()
    {
        String s;
        // Keeps the manager's own order, so an object selected earlier comes first, as in "CAB".
        for (auto* o : selection->getSelectedInspectables())
            if (auto* cc = dynamic_cast<ControllableContainer*> (o))
                s << cc->niceName;
        return s;
    }
};

TEST_F (InspectableSelectorTest, StartingPutsTheSelectorOverThePanelWithAnEmptyBand)
{
    Component later;
    panel.addAndMakeVisible (later);
    selector->selectionRect = { 5, 5, 30, 30 };
    start();
    EXPECT_EQ (selector->getParentComponent(), &panel);
    // In JUCE the last child is the frontmost, so the selector must also cover the view added
    // after SetUp.
    EXPECT_EQ (panel.getIndexOfChildComponent (selector), panel.getNumChildComponents() - 1);
    EXPECT_EQ (selector->getBounds(), panel.getLocalBounds());
    EXPECT_EQ (selector->selectionRect.getWidth(), 0);
    EXPECT_EQ (selector->selectionManager, selection.get());

    // Nothing to catch: nothing starts.
    selector->startSelection (&panel, {}, {}, nullptr, true);
    EXPECT_EQ (selector->selectablesParent, nullptr);
    EXPECT_EQ (selector->getParentComponent(), nullptr);
    EXPECT_TRUE (selector->selectables.isEmpty() && selector->inspectables.isEmpty());
}

TEST_F (InspectableSelectorTest, TheBandCatchesOverlappingViewsAtAnyDepth)
{
    struct Case { Point<float> down, now; String caught; };
    // In the panel A spans x 10 to 60 and B x 100 to 150, both y 10 to 30; C spans x 10 to 60, y
    // 110 to 130. A band from 0 to x 10 shares only an edge with A and C, while one to x 11
    // overlaps both by a pixel.
    const Case cases[] = {
        { { 0, 0 }, { 105, 15 }, "AB" },
        { { 105, 15 }, { 0, 0 }, "AB" },          // dragged up and left
        { { 0, 0 }, { 10, 200 }, "" },            // touches the left edges only
        { { 0, 0 }, { 11, 200 }, "AC" },          // one pixel in
        { { 60, 0 }, { 100, 40 }, "" },           // between A's right edge and B's left edge
        { { 15, 115 }, { 16, 116 }, "C" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.down.toString() + " -> " + c.now.toString());
        start();
        drag (c.down, c.now);
        EXPECT_EQ (selector->selectionRect, Rectangle<int> (c.down.roundToInt(), c.now.roundToInt()));
        EXPECT_EQ (preselected(), c.caught);
        release (c.down, c.now);
        EXPECT_EQ (selector->getParentComponent(), nullptr);
        EXPECT_EQ (selected(), c.caught);
        EXPECT_EQ (preselected(), "");
        // getLast() on an empty array gives an empty result, which would pass for an empty catch
        // even if the listener had heard nothing.
        ASSERT_FALSE (ended.isEmpty());
        EXPECT_EQ (ended.getLast().size(), c.caught.length());
    }
}

TEST_F (InspectableSelectorTest, ReleaseReplacesTheSelectionOrAddsToIt)
{
    struct Case { bool clearAtStart; Point<float> down, now; String result; int caught; };
    // C is selected beforehand in each case. Without clearing, A and B are appended to it, yet the
    // listener still hears only of the 2 views caught.
    const Case cases[] = {
        { true, { 0, 0 }, { 105, 15 }, "AB", 2 },
        { false, { 0, 0 }, { 105, 15 }, "CAB", 2 },
        { true, { 250, 150 }, { 300, 200 }, "", 0 },     // an empty catch with a band clears the selection
        { false, { 250, 150 }, { 300, 200 }, "C", 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE ((int) c.clearAtStart);
        selection->selectInspectable (&objC);
        start (c.clearAtStart);
        drag (c.down, c.now);
        release (c.down, c.now);
        EXPECT_EQ (selected(), c.result);
        ASSERT_FALSE (ended.isEmpty());
        EXPECT_EQ (ended.getLast().size(), c.caught);
    }
}

TEST_F (InspectableSelectorTest, ABandDraggedBackToItsStartSelectsNothing)
{
    selection->selectInspectable (&objC);
    start();
    drag ({ 0, 0 }, { 120, 20 });
    EXPECT_EQ (preselected(), "AB");
    drag ({ 0, 0 }, { 0, 0 });
    EXPECT_EQ (preselected(), "");
    // A band of no size counts as no lasso: C stays selected although clearAtStart is true. A real
    // band that catches nothing clears the selection instead.
    release ({ 0, 0 }, { 0, 0 });
    EXPECT_EQ (selected(), "C");
    EXPECT_TRUE (ended.isEmpty());
    EXPECT_EQ (selector->getParentComponent(), nullptr);
}

TEST_F (InspectableSelectorTest, EventsFromAChildMoveTheBandButNotThePreselection)
{
    start();
    selector->mouseDrag (event ({ 0, 0 }, { 120, 20 }, &subPanel));
    EXPECT_EQ (selector->selectionRect, Rectangle<int> (0, 0, 120, 20));
    EXPECT_EQ (preselected(), "");
}

TEST_F (InspectableSelectorTest, ViewsAndObjectsGoneDuringTheLassoAreSkipped)
{
    auto gone = std::make_unique<ControllableContainer> ("Gone");
    auto goneView = std::make_unique<Component>();
    goneView->setBounds (200, 10, 20, 20);
    panel.addAndMakeVisible (*goneView);
    selector->startSelection (&panel, { &a, goneView.get(), &b }, { &objA, gone.get(), nullptr }, nullptr, true);

    gone.reset();
    goneView.reset();
    // The band covers all three views' places, so B is left out for its null object and not for
    // its position.
    drag ({ 0, 0 }, { 390, 290 });
    release ({ 0, 0 }, { 390, 290 });
    EXPECT_EQ (selected(), "A");
}

TEST_F (InspectableSelectorTest, PaintsTheBandInLightBlueWithADarkerOutline)
{
    start();
    drag ({ 10, 10 }, { 50, 40 });
    Image canvas (Image::ARGB, 100, 100, true);
    {
        Graphics g (canvas);
        selector->paint (g);
    }
    const auto inside = canvas.getPixelAt (30, 25), edge = canvas.getPixelAt (10, 25), outside = canvas.getPixelAt (70, 70);
    EXPECT_EQ (outside.getAlpha(), 0);
    // 51 is 20% of 255. ARGB images store colour multiplied by alpha, so one stored step here is
    // 255 / 51 = 5 levels, and reading back can be off by 2 or 3.
    EXPECT_NEAR (inside.getAlpha(), 51, 2);
    EXPECT_NEAR (inside.getRed(), 104, 3);
    EXPECT_NEAR (inside.getGreen(), 195, 3);
    EXPECT_NEAR (inside.getBlue(), 252, 3);
    EXPECT_GT (edge.getAlpha(), 150);
    EXPECT_LT (edge.getBlue(), inside.getBlue());

    // No band, nothing drawn.
    drag ({ 10, 10 }, { 10, 40 });
    Image empty (Image::ARGB, 100, 100, true);
    {
        Graphics g (empty);
        selector->paint (g);
    }
    // The band is 0 wide and 30 high, and this pixel lies on the line where an outline would have
    // shown.
    EXPECT_EQ (empty.getPixelAt (10, 25).getAlpha(), 0);
}

TEST_F (InspectableSelectorTest, GoesWithTheMainSelectionManager)
{
    start();
    selection.reset();
    EXPECT_EQ (InspectableSelector::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (InspectableSelector::getInstance(), nullptr);
    EXPECT_EQ (panel.getNumChildComponents(), 3);
}
} // namespace
