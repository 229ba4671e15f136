/*
 * Tests what a command is made of (selections, values, timing, move-in-black entries) and the
 * shared services that act on it: undo, paste and the user input manager. The visibility tests
 * rely on `shown`, which reads the `hideInEditor` flags and returns the visible names, so one
 * comparison covers a whole inspector. Within a test the steps build on each other: a toggle set
 * early stays set, and later expected lists depend on it. The last two tests work on singletons,
 * so they clear the undo history and programmers they touch.
 */
#include "CommandWorld.h"
#include "UserInputManager.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Definitions/Cue/Cue.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The nice names of the container's parameters and children shown in the inspector. */
    StringArray shown (ControllableContainer& c, const StringArray& among)
    {
        // The result keeps the order of `among`, and StringArray equality compares position by
        // position, so each expected list must name its entries in that same order.
        StringArray result;
        for (auto& name : among)
        {
            if (auto* p = c.getControllableByName (name, true))
            {
                if (! p->hideInEditor)
                    result.add (name);
            }
            else if (auto* child = c.getControllableContainerByName (name, true))
            {
                if (! child->hideInEditor)
                    result.add (name);
            }
            else
            {
                // A name found nowhere fails the test instead of passing as hidden. The failure is
                // not fatal, so the remaining names are still looked up.
                ADD_FAILURE() << "no " << name;
            }
        }
        return result;
    }
}

TEST (CommandItems, ANewCommandHoldsOneSelectionOneValueAndItsTiming)
{
    CommandWorld w (1);
    Command c;
    EXPECT_EQ (c.selection.items.size(), 1);
    EXPECT_EQ (c.values.items.size(), 1);
    EXPECT_EQ (c.timing->filteredTimings.items.size(), 0);
    EXPECT_FLOAT_EQ (c.moveInBlackDelay->floatValue(), -1.0f);
    EXPECT_EQ (c.timing->timingType->getValueDataAsString(), "cue");

    // The three curves share one default shape: two keys, at positions 0 and 1, the last one with
    // value 1, on a curve of length 1.
    for (auto* curve : { &c.timing->fields.curve, &c.timing->fields.delayRepartition, &c.timing->fields.fadeRepartition })
    {
        const auto keys = curve->getItemsArray();
        // An ASSERT, because the next lines dereference both keys.
        ASSERT_EQ (keys.size(), 2);
        EXPECT_FLOAT_EQ (keys[0]->position->floatValue(), 0);
        EXPECT_FLOAT_EQ (keys[1]->position->floatValue(), 1);
        EXPECT_FLOAT_EQ (keys[1]->value->floatValue(), 1);
        EXPECT_FLOAT_EQ (curve->length->floatValue(), 1);
    }
    // The default curves differ in easing: the fade curve bends, the delay repartition is a
    // straight line.
    EXPECT_EQ ((int) c.timing->fields.curve.getItemsArray()[0]->easingType->getValueData(), (int) Easing::BEZIER);
    EXPECT_EQ ((int) c.timing->fields.delayRepartition.getItemsArray()[0]->easingType->getValueData(), (int) Easing::LINEAR);

    // Built from data (a load or a paste), it holds only what the data holds.
    var data (new DynamicObject());
    // Even an empty object counts as data, so the defaults that `c` received above are skipped and
    // both lists stay empty.
    Command loaded (data);
    EXPECT_EQ (loaded.selection.items.size(), 0);
    EXPECT_EQ (loaded.values.items.size(), 0);
}

TEST (CommandItems, ValueShowsWhatItsKindUses)
{
    CommandWorld w (1);
    CommandValue v;
    // "Step size" is asked for but appears in no expected list of this test, because it depends on
    // the path mode of the owning list.
    const StringArray all { "Channel type", "Value", "ID From", "Thru", "Value To", "ID To", "Symmetry", "Randomize", "HTP Override", "Step size" };

    EXPECT_EQ (shown (v, all), (StringArray { "Channel type", "Value", "Thru", "HTP Override" }));
    v.thru->setValue (true);
    EXPECT_EQ (shown (v, all), (StringArray { "Channel type", "Value", "Thru", "Value To", "Symmetry", "Randomize", "HTP Override" }));
    // Randomize replaces the symmetry option: "Symmetry" disappears while "Value To" stays, since
    // "Thru" is still on.
    v.randomize->setValue (true);
    EXPECT_EQ (shown (v, all), (StringArray { "Channel type", "Value", "Thru", "Value To", "Randomize", "HTP Override" }));
    // A preset is addressed by ID, so the channel type and both value fields give way to "ID From"
    // and "ID To". The end ID shows because "Thru" is still on from above.
    v.presetOrValue->setValueWithData ("preset");
    EXPECT_EQ (shown (v, all), (StringArray { "ID From", "Thru", "ID To", "Randomize", "HTP Override" }));

    // Release: "Thru" hides, but a "Thru" left on keeps its spread options.
    v.presetOrValue->setValueWithData ("release");
    // With randomize off again, "Symmetry" returns; "Thru" itself was never switched off, only
    // hidden.
    v.randomize->setValue (false);
    EXPECT_EQ (shown (v, all), (StringArray { "Channel type", "Symmetry", "Randomize" }));
    // The channel type accepts a whole family only while the kind is "release". Going back to
    // "value" must withdraw that again, or a value could be aimed at a family.
    EXPECT_TRUE (v.channelType->allowedTypes.contains ("ChannelFamily"));
    v.presetOrValue->setValueWithData ("value");
    EXPECT_FALSE (v.channelType->allowedTypes.contains ("ChannelFamily"));

    // The value is limited at 1, so 1.5 is stored as 1.
    v.valueFrom->setValue (1.5f);
    EXPECT_FLOAT_EQ (v.valueFrom->floatValue(), 1.0f);
}

TEST (CommandItems, PathModeShowsStepSizeOnEveryValue)
{
    CommandWorld w (1);
    Command c;
    // A new command already holds one value, so this makes two and the loop checks both the
    // default and an added one.
    c.values.addItem (nullptr, var(), false);
    c.useValuesAsPath->setValue (true);
    for (auto* v : c.values.getItemsArray())
        EXPECT_FALSE (v->stepSize->hideInEditor);
    // A value added later takes the list's mode.
    EXPECT_FALSE (c.values.addItem (nullptr, var(), false)->stepSize->hideInEditor);

    // The list now holds three values, because the expectation above added one as a side effect.
    // Switching the mode off must reach all three.
    c.useValuesAsPath->setValue (false);
    for (auto* v : c.values.getItemsArray())
        EXPECT_TRUE (v->stepSize->hideInEditor);
}

TEST (CommandItems, TimingShowsWhatItsTypeUses)
{
    CommandWorld w (1);
    CommandTiming t;
    const StringArray all { "Timing type", "ID", "Delay", "Thru delay", "Delay To", "Delay Symmetry", "Delay random",
                            "Fade", "Thru fade", "Fade To", "Fade Symmetry", "Fade random", "Fade curve",
                            "Delay repartition", "Fade repartition", "Delay multiplicators", "Fade multiplicators",
                            "CommandTimingFiltered" };
    // These three names stay visible for each timing type tested below. The default "cue" type
    // shows nothing else.
    const StringArray always { "Timing type", "Delay multiplicators", "Fade multiplicators" };

    EXPECT_EQ (shown (t, all), always);

    t.timingType->setValueWithData ("raw");
    EXPECT_EQ (shown (t, all), (StringArray { "Timing type", "Delay", "Thru delay", "Fade", "Thru fade", "Fade curve",
                                              "Delay multiplicators", "Fade multiplicators" }));
    // Switching on the delay range reveals its end, symmetry, random and repartition fields. The
    // fade fields don't change, which shows that the two ranges are independent.
    t.fields.thruDelay->setValue (true);
    EXPECT_EQ (shown (t, all), (StringArray { "Timing type", "Delay", "Thru delay", "Delay To", "Delay Symmetry", "Delay random",
                                              "Fade", "Thru fade", "Fade curve", "Delay repartition",
                                              "Delay multiplicators", "Fade multiplicators" }));

    // "Thru delay" is still on from the raw step, and "Delay random" stays visible although the
    // other delay fields hide.
    t.timingType->setValueWithData ("preset");
    EXPECT_EQ (shown (t, all), (StringArray { "Timing type", "ID", "Delay random", "Delay multiplicators", "Fade multiplicators" }));

    t.timingType->setValueWithData ("filtered");
    EXPECT_EQ (shown (t, all), (StringArray { "Timing type", "Delay random", "Delay multiplicators", "Fade multiplicators",
                                              "CommandTimingFiltered" }));

    // A filtered timing has no type to choose, so its delay and fade show from the start; "Fade
    // To" and "Fade random" again wait for "Thru fade".
    CommandTimingFiltered f;
    const StringArray filteredAll { "Filter", "Delay", "Thru delay", "Delay To", "Fade", "Thru fade", "Fade To", "Fade random",
                                    "Fade curve", "Delay multiplicators", "Fade multiplicators" };
    EXPECT_EQ (shown (f, filteredAll), (StringArray { "Filter", "Delay", "Thru delay", "Fade", "Thru fade", "Fade curve",
                                                      "Delay multiplicators", "Fade multiplicators" }));
    f.fields.thruFade->setValue (true);
    EXPECT_EQ (shown (f, filteredAll), (StringArray { "Filter", "Delay", "Thru delay", "Fade", "Thru fade", "Fade To",
                                                      "Fade random", "Fade curve", "Delay multiplicators", "Fade multiplicators" }));

    // A saved raw timing with "Thru fade" comes back showing its fade spread.
    t.timingType->setValueWithData ("raw");
    t.fields.thruFade->setValue (true);
    // A fresh timing is of type "cue", which hides both fields checked below, so they can only be
    // visible if loading recomputes the flags.
    CommandTiming loaded;
    loaded.loadJSONData (t.getJSONData());
    EXPECT_FALSE (loaded.fields.fadeTo->hideInEditor);
    EXPECT_FALSE (loaded.fields.fadeRepartition.hideInEditor);

    // A cuelist's or programmer's timing has no "Cue timing".
    CommandTiming playback;
    // "cue" is the selected option when it is removed, so the selection has to move on, here to
    // "raw". Setting the removed key afterwards is refused and returns false.
    playback.removeCueTimingOption();
    EXPECT_EQ (playback.timingType->getValueDataAsString(), "raw");
    EXPECT_FALSE (playback.timingType->setValueWithKey ("Cue timing"));
}

TEST (CommandItems, MoveInBlackEntriesGetUniqueNames)
{
    CommandWorld w (1);
    MoveInBlackManager m;
    for (int i = 0; i < 3; ++i)
        m.addTarget();
    StringArray names;
    for (auto* c : m.controllables)
        names.add (c->niceName);
    EXPECT_EQ (names, (StringArray { "Move in black 1", "Move in black 2", "Move in black 3" }));

    // Two entries remain, numbered 2 and 3. A name made from the count alone (2 + 1) would be
    // "Move in black 3" a second time.
    m.removeControllable (m.controllables[0]);
    auto* added = m.addTarget();
    EXPECT_NE (added->niceName, "Move in black 3");
    EXPECT_EQ (m.getTargetContainers().size(), 0) << "empty entries mark nothing";

    // Saved and loaded, the entries are re-created with their targets.
    added->setTargetContainer (CommandWorld::family ("Color"));
    MoveInBlackManager loaded;
    loaded.loadJSONData (m.getJSONData());
    // All three entries come back, including the two without a target, while `getTargetContainers`
    // lists only the one that is set. The comparison is by pointer, so the loaded entry must
    // resolve to the same family object.
    EXPECT_EQ (loaded.controllables.size(), 3);
    EXPECT_EQ (loaded.getTargetContainers(), (Array<ControllableContainer*> { CommandWorld::family ("Color") }));
}

// Items of the plain "BaseItem" type paste back into their own lists, and a
// copied command into another cue's or programmer's list.
TEST (CommandItems, CopiesPasteIntoTheirOwnKindOfList)
{
    CommandWorld w (1);
    Command a, b;
    auto* v = a.values.getItemsArray().getFirst();
    v->valueFrom->setValue (0.25f);

    // Builds what a copy puts on the clipboard: the item's JSON plus an "itemType". The saved
    // "type" of a value is only "BaseItem", so the list needs "itemType" to recognise its own
    // kind; an item without a data type uses its type string.
    auto asClipboard = [] (BaseItem* item)
    {
        var d = item->getJSONData();
        d.getDynamicObject()->setProperty ("itemType", item->dataType.isNotEmpty() ? item->dataType : item->getTypeString());
        return d;
    };

    const var valueClip = asClipboard (v);
    EXPECT_EQ (valueClip.getProperty ("type", var()).toString(), "BaseItem");
    const auto pastedValues = b.values.pasteItemsFromData (valueClip, false);
    ASSERT_EQ (pastedValues.size(), 1);
    EXPECT_FLOAT_EQ (pastedValues[0]->valueFrom->floatValue(), 0.25f);

    auto* f = a.timing->filteredTimings.addItem (nullptr, var(), false);
    // The same kind of clip is accepted by the other command's timing list and refused by its
    // value list, which then returns no items.
    EXPECT_EQ (b.timing->filteredTimings.pasteItemsFromData (asClipboard (f), false).size(), 1);
    EXPECT_EQ (b.values.pasteItemsFromData (asClipboard (f), false).size(), 0) << "not into another kind of list";

    Cue cue;
    const auto pastedCommands = cue.commands.pasteItemsFromData (asClipboard (&a), false);
    ASSERT_EQ (pastedCommands.size(), 1);
    EXPECT_EQ (pastedCommands[0]->values.items.size(), 1);
    EXPECT_EQ (cue.commands.items.size(), 2) << "a new cue starts with one command";
}

TEST (CommandItems, UndoNames)
{
    CommandWorld w (1);
    auto* undo = UndoMaster::getInstance();
    // The history is shared by the whole process, so it is emptied to make the descriptions below
    // come from this test alone.
    undo->clearUndoHistory();

    // A new command is named by its text, "fixture".
    auto* c = CommandManager::getInstance()->addItem();
    EXPECT_EQ (undo->getUndoDescription(), "Add fixture");
    c->values.addItem();
    EXPECT_EQ (undo->getUndoDescription(), "Add Value");
    // An add is described by the item's name, a removal by its type. That is why the value just
    // added as "Value" leaves as "BaseItem", and "fixture" later leaves as "Command".
    c->values.removeItem (c->values.getItemsArray().getLast());
    EXPECT_EQ (undo->getUndoDescription(), "Remove BaseItem");
    CommandManager::getInstance()->removeItem (c);
    EXPECT_EQ (undo->getUndoDescription(), "Remove Command");
    undo->clearUndoHistory();
}

TEST (UserInput, MainProgrammerAndNumberWords)
{
    CommandWorld w (1);
    auto* input = UserInputManager::getInstance();
    ASSERT_NE (input, nullptr);

    // With `false` the call only looks and may return null; with `true` it makes the programmer if
    // there is none. The order matters: the first call must not create one.
    EXPECT_EQ (input->getProgrammer (false), nullptr);
    auto* p = input->getProgrammer (true);
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getID(), 1);
    EXPECT_EQ (w.brain->getProgrammerById (1), p);
    EXPECT_EQ (input->getProgrammer (false), p);
    EXPECT_EQ (p->commands.items.size(), 1);

    ProgrammerManager::getInstance()->clear();
    // After the clear the input manager must report no programmer rather than hand out a pointer
    // to the deleted one.
    EXPECT_EQ (input->getProgrammer (false), nullptr);

    struct Row { const char* word; int expected; };
    // "125" loses its 5 and gives 12, and "-42" gives -4. When no digits remain, as for "5", the
    // empty word or "ab", the result is 0.
    for (const auto& row : { Row { "125", 12 }, Row { "5", 0 }, Row { "", 0 }, Row { "-42", -4 }, Row { "ab", 0 } })
        EXPECT_EQ (UserInputManager::parseNumberDroppingLastChar (row.word), row.expected) << row.word;

    // A deleted current command is forgotten.
    auto c = std::make_unique<Command>();
    // `c` keeps the ownership; `currentCommand` only refers to the command and must turn null when
    // it is destroyed.
    input->currentCommand = c.get();
    c.reset();
    EXPECT_EQ (input->currentCommand, nullptr);
    UndoMaster::getInstance()->clearUndoHistory();
}
