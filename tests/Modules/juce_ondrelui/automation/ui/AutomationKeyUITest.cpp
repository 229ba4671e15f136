/*
 * Checks one key's view in the timeline: the handle on the key, the easing curve that starts
 * there, the easing menu and the call-out for exact values. Changing the easing type replaces the
 * curve component inside the view, so the tests fetch it again after each change. Positions are
 * pixels of a 200 x 100 key area showing positions 0..10 and values 0..1, with value 1 at the top.
 */
#include <gtest/gtest.h>
#include "TimelineFixture.h"

using namespace juce;
using namespace lumivar::test;

TEST (AutomationKeyUI, HandleSitsOnTheKeyAndIsColouredByItsState)
{
    TimelineWorld w ({ { 2, 0.5f }, { 6, 0.25f } });
    auto* view = w.view (0);
    // Position 2 is x = 40 and value 0.5 is y = 50; a 14-px box centred there starts at (33, 43).
    const auto handleInKeys = w.keys().getLocalArea (view, view->handle.getBounds());
    EXPECT_EQ (handleInKeys, Rectangle<int> (33, 43, 14, 14));

    struct Case { bool selected, preselected; Colour colour; };
    // Selected takes precedence over preselected, so the first two rows expect the same colour.
    const Case cases[] = {
        { true,  false, Colour ((uint8) 255, (uint8) 146, (uint8) 47) },
        { true,  true,  Colour ((uint8) 255, (uint8) 146, (uint8) 47) },
        { false, true,  Colour ((uint8) 104, (uint8) 195, (uint8) 252) },
        { false, false, Colour ((uint8) 102, (uint8) 102, (uint8) 102) },
    };

    for (auto& c : cases)
    {
        if (c.selected)
            w.key (0)->select();
        else
            w.key (0)->deselect();
        w.key (0)->setPreselected (c.preselected);

        // The painted dot's centre carries the state colour.
        auto image = view->handle.createComponentSnapshot (view->handle.getLocalBounds());
        // Pixel (7, 7) is the middle of the 14-px handle, away from its blended edge.
        EXPECT_EQ (image.getPixelAt (7, 7).getARGB(), c.colour.getARGB()) << c.selected << c.preselected;
        EXPECT_EQ (AutomationKeyHandle::stateColour (c.selected, c.preselected), c.colour);
    }
}

TEST (AutomationKeyUI, EasingMenuListsTheNineTypesAndAChoiceIsOneUndoStep)
{
    TimelineWorld w ({ { 0, 0 }, { 10, 1 } });
    auto* view = w.view (0);

    StringArray names;
    const auto menu = view->createEasingMenu();
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();
        names.add (String (item.itemID) + (item.isTicked ? "*" : "") + item.text);
    }
    // Ids are the type's index plus one and the star marks the current type. The order matters, as
    // both the menu result and the Ctrl cycle depend on it.
    EXPECT_EQ (names.joinIntoString (","), "1*Linear,2Bezier,3Hold,4Sine,5Elastic,6Bounce,7Steps,8Noise,9Perlin");

    view->handleEasingMenuResult (4);
    EXPECT_EQ (w.key (0)->easingType->getValueKey(), "Sine");
    EXPECT_NE (dynamic_cast<SineEasingUI*> (view->easingUI.get()), nullptr) << "the curve is replaced at once";
    EXPECT_TRUE (w.key (0)->easing->isSelected) << "the new easing is selected";
    ASSERT_EQ (w.undoSteps(), 1);

    // Undo has to bring back the matching curve component as well as the type, otherwise the view
    // would go on drawing a sine for a linear easing.
    w.undo().undo();
    EXPECT_EQ (w.key (0)->easingType->getValueKey(), "Linear");
    EXPECT_NE (dynamic_cast<LinearEasingUI*> (view->easingUI.get()), nullptr);

    view->handleEasingMenuResult (0);
    // Id 0 is JUCE's result for a dismissed menu; 10 is one past the nine types and must not be
    // used as an index.
    view->handleEasingMenuResult (10);
    EXPECT_EQ (w.key (0)->easingType->getValueKey(), "Linear") << "dismissed or unknown entries change nothing";
}

TEST (AutomationKeyUI, CtrlPressOnTheCurveCyclesTheTypeWithUndo)
{
    TimelineWorld w ({ { 0, 0, Easing::BOUNCE }, { 10, 1 } });
    auto* view = w.view (0);
    // A function rather than a stored pointer: each type change deletes the old component, and a
    // kept pointer would dangle.
    const auto onCurve = [&] { return view->easingUI.get(); };

    w.send (*onCurve(), TimelineMouse::down, { 100, 50 }, leftWith (ModifierKeys::ctrlModifier));
    EXPECT_EQ (w.key (0)->easingType->getValueKey(), "Steps");
    EXPECT_NE (dynamic_cast<GenericEasingUI*> (onCurve()), nullptr);

    w.key (0)->easingType->setValueWithKey ("Perlin");
    // Drops the steps made so far, so the single step counted below is the one from the second
    // press.
    w.undo().clearUndoHistory();
    w.send (*onCurve(), TimelineMouse::down, { 100, 50 }, leftWith (ModifierKeys::ctrlModifier));
    EXPECT_EQ (w.key (0)->easingType->getValueKey(), "Linear") << "loops past the last type";
    EXPECT_TRUE (w.key (0)->easing->isSelected);

    ASSERT_EQ (w.undoSteps(), 1);
    w.undo().undo();
    EXPECT_EQ (w.key (0)->easingType->getValueKey(), "Perlin");
}

TEST (AutomationKeyUI, OnlyTheHandleAndTheCurveTakeClicks)
{
    TimelineWorld w ({ { 1, 0.2f }, { 6, 0.8f } });
    struct Case { int view; Point<int> keysPixel; bool hit; const char* why; };
    // The segment runs from (20, 80) to (120, 20), so its middle is (70, 50). Misses have to fall
    // through, because each view is a full-height strip that would otherwise keep clicks from the
    // key area behind it.
    const Case cases[] = {
        { 0, { 20, 80 },  true,  "first key's handle" },
        { 0, { 70, 50 },  true,  "middle of the curve" },
        { 0, { 70, 10 },  false, "above the curve" },
        { 0, { 70, 95 },  false, "below the curve" },
        { 1, { 120, 20 }, true,  "last key's handle" },
        { 1, { 120, 60 }, false, "the last key's strip has no curve" },
    };

    for (auto& c : cases)
    {
        auto* view = w.view (c.view);
        const auto p = w.in (*view, c.keysPixel);
        EXPECT_EQ (view->hitTest (p.x, p.y), c.hit) << c.why;
    }
}

TEST (AutomationKeyUI, KeyEditCalloutStacksPositionOverValue)
{
    TimelineWorld w ({ { 1, 0.2f } });
    AutomationKeyUI::KeyEditCalloutComponent callout (w.key (0));
    EXPECT_EQ (callout.getBounds(), Rectangle<int> (0, 0, 160, 50));
    EXPECT_EQ (callout.positionEditor->inspectable.get(), w.key (0)->position);
    EXPECT_EQ (callout.valueEditor->inspectable.get(), w.key (0)->value);

    struct Case { int w, h; Rectangle<int> position, value; };
    // Only x, y and width are compared, since the check sets every height to 0. In the 3-px case
    // the two 2-px margins exceed the width, which must end at 0 rather than -1.
    const Case cases[] = {
        { 160, 50, { 2, 2, 156, 21 }, { 2, 27, 156, 19 } },
        { 160, 10, { 2, 2, 156, 6 },  { 2, 12, 156, 0 } },
        { 3, 2,    { 2, 2, 0, 0 },    { 2, 4, 0, 0 } },
    };
    // Parameter editors keep a row height of their own: the call-out places them.
    auto placement = [] (Component& c) { return c.getBounds().withHeight (0); };
    for (auto& c : cases)
    {
        callout.setSize (c.w, c.h);
        EXPECT_EQ (placement (*callout.positionEditor), c.position.withHeight (0)) << c.w << "x" << c.h;
        EXPECT_EQ (placement (*callout.valueEditor), c.value.withHeight (0)) << c.w << "x" << c.h;
    }
}
