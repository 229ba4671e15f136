/*
 * Clicks on a curve inside an Inspector and checks what the Inspector shows afterwards, for the
 * case where the clicked view is deleted during its own mouse handler. Each case builds a scripted
 * curve and an Inspector, waits for the key views to be laid out, clicks one target, then checks
 * the inspected object, the selection and the key count. After the click only the model and the
 * Inspector are consulted, as the views may be gone.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/automation/ui/AutomationUI.h>
#include "Modules/juce_ondrelui/inspectable/InspectorClickWorld.h"

using namespace juce;
using namespace lumivar::test;

// A curve shown in the Inspector, clicked with the X pointer: a click that
// selects a segment or a key makes the Inspector show that instead, and the
// view clicked is deleted inside its own handler.
namespace
{
    /** A curve a script added to its container, its first segment of the given easing. */
    struct ScriptCurve
    {
        // The second key sits at the curve's full length, so the first segment spans the whole
        // area and offers a wide target.
        explicit ScriptCurve (int easing)
        {
            script.addChildContainer (curve, true);
            curve->addKey (0.0f, 0.2f, false)->setEasing (easing);
            curve->addKey (curve->length->floatValue(), 0.8f, false);
        }

        ControllableContainer script { "Script" };
        Automation* curve = new Automation ("Curve");
    };
}

TEST (AutomationClickLifetimeWindow, ClicksOnACurveShownInTheInspector)
{
    struct Case
    {
        const char* what;
        int easing;
        // Targets are looked up by function because the views do not exist when the table is
        // built. The lambdas capture nothing, which lets them convert to plain function pointers.
        Component* (*target) (AutomationUIKeys&);
        int clicks;
        Inspectable* (*shownAfter) (ScriptCurve&);
        int keysAfter;
    };

    auto segment = [] (AutomationUIKeys& k) -> Component* { return k.itemViews[0]->easingUI.get(); };
    auto firstEasing = [] (ScriptCurve& s) -> Inspectable* { return s.curve->getItemAt (0)->easing.get(); };
    const Case cases[] = {
        { "a linear segment selects its easing", Easing::LINEAR, segment, 1, firstEasing, 2 },
        { "a bezier segment selects its easing", Easing::BEZIER, segment, 1, firstEasing, 2 },
        { "a sine segment selects its easing", Easing::SINE, segment, 1, firstEasing, 2 },
        { "a steps segment selects its easing", Easing::STEPS, segment, 1, firstEasing, 2 },
        { "a key handle selects its key", Easing::BEZIER, [] (AutomationUIKeys& k) -> Component* { return &k.itemViews[0]->handle; }, 1,
          [] (ScriptCurve& s) -> Inspectable* { return s.curve->getItemAt (0); }, 2 },
        { "a double-click on the empty key area inserts a key", Easing::BEZIER, [] (AutomationUIKeys& k) -> Component* { return &k; }, 2,
          [] (ScriptCurve& s) -> Inspectable* { return &s.script; }, 3 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Declared before the Inspector world, so the curve outlives the views showing it.
        ScriptCurve scene (c.easing);
        InspectorClickWorld w;
        auto* keys = w.inspect<AutomationUIKeys> (scene.script);
        ASSERT_NE (keys, nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return keys->itemViews.size() == 2 && keys->getWidth() > 100; }));
        ASSERT_TRUE (drainMessages());

        // From here keys may dangle and must not be used again.
        ASSERT_TRUE (w.clickOn (*c.target (*keys), c.clicks));
        auto* expected = c.shownAfter (scene);
        EXPECT_TRUE (pumpUntil ([&] { return w.inspects (expected) && scene.curve->getNumItems() == c.keysAfter; }, 10000));
        EXPECT_TRUE (w.selection.getSelectedInspectables() == Array<Inspectable*> { expected });
        // Runs whatever the click left in the queue, so that a late message to a deleted view
        // would show up in this case.
        EXPECT_TRUE (drainMessages());
    }
}
