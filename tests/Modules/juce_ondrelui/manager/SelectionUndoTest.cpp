/*
 * Makes edits through one item while several are selected, then checks that a single undo step
 * covers the selection and that undo and redo restore it exactly. A parameterised test runs a
 * table of edits with one and with three items selected and compares the saved JSON of the whole
 * world before and after. The remaining tests treat cases that the table cannot show: start values
 * that differ, objects that were re-created or have gone, edits that change nothing, and edits
 * while a file loads. The selection has to be made before the edit, since the selection decides
 * which items the edit reaches.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ItemFixtures.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
/** One edit made on the first item while `count` items are selected, and the
    undo step name it must leave. */
struct EditCase
{
    const char* label;
    // Receives all items but acts through the first; the other selected ones have to be reached by
    // way of the selection.
    std::function<void (Array<TestItem*>&)> edit;
    // The names differ for "set" and "reset": with one item selected the step is "Set Speed
    // value", with three it is "Set Speed on selected items".
    String stepForOne, stepForMany;
};

const std::vector<EditCase>& editCases()
{
    // Built on the first call and kept until the program ends, so references to a case and its
    // label stay valid. Tests refer to a case by its index, so the order matters.
    static const std::vector<EditCase> cases {
        { "rename",
          [] (Array<TestItem*>& items) { items[0]->setUndoableNiceNameOnSelection ("Renamed"); },
          "Rename selected items", "Rename selected items" },
        { "add",
          [] (Array<TestItem*>& items)
          {
              auto* c = ControllableFactory::getInstance()->createControllable ("Float");
              c->setNiceName ("Added");
              // Saved in full instead of by value alone, so that the new control's attributes are
              // part of the JSON being compared.
              c->saveValueOnly = false;
              items[0]->addControllableUndoableOnSelection (c);
          },
          "Add controls to selected containers", "Add controls to selected containers" },
        { "remove",
          [] (Array<TestItem*>& items) { items[0]->extra->removeSelectedControls(); },
          "Remove selected controls", "Remove selected controls" },
        { "set",
          [] (Array<TestItem*>& items)
          {
              // Read before the live changes. Those two calls alter the value without leaving
              // steps; the last call then records one step from old to 7.5, passing over the 4.0
              // in between.
              const var old = items[0]->speed->getValue();
              items[0]->speed->setValueOnSelection (4.0);
              items[0]->speed->setValueOnSelection (7.5);
              items[0]->speed->setUndoableValueOnSelection (old, 7.5);
          },
          "Set Speed value", "Set Speed on selected items" },
        { "reset",
          [] (Array<TestItem*>& items) { items[0]->speed->resetValueOnSelection(); },
          "Reset Speed value", "Reset Speed on selected items" },
        { "range",
          [] (Array<TestItem*>& items) { items[0]->speed->setUndoableRangeOnSelection (2.0, 3.0); },
          "Set range on selected controls", "Set range on selected controls" },
        { "attribute",
          [] (Array<TestItem*>& items) { Controllable::setAttributeOnSelected (items[0]->speed, "description", "Changed"); },
          "Set description on selected controls", "Set description on selected controls" },
    };
    return cases;
}

struct SelectionEdit : public ::testing::TestWithParam<std::tuple<size_t, int>> {};

TEST_P (SelectionEdit, UndoesToTheStartAndRedoesToTheEndOnEverySelectedItem)
{
    const auto& c = editCases()[std::get<0> (GetParam())];
    const int count = std::get<1> (GetParam());
    // Adds the label to each failure message below, since the parameter itself is just an index.
    SCOPED_TRACE (c.label);

    ItemWorld world;
    // Four items while at most three are selected, so at least one remains that the edit must not
    // touch.
    Array<TestItem*> items;
    for (int i = 0; i < 4; ++i)
        items.add (world.manager.addItem());

    // Each item starts elsewhere, so every one must get its own start back.
    for (int i = 0; i < items.size(); ++i)
    {
        // Gives 1.25, 1.5, 1.75 and 2.0. None is the default 1.0, so a reset changes each selected
        // item, and the first three lie below the new minimum of 2.0 in the range case.
        items[i]->speed->setValue (1.25 + i * 0.25);
        items[i]->extra->setValue (0.75);
        // Saved in full, so attribute changes show in the saved form.
        items[i]->speed->saveValueOnly = false;
    }

    Array<Inspectable*> selected;
    for (int i = 0; i < count; ++i)
        selected.add (items[i]);
    world.select (selected);

    Array<String> before;
    for (auto* i : items)
        before.add (JSON::toString (i->getJSONData()));
    const String start = world.json();

    c.edit (items);

    const String end = world.json();
    // An edit that did nothing would pass all the undo checks below, so the test stops here if the
    // state is unchanged.
    ASSERT_NE (end, start);
    EXPECT_EQ (world.undo().getUndoDescription(), count == 1 ? c.stepForOne : c.stepForMany);

    // The edit reached exactly the selected items.
    for (int i = 0; i < items.size(); ++i)
    {
        const bool changed = JSON::toString (items[i]->getJSONData()) != before[i];
        // The selected items are the first count of the list, so with 3 selected, items 0 to 2
        // must differ and item 3 must not.
        EXPECT_EQ (changed, i < count) << "item " << i;
    }

    ASSERT_TRUE (world.undo().undo());
    EXPECT_EQ (world.json(), start);
    ASSERT_TRUE (world.undo().redo());
    EXPECT_EQ (world.json(), end);
    // A second undo, after the redo: it has to work on whatever the redo put in place, such as a
    // control that was added again.
    ASSERT_TRUE (world.undo().undo());
    EXPECT_EQ (world.json(), start);
}

// Range leaves out its end, so 0 to 6 are the seven cases; a new case needs a larger end here or
// it will not run. Combined with the two counts this gives 14 tests, with names such as
// "set_on_3". Labels must be unique and consist of characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P (OneAndSeveral, SelectionEdit,
                          ::testing::Combine (::testing::Range<size_t> (0, 7), ::testing::Values (1, 3)),
                          [] (const auto& info)
                          {
                              return std::string (editCases()[std::get<0> (info.param)].label)
                                     + "_on_" + std::to_string (std::get<1> (info.param));
                          });

TEST (SelectionEdit, EnumUndoRestoresTheChosenKeyNotTheDefault)
{
    ItemWorld world;
    auto* a = world.manager.addItem();
    auto* b = world.manager.addItem();

    a->mode->setValueWithKey ("Medium");
    b->mode->setValueWithKey ("Fast");

    // One item alone: the start value is the key the widget read.
    a->mode->setValueOnSelection ("Fast");
    a->mode->setUndoableValueOnSelection ("Medium", "Fast");
    world.undo().undo();
    EXPECT_EQ (a->mode->getValueKey(), "Medium");

    // Several: the start values are snapshots taken by the parameters.
    world.select ({ a, b });
    a->mode->setValueOnSelection ("Slow");
    // The "Medium" passed as the start value is right for a alone. b started at "Fast" and has to
    // return there, not to the value given here.
    a->mode->setUndoableValueOnSelection ("Medium", "Slow");
    EXPECT_EQ (b->mode->getValueKey(), "Slow");
    world.undo().undo();
    EXPECT_EQ (a->mode->getValueKey(), "Medium");
    EXPECT_EQ (b->mode->getValueKey(), "Fast");

    b->mode->setValueWithKey ("Medium");
    a->mode->resetValueOnSelection();
    // "Slow" is the default key. Both parameters were at "Medium" before the reset, so an undo
    // that went back to the default would show.
    EXPECT_EQ (a->mode->getValueKey(), "Slow");
    world.undo().undo();
    EXPECT_EQ (a->mode->getValueKey(), "Medium");
    EXPECT_EQ (b->mode->getValueKey(), "Medium");
}

TEST (SelectionEdit, ActionsFindTheirObjectsAgainAfterTheItemIsRecreated)
{
    ItemWorld world;
    auto* a = world.manager.addItem();
    auto* b = world.manager.addItem();
    world.select ({ a, b });

    // The value goes first and the rename second, each as a step of its own; the removal below
    // becomes the third.
    a->speed->setUndoableValueOnSelection (1.0, 6.0);
    a->setUndoableNiceNameOnSelection ("Moved");
    const String edited = world.json();

    a->removeSelectedItems();
    EXPECT_EQ (world.manager.getItems().size(), 0);
    world.undo().undo();
    ASSERT_EQ (world.manager.getItems().size(), 2);
    EXPECT_EQ (world.json(), edited);

    // Both objects are new: the rename and the set find them by address.
    world.undo().undo();
    // The first of these two undoes the rename, the second the value.
    world.undo().undo();
    auto items = world.manager.getItems();
    EXPECT_EQ (items[0]->niceName, "Item");
    EXPECT_FLOAT_EQ (items[0]->speed->floatValue(), 1.0f);
    EXPECT_FLOAT_EQ (items[1]->speed->floatValue(), 1.0f);

    world.undo().redo();
    // Two redos bring back the value and the rename. The removal, the third step, stays undone, so
    // the state is the one saved in edited.
    world.undo().redo();
    EXPECT_EQ (world.json(), edited);
}

TEST (SelectionEdit, StepsThatFindNothingWarnAndTheRestOfTheStepRuns)
{
    ItemWorld world;
    auto* a = world.manager.addItem();
    auto* b = world.manager.addItem();
    world.select ({ a, b });

    a->speed->setUndoableValueOnSelection (1.0, 5.0);
    // Read while b is still in the manager; the warning is matched against this text.
    const String address = b->speed->getControlAddress();

    // b goes away outside the undo history: its action has nothing to act on.
    world.selection.clearSelection (false);
    world.manager.removeChildContainer (b);

    LogCapture log;
    // The step succeeds although one of its two actions finds no parameter. That keeps the history
    // usable for the redo below.
    EXPECT_TRUE (world.undo().undo());
    EXPECT_FLOAT_EQ (a->speed->floatValue(), 1.0f);

    int warnings = 0;
    for (auto& line : log.getLines())
        warnings += line.contains ("Undo set value : parameter not found " + address) ? 1 : 0;
    // One warning, for b; the action for a finds its parameter and sets it back to 1.0.
    EXPECT_EQ (warnings, 1) << joined (log.getLines());

    EXPECT_TRUE (world.undo().redo());
    EXPECT_FLOAT_EQ (a->speed->floatValue(), 5.0f);
}

TEST (SelectionEdit, ScriptedSequenceOnSelectedItemsUndoesAndRedoesExactly)
{
    ItemWorld world;
    Array<TestItem*> items;
    for (int i = 0; i < 3; ++i)
        items.add (world.manager.addItem());
    world.manager.addItem ("Bystander");
    // Gives the selected items different starting states, so a step that restored the first item's
    // values everywhere would be noticed.
    items[1]->speed->setValue (2.0);
    items[2]->mode->setValueWithKey ("Fast");
    world.select ({ items[0], items[1], items[2] });

    const String start = world.json();
    StringArray stepsDone;

    // Each function passed in has to leave exactly one step, because the loops below undo and redo
    // once for each recorded name. A function that left none would record the name of the step
    // before it.
    auto step = [&] (std::function<void()> f)
    {
        f();
        stepsDone.add (world.undo().getUndoDescription());
    };

    step ([&] { items[0]->speed->setValueOnSelection (3.0);
                items[0]->speed->setUndoableValueOnSelection (1.0, 3.0); });
    step ([&] { items[0]->mode->setUndoableValueOnSelection ("Slow", "Medium"); });
    // The speeds stand at 3.0 here, so the new maximum of 2.5 also pulls the values down. The undo
    // has to bring back both the range and the 3.0.
    step ([&] { items[0]->speed->setUndoableRangeOnSelection (0.0, 2.5); });
    step ([&] { items[0]->setUndoableNiceNameOnSelection ("Cue"); });
    step ([&] { auto* c = ControllableFactory::getInstance()->createControllable ("Integer");
                c->setNiceName ("Count");
                c->saveValueOnly = false;
                items[0]->addControllableUndoableOnSelection (c); });
    step ([&] { items[0]->extra->removeSelectedControls(); });
    step ([&] { items[0]->mode->resetValueOnSelection(); });
    step ([&] { Controllable::setAttributeOnSelected (items[0]->speed, "description", "Tempo"); });
    // The order counts: the starting positions are noted first, the move is made relative to them,
    // and the commit then records one step for all three items. Resizing below follows the same
    // pattern.
    step ([&] { items[0]->setMovePositionReference (true);
                items[0]->movePosition ({ 15.0f, -5.0f }, true);
                BaseItem::commitSelectionMoveUndo(); });
    step ([&] { items[0]->setSizeReference (true);
                items[0]->resizeFromReference ({ 40.0f, 10.0f }, true);
                BaseItem::commitSelectionResizeUndo(); });

    EXPECT_EQ (joined (stepsDone),
               "Set Speed on selected items | Set Mode on selected items | Set range on selected controls"
               " | Rename selected items | Add controls to selected containers | Remove selected controls"
               " | Reset Mode on selected items | Set description on selected controls | Move 3 items | Resize 3 items");

    const String end = world.json();
    ASSERT_NE (end, start);

    for (int i = 0; i < stepsDone.size(); ++i)
        ASSERT_TRUE (world.undo().undo()) << i;
    // Ten undos empty the history, which shows that no live change, move or resize left an extra
    // step.
    EXPECT_FALSE (world.undo().canUndo());
    EXPECT_EQ (world.json(), start);

    for (int i = 0; i < stepsDone.size(); ++i)
        ASSERT_TRUE (world.undo().redo()) << i;
    EXPECT_EQ (world.json(), end);
}

TEST (SelectionEdit, RemovedControlsComeBackInTheirPlace)
{
    ItemWorld world;
    auto* a = world.manager.addItem();
    auto* b = world.manager.addItem();
    b->speed->removable = true;
    world.select ({ a, b });

    // Noted before the removal: the restored control has to return to this position, not merely to
    // the container.
    const int speedIndex = b->controllables.indexOf (b->speed);
    a->speed->removable = true;
    a->speed->removeSelectedControls();
    EXPECT_EQ (b->getControllableByName ("speed"), nullptr);

    world.undo().undo();
    // Looked up by name again because the undo may have built a new object, so b->speed is not
    // used after the removal. The cast also checks that the type came back.
    auto* restored = dynamic_cast<FloatParameter*> (b->getControllableByName ("speed"));
    ASSERT_NE (restored, nullptr);
    EXPECT_EQ (b->controllables.indexOf (restored), speedIndex);
    EXPECT_TRUE (restored->removable);
    EXPECT_EQ (restored->niceName, "Speed");
}

TEST (SelectionEdit, NoStepWhenNothingChanges)
{
    ItemWorld world;
    auto* a = world.manager.addItem();
    auto* b = world.manager.addItem();
    world.select ({ a, b });

    // At the default and not overridden: nothing to reset.
    a->speed->resetValueOnSelection();
    // Already holding the final value at the start of the edit: no action for it.
    b->speed->setValue (4.0);
    a->speed->setUndoableValueOnSelection (1.0, 4.0);
    // One action, for a: b already holds 4.0, so it contributes none.
    EXPECT_EQ (world.undo().getNumActionsInCurrentTransaction(), 1);
    // The name follows the selection and not the number of actions: it speaks of selected items
    // although just one parameter changed.
    EXPECT_EQ (world.undo().getUndoDescription(), "Set Speed on selected items");

    // The same range is no change; a number range does not fit a point.
    world.undo().clearUndoHistory();
    // 0 to 10 is the range that speed has from the start.
    a->speed->setUndoableRangeOnSelection (0.0, 10.0);
    a->viewUISize->customizable = true;
    a->viewUISize->setUndoableRangeOnSelection (0.0, 10.0);
    EXPECT_FALSE (world.undo().canUndo());

    // Both calls answer nullptr: one because the attribute already has the value, the other
    // because there is no attribute of that name.
    EXPECT_EQ (a->speed->setUndoableAttribute ("enabled", true, true), nullptr);
    EXPECT_EQ (a->speed->setUndoableAttribute ("noSuchAttribute", 3, true), nullptr);
}

TEST (SelectionEdit, WhileLoadingEditsActAtOnceWithoutHistory)
{
    ItemWorld world;
    auto* a = world.manager.addItem();
    world.engine.engine.isLoadingFile = true;

    // Here nullptr does not mean that nothing happened: while a file loads the change is made at
    // once and there is no action to hand back.
    EXPECT_EQ (a->speed->setValueUndoable (1.0, 8.0, true), nullptr);
    EXPECT_FLOAT_EQ (a->speed->floatValue(), 8.0f);
    EXPECT_EQ (a->removeControllableUndoable (a->extra, true), nullptr);
    // Looked up by name, since the control may no longer exist after the direct removal.
    EXPECT_EQ (a->getControllableByName ("extra"), nullptr);
    EXPECT_EQ (a->setUndoableNiceName ("Loaded", true), nullptr);
    EXPECT_EQ (a->niceName, "Loaded");

    world.engine.engine.isLoadingFile = false;
    EXPECT_FALSE (world.undo().canUndo());
}

TEST (SelectionEdit, RangeUndoRestoresTheClampedValueAndOverrideState)
{
    ItemWorld world;
    auto* a = world.manager.addItem();
    a->speed->setValue (8.0);

    a->speed->setUndoableRangeOnSelection (0.0, 5.0);
    // The value 8 exceeds the new maximum and is cut to 5.
    EXPECT_FLOAT_EQ (a->speed->floatValue(), 5.0f);
    world.undo().undo();
    EXPECT_FLOAT_EQ ((float) (double) a->speed->maximumValue, 10.0f);
    // 8 fits again only once the maximum is back at 10. Putting the value back before the range
    // would leave it at 5.
    EXPECT_FLOAT_EQ (a->speed->floatValue(), 8.0f);

    // Resetting an overridden parameter at its default is a step, and undo keeps the override.
    a->speed->setValue (1.0, false, true, true);
    ASSERT_TRUE (a->speed->valueOverridden);
    a->speed->resetValueOnSelection();
    EXPECT_FALSE (a->speed->valueOverridden);
    world.undo().undo();
    EXPECT_TRUE (a->speed->valueOverridden);
}
} // namespace
