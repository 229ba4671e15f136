#include <gtest/gtest.h>
#include "TimelineFixture.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** A parameter in animation mode: its play thread moves the curve's
        "Position" and "Value" off the message thread. */
    struct Playing
    {
        Playing()
        {
            param = new FloatParameter ("Dimmer", "", 0.4, 0.0, 1.0);
            owner.addControllable (param);
            param->setControlMode (Parameter::AUTOMATION);
        }

        ~Playing()
        {
            if (auto* pa = automation())
                pa->stopPlaying();
        }

        ParameterNumberAutomation* automation()   { return dynamic_cast<ParameterNumberAutomation*> (param->getAutomation()); }

        WidgetCleanup cleanup;
        ScopedMainEngine engine;
        ControllableContainer owner { "Owner" };
        FloatParameter* param;
    };
}

TEST (AutomationUIConcurrency, PlayThreadMovesOnlyTheCursorOnTheNextTick)
{
    Playing playing;
    auto* pa = playing.automation();
    ASSERT_NE (pa, nullptr);

    AutomationUI ui (&pa->automation);
    ui.setSize (200, 100);
    auto& keys = *ui.keys;

    Array<Rectangle<int>> keyBounds;
    for (auto* v : keys.getItemViewsCopy())
        keyBounds.add (v->getBounds());

    // What the layout asked for is taken; from here only the play thread acts.
    ui.keysNeedRepaint = false;
    ui.overlayNeedsRepaint = false;
    ui.repaintRequested = false;
    const auto cursorAtStart = ui.cursorLayer.getBounds();

    bool keysOrOverlayAsked = false;
    const bool moved = pumpUntil ([&]
    {
        keysOrOverlayAsked = keysOrOverlayAsked || ui.keysNeedRepaint || ui.overlayNeedsRepaint;
        ui.onUITimer();
        return ui.cursorLayer.getBounds() != cursorAtStart;
    }, 20000);

    ASSERT_TRUE (moved) << "position changes on the play thread reach the cursor";
    EXPECT_FALSE (keysOrOverlayAsked) << "position and value only move the cursor and the value band";
    EXPECT_EQ (ui.cursorLayer.getWidth(), AutomationUI::cursorSize);

    auto views = keys.getItemViewsCopy();
    ASSERT_EQ (views.size(), keyBounds.size());
    for (int i = 0; i < views.size(); ++i)
        EXPECT_EQ (views[i]->getBounds(), keyBounds[i]) << "no relayout from the play thread's events";

    // Stopped, the last events delivered and one tick later the cursor sits at the final position and value.
    pa->stopPlaying();
    pumpMessagesFor (50);
    ui.repaintRequested = true;
    ui.onUITimer();
    const Point<int> expected (keys.xForPosition (pa->automation.position->floatValue()),
                               keys.yForValue (pa->automation.value->floatValue()));
    EXPECT_EQ (ui.cursorLayer.getBounds().getCentre(), expected);
    EXPECT_EQ (ui.valueY, expected.y);
}
