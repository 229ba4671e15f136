/*
 * Exercises the enum parameter, which stores the key of the chosen option but answers getValue()
 * and its listeners with that option's data. Most tests build an enum, attach a recorder and
 * compare what it heard with the options and key left behind. Option changes reach listeners in
 * two ways: direct calls, and events delivered on the message thread, which wait in a queue when
 * the change came from another thread. A key may outlive its option, and then the data reads void;
 * many of the edge cases here come down to that. The last tests change options from a second
 * thread, and join it before they check the outcome.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/MessageLoop.h"

using namespace juce;

namespace
{
/** Records the option listeners' calls, the queued option events and the
    value notifications of one enum. */
struct EnumRecorder : public EnumParameter::EnumParameterListener,
                      public EnumParameter::AsyncEnumListener,
                      public ParameterListener
{
    // Registers for all three kinds of notification at once. Declare it after the enum, so that it
    // is destroyed first and its destructor still finds a live parameter to unregister from.
    // Options added before it is built are not recorded.
    explicit EnumRecorder (EnumParameter& p) : param (p)
    {
        p.addEnumParameterListener (this);
        p.addAsyncEnumParameterListener (this);
        p.addParameterListener (this);
    }

    ~EnumRecorder() override
    {
        if (! detached)
        {
            param.removeEnumParameterListener (this);
            param.removeAsyncEnumParameterListener (this);
            param.removeParameterListener (this);
        }
    }

    void onEnumOptionAdded (EnumParameter*, const String& key) override      { calls.add ("added " + key); }
    void onEnumOptionRemoved (EnumParameter*, const String& key) override    { calls.add ("removed " + key); }
    void onEnumOptionUpdated (EnumParameter*, int index, const String& oldKey, const String& newKey) override
    {
        calls.add ("updated " + String (index) + " " + oldKey + " " + newKey);
    }

    // Receives the queued form of an option change. Only the type is kept, as an int, so a test
    // can compare a whole sequence with the constants below.
    void newMessage (const EnumParameter::EnumParameterEvent& e) override
    {
        EXPECT_EQ (e.parameter, &param);
        events.add ((int) e.type);
    }

    // The value handed over is the chosen option's data: choosing B in ABC records 2, not the text
    // B.
    void onParameterValueChangedWithValue (Parameter*, var v) override      { values.add (v); }

    // Forgets what was heard so far, so that the next checks count from zero; the registrations
    // stay.
    void clear()    { calls.clear(); events.clear(); values.clear(); }

    EnumParameter& param;
    bool detached = false;
    StringArray calls;
    Array<int> events;
    Array<var> values;
};

constexpr int added = EnumParameter::EnumParameterEvent::ENUM_OPTION_ADDED;
constexpr int updated = EnumParameter::EnumParameterEvent::ENUM_OPTION_UPDATED;
constexpr int removed = EnumParameter::EnumParameterEvent::ENUM_OPTION_REMOVED;

/** An enum with the options A (1), B (2) and C (3), A chosen and default. */
struct ABC
{
    ABC()
    {
        // addOption hands back the enum, which allows the chain. The first option added to an
        // empty enum becomes both choice and default, so the order here is what makes A the
        // default.
        e.addOption ("A", 1)->addOption ("B", 2)->addOption ("C", 3);
    }

    EnumParameter e { "Mode", "" };
};

// Written on one line, so that results compare with short literals. Properties keep their order,
// so these comparisons also check the order of options.
String enumToJSON (const var& v)    { return JSON::toString (v, true); }
var enumParse (const String& json)  { return JSON::parse (json); }

// linear comes first and so has the value 0, which is also what an enum without a choice reads as.
enum class Curve { linear, bezier, step };
using EV = EnumParameter::EnumValue;
} // namespace

TEST (EnumParameter, NewEnumHasNoChoice)
{
    EnumParameter e ("Mode", "How");

    EXPECT_EQ (e.getTypeString(), "Enum");
    EXPECT_EQ (e.type, Controllable::ENUM);
    EXPECT_TRUE (e.controlModeLocked);
    EXPECT_FALSE (e.rangeSupported);
    EXPECT_FALSE (e.hasRange());
    EXPECT_FALSE (e.valueOverridden);
    EXPECT_EQ (e.getValueKey(), "");
    EXPECT_TRUE (e.getValue().isVoid());
    EXPECT_EQ (e.getValueDataAsEnum<Curve>(), Curve::linear);
    EXPECT_TRUE (e.getRangeVar().isVoid());
    EXPECT_EQ (e.valueHint, "");
    // The value key of a new enum is empty too, but it must not be taken for an option.
    EXPECT_EQ (e.getIndexForKey (""), -1);
    EXPECT_EQ (e.getEntryForKey ("A"), nullptr);
}

TEST (EnumParameter, AddingOptionsSelectsOnlyTheFirstAndAnnouncesEach)
{
    EnumParameter e ("Mode", "");
    EnumRecorder rec (e);

    // The third argument lets an option become the choice when there is none yet. A takes it, so
    // B, added with the same flag, changes nothing.
    e.addOption ("A", 1, true)->addOption ("B", 2, true);

    EXPECT_EQ (e.getValueKey(), "A");
    EXPECT_EQ (e.defaultValue.toString(), "A");
    EXPECT_EQ ((int) e.getValue(), 1);
    EXPECT_FALSE (e.valueOverridden);
    EXPECT_TRUE (rec.values.isEmpty()) << "the first selection is silent";
    EXPECT_EQ (e.valueHint, "A | B");
    EXPECT_EQ (lumivar::test::joined (rec.calls), "added A | added B");
    // These options are added on the message thread, so their events are already in without
    // pumping messages.
    EXPECT_EQ (rec.events, Array<int> ({ added, added }));
    EXPECT_EQ (enumToJSON (e.getRangeVar()), R"(["A", "B"])");
    EXPECT_EQ (e.getAllKeys(), StringArray ({ "A", "B" }));
    ASSERT_NE (e.getEntryForKey ("B"), nullptr);
    EXPECT_EQ ((int) e.getEntryForKey ("B")->data, 2);

    EnumParameter unselected ("Other", "");
    // With the flag off even the first option is not selected, and the default stays empty as
    // well.
    unselected.addOption ("A", 1, false);
    EXPECT_EQ (unselected.getValueKey(), "");
    EXPECT_EQ (unselected.defaultValue.toString(), "");
}

TEST (EnumParameter, ValueKeepsOnlyKeysAndReadsAsData)
{
    ABC f;
    EnumRecorder rec (f.e);

    // A text that is no key stores the default, and that still counts as a set.
    f.e.setValue ("Z");
    EXPECT_EQ (f.e.getValueKey(), "A");
    EXPECT_EQ (rec.values.size(), 1);
    rec.clear();

    f.e.setValue ("B");
    EXPECT_EQ (f.e.getValueKey(), "B");
    EXPECT_EQ (rec.values, Array<var> ({ 2 })) << "listeners hear the data";
    // 2 is the data of B; its index would be 1.
    EXPECT_EQ (f.e.intValue(), 2);
    EXPECT_EQ (f.e.stringValue(), "2");

    // The recorder still holds the one value from the set before, so a size of 1 means that
    // nothing was added.
    f.e.setValue ("B");
    EXPECT_EQ (rec.values.size(), 1) << "the chosen key again is no change";

    // A number whose text is a key is stored as given.
    EnumParameter numbers ("N", "");
    numbers.addOption ("1", "one")->addOption ("2", "two");
    numbers.setValue (2);
    // The qualified call reads the stored value itself, past the enum's own getValue(), which
    // would give the data "two". It shows that the number 2 was not turned into text.
    EXPECT_TRUE (numbers.Parameter::getValue().isInt());
    EXPECT_EQ (numbers.getValueKey(), "2");
    EXPECT_EQ (numbers.getValueDataAsString(), "two");

    EnumParameter curves ("Curve", "");
    curves.addOption ("Linear", (int) Curve::linear)->addOption ("Step", (int) Curve::step);
    curves.setValueWithKey ("Step");
    EXPECT_EQ (curves.getValueDataAsEnum<Curve>(), Curve::step);
}

TEST (EnumParameter, SettingByKeyDataAndIndex)
{
    ABC f;
    EnumRecorder rec (f.e);

    struct Case { std::function<bool()> set; bool expected; const char* keyAfter; };
    // The cases run in order on one enum, so each keyAfter also depends on the rows above it: a
    // refused set must leave the key of the last one that worked. Moving or inserting a row
    // changes what the following ones expect.
    const Case cases[] = {
        { [&] { return f.e.setValueWithData (2); },      true,  "B" },
        { [&] { return f.e.setValueWithData (4); },      false, "B" },
        { [&] { return f.e.setValueWithData ("3"); },    true,  "C" },   // var equality: "3" equals 3
        { [&] { return f.e.setValueWithKey ("A"); },     true,  "A" },
        { [&] { return f.e.setValueWithKey ("a"); },     false, "A" },   // keys are case-sensitive
        { [&] { return f.e.setValueWithIndex (1); },     true,  "B" },
        { [&] { return f.e.setValueWithIndex (3); },     false, "B" },
        { [&] { return f.e.setValueWithIndex (-1); },    false, "B" },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (c.set(), c.expected);
        EXPECT_EQ (f.e.getValueKey(), c.keyAfter);
    }

    // One entry for each of the four sets that worked, as data: B, C, A, B. The refused ones
    // notify nobody.
    EXPECT_EQ (rec.values, Array<var> ({ 2, 3, 1, 2 }));
    EXPECT_TRUE (f.e.valueOverridden);
}

TEST (EnumParameter, SteppingThroughOptions)
{
    ABC f;

    struct Step { const char* from; bool next; bool loop; const char* to; };
    // Each row sets its own starting key, so unlike a chain of steps they can be reordered.
    // Without looping, a step past either end stays where it is; with it, C goes on to A and A
    // back to C.
    const Step steps[] = {
        { "C", true,  false, "C" },
        { "C", true,  true,  "A" },
        { "A", true,  false, "B" },
        { "A", false, false, "A" },
        { "A", false, true,  "C" },
        { "B", false, false, "A" },
    };

    for (auto& s : steps)
    {
        f.e.setValueWithKey (s.from);
        if (s.next)
            f.e.setNext (s.loop, false);
        else
            f.e.setPrevious (s.loop);
        EXPECT_EQ (f.e.getValueKey(), s.to) << (s.next ? "next" : "previous") << " from " << s.from << (s.loop ? " looping" : "");
    }

    // A value that is no key: next goes to the first, previous only when looping, to the last.
    EnumParameter stale ("S", "");
    stale.addOption ("A", 1)->addOption ("B", 2);
    // A is both choice and default, so its removal leaves the key A behind with only B as an
    // option.
    stale.removeOption ("A");
    ASSERT_EQ (stale.getValueKey(), "A");
    stale.setPrevious (false);
    EXPECT_EQ (stale.getValueKey(), "A");
    stale.setPrevious (true);
    EXPECT_EQ (stale.getValueKey(), "B");
    // B was chosen, so its removal falls back to the default A, although A is no option any more.
    // The enum is now empty and both steps below must leave that key alone.
    stale.removeOption ("B");
    stale.setNext (true, false);
    stale.setPrevious (true);
    EXPECT_EQ (stale.getValueKey(), "A") << "no options: nothing to step to";

    EnumParameter empty ("E", "");
    // Stepping must also cope with an enum that never had an option or a key.
    empty.setNext (true, true);
    empty.setPrevious (true);
    EXPECT_EQ (empty.getValueKey(), "");
}

TEST (EnumParameter, RemovingOptions)
{
    // The chosen option goes, the default is another: back to the default, announced.
    {
        ABC f;
        // Chosen before the recorder is attached, so the only value heard below is the fallback to
        // A, whose data is 1.
        f.e.setValueWithKey ("B");
        EnumRecorder rec (f.e);

        f.e.removeOption ("B");
        EXPECT_EQ (f.e.getValueKey(), "A");
        EXPECT_EQ (rec.values, Array<var> ({ 1 }));
        EXPECT_EQ (lumivar::test::joined (rec.calls), "removed B");
        EXPECT_EQ (rec.events, Array<int> ({ removed }));
        EXPECT_EQ (f.e.valueHint, "A | C");
    }

    // The chosen option is also the default: the key stays, now no option's.
    {
        ABC f;
        EnumRecorder rec (f.e);

        f.e.removeOption ("A");
        EXPECT_EQ (f.e.getValueKey(), "A");
        // The key A finds no option any more, so the data reads void rather than the old 1.
        EXPECT_TRUE (f.e.getValue().isVoid());
        EXPECT_EQ (rec.values.size(), 1) << "a value change is still announced";
    }

    // A key no option has is still announced, and changes nothing else.
    {
        ABC f;
        EnumRecorder rec (f.e);

        f.e.removeOption ("Z");
        EXPECT_EQ (lumivar::test::joined (rec.calls), "removed Z");
        EXPECT_EQ (rec.events, Array<int> ({ removed }));
        EXPECT_EQ (f.e.getNumOptions(), 3);
        EXPECT_TRUE (rec.values.isEmpty());
    }

    // Clearing removes first to last, one announcement each.
    {
        ABC f;
        // C goes last, so it stays chosen while A and B are removed. Only then does the value fall
        // back to the default A, whose option is already gone.
        f.e.setValueWithKey ("C");
        EnumRecorder rec (f.e);

        f.e.clearOptions();
        EXPECT_EQ (lumivar::test::joined (rec.calls), "removed A | removed B | removed C");
        EXPECT_EQ (f.e.getNumOptions(), 0);
        EXPECT_EQ (f.e.valueHint, "");
        EXPECT_TRUE (f.e.getRangeVar().isVoid());
        EXPECT_EQ (f.e.getValueKey(), "A") << "the default, no longer a key";
    }
}

TEST (EnumParameter, UpdatingOptions)
{
    ABC f;
    f.e.setValueWithKey ("B");
    EnumRecorder rec (f.e);

    // Same key and same data as before: neither a call nor an event is made.
    f.e.updateOption (1, "B", 2);
    EXPECT_TRUE (rec.calls.isEmpty());
    EXPECT_TRUE (rec.events.isEmpty());

    // Renaming does not carry the choice along. The value remains B, which no option has now, so
    // its data reads void until another key is set.
    f.e.updateOption (1, "X", 2);
    EXPECT_EQ (lumivar::test::joined (rec.calls), "updated 1 B X");
    EXPECT_EQ (rec.events, Array<int> ({ updated }));
    EXPECT_EQ (f.e.valueHint, "A | X | C");
    EXPECT_EQ (f.e.getValueKey(), "B") << "the value is not touched";
    EXPECT_TRUE (f.e.getValue().isVoid());

    // The same key with other data is a change too.
    rec.clear();
    // Both keys in the call are A, so a listener that compares only old and new key would miss
    // that the data changed from 1 to "one".
    f.e.updateOption (0, "A", "one");
    EXPECT_EQ (lumivar::test::joined (rec.calls), "updated 0 A A");

    // A negative index is refused with a message.
    lumivar::test::LogCapture logs;
    rec.clear();
    f.e.updateOption (-1, "Q", 0);
    EXPECT_TRUE (rec.calls.isEmpty());
    EXPECT_EQ (f.e.getNumOptions(), 3);
    EXPECT_EQ (logs.getLines().size(), 1);

    // Past the end of an empty enum: the gap is filled with numbered options.
    EnumParameter empty ("E", "");
    EnumRecorder emptyRec (empty);
    // Index 2 in an empty enum first needs options at 0 and 1. They are made as #0 and #1 with
    // void data, and all three are announced as added, none as updated. As the first one in, #0
    // also becomes the choice.
    empty.updateOption (2, "Z", 26);
    EXPECT_EQ (empty.getAllKeys(), StringArray ({ "#0", "#1", "Z" }));
    EXPECT_TRUE (empty.getEntryForKey ("#1")->data.isVoid());
    EXPECT_EQ (empty.getValueKey(), "#0");
    EXPECT_EQ (lumivar::test::joined (emptyRec.calls), "added #0 | added #1 | added Z");
}

TEST (EnumParameter, SettingAllOptions)
{
    {
        EnumParameter e ("Mode", "");
        e.addOption ("A", 1)->addOption ("B", 2);
        EnumRecorder rec (e);

        // The new list is compared position by position: index 0 is the same and stays silent,
        // index 1 turns from B into C. That is one update, not a removal and an addition.
        e.setOptions ({ EV ("A", 1), EV ("C", 3) });
        EXPECT_EQ (lumivar::test::joined (rec.calls), "updated 1 B C");
        EXPECT_EQ (rec.events, Array<int> ({ updated }));
        EXPECT_EQ (e.getAllKeys(), StringArray ({ "A", "C" }));
    }

    {
        EnumParameter e ("Mode", "");
        e.addOption ("A", 1)->addOption ("B", 2)->addOption ("C", 3)->addOption ("D", 4);
        EnumRecorder rec (e);

        // Positions in both lists are updated first, then the surplus is removed from the end, so
        // D goes before C.
        e.setOptions ({ EV ("A", 1), EV ("X", 2) });
        EXPECT_EQ (lumivar::test::joined (rec.calls), "updated 1 B X | removed D | removed C");
        EXPECT_EQ (e.getAllKeys(), StringArray ({ "A", "X" }));
    }

    // Options past the list go by position, even when an earlier one shares their key.
    {
        EnumParameter e ("Mode", "");
        e.addOption ("A", 1)->addOption ("B", 2)->addOption ("A", 3);

        // The surplus option at index 2 has the same key as the one to keep at index 0. Removal by
        // key would find the first A, the one with data 1; the data check below makes sure that
        // one survives.
        e.setOptions ({ EV ("A", 1) });
        EXPECT_EQ (e.getAllKeys(), StringArray ({ "A" }));
        EXPECT_EQ ((int) e.getEntryForKey ("A")->data, 1);
    }
}

TEST (EnumParameter, DuplicateKeys)
{
    EnumParameter e ("Mode", "");
    e.saveValueOnly = false;
    // Two options may share a key. Lookups find the first, so the value reads 1. The saved object
    // has room for one A only: the later 3 replaces the 1 but keeps its place ahead of B.
    e.addOption ("A", 1)->addOption ("B", 2)->addOption ("A", 3);

    EXPECT_EQ (e.getIndexForKey ("A"), 0);
    EXPECT_EQ ((int) e.getValue(), 1);
    EXPECT_EQ (enumToJSON (e.getJSONData()["enumOptions"]), R"({"A": 3, "B": 2})");
}

TEST (EnumParameter, SavedFormKeepsKeysAndUserOptions)
{
    EnumParameter e ("Mode", "");
    // Needed for the options to be part of the saved form; an enum left at its default setting
    // saves only its key, as the second half shows.
    e.saveValueOnly = false;
    e.addOption ("A", 1)->addOption ("B", 2);
    e.setValueWithKey ("B");

    const var saved = e.getJSONData();
    EXPECT_EQ (saved["value"].toString(), "B") << "the key, not the data";
    EXPECT_EQ (saved["type"].toString(), "Enum");
    EXPECT_EQ (enumToJSON (saved["enumOptions"]), R"({"A": 1, "B": 2})");

    EnumParameter loaded ("Mode", "");
    EnumRecorder rec (loaded);
    loaded.loadJSONData (saved);
    EXPECT_EQ (loaded.getAllKeys(), StringArray ({ "A", "B" }));
    // The key B is valid only once the saved options are in. Were the value read before them, it
    // would be an unknown key and end up as the default.
    EXPECT_EQ (loaded.getValueKey(), "B");
    // This enum was not given saveValueOnly = false, yet it saves its options again: loading the
    // full form carries that over, so user options survive repeated saves.
    EXPECT_EQ (enumToJSON (loaded.getJSONData()), enumToJSON (saved));

    // Options given by code are not saved, and not read back.
    EnumParameter coded ("Mode", "");
    coded.addOption ("A", 1)->addOption ("B", 2);
    coded.setValueWithKey ("B");
    const var codedSaved = coded.getJSONData();
    EXPECT_FALSE (codedSaved.hasProperty ("enumOptions"));
    EXPECT_EQ (codedSaved["value"].toString(), "B");

    EnumParameter codedLoaded ("Mode", "");
    codedLoaded.addOption ("A", 1);
    // This data has no type and the enum's options came from code, so the enumOptions are ignored.
    // B therefore stays unknown and the default A is taken.
    codedLoaded.loadJSONData (enumParse (R"({"value": "B", "enumOptions": {"B": 2}})"));
    EXPECT_EQ (codedLoaded.getAllKeys(), StringArray ({ "A" }));
    EXPECT_EQ (codedLoaded.getValueKey(), "A") << "an unknown key loads as the default";
}

TEST (EnumParameter, UserEnumSavedAtItsDefaultKeepsItsChoice)
{
    EnumParameter e ("Mode", "");
    e.saveValueOnly = false;
    e.addOption ("A", 1)->addOption ("B", 2);
    ASSERT_FALSE (e.valueOverridden);

    const var saved = e.getJSONData();
    // A is the default, so the saved form holds the options but no value. Loading must find the
    // choice again by itself, which works because the first option loaded into an empty enum
    // becomes choice and default.
    EXPECT_FALSE (saved.hasProperty ("value"));

    EnumParameter loaded ("Mode", "");
    loaded.loadJSONData (saved);
    EXPECT_EQ (loaded.getValueKey(), "A");
    EXPECT_EQ (loaded.defaultValue.toString(), "A");
    EXPECT_EQ ((int) loaded.getValue(), 1);

    // Loading adds to what is there and selects nothing by itself.
    EnumParameter extended ("Mode", "");
    extended.addOption ("Z", 0);
    // Z was there first and remains the default; A becomes the choice only because the data names
    // it as the value.
    extended.loadJSONData (enumParse (R"({"type": "Enum", "enumOptions": {"A": 1}, "value": "A"})"));
    EXPECT_EQ (extended.getAllKeys(), StringArray ({ "Z", "A" }));
    EXPECT_EQ (extended.defaultValue.toString(), "Z");
    EXPECT_EQ (extended.getValueKey(), "A");

    EnumParameter badOptions ("Mode", "");
    // An array has no keys to make options from, so it adds none.
    badOptions.loadJSONData (enumParse (R"({"type": "Enum", "enumOptions": [1, 2], "value": "A"})"));
    EXPECT_EQ (badOptions.getNumOptions(), 0);
}

TEST (EnumParameter, DefinitionOptions)
{
    lumivar::test::LogCapture logs;

    EnumParameter e ("Mode", "");
    // The order in the definition decides the first choice, not the data: Fast comes first and is
    // chosen although its 2 is greater than Slow's 1.
    e.applyDefinition (enumParse (R"({"description": "How", "options": {"Fast": 2, "Slow": 1}})"));
    EXPECT_EQ (e.getAllKeys(), StringArray ({ "Fast", "Slow" }));
    EXPECT_EQ (e.getValueKey(), "Fast");
    EXPECT_EQ (e.description, "How");
    EXPECT_TRUE (logs.getLines().isEmpty());

    EnumParameter withDefault ("Mode", "");
    // The default names a key, and it overrides the selection of the first option, Fast.
    withDefault.applyDefinition (enumParse (R"({"options": {"Fast": 2, "Slow": 1}, "default": "Slow"})"));
    EXPECT_EQ (withDefault.defaultValue.toString(), "Slow");
    EXPECT_EQ (withDefault.getValueKey(), "Slow");
    EXPECT_EQ ((int) withDefault.getValue(), 1);
    withDefault.setValueWithKey ("Fast");
    withDefault.resetValue();
    EXPECT_EQ (withDefault.getValueKey(), "Slow");

    // Neither definition has a usable options object: one gives a number, the other nothing, which
    // is why the second logged message ends after its colon. Both keep the two options already
    // there.
    e.applyDefinition (enumParse (R"({"options": 12})"));
    e.applyDefinition (enumParse (R"({"description": "Other"})"));
    EXPECT_EQ (e.getNumOptions(), 2);
    EXPECT_EQ (lumivar::test::joined (logs.getLines()),
               "EnumParameter::!!Options property is not valid : 12 | EnumParameter::!!Options property is not valid : ");
}

TEST (EnumParameter, OSCQueryNode)
{
    ControllableContainer root ("Root");
    auto* e = new EnumParameter ("Mode", "");
    // The data differs from the keys on purpose: the node must show "b" and the list of keys,
    // never 20.
    e->addOption ("a", 10)->addOption ("b", 20)->addOption ("c", 30);
    e->setValueWithKey ("b");
    root.addControllable (e);

    const var node = e->getOSCQueryData();
    EXPECT_EQ (node["TYPE"].toString(), "s");
    EXPECT_EQ (node["FULL_PATH"].toString(), e->getControlAddress());
    EXPECT_EQ (enumToJSON (node["VALUE"]), R"(["b"])");
    EXPECT_EQ (enumToJSON (node["RANGE"]), R"([{"VALS": ["a", "b", "c"]}])");
    EXPECT_EQ (enumToJSON (node["EXTENDED_TYPE"]), R"(["Enum"])");

    EnumParameter empty ("Empty", "");
    // Without options the range is still given, with an empty list of values, where getRangeVar()
    // would be void.
    EXPECT_EQ (enumToJSON (empty.getOSCQueryRange()), R"([{"VALS": []}])");
}

TEST (EnumParameter, QueuedEventsFromAnotherThread)
{
    EnumParameter e ("Mode", "");
    EnumRecorder rec (e);

    std::thread worker ([&] { e.addOption ("A", 1)->addOption ("B", 2); e.updateOption (0, "X", 1); });
    // After the join all three changes are made and their events queued, but no message has been
    // pumped yet, so the recorder must still be empty.
    worker.join();

    EXPECT_TRUE (rec.events.isEmpty()) << "delivered on the message thread only";
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return rec.events.size() == 3; }));
    // The queue keeps the order in which the worker made the changes, and merges none of them: two
    // of the three are of the same type.
    EXPECT_EQ (rec.events, Array<int> ({ added, added, updated }));
}

TEST (EnumParameter, DestructionDeliversPendingEvents)
{
    struct AsyncOnly : public EnumParameter::AsyncEnumListener
    {
        void newMessage (const EnumParameter::EnumParameterEvent& e) override
        {
            types.add ((int) e.type);
            // Reads the enum from within the delivery, which here happens while it is being
            // destroyed: its options must still be there at that moment.
            keysSeen = e.parameter->getAllKeys();
        }
        Array<int> types;
        StringArray keysSeen;
    } listener;

    {
        // The inner scope ends the enum's life before the listener's. No messages are pumped, so
        // leaving the scope is the only thing that can deliver the two queued events.
        EnumParameter e ("Mode", "");
        e.addAsyncEnumParameterListener (&listener);
        // Z is no option, but its removal is announced all the same, which gives a second event
        // and leaves A as the only key.
        std::thread worker ([&] { e.addOption ("A", 1); e.removeOption ("Z"); });
        worker.join();
        EXPECT_TRUE (listener.types.isEmpty());
    }

    EXPECT_EQ (listener.types, Array<int> ({ added, removed }));
    EXPECT_EQ (listener.keysSeen, StringArray ({ "A" }));
}

TEST (EnumParameter, ConcurrentChoiceAndOptionChangesDoNotBlockEachOther)
{
    // Option changes (holding the options' lock, then setting the value) and
    // value sets (holding the value lock, then looking up the options) from
    // two threads at once.
    ABC f;
    // Shared by both threads and so atomic: stop ends the worker's loop, and reads counts its
    // rounds.
    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 };

    std::thread worker ([&]
    {
        while (! stop)
        {
            // Alternates between B and C, so that the set is normally a real change and not a
            // repeat of the key already chosen.
            f.e.setValue (reads % 2 == 0 ? "B" : "C");
            f.e.setNext (true, false);
            f.e.setValueWithData (3);
            ignoreUnused (f.e.getValue(), f.e.getValueDataAsString());
            ++reads;
        }
    });

    const auto end = Time::getMillisecondCounter() + 300;
    int rounds = 0;
    while (Time::getMillisecondCounter() < end)
    {
        // Each round must begin with exactly A, B and C: D then lands at index 3, the index
        // updateOption renames to E. setOptions puts the three back at the end of the round,
        // whatever the worker has chosen meanwhile.
        f.e.addOption ("D", 4);
        f.e.setPrevious (true);
        f.e.updateOption (3, "E", 5);
        f.e.removeOption ("E");
        f.e.setOptions ({ EV ("A", 1), EV ("B", 2), EV ("C", 3) });
        ++rounds;
    }

    // Should the two locks ever block each other, the test would hang in the loop or in the join
    // rather than fail a check. The options and the key are looked at only after the join, when no
    // other thread changes them.
    stop = true;
    worker.join();
    lumivar::test::pumpMessagesFor (20);

    // Makes sure that both loops ran at least once; otherwise the checks below would prove nothing
    // about concurrent use.
    EXPECT_GT (rounds, 0);
    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (f.e.getAllKeys(), StringArray ({ "A", "B", "C" }));

    // Renaming the chosen option keeps its old key as the value: when D was
    // chosen as updateOption turned it into E, the value stays D, no longer a
    // key. Whatever the interleaving, it is a key some option had, never a
    // torn or foreign text, and the enum chooses normally afterwards.
    EXPECT_TRUE (StringArray ({ "A", "B", "C", "D", "E" }).contains (f.e.getValueKey())) << f.e.getValueKey();
    // B is an option again after the last setOptions, so it can be chosen whatever key was left,
    // and its data reads 2.
    EXPECT_TRUE (f.e.setValueWithKey ("B"));
    EXPECT_EQ (f.e.getValue(), var (2));
}
