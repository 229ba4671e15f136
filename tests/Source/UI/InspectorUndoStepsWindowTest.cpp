#include <gtest/gtest.h>
#include <juce_ondrelui/controllable/parameter/ui/FloatStepperUI.h>
#include <juce_ondrelui/controllable/parameter/ui/PointSlidersUI.h>
#include "Source/Definitions/Fixture/FixtureFixtures.h"
#include "Source/UI/FrameworkCommands.h"
#include "Definitions/Group/GroupManager.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "helpers/ComponentSearch.h"
#include "helpers/WidgetCleanup.h"
#include "helpers/XPointer.h"
#include <optional>

using namespace juce;
using namespace lumivar::test;

// Edits made in the Inspector with the X pointer, each one undo step that
// Ctrl+Z, typed on the keyboard, takes back.
namespace
{
    /** An Inspector in a window under Xvfb, following its own selection, with
        the framework's commands on its keys. What it shows lives in the
        engine's managers, which outlive the window. */
    struct UndoStepsWorld : public FixtureWorld
    {
        UndoStepsWorld()
        {
            UndoMaster::getInstance()->clearUndoHistory();
            window.addAndMakeVisible (inspector);
            inspector.setBounds (window.getLocalBounds());
            window.addKeyListener (commands.manager.getKeyMappings());
        }

        ~UndoStepsWorld()
        {
            selection.clearSelection (false);
            inspector.clear();
            window.removeKeyListener (commands.manager.getKeyMappings());
            drainMessages();
            GroupManager::getInstance()->clear();
        }

        /** The first C shown in the Inspector for which `is` holds, or null. */
        template <class C>
        C* shown (const std::function<bool (C&)>& is)
        {
            return findChild<C> (&inspector, [&] (C& t) { return is (t) && t.isShowing() && t.getWidth() > 0; });
        }

        /** Shows i alone and waits until its editor shows the C for which `is` holds. */
        template <class C>
        C* inspectUntilShown (Inspectable& i, const std::function<bool (C&)>& is)
        {
            selection.selectInspectable (&i);
            C* found = nullptr;
            pumpUntil ([&] { return (found = shown<C> (is)) != nullptr; }, 10000);
            drainMessages();
            return found;
        }

        /** Where a press at c's centre lands on c itself (or inside it); none when it would land elsewhere. */
        std::optional<Point<int>> centreOf (Component& c)
        {
            if (! c.isShowing())
                return {};
            const auto centre = c.getLocalBounds().getCentre();
            auto* hit = window.getComponentAt (window.getLocalPoint (&c, centre));
            if (hit != &c && ! c.isParentOf (hit))
                return {};
            return c.localPointToGlobal (centre);
        }

        /** A click of the X pointer at p, once the window sees the pointer over c there. */
        bool clickAt (Point<int> p, Component& c)
        {
            if (! movePointerUntilSeen (p, c))
                return false;
            runTool ({ "xdotool", "click", "1" });
            return true;
        }

        bool focusWindow()                              { return lumivar::test::focusWindow (window); }

        /** Opens the box's text by a click and types into it, leaving it open. */
        bool typeInto (Label& box, const String& text)
        {
            const auto at = centreOf (box);
            if (! at || ! clickAt (*at, box))
                return false;
            TextEditor* typing = nullptr;
            if (! pumpUntil ([&] { return (typing = box.getCurrentTextEditor()) != nullptr && typing->hasKeyboardFocus (false); }))
                return false;
            typing->selectAll();
            typing->insertTextAtCaret (text);
            return drainMessages() && box.getCurrentTextEditor() == typing;
        }

        static int undoSteps()              { return UndoMaster::getInstance()->getUndoDescriptions().size(); }
        static bool pointerReleased()       { return ! Desktop::getInstance().getMainMouseSource().isDragging(); }

        /** Edit > Undo as the menu shows it. */
        ApplicationCommandInfo undoItem()
        {
            ApplicationCommandInfo info (OndrelMainComponentCommands::undo);
            commands.getCommandInfo (info.commandID, info);
            return info;
        }

        /** Ctrl+Z from the keyboard; false when the undo history did not shrink. */
        bool undoByKey()
        {
            const int before = undoSteps();
            runTool ({ "xdotool", "key", "--clearmodifiers", "ctrl+z" });
            return pumpUntil ([&] { return undoSteps() < before; }, 10000);
        }

        Group* group (int id)
        {
            auto* g = GroupManager::getInstance()->addItem (nullptr, var(), false);
            g->id->setValue (id);
            return g;
        }

        WidgetCleanup cleanup;
        FrameworkCommands commands;
        InspectableSelectionManager selection { true };
        TestWindow window { 700, 600 };
        Inspector inspector { &selection };
    };

    /** The text box of a number box. */
    Label* valueBoxOf (ParameterUI* ui)
    {
        auto* stepper = dynamic_cast<FloatStepperUI*> (ui);
        return stepper != nullptr ? findChild<Label> (stepper->slider.get()) : nullptr;
    }

    /** The "+" of a number box, null when it has none. */
    Button* plusOf (FloatStepperUI& stepper)
    {
        for (auto* child : stepper.slider->getChildren())
            if (auto* b = dynamic_cast<Button*> (child); b != nullptr && b->getButtonText() == "+")
                return b;
        return nullptr;
    }

    var undoStepsPoint (std::initializer_list<double> components)
    {
        Array<var> v;
        for (auto c : components)
            v.add (c);
        return v;
    }
}

// A component of a point typed into its box and committed by a press on
// another component's box: the press commits the text before it reaches the
// row, and the commit is one undo step of the point, which Ctrl+Z takes back
// rather than the edit before it.
TEST (InspectorUndoStepsWindow, APointComponentTypedThenAPressOnAnotherOfItsBoxesIsOneUndoStep)
{
    struct Shown
    {
        Inspectable* object;
        Parameter* point;
        Parameter* earlier;     // edited just before, undoably
        var earlierValue;
    };

    struct Case
    {
        const char* what;
        std::function<Shown (UndoStepsWorld&)> make;
        int typedInto;
        int pressedOn;
        var expected;
    };

    auto channel = [] (UndoStepsWorld& w)
    {
        auto* c = w.addChannel (w.addType ("Moving head"), "8bits", "Pan");
        return Shown { c, c->physicalRange, c->invertOutput, true };
    };
    auto fixture = [] (UndoStepsWorld& w)
    {
        auto* f = w.addFixture();
        return Shown { f, f->position, f->rotation, undoStepsPoint ({ 0, 90, 0 }) };
    };

    const Case cases[] = {
        { "a fixture type channel's \"Physical range\", X typed, then a press on its Y box", channel, 0, 1, undoStepsPoint ({ 3, 0 }) },
        { "a fixture type channel's \"Physical range\", Y typed, then a press on its X box", channel, 1, 0, undoStepsPoint ({ 0, 3 }) },
        { "a fixture's \"Position\", Y typed, then a press on its Z box", fixture, 1, 2, undoStepsPoint ({ 0, 3, 0 }) },
    };

    // One world: what its engine and its clean-up delete stays deleted for the rest of the test.
    UndoStepsWorld w;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        UndoMaster::getInstance()->clearUndoHistory();
        ASSERT_TRUE (w.focusWindow());
        const auto shown = c.make (w);
        auto* point = shown.point;
        auto* row = w.inspectUntilShown<PointSlidersUI> (*shown.object, [point] (PointSlidersUI& r) { return r.parameter.get() == point; });
        ASSERT_NE (row, nullptr);
        const var before = point->getValue();

        shown.earlier->setUndoableValueOnSelection (shown.earlier->getValue(), shown.earlierValue);
        const int steps = w.undoSteps();

        auto* box = valueBoxOf (row->componentUIs[c.typedInto]);
        ASSERT_NE (box, nullptr);
        ASSERT_TRUE (w.typeInto (*box, "3"));
        ASSERT_TRUE (point->valuesAreEqual (point->getValue(), before));

        auto* pressed = valueBoxOf (row->componentUIs[c.pressedOn]);
        ASSERT_NE (pressed, nullptr);
        const auto at = w.centreOf (*pressed);
        ASSERT_TRUE (at.has_value());
        ASSERT_TRUE (w.clickAt (*at, *pressed));
        // The press commits the text, the release comes after it.
        ASSERT_TRUE (pumpUntil ([&] { return point->valuesAreEqual (point->getValue(), c.expected) && UndoStepsWorld::pointerReleased(); }, 10000))
            << point->stringValue();
        ASSERT_TRUE (drainMessages());

        EXPECT_EQ (w.undoSteps(), steps + 1);
        const auto item = w.undoItem();
        EXPECT_EQ (item.flags & ApplicationCommandInfo::isDisabled, 0);
        EXPECT_TRUE (item.shortName.contains (point->niceName)) << item.shortName;

        ASSERT_TRUE (w.focusWindow());
        ASSERT_TRUE (w.undoByKey());
        ASSERT_TRUE (drainMessages());
        EXPECT_TRUE (point->valuesAreEqual (point->getValue(), before)) << point->stringValue();
        EXPECT_TRUE (shown.earlier->valuesAreEqual (shown.earlier->getValue(), shown.earlierValue)) << shown.earlier->stringValue();
        EXPECT_FALSE (point->editStartValueStored);
    }
}

// A drag on a group's "ID" number box in the Groups' editor: its first step
// moves the group in the list, which builds the editor's rows again while the
// drag goes on. The drag is one undo step all the same, and leaves no start
// of its own for the next undoable set of the ID.
TEST (InspectorUndoStepsWindow, ADragWhoseFirstStepRebuildsTheEditorIsOneUndoStep)
{
    UndoStepsWorld w;
    auto* first = w.group (1);
    w.group (3);
    auto* groups = GroupManager::getInstance();
    auto* id = first->id;
    auto isFirstsId = [id] (FloatStepperUI& s) { return s.parameter.get() == id; };
    auto* stepper = w.inspectUntilShown<FloatStepperUI> (*groups, isFirstsId);
    ASSERT_NE (stepper, nullptr);

    Button* plus = plusOf (*stepper);
    ASSERT_NE (plus, nullptr);
    const auto from = w.centreOf (*plus);
    ASSERT_TRUE (from.has_value());
    const int steps = w.undoSteps();
    const Component::SafePointer<FloatStepperUI> pressed (stepper);

    // Each move is known to have been handled once the window has told of its drag.
    struct DragsSeen : public MouseListener
    {
        DragsSeen()                                 { Desktop::getInstance().addGlobalMouseListener (this); }
        ~DragsSeen() override                       { Desktop::getInstance().removeGlobalMouseListener (this); }
        void mouseDrag (const MouseEvent&) override { ++count; }
        int count = 0;
    } drags;
    // A failed step leaves no button held for the tests after it.
    struct ButtonReleasedAtEnd
    {
        ~ButtonReleasedAtEnd()      { if (! UndoStepsWorld::pointerReleased()) runTool ({ "xdotool", "mouseup", "1" }); }
    } releasedAtEnd;

    ASSERT_TRUE (movePointerUntilSeen (*from, *plus));
    runTool ({ "xdotool", "mousedown", "1" });
    ASSERT_TRUE (pumpUntil ([] { return ! UndoStepsWorld::pointerReleased(); }));
    for (int step = 1; step <= 12 && id->intValue() == 1; ++step)
    {
        const int seen = drags.count;
        movePointer (*from + Point<int> (10 * step, 0));
        ASSERT_TRUE (pumpUntil ([&] { return drags.count > seen; })) << step;
    }
    // Still pressed: the drag's first step rebuilt the editor under it.
    ASSERT_GT (id->intValue(), 1);
    ASSERT_EQ (pressed.getComponent(), nullptr);
    runTool ({ "xdotool", "mouseup", "1" });
    ASSERT_TRUE (pumpUntil ([&] { return UndoStepsWorld::pointerReleased() && w.shown<FloatStepperUI> (isFirstsId) != nullptr; }, 10000));
    ASSERT_TRUE (drainMessages());

    EXPECT_EQ (w.undoSteps(), steps + 1);
    // The deleted box's widget let go of where the drag started: nothing is
    // left for the next undoable set to take as its own start.
    EXPECT_FALSE (id->editStartValueStored);
    EXPECT_TRUE (id->getEditStartValue().isVoid());

    ASSERT_TRUE (UndoMaster::getInstance()->undo());
    EXPECT_EQ (id->intValue(), 1);
    EXPECT_TRUE (drainMessages());
}

// A click on the "+" of a point component's box: the box steps its private
// component at the release, and the point's row records the step. One Ctrl+Z
// takes it back, and the next one the edit before it.
TEST (InspectorUndoStepsWindow, APointComponentsStepIsOneUndoStep)
{
    UndoStepsWorld w;
    ASSERT_TRUE (w.focusWindow());
    auto* channel = w.addChannel (w.addType ("Moving head"), "8bits", "Pan");
    auto* point = channel->physicalRange;
    auto* row = w.inspectUntilShown<PointSlidersUI> (*channel, [point] (PointSlidersUI& r) { return r.parameter.get() == point; });
    ASSERT_NE (row, nullptr);
    const var before = point->getValue();
    channel->invertOutput->setUndoableValueOnSelection (false, true);
    const int steps = w.undoSteps();

    auto* stepper = dynamic_cast<FloatStepperUI*> (row->componentUIs[0]);
    ASSERT_NE (stepper, nullptr);
    Button* plus = plusOf (*stepper);
    ASSERT_NE (plus, nullptr);
    const auto at = w.centreOf (*plus);
    ASSERT_TRUE (at.has_value());
    ASSERT_TRUE (w.clickAt (*at, *plus));
    ASSERT_TRUE (pumpUntil ([&] { return ! point->valuesAreEqual (point->getValue(), before) && UndoStepsWorld::pointerReleased(); }, 10000))
        << point->stringValue();
    ASSERT_TRUE (drainMessages());
    EXPECT_EQ (w.undoSteps(), steps + 1) << UndoMaster::getInstance()->getUndoDescriptions().joinIntoString (" | ");

    ASSERT_TRUE (w.focusWindow());
    ASSERT_TRUE (w.undoByKey());
    ASSERT_TRUE (drainMessages());
    EXPECT_TRUE (point->valuesAreEqual (point->getValue(), before)) << point->stringValue();
    EXPECT_TRUE (channel->invertOutput->boolValue());

    ASSERT_TRUE (w.undoByKey());
    ASSERT_TRUE (drainMessages());
    EXPECT_FALSE (channel->invertOutput->boolValue());
    EXPECT_TRUE (point->valuesAreEqual (point->getValue(), before)) << point->stringValue();
}
