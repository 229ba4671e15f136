/*
 * Works an Inspector with the X pointer and typed text, and waits for each action to take effect
 * although it rebuilds the editor under it. A Scene or TypedScene owns the objects shown, finds
 * what to act on and tells when the effect has landed. The rebuilds come from a GrowingObject
 * adding parameters, from a changed selection or from a list that re-sorts. Scenes and objects are
 * declared before the world, whose destructor clears the selection and the Inspector while they
 * still exist. Views found before an action are not used after it: the checks look in the
 * Inspector's current editor.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/automation/curve2d/ui/Curve2DUI.h>
#include <juce_ondrelui/automation/curves/ui/GradientColorUI.h>
#include <juce_ondrelui/controllable/parameter/ui/FloatSliderUI.h>
#include <juce_ondrelui/controllable/parameter/ui/DoubleSliderUI.h>
#include <juce_ondrelui/controllable/parameter/ui/FloatParameterLabelUI.h>
#include <juce_ondrelui/controllable/parameter/ui/FloatStepperUI.h>
#include <juce_ondrelui/controllable/parameter/ui/StringParameterUI.h>
#include <juce_ondrelui/controllable/parameter/ui/TimeLabel.h>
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
    /** A float "Steps" of the given widget kind, away from its default so that a reset changes it. */
    Parameter* floatSteps (int stepsUI, double maximum = 1.0)
    {
        auto* steps = new FloatParameter ("Steps", "", 0.0, 0.0, maximum);
        // Set before the parameter has a parent, so this change does not count as growth. A reset
        // then takes it from 0.5 to its default 0.
        steps->setValue (0.5);
        steps->defaultUI = (FloatParameter::UIType) stepsUI;
        return steps;
    }

    /** An object that gains a parameter whenever its "Steps" changes or its "Add step" fires. */
    struct GrowingObject : public ControllableContainer
    {
        explicit GrowingObject (int stepsUI) : GrowingObject (floatSteps (stepsUI)) {}

        explicit GrowingObject (Parameter* grownBy) : ControllableContainer ("Effect"), steps (grownBy)
        {
            addControllable (steps);
            addStep = addTrigger ("Add step", "");
        }

        // Only a change of steps counts; a change of a parameter added by grow() adds nothing
        // further.
        void onOwnParameterChanged (Parameter* p) override    { if (p == steps) grow(); }
        void onOwnTriggerFired (Trigger* t) override          { if (t == addStep) grow(); }
        void grow()                                           { addControllable (new FloatParameter ("Step " + String (++grown), "", 0.0, 0.0, 1.0)); }

        Parameter* steps = nullptr;
        Trigger* addStep = nullptr;
        int grown = 0;
    };

    /** What one case shows, where it presses, and whether the press took effect. */
    struct Scene
    {
        virtual ~Scene() = default;
        virtual Inspectable& shown() = 0;
        // Asked again and again until it gives a view, so it returns null while the editor has not
        // built it yet.
        virtual Component* target (Component& editor) = 0;
        // Polled after the press, when the view pressed may be gone, so it goes by the objects and
        // the current editor.
        virtual bool done (InspectorClickWorld&) = 0;
    };

    /** The part of a view that takes its presses. */
    Component* pressedPart (Component* view)                    { return view; }
    // Picked by overload resolution when View is a FloatParameterLabelUI: the inner valueLabel is
    // what gets pressed. Null passes through, for an editor not built yet.
    Component* pressedPart (FloatParameterLabelUI* view)        { return view != nullptr ? &view->valueLabel : nullptr; }

    template <class View>
    struct GrowingScene : public Scene
    {
        explicit GrowingScene (int stepsUI) : object (stepsUI) {}
        Inspectable& shown() override                       { return object; }
        Component* target (Component& editor) override      { return pressedPart (findChild<View> (&editor)); }
        bool done (InspectorClickWorld& w) override
        {
            // Exactly one growth, the same object still shown, and a View found again, searched
            // for in the Inspector as it stands now.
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
            // The size is checked first, so [0] is not read before both key views exist.
            return ui != nullptr && ui->getItemViewsCopy().size() == 2 ? ui->getItemViewsCopy()[0]->easingUI.get() : nullptr;
        }
        bool done (InspectorClickWorld& w) override
        {
            // Order counts in this comparison: the curve selected first, then the easing that
            // shift added.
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
            // The view may be gone when done() runs, so the key is remembered here; a null key
            // makes done() false.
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
        // screenPointOn() looks for a spot where the Curve2DUI itself is hit, so the press lands
        // on the bare plane and not on a child view.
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
        // A plain function pointer, so the lambdas capture nothing; each builds a new scene for
        // its own case.
        std::unique_ptr<Scene> (*make)();
        const char* keys;   // held during the click, for xdotool
    };

    // The scenes under ctrl start from 0.5, so the reset to 0 is a real change. The trigger's
    // object has a slider as well, but there the press goes to "Add step".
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
        // Looks the target up on each round, since the editor may build it late, and waits until
        // it has a width, without which there is no point to press.
        ASSERT_TRUE (pumpUntil ([&] { return (target = scene->target (*editor)) != nullptr && target->isShowing() && target->getWidth() > 0; }));
        ASSERT_TRUE (drainMessages());

        const auto at = w.screenPointOn (*target);
        ASSERT_TRUE (at.has_value());
        clickPointer (*at, 1, c.keys);
        EXPECT_TRUE (pumpUntil ([&] { return scene->done (w); }, 10000));
        // Runs whatever the press left queued while the world still stands, so a late use of the
        // deleted view would happen here.
        EXPECT_TRUE (drainMessages());
    }
}


namespace
{
    /** What a typed case shows and types into, and whether the value it typed
        built the editor's rows again. */
    struct TypedScene
    {
        virtual ~TypedScene() = default;
        virtual Inspectable& shown() = 0;
        // Belongs to the object shown, not to its editor, so the reference stays valid through the
        // rebuild.
        virtual Parameter& typedInto() = 0;
        virtual bool rebuilt() = 0;
    };

    /** An object that grows a parameter at each change of the one typed into. */
    struct GrowingTypedScene : public TypedScene
    {
        explicit GrowingTypedScene (Parameter* typed) : object (typed) {}
        Inspectable& shown() override       { return object; }
        Parameter& typedInto() override     { return *object.steps; }
        bool rebuilt() override             { return object.grown == 1; }

        GrowingObject object;
    };

    /** An item of a list sorted by its number: a new number moves it, and the
        list's editor builds its item editors again. */
    struct NumberedThing : public BaseItem
    {
        explicit NumberedThing (int n) : BaseItem ("Thing " + String (n))
        {
            number = new IntParameter ("Number", "", n, 0, 100);
            addControllable (number);
        }

        void onOwnParameterChangedInternal (Parameter* p) override
        {
            // Does nothing while the item is in no list, as the cast of a null parent gives null.
            // Other parameters of the item do not re-sort.
            if (auto* list = dynamic_cast<BaseManager<NumberedThing>*> (parentContainer.get()); list != nullptr && p == number)
                list->reorderItem (this);
        }

        IntParameter* number = nullptr;
    };

    struct SortedTypedScene : public TypedScene
    {
        SortedTypedScene()
        {
            things.selectItemOnAdd = false;
            // A negative result puts a before b. With 1 and 2 the first item leads; once 7 is
            // typed into it, 7 - 2 = 5 is positive and it moves to index 1, which rebuilt() looks
            // for.
            things.sortComparator.compareFunction = [] (NumberedThing* a, NumberedThing* b) { return a->number->intValue() - b->number->intValue(); };
            first = things.addItem (new NumberedThing (1), var(), false);
            things.addItem (new NumberedThing (2), var(), false);
        }
        Inspectable& shown() override       { return things; }
        Parameter& typedInto() override     { return *first->number; }
        bool rebuilt() override             { return things.items.indexOf (first) == 1; }

        BaseManager<NumberedThing> things { "Things" };
        NumberedThing* first = nullptr;
    };

    /** The text box of a number box: its slider's value box. */
    Label* valueBoxOf (FloatStepperUI* stepper)     { return stepper != nullptr ? findChild<Label> (stepper->slider.get()) : nullptr; }
    // For the sorted list this has to be the box of its first item, as typedInto() gives that
    // item's number.
    Label* firstNumberBox (Component& editor)       { return valueBoxOf (findChild<FloatStepperUI> (&editor)); }

    template <class View>
    Label* valueLabelOf (Component& editor)
    {
        auto* view = findChild<View> (&editor);
        return view != nullptr ? &view->valueLabel : nullptr;
    }

    /** A row beside the Inspector that selects another object when pressed, as a list does. */
    struct OtherObjectRow : public Component
    {
        OtherObjectRow (InspectableSelectionManager& s, Inspectable& i) : selection (s), other (i) {}
        void paint (Graphics& g) override               { g.fillAll (Colours::darkgrey); }
        // Selects on the press and not on the release, so the selection changes in the same
        // mouse-down that commits the text.
        void mouseDown (const MouseEvent&) override     { selection.selectInspectable (&other); }

        InspectableSelectionManager& selection;
        Inspectable& other;
    };
}

// Text typed into a value box and committed by a click elsewhere, the way a
// label commits: from the click's mouse-down, before the click goes anywhere.
// The value builds the editor's rows again (its object grows, or its list
// re-sorts) while the box's own commit is still running; the click may then
// select another object. A save or a quit commits it the same way first.
TEST (InspectorClickLifetimeWindow, TypedTextCommittedByAClickElsewhereOrASaveTouchesNothingOfTheRebuiltEditor)
{
    auto growing = [] (Parameter* typed) { return std::unique_ptr<TypedScene> (new GrowingTypedScene (typed)); };

    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<TypedScene>()> make;
        Label* (*box) (Component& editor);
        // 1 where a single click opens the text editor, 2 where it takes a double-click.
        int clicksToOpen;
        const char* typed;
        // Must differ from the starting value, or nothing changes and the rows are not built
        // again.
        var expected;
    };

    // The widget interprets the typed text: "2*4" becomes 8, and "1:30" becomes 1 * 60 + 30 = 90.
    // The maximum given to floatSteps leaves room for them, 100 for the 8 and 1000 for the 90.
    // Typing 3 into X leaves Y at 0.
    const Case cases[] = {
        { "an int's number box", [=] { return growing (new IntParameter ("Steps", "", 2, 0, 100)); },
          firstNumberBox, 1, "7", 7 },
        { "a float's number box, an expression typed", [=] { return growing (floatSteps (FloatParameter::STEPPER, 100.0)); },
          firstNumberBox, 1, "2*4", 8.0 },
        { "an item's number, which re-sorts its list", [] { return std::unique_ptr<TypedScene> (new SortedTypedScene()); },
          firstNumberBox, 1, "7", 7 },
        { "the X box of a 2D point without a range", [=] { return growing (new Point2DParameter ("Steps", "")); },
          [] (Component& e)
          {
              auto* point = findChild<DoubleSliderUI> (&e);
              // If xUI is some other widget, the cast gives null, valueBoxOf() passes it on, and
              // the wait for the box fails.
              return point != nullptr ? valueBoxOf (dynamic_cast<FloatStepperUI*> (point->xUI)) : nullptr;
          }, 1, "3", var (Array<var> { 3.0, 0.0 }) },
        { "a float's value label", [=] { return growing (floatSteps (FloatParameter::LABEL)); },
          valueLabelOf<FloatParameterLabelUI>, 2, "0.25", 0.25 },
        { "a time label", [=] { return growing (floatSteps (FloatParameter::TIME, 1000.0)); },
          valueLabelOf<TimeLabel>, 2, "1:30", 90.0 },
        { "a name's text field", [=] { return growing (new StringParameter ("Steps", "", "Wash")); },
          valueLabelOf<StringParameterUI>, 1, "Spot", "Spot" },
    };

    for (auto& c : cases)
    {
        // Seven cases by three commits make 21 runs, each with a new scene and world. An ASSERT
        // that fails returns from the whole test, so the remaining runs are skipped.
        for (const auto* commit : { "a click on the Inspector", "a click selecting another object", "a save's commit" })
        {
            SCOPED_TRACE (String (c.what) + ", committed by " + commit);
            // These compare with the loop's own words, so a text changed there must be changed
            // here too, or the run silently takes another path.
            const bool clickSelectsAnother = String (commit) == "a click selecting another object";
            const bool clicked = String (commit) != "a save's commit";
            auto scene = c.make();
            auto& typedInto = scene->typedInto();
            ControllableContainer other ("Other");
            InspectorClickWorld w;
            OtherObjectRow row (w.selection, other);
            w.window.addAndMakeVisible (row);
            row.setBounds (0, 0, 150, w.window.getHeight());
            w.inspector.setBounds (w.window.getLocalBounds().withTrimmedLeft (150));
            ASSERT_TRUE (focusWindow (w.window));

            auto* editor = w.inspect<InspectableEditor> (scene->shown());
            ASSERT_NE (editor, nullptr);
            Label* box = nullptr;
            ASSERT_TRUE (pumpUntil ([&] { return (box = c.box (*editor)) != nullptr && box->isShowing() && box->getWidth() > 0; }));
            ASSERT_TRUE (drainMessages());

            ASSERT_TRUE (w.clickOn (*box, c.clicksToOpen));
            TextEditor* typing = nullptr;
            ASSERT_TRUE (pumpUntil ([&] { return (typing = box->getCurrentTextEditor()) != nullptr && typing->hasKeyboardFocus (false); }));
            // Replaces the old text instead of adding to it: 2 becomes 7, not 27.
            typing->selectAll();
            typing->insertTextAtCaret (c.typed);
            ASSERT_TRUE (drainMessages());
            // Still open: the click commits it.
            ASSERT_EQ (box->getCurrentTextEditor(), typing);
            ASSERT_FALSE (scene->rebuilt());

            // The world's engine owns the undo history.
            auto* undo = UndoMaster::getInstance();
            // Taken just before the commit, so that the commit alone accounts for the one new undo
            // step.
            const var before = typedInto.getValue();
            const int steps = undo->getUndoDescriptions().size();
            if (clicked)
            {
                // For the Inspector this finds a spot where no child is hit, so the click lands on
                // its bare background.
                const auto elsewhere = clickSelectsAnother ? w.screenPointOn (row) : w.screenPointOn (w.inspector);
                ASSERT_TRUE (elsewhere.has_value());
                clickPointer (*elsewhere);
            }
            else
            {
                TypedText::commit();
            }

            EXPECT_TRUE (pumpUntil ([&]
            {
                auto* shown = w.inspector.currentEditor.get();
                // The rebuild, the value and the view must all have arrived: the other object's
                // editor after a click on the row, otherwise the same object with its box built
                // again.
                return scene->rebuilt() && typedInto.valuesAreEqual (typedInto.getValue(), c.expected)
                    && (clickSelectsAnother ? w.inspects (&other) : (w.inspects (&scene->shown()) && shown != nullptr && c.box (*shown) != nullptr));
            }, 10000)) << typedInto.stringValue();
            EXPECT_TRUE (drainMessages());

            // One step, which the rebuild did not lose.
            EXPECT_EQ (undo->getUndoDescriptions().size(), steps + 1);
            // An undo is another change of value, so a GrowingObject grows again here and
            // rebuilt() would no longer hold.
            ASSERT_TRUE (undo->undo());
            EXPECT_TRUE (typedInto.valuesAreEqual (typedInto.getValue(), before)) << typedInto.stringValue();
            EXPECT_TRUE (drainMessages());
        }
    }
}

// A drag on a number box's "+" whose first step builds the editor's rows
// again: the number box is gone, its slider still has the drag to finish.
TEST (InspectorClickLifetimeWindow, ADragOnANumberBoxThatRebuildsItsEditorTouchesNothingOfIt)
{
    GrowingObject object (new IntParameter ("Steps", "", 2, 0, 100));
    InspectorClickWorld w;
    auto* editor = w.inspect<InspectableEditor> (object);
    ASSERT_NE (editor, nullptr);

    Button* plus = nullptr;
    ASSERT_TRUE (pumpUntil ([&]
    {
        if (auto* stepper = findChild<FloatStepperUI> (editor))
            for (auto* child : stepper->slider->getChildren())
                if (auto* b = dynamic_cast<Button*> (child); b != nullptr && b->getButtonText() == "+")
                    plus = b;
        return plus != nullptr && plus->isShowing() && plus->getWidth() > 0;
    }));
    ASSERT_TRUE (drainMessages());

    const auto from = w.screenPointOn (*plus);
    ASSERT_TRUE (from.has_value());
    dragPointer (*from, *from + Point<int> (60, 0));

    EXPECT_TRUE (pumpUntil ([&]
    {
        auto* shown = w.inspector.currentEditor.get();
        // At least one growth, not exactly one: a drag can take several steps, and each adds a
        // parameter. The value starts at 2, so more than 2 shows that the drag counted upwards.
        return object.grown >= 1 && object.steps->intValue() > 2 && shown != nullptr && findChild<FloatStepperUI> (shown) != nullptr;
    }, 10000)) << object.steps->stringValue();
    EXPECT_TRUE (drainMessages());
}
