/*
 * Pins the pixel layout of parameter rows and container boxes, the widget each kind of
 * controllable gets, and the behaviour of the header's add button and drag gesture. The tests
 * build the model first, ask it for its editor and, where positions matter, set a width before
 * reading bounds, since JUCE lays children out when a component is resized. The effects of a click
 * arrive through the message loop, hence pumpUntil. Expected positions can be worked out from the
 * 300 px width and the fixed heights of 18 px for a row and 22 px for a header.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/controllable/parameter/ui/ColorParameterUI.h>
#include <juce_ondrelui/controllable/parameter/ui/PointEditWindows.h>
#include <juce_ondrelui/controllable/parameter/ui/P2DUI.h>
#include <juce_ondrelui/controllable/parameter/ui/PointSlidersUI.h>
#include <juce_ondrelui/controllable/parameter/ui/DoubleSliderUI.h>
#include <juce_ondrelui/controllable/parameter/ui/TargetParameterUI.h>
#include "helpers/MessageLoop.h"

using namespace juce;
using lumivar::test::pumpUntil;

namespace
{
    // Declared first in each test, so the shared instances outlive the parameters and editors
    // declared after it.
    struct EditorGeometryCleanup
    {
        ~EditorGeometryCleanup()
        {
            AssetManager::deleteInstance();
            OndrelUITimers::deleteInstance();
        }
    };

    // Asks for the editor through the base type, as an inspector would, and gives null when it is
    // not an E. The caller owns the result, and the inspected object must be declared before it so
    // that it outlives the editor.
    template <class E>
    std::unique_ptr<E> editorFor (Inspectable& i, bool isRoot)
    {
        return std::unique_ptr<E> (dynamic_cast<E*> (i.getEditor (isRoot)));
    }
}

TEST (ControllableEditor, RowGivesTheWidgetThreeQuartersAtMostAndTheLabelTheRest)
{
    EditorGeometryCleanup cleanup;
    struct Case { int width; bool removable; Rectangle<int> widget; int labelWidth; };
    // The label ends 2 px before the widget: 160 - 2 = 158 and 100 - 2 = 98. At 80 px the widget
    // takes the whole row and the label gets nothing. A remove button takes 20 px on the right, so
    // at 300 px the widget keeps its width of 140 and moves from 160 to 140.
    const Case cases[] = {
        { 300, false, { 160, 0, 140, 18 }, 158 },
        { 200, false, { 100, 0, 100, 18 }, 98 },
        { 80,  false, { 0, 0, 80, 18 }, 0 },
        { 300, true,  { 140, 0, 140, 18 }, 138 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (String (c.width) + (c.removable ? " removable" : ""));
        FloatParameter level ("Level", "", 0.5, 0.0, 1.0);
        // Set before the editor is built, so that the remove button is there from the first
        // layout.
        level.removable = c.removable;
        auto editor = editorFor<ParameterEditor> (level, false);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getHeight(), 18);
        editor->setSize (c.width, editor->getHeight());

        ASSERT_NE (dynamic_cast<FloatSliderUI*> (editor->ui.get()), nullptr);
        EXPECT_EQ (editor->ui->getBounds(), c.widget);
        EXPECT_EQ (editor->label.getWidth(), c.labelWidth);
        EXPECT_EQ (editor->removeButton != nullptr, c.removable);
    }
}

TEST (ControllableEditor, EachKindGetsItsWidget)
{
    EditorGeometryCleanup cleanup;
    ControllableContainer cc ("Kinds");
    auto* t = cc.addTrigger ("Go", "");
    auto* b = cc.addBoolParameter ("On", "", false);
    // A float with a range gets a slider and one without gets a stepper. The integer below has a
    // range, 0 to 10, and still gets a stepper.
    auto* ranged = cc.addControllable (new FloatParameter ("Level", "", 0.5, 0.0, 1.0));
    auto* free = cc.addControllable (new FloatParameter ("Speed", "", 1.0));
    auto* i = cc.addControllable (new IntParameter ("Count", "", 1, 0, 10));
    auto* s = cc.addControllable (new StringParameter ("Name", "", "x"));
    auto* e = cc.addControllable (new EnumParameter ("Mode", ""));
    auto* colour = cc.addControllable (new ColorParameter ("Tint", ""));
    auto* point = cc.addControllable (new Point2DParameter ("Position", ""));

    // The widget class is a compile-time type, so each case carries its own dynamic_cast in a
    // function instead of a value to compare.
    struct Case { Controllable* c; std::function<bool (ControllableUI*)> isRight; };
    const Case cases[] = {
        { t, [] (ControllableUI* u) { return dynamic_cast<TriggerButtonUI*> (u) != nullptr; } },
        { b, [] (ControllableUI* u) { return dynamic_cast<BoolToggleUI*> (u) != nullptr; } },
        { ranged, [] (ControllableUI* u) { return dynamic_cast<FloatSliderUI*> (u) != nullptr; } },
        { free, [] (ControllableUI* u) { return dynamic_cast<FloatStepperUI*> (u) != nullptr; } },
        { i, [] (ControllableUI* u) { return dynamic_cast<IntStepperUI*> (u) != nullptr; } },
        { s, [] (ControllableUI* u) { return dynamic_cast<StringParameterUI*> (u) != nullptr; } },
        { e, [] (ControllableUI* u) { return dynamic_cast<EnumParameterUI*> (u) != nullptr; } },
        { colour, [] (ControllableUI* u) { return dynamic_cast<ColorParameterUI*> (u) != nullptr; } },
        { point, [] (ControllableUI* u) { return dynamic_cast<DoubleSliderUI*> (u) != nullptr; } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.c->niceName);
        auto editor = editorFor<ControllableEditor> (*c.c, false);
        ASSERT_NE (editor, nullptr);
        EXPECT_TRUE (c.isRight (editor->ui.get()));
        EXPECT_EQ (editor->getHeight(), 18);
    }
}

TEST (GenericControllableContainerEditor, BoxesStackTheirRowsUnderA22PixelHeader)
{
    EditorGeometryCleanup cleanup;
    ControllableContainer root ("Root");
    ControllableContainer empty ("Empty"), rows ("Rows"), closed ("Closed");
    rows.addBoolParameter ("A", "", false);
    rows.addBoolParameter ("B", "", false);
    closed.editorIsCollapsed = true;
    // The order of adding is the order of the child editors, which the indices 0 to 2 below rely
    // on.
    for (auto* c : { &empty, &rows, &closed })
        root.addChildContainer (c);

    auto editor = editorFor<GenericControllableContainerEditor> (root, true);
    ASSERT_NE (editor, nullptr);
    editor->setSize (300, editor->getHeight());
    ASSERT_EQ (editor->childEditors.size(), 3);

    auto* emptyBox = editor->childEditors[0];
    auto* rowsBox = dynamic_cast<GenericControllableContainerEditor*> (editor->childEditors[1]);
    auto* closedBox = editor->childEditors[2];
    ASSERT_NE (rowsBox, nullptr);

    struct Case { const char* what; Component* c; Rectangle<int> bounds; };
    // Boxes lie 16 px apart: the empty one ends at 28 + 30 = 58, so the next starts at 74, ends at
    // 74 + 74 = 148, and the last starts at 164. Inside the middle box the rows lie 4 px apart: 28
    // + 18 + 4 = 50. Row bounds are relative to their box, not to the outer editor.
    const Case cases[] = {
        { "empty nested box", emptyBox, { 2, 28, 296, 30 } },
        { "box of two rows, 16 px below", rowsBox, { 2, 74, 296, 74 } },
        { "first row", rowsBox->childEditors[0], { 8, 28, 286, 18 } },
        { "second row", rowsBox->childEditors[1], { 8, 50, 286, 18 } },
        { "collapsed box", closedBox, { 2, 164, 296, 22 } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.c->getBounds(), c.bounds);
    }

    EXPECT_TRUE (dynamic_cast<GenericControllableContainerEditor*> (closedBox)->childEditors.isEmpty());
    // The last box's top and height, the 16 px gap that follows it too, and 2 px at the bottom:
    // 204 in all.
    EXPECT_EQ (editor->getHeight(), 164 + 22 + 16 + 2);
}

// A container that lets the user add members but has no add function of its
// own gets the add button; with one allowed kind a click adds it at once,
// as a member the user may rename and remove, saved whole, in one undo step.
TEST (GenericControllableContainerEditor, TheAddButtonAddsTheAllowedKindWithoutAnAddFunction)
{
    EditorGeometryCleanup cleanup;
    ControllableContainer closed ("Closed"), open ("Open");
    open.userCanAddControllables = true;
    open.userAddableTypes = { "Float" };

    auto closedEditor = editorFor<GenericControllableContainerEditor> (closed, true);
    EXPECT_EQ (closedEditor->addButton, nullptr);

    auto editor = editorFor<GenericControllableContainerEditor> (open, true);
    ASSERT_NE (editor->addButton, nullptr);
    editor->setSize (300, editor->getHeight());
    // A square as high as the header, flush with the right edge: 278 + 22 = 300.
    EXPECT_EQ (editor->addButton->getBounds(), Rectangle<int> (278, 0, 22, 22));

    editor->addButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return open.controllables.size() == 1; }));
    auto* added = dynamic_cast<FloatParameter*> (open.controllables[0]);
    ASSERT_NE (added, nullptr);
    EXPECT_TRUE (added->removable && added->userCanRename && ! added->saveValueOnly);
    // The model changes first and the row may follow later, so it is waited for on its own.
    EXPECT_TRUE (pumpUntil ([&] { return editor->childEditors.size() == 1; }));

    auto* um = UndoMaster::getInstance();
    ASSERT_TRUE (um->undo());
    EXPECT_EQ (open.controllables.size(), 0);
    // The undo history is shared and outlives this test, so it is emptied while the container its
    // steps refer to still exists.
    um->clearUndoHistory();
}

// A header drag starts only past 30 px, from the grip or from the header
// itself, and only when the box allows dragging.
TEST (GenericControllableContainerEditor, HeaderDragStartsPastThirtyPixelsFromTheHeaderOrGrip)
{
    EditorGeometryCleanup cleanup;
    ControllableContainer root ("Root"), box ("Box");
    // Gives the header a remove button, which pushes the drag grip to the left.
    box.removable = true;
    root.addChildContainer (&box);

    auto editor = editorFor<GenericControllableContainerEditor> (box, false);
    ASSERT_NE (editor, nullptr);
    editor->setSize (300, editor->getHeight());
    // A 100 px drag that would be long enough is refused, as dragging has not been enabled yet.
    EXPECT_FALSE (editor->wantsDragFrom ({ 50, 10 }, { 150, 10 }, true));

    editor->setDragEnabled (true);
    // Right of the header: remove button (20 px), 2 px, then the grip strip.
    EXPECT_EQ (editor->dragIconBounds, Rectangle<int> (262, 4, 12, 12));

    struct Case { Point<int> down, now; bool onEditor, starts; };
    // The distance is rounded to whole pixels and must exceed 30. For the third case the move is
    // 22 across and 21 down, the root of 925, about 30.4, which becomes 30 and does not start. The
    // last case begins inside the grip, x 262 to 274 and y 4 to 16, so it starts although the
    // press was not on the editor itself.
    const Case cases[] = {
        { { 50, 10 }, { 80, 10 }, true, false },   // 30 px
        { { 50, 10 }, { 81, 10 }, true, true },    // 31 px
        { { 50, 10 }, { 72, 31 }, true, false },   // 30.4 px, rounded to 30
        { { 50, 30 }, { 150, 30 }, true, false },  // below the header
        { { 50, 10 }, { 150, 10 }, false, false }, // on a child of the header, not the grip
        { { 265, 8 }, { 265, 60 }, false, true },  // on the grip
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.down.toString() + " -> " + c.now.toString());
        EXPECT_EQ (editor->wantsDragFrom (c.down, c.now, c.onEditor), c.starts);
    }

    const var d = editor->createDragDescription();
    auto* o = d.getDynamicObject();
    ASSERT_NE (o, nullptr);
    // Fixes the exact content: two properties, with "type" first, so an added or reordered one
    // fails here.
    ASSERT_EQ (o->getProperties().size(), 2);
    EXPECT_EQ (o->getProperties().getName (0).toString(), "type");
    EXPECT_EQ (d["type"].toString(), "ControllableContainer");
    EXPECT_EQ (d["dataType"].toString(), "Container");
}

TEST (GenericControllableContainerEditor, TargetWidgetsReadClickToSelectWithoutATarget)
{
    EditorGeometryCleanup cleanup;
    TargetParameter target ("Target", "", "");
    // The caller owns the widget, which refers to the target by pointer; the target is declared
    // first and so outlives it.
    std::unique_ptr<TargetParameterUI> ui (target.createTargetUI());
    ASSERT_NE (ui, nullptr);
    EXPECT_EQ (ui->noTargetText, "[Click to select an element]");
    ASSERT_EQ (ui->targetParameters.size(), 1);
    EXPECT_EQ (ui->targetParameters[0], &target);

    std::unique_ptr<ControllableUI> widget (target.createWidget());
    // The generic way of making a widget has to lead to the same class as createTargetUI.
    EXPECT_NE (dynamic_cast<TargetParameterUI*> (widget.get()), nullptr);
}
