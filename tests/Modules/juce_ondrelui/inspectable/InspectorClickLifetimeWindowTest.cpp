#include <gtest/gtest.h>
#include <juce_ondrelui/automation/curve2d/ui/Curve2DUI.h>
#include <juce_ondrelui/automation/curves/ui/GradientColorUI.h>
#include <juce_ondrelui/controllable/parameter/ui/FloatSliderUI.h>
#include <juce_ondrelui/controllable/parameter/ui/FloatParameterLabelUI.h>
#include <juce_ondrelui/controllable/parameter/ui/TriggerButtonUI.h>
#include "Modules/juce_ondrelui/automation/curve2d/Curve2DFixture.h"
#include "Modules/juce_ondrelui/inspectable/InspectorClickWorld.h"

using namespace juce;
using namespace lumivar::test;

// Presses inside the Inspector whose first effect deletes the view pressed: a
// selection that makes the Inspector build its editor again, or a value or a
// trigger whose object grows a parameter, which builds its editor's rows again.
namespace
{
    /** An object that gains a parameter whenever its "Steps" changes or its "Add step" fires. */
    struct GrowingObject : public ControllableContainer
    {
        explicit GrowingObject (int stepsUI) : ControllableContainer ("Effect")
        {
            // Away from its default, so that a reset changes it.
            steps = new FloatParameter ("Steps", "", 0.0, 0.0, 1.0);
            steps->setValue (0.5);
            steps->defaultUI = (FloatParameter::UIType) stepsUI;
            addControllable (steps);
            addStep = addTrigger ("Add step", "");
        }

        void onOwnParameterChanged (Parameter* p) override    { if (p == steps) grow(); }
        void onOwnTriggerFired (Trigger* t) override          { if (t == addStep) grow(); }
        void grow()                                           { addControllable (new FloatParameter ("Step " + String (++grown), "", 0.0, 0.0, 1.0)); }

        FloatParameter* steps = nullptr;
        Trigger* addStep = nullptr;
        int grown = 0;
    };

    /** What one case shows, where it presses, and whether the press took effect. */
    struct Scene
    {
        virtual ~Scene() = default;
        virtual Inspectable& shown() = 0;
        virtual Component* target (Component& editor) = 0;
        virtual bool done (InspectorClickWorld&) = 0;
    };

    /** The part of a view that takes its presses. */
    Component* pressedPart (Component* view)                    { return view; }
    Component* pressedPart (FloatParameterLabelUI* view)        { return view != nullptr ? &view->valueLabel : nullptr; }

    template <class View>
    struct GrowingScene : public Scene
    {
        explicit GrowingScene (int stepsUI) : object (stepsUI) {}
        Inspectable& shown() override                       { return object; }
        Component* target (Component& editor) override      { return pressedPart (findChild<View> (&editor)); }
        bool done (InspectorClickWorld& w) override
        {
            return object.grown == 1 && w.inspects (&object) && findChild<View> (&w.inspector) != nullptr;
        }

        GrowingObject object;
    };

    struct Curve2DScene : public Scene
    {
        Curve2DScene()
        {
            addCurveKey (curve, { -1.0f, 0.5f }, Easing2D::BEZIER);
            addCurveKey (curve, { 1.0f, -0.5f }, Easing2D::BEZIER);
        }
        Inspectable& shown() override                       { return curve; }
        Component* target (Component& editor) override
        {
            auto* ui = findChild<Curve2DUI> (&editor);
            return ui != nullptr && ui->getItemViewsCopy().size() == 2 ? ui->getItemViewsCopy()[0]->easingUI.get() : nullptr;
        }
        bool done (InspectorClickWorld& w) override
        {
            return w.inspector.currentInspectables == Array<Inspectable*> { &curve, curve.getItemAt (0)->easing.get() };
        }

        Curve2D curve;
    };

    /** A gradient or a 2D curve inside another object's editor. */
    struct GradientScene : public Scene
    {
        GradientScene()                                     { holder.addChildContainer (gradient, true); }
        Inspectable& shown() override                       { return holder; }
        Component* target (Component& editor) override
        {
            auto* ui = findChild<GradientColorUI> (&editor);
            key = ui != nullptr ? ui->getKey() : nullptr;
            return ui;
        }
        bool done (InspectorClickWorld& w) override
        {
            return key != nullptr && w.inspects (key) && w.selection.getSelectedInspectables() == Array<Inspectable*> { key };
        }

        ControllableContainer holder { "Look" };
        GradientColorManager* gradient = new GradientColorManager();
        GradientColor* key = nullptr;
    };

    struct Curve2DPlaneScene : public Scene
    {
        Curve2DPlaneScene()
        {
            holder.addChildContainer (curve, true);
            addCurveKey (*curve, { -1.0f, 0.5f });
            addCurveKey (*curve, { 1.0f, -0.5f });
        }
        Inspectable& shown() override                       { return holder; }
        Component* target (Component& editor) override      { return findChild<Curve2DUI> (&editor); }
        bool done (InspectorClickWorld& w) override         { return w.inspects (curve); }

        ControllableContainer holder { "Path" };
        Curve2D* curve = new Curve2D();
    };
}

TEST (InspectorClickLifetimeWindow, APressThatDeletesTheViewPressedTakesEffectAndTouchesNothingAfter)
{
    struct Case
    {
        const char* what;
        std::unique_ptr<Scene> (*make)();
        const char* keys;   // held during the click, for xdotool
    };

    const Case cases[] = {
        { "a shift-click on a segment of a 2D curve adds its easing to the selection",
          [] { return std::unique_ptr<Scene> (new Curve2DScene()); }, "shift" },
        { "a click on a colour key of a gradient selects the key",
          [] { return std::unique_ptr<Scene> (new GradientScene()); }, "" },
        { "a click on the plane of a 2D curve selects the curve",
          [] { return std::unique_ptr<Scene> (new Curve2DPlaneScene()); }, "" },
        { "a ctrl-click on a slider resets a value that adds a parameter",
          [] { return std::unique_ptr<Scene> (new GrowingScene<FloatSliderUI> (FloatParameter::SLIDER)); }, "ctrl" },
        { "a ctrl-click on a value label resets a value that adds a parameter",
          [] { return std::unique_ptr<Scene> (new GrowingScene<FloatParameterLabelUI> (FloatParameter::LABEL)); }, "ctrl" },
        { "a click on a trigger fires one that adds a parameter",
          [] { return std::unique_ptr<Scene> (new GrowingScene<TriggerButtonUI> (FloatParameter::SLIDER)); }, "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto scene = c.make();
        InspectorClickWorld w;
        auto* editor = w.inspect<InspectableEditor> (scene->shown());
        ASSERT_NE (editor, nullptr);
        Component* target = nullptr;
        ASSERT_TRUE (pumpUntil ([&] { return (target = scene->target (*editor)) != nullptr && target->isShowing() && target->getWidth() > 0; }));
        ASSERT_TRUE (drainMessages());

        const auto at = w.screenPointOn (*target);
        ASSERT_TRUE (at.has_value());
        clickPointer (*at, 1, c.keys);
        EXPECT_TRUE (pumpUntil ([&] { return scene->done (w); }, 10000));
        EXPECT_TRUE (drainMessages());
    }
}
