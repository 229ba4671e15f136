/*
 * Exercises the base Parameter: setting and resetting, ranges, saved JSON, listener delivery and
 * use from several threads. Most tests attach a recorder, change the parameter and compare what
 * was heard with an expected value or count, so a surplus notification fails as surely as a
 * missing one. A set on the test's own thread is heard before the call returns, while a set on a
 * worker thread is heard only once the test pumps the message loop. Tests with workers therefore
 * join or pump before they read a recorder. The table-driven tests list inputs beside expected
 * results and name the failing row in the message.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/MessageLoop.h"
#include "helpers/ThreadsAtOnce.h"
#include <functional>
#include <thread>

using namespace juce;

namespace
{
// Listens in both ways at once: the direct calls fill values and the async events fill events and
// lastEventValue, so a test can check that the two agree.
struct ParameterValueRecorder : public ParameterListener,
                       public Parameter::AsyncListener
{
    void onParameterValueChangedWithValue (Parameter*, var v) override
    {
        // Counted here and checked by the test afterwards. The counter is atomic because a call
        // that breaks the rule would come from another thread than the one reading it.
        if (! MessageManager::getInstance()->isThisTheMessageThread())
            ++offThreadCalls;
        // The array has no lock, so it relies on every call arriving on the same thread as the
        // test that reads it.
        values.add (v);
    }

    void onParameterRangeChanged (Parameter*) override { ++rangeChanges; }

    void newMessage (const Parameter::ParameterEvent& e) override
    {
        events.add ((int) e.type);
        // A range event leaves the last value alone, so lastEventValue always belongs to a value
        // change.
        if (e.type == Parameter::ParameterEvent::VALUE_CHANGED)
            lastEventValue = e.value;
    }

    Array<var> values;
    Array<int> events;
    var lastEventValue;
    std::atomic<int> offThreadCalls { 0 };
    int rangeChanges = 0;
};

// Ties both registrations to a scope. Declare it after the parameter it listens to: locals are
// destroyed in reverse order, so the recorder is taken off the lists while the parameter still
// exists.
struct ListenedParameter
{
    explicit ListenedParameter (Parameter& p) : param (p)
    {
        p.addParameterListener (&recorder);
        p.addAsyncParameterListener (&recorder);
    }
    ~ListenedParameter()
    {
        param.removeParameterListener (&recorder);
        param.removeAsyncParameterListener (&recorder);
    }

    Parameter& param;
    ParameterValueRecorder recorder;
};

/** A parameter kind with a range that clamps doubles into it. */
struct NumberParameter : public Parameter
{
    // Bounds left out stay unlimited: one argument gives no range at all, and (0.5, 0.0) gives a
    // lower end only.
    NumberParameter (var initial, var min = noMinimum, var max = noMaximum)
        : Parameter (FLOAT, "Level", "", initial, min, max)
    {
        // Without this flag hasRange() answers false even when both bounds are set.
        rangeSupported = true;
    }

    var clampToRange (var v) override
    {
        // An array has no single number to limit, so it passes through unchanged.
        if (v.isArray())
            return v;
        // Works in doubles whatever kind the bounds were given as: 0.8 in 0.0 to 0.6 gives 0.6.
        return jlimit ((double) minimumValue, (double) maximumValue, (double) v);
    }
};

// JSON::parse returns a void var for malformed text, so a typo in a literal shows up as a load
// without data, not as a parse error.
var parseParameterJson (const String& json)  { return JSON::parse (json); }
} // namespace

TEST (Parameter, SetResetAndOverriddenState)
{
    Parameter p (Controllable::FLOAT, "Level", "", 0.5);
    ListenedParameter l (p);

    // Equal to the current value and not forced, so the set is dropped before any listener hears
    // of it.
    p.setValue (0.5);
    EXPECT_TRUE (l.recorder.values.isEmpty());
    EXPECT_TRUE (l.recorder.events.isEmpty());
    EXPECT_FALSE (p.valueOverridden);

    p.setValue (0.5, false, true);      // forced: notifies, the default does not override
    EXPECT_EQ (l.recorder.values.size(), 1);
    EXPECT_FALSE (p.valueOverridden);
    // The arguments after the value are silent, force, and force the override. Only the last one
    // marks a value equal to the default as overridden.
    p.setValue (0.5, false, true, true);
    EXPECT_TRUE (p.valueOverridden);

    p.resetValue();                     // always notifies, clears the state
    EXPECT_EQ (l.recorder.values.size(), 3);
    EXPECT_FALSE (p.valueOverridden);

    p.setValue (0.7);
    p.setValue (0.5);                   // back at the default: stays overridden
    EXPECT_TRUE (p.valueOverridden);
    // Two forced sets, the reset, 0.7 and 0.5 make five events. The message loop was not pumped,
    // so async listeners too are told during a set made on this thread.
    EXPECT_EQ (l.recorder.events, Array<int> ({ 0, 0, 0, 0, 0 }));

    // With the flag on, an unforced set of the same 0.5 is announced as the sixth value.
    p.alwaysNotify = true;
    p.setValue (0.5);
    EXPECT_EQ (l.recorder.values.size(), 6);

    // Enabled and read-only are the callers' business.
    p.alwaysNotify = false;
    p.setEnabled (false);
    p.setFeedbackOnly (true);
    p.setValue (0.9);
    EXPECT_EQ ((double) p.getValue(), 0.9);
    EXPECT_EQ ((double) l.recorder.values.getLast(), 0.9);
}

TEST (Parameter, RangeChanges)
{
    NumberParameter p (0.5, 0.0, 1.0);
    ListenedParameter l (p);

    // The same bounds again are no change and raise no range event.
    p.setRange (0.0, 1.0);
    EXPECT_EQ (l.recorder.rangeChanges, 0);

    p.setValue (0.8);
    p.setRange (0.0, 0.6);              // overridden: the value is clamped and announced
    EXPECT_EQ (l.recorder.rangeChanges, 1);
    EXPECT_EQ ((double) p.getValue(), 0.6);

    p.resetValue();
    // The default 0.5 lies above the new maximum, so the value ends at 0.4.
    p.setRange (0.0, 0.4);              // not overridden: back to the (clamped) default
    EXPECT_EQ ((double) p.getValue(), 0.4);

    EXPECT_TRUE (p.hasRange());
    p.clearRange();
    EXPECT_FALSE (p.hasRange());
    // The ranges up to 0.6 and 0.4 and the clearing make three; the first call with equal bounds
    // is not among them.
    EXPECT_EQ (l.recorder.rangeChanges, 3);
    EXPECT_EQ (l.recorder.events.getLast(), (int) Parameter::ParameterEvent::RANGE_CHANGED);

    // A range the user may edit counts as an override.
    p.resetValue();
    EXPECT_FALSE (p.valueOverridden);
    p.customizable = true;
    // The override comes from the range alone, as no value was set since the reset.
    p.setRange (0.0, 2.0);
    EXPECT_TRUE (p.valueOverridden);
}

TEST (Parameter, HasRangeTable)
{
    struct Case { var value, min, max; bool supported, expected; };
    const Array<var> pair { 1, 2 };
    // A scalar needs both ends: no minimum with a maximum of 1 is no range, and -2147483648.0
    // counts as no minimum. For an array, one component with both ends is enough: in the first
    // pair row only the second component, 0 to 5, is bounded. In the last row neither component
    // has a minimum, so the answer is false.
    const Case cases[] = {
        { 0, 0, Parameter::noMaximum, true, false },
        { 0, 0, 1, true, true },
        { 0, Parameter::noMinimum, 1, true, false },
        { 0.0, 0.0, 1.0, true, true },
        { 0.0, -2147483648.0, 1.0, true, false },
        { 0, 0, 1, false, false },
        { pair, Array<var> { Parameter::noMinimum, 0 }, Array<var> { Parameter::noMaximum, 5 }, true, true },
        { pair, Array<var> { Parameter::noMinimum, Parameter::noMinimum }, Array<var> { 5, 5 }, true, false },
    };

    for (auto& c : cases)
    {
        Parameter p (Controllable::FLOAT, "P", "", c.value, c.min, c.max);
        // The flag is read when hasRange() is called, so setting it after construction still
        // counts.
        p.rangeSupported = c.supported;
        EXPECT_EQ (p.hasRange(), c.expected) << JSON::toString (Array<var> { c.value, c.min, c.max }, true);
    }

    // Scalar bounds do not fit a point value.
    Parameter point (Controllable::POINT2D, "Pos", "", pair, Array<var> { 0, 0 }, Array<var> { 9, 9 });
    point.rangeSupported = true;
    // The whole call is refused, leaving the array bounds in place: the maximum of the first
    // component stays 9 instead of becoming 1.
    point.setRange (0, 1);
    EXPECT_EQ ((int) point.maximumValue[0], 9);

    // The base class numbers the components of an array from 0, while a scalar gets the one name
    // without a number.
    EXPECT_EQ (lumivar::test::joined (point.getValueComponentNames()), "Value 0 | Value 1");
    EXPECT_EQ (point.stringValue(), "[1,2]");
    EXPECT_EQ (Parameter (Controllable::FLOAT, "S", "", 1).getValueComponentNames(), StringArray ({ "Value" }));
}

TEST (Parameter, WorkerThreadSetsNeverLoseTheFinalValue)
{
    Parameter p (Controllable::FLOAT, "Level", "", 0);
    ListenedParameter l (p);

    std::atomic<bool> done { false };
    // Values in between may be merged on their way to the listeners; what must not get lost is the
    // last one, 10000.
    std::thread worker ([&] {
        for (int i = 1; i <= 10000; ++i)
            p.setValue (i);
        done = true;
    });

    // Pumps while the worker is still setting, so deliveries overlap with new sets. That is where
    // a final value could be dropped, if a set arrived just as a delivery was finishing. The
    // predicate reads the recorder on the pumping thread, the one that fills it.
    const bool sawFinal = lumivar::test::pumpUntil ([&] {
        return done.load() && ! l.recorder.values.isEmpty() && (int) l.recorder.values.getLast() == 10000;
    }, 20000);
    worker.join();

    EXPECT_TRUE (sawFinal);
    // There is no further pump after the direct listener heard 10000, so the async event must have
    // arrived by then as well.
    EXPECT_EQ ((int) l.recorder.lastEventValue, 10000);
    EXPECT_EQ (l.recorder.offThreadCalls.load(), 0);
}

TEST (Parameter, ChangesWhileTheMessageThreadIsBusyArriveAsOneDelivery)
{
    Parameter p (Controllable::FLOAT, "Level", "", 0);
    ListenedParameter l (p);

    std::thread worker ([&] {
        for (int i = 1; i <= 500; ++i)
            p.setValue (i);
    });
    // Joined without pumping, so all 500 sets are over before the first delivery can run.
    worker.join();
    // Nothing may be heard yet: a call here would mean the worker had told the listeners itself.
    EXPECT_TRUE (l.recorder.values.isEmpty());

    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return ! l.recorder.values.isEmpty(); }));
    // Keeps the loop running after the first delivery, so that a surplus second one would be
    // recorded and fail the comparison below.
    lumivar::test::pumpMessagesFor (20);
    EXPECT_EQ (l.recorder.values, Array<var> ({ 500 }));
}

TEST (Parameter, ListenerSettingTheValueLeavesNoListenerStale)
{
    Parameter p (Controllable::FLOAT, "Level", "", 0);

    // Sets a new value from inside the notification, which starts a second round of calls while
    // the first is still under way.
    struct Bouncer : public ParameterListener
    {
        void onParameterValueChanged (Parameter* param) override
        {
            // The check also ends the recursion: the nested call sees 2 and sets nothing.
            if ((int) param->getValue() == 1)
                param->setValue (2);
        }
    } bouncer;

    // One recorder joins on each side of the bouncer, so whichever way the list is walked, one of
    // them has its turn in the outer round after the nested set. It must not end on the outdated
    // 1.
    ParameterValueRecorder before, after;
    p.addParameterListener (&before);
    p.addParameterListener (&bouncer);
    p.addParameterListener (&after);

    p.setValue (1);
    EXPECT_EQ ((int) p.getValue(), 2);
    EXPECT_EQ ((int) before.values.getLast(), 2);
    EXPECT_EQ ((int) after.values.getLast(), 2);
}

TEST (Parameter, PendingDeliveryDiesWithTheParameter)
{
    // Declared outside the block so that it outlives the parameter; a late delivery would then be
    // recorded and seen.
    ParameterValueRecorder r;
    {
        Parameter p (Controllable::FLOAT, "Level", "", 0);
        p.addParameterListener (&r);
        std::thread worker ([&] { p.setValue (5); });
        // The worker's set is complete but undelivered when the block ends and destroys the
        // parameter.
        worker.join();
    }
    // Gives a message that is still queued the chance to run; without the pump the check would
    // pass whatever happened.
    lumivar::test::pumpMessagesFor (20);
    EXPECT_TRUE (r.values.isEmpty());
}

TEST (Parameter, SavedFormConditions)
{
    Parameter untouched (Controllable::FLOAT, "Level", "", 0.5);
    EXPECT_FALSE (untouched.hasDataToSave());

    NumberParameter p (0.5, 0.0, 1.0);
    p.setValue (0.7);
    EXPECT_TRUE (p.hasDataToSave());
    // The plain form holds the value and address only. This parameter has a range, yet its bounds
    // are left out until customizable is set.
    EXPECT_EQ (JSON::toString (p.getJSONData(), true), R"({"value": 0.7, "controlAddress": "/level"})");

    p.customizable = true;
    const var full = p.getJSONData();
    EXPECT_EQ ((double) full["minValue"], 0.0);
    EXPECT_EQ ((double) full["maxValue"], 1.0);
    EXPECT_EQ ((double) full["default"], 0.5);

    // A lower bound alone is no range, so neither the bounds nor the default are written, although
    // the parameter is customizable.
    NumberParameter lowerOnly (0.5, 0.0);
    lowerOnly.customizable = true;
    EXPECT_FALSE (lowerOnly.getJSONData().hasProperty ("minValue"));
    EXPECT_FALSE (lowerOnly.getJSONData().hasProperty ("default"));

    // A value-only parameter ignores a saved range.
    NumberParameter valueOnly (0.5, 0.0, 1.0);
    // The value 0.2 fits both the old and the saved range, so only the maximum tells them apart:
    // 1.0 shows that the saved 0.3 was not taken.
    valueOnly.loadJSONData (parseParameterJson (R"({"value": 0.2, "minValue": 0.1, "maxValue": 0.3})"));
    EXPECT_EQ ((double) valueOnly.maximumValue, 1.0);
    EXPECT_EQ ((double) valueOnly.getValue(), 0.2);

    p.setControlMode (Parameter::EXPRESSION);
    p.setControlExpression ("1+1");
    p.alwaysNotify = true;
    p.getColorStatusMap().set (1, { 1.0f, 0.0f, 0.0f, 1.0f });
    const var saved = p.getJSONData();
    // The mode is saved as a number, with EXPRESSION written as 1.
    EXPECT_EQ ((int) saved["controlMode"], 1);
    EXPECT_EQ (saved["expression"].toString(), "1+1");
    EXPECT_TRUE ((bool) saved["alwaysNotify"]);

    NumberParameter copy (0.5, 0.0, 1.0);
    copy.customizable = true;
    copy.loadJSONData (saved);
    EXPECT_EQ ((double) copy.getValue(), 0.7);
    EXPECT_EQ (copy.controlMode, Parameter::EXPRESSION);
    EXPECT_EQ (copy.getExpressionText(), "1+1");
    EXPECT_TRUE (copy.alwaysNotify);
    EXPECT_EQ (copy.getColorStatusMap()[1][0], 1.0f);
}

TEST (Parameter, LoadingWithoutValueGoesToTheDefaultAndNotifies)
{
    NumberParameter p (0.5, 0.0, 1.0);
    p.customizable = true;
    // Set before the recorder joins, so the recorder hears only what the loads do.
    p.setValue (0.9);
    ListenedParameter l (p);

    // The new default is taken first and the missing value then falls back to it: 0.9 goes
    // straight to 0.25, with one notification and no stop at the old 0.5.
    p.loadJSONData (parseParameterJson (R"({"controlAddress": "/level", "default": 0.25})"));
    EXPECT_EQ ((double) p.getValue(), 0.25);
    EXPECT_EQ (l.recorder.values, Array<var> ({ 0.25 }));
    // The flag stays set although the value now equals the default.
    EXPECT_TRUE (p.valueOverridden);

    // At the default already: nothing to announce.
    p.loadJSONData (parseParameterJson (R"({"controlAddress": "/level"})"));
    EXPECT_EQ (l.recorder.values.size(), 1);
}

TEST (Parameter, BadOrPartialSavedData)
{
    lumivar::test::LogCapture logs;
    Parameter p (Controllable::FLOAT, "Level", "", 0.5);

    // Mode 7 is unknown, so the parameter stays MANUAL and one line is logged. The colour list
    // alternates key and colour: key 1 gets [1.5, -0.2, 0.5], which is limited to 1.0, 0.0, 0.5
    // and filled up with a fourth component of 1.0. Key 2 has no colour after it and is dropped.
    p.loadJSONData (parseParameterJson (R"({"value": 0.1, "controlMode": 7, "colorStatusMap": [1, [1.5, -0.2, 0.5], 2]})"));
    EXPECT_EQ (p.controlMode, Parameter::MANUAL);
    EXPECT_EQ (logs.getLines().size(), 1);
    // Asserted first because the lines below index into this entry.
    ASSERT_TRUE (p.getColorStatusMap().contains (1));
    EXPECT_EQ (p.getColorStatusMap()[1][0], 1.0f);
    EXPECT_EQ (p.getColorStatusMap()[1][1], 0.0f);
    EXPECT_EQ (p.getColorStatusMap()[1][3], 1.0f);
    EXPECT_FALSE (p.getColorStatusMap().contains (2));

    p.alwaysNotify = true;
    // A flag that is absent from the data keeps its current state, unlike an absent value, which
    // goes back to the default.
    p.loadJSONData (parseParameterJson (R"({"value": 0.2})"));
    EXPECT_TRUE (p.alwaysNotify);
    EXPECT_EQ ((double) p.getValue(), 0.2);
}

TEST (Parameter, Definition)
{
    NumberParameter p (0.0);
    // A definition names its bounds min and max, where the saved form uses minValue and maxValue.
    // The parameter starts unbounded at 0.0 and takes both the range and the default 4 as its
    // value.
    p.applyDefinition (parseParameterJson (R"({"min": 0, "max": 10, "default": 4, "alwaysNotify": true})"));
    EXPECT_TRUE (p.hasRange());
    EXPECT_EQ ((double) p.getValue(), 4.0);
    EXPECT_EQ ((int) p.defaultValue, 4);
    EXPECT_TRUE (p.valueOverridden);
    EXPECT_TRUE ((bool) p.getAttribute ("alwaysNotify"));
    EXPECT_TRUE (p.getValidAttributes().contains ("alwaysNotify"));
}

TEST (BoolParameter, ConversionOfIncomingValues)
{
    struct Case { var in; bool expected; };
    // Numbers are cut to their integer part, and whatever is not 0 is true: 1.7 gives 1, 0.5 gives
    // 0, and -1 is true. Text is read as a number, so "abc" and "0x" count as 0.
    const Case cases[] = {
        { 2, true }, { -1, true }, { 0, false }, { 1.7, true }, { 0.5, false },
        { "1", true }, { "abc", false }, { "0x", false }, { true, true }, { false, false },
    };

    for (auto& c : cases)
    {
        // Starts at the opposite of the expected result, so an input that was ignored would fail
        // the row.
        BoolParameter b ("On", "", ! c.expected);
        b.setValue (c.in, false, true);
        EXPECT_EQ (b.boolValue(), c.expected) << c.in.toString();
        EXPECT_TRUE (b.getValue().isBool());
    }

    BoolParameter b ("On", "", true);
    EXPECT_EQ (b.getTypeString(), "Boolean");
    EXPECT_EQ (b.valueHint, "0/1");
    EXPECT_EQ ((double) b.getNormalizedValue(), 1.0);
    EXPECT_TRUE (b.hasRange());
}

TEST (Parameter, JlimitVarComparesOnlyComparableKinds)
{
    struct Case { var lower, upper, value, expected; };
    // A value is limited only by bounds of a comparable kind. "text" passes numeric bounds
    // untouched, "a" is raised to "b" between strings, and a void lower bound is skipped while the
    // upper one still cuts 5 to 1.
    const Case cases[] = {
        { 0, 1, 0.5, 0.5 }, { 0, 1, -2, 0 }, { 0, 1, 3.5, 1 },
        { 0.0, 1.0, "text", "text" }, { "b", "d", "a", "b" }, { var(), 1, 5, 1 },
    };
    for (auto& c : cases)
        EXPECT_EQ (jlimitVar (c.lower, c.upper, c.value), c.expected) << c.value.toString();
}

TEST (Parameter, ListenersLeavingAndJoiningAroundTheFirstOneAreHeardAsBefore)
{
    // One listener is held in place and a second one makes a list: every
    // step between the two shapes must keep who hears a change.
    Parameter p (Controllable::FLOAT, "Level", "", 0);
    ParameterValueRecorder a, b, c;

    p.addParameterListener (&a);
    p.addParameterListener (&a);        // listed once
    p.setValue (1);
    EXPECT_EQ (a.values, Array<var> ({ 1 }));

    // Two listeners are now on the list; removing the earlier one must leave b registered.
    p.addParameterListener (&b);
    p.removeParameterListener (&a);     // the first one leaves the list
    p.setValue (2);
    EXPECT_EQ (a.values, Array<var> ({ 1 }));
    EXPECT_EQ (b.values, Array<var> ({ 2 }));

    p.removeParameterListener (&b);
    p.removeParameterListener (&c);     // never listening: nothing happens
    p.setValue (3);
    EXPECT_EQ (b.values.size(), 1);

    // Refills the list after it has been emptied, in a new order.
    p.addParameterListener (&c);
    p.addParameterListener (&a);
    p.setValue (4);
    EXPECT_EQ (c.values.getLast(), var (4));
    EXPECT_EQ (a.values.getLast(), var (4));
    EXPECT_EQ (b.values.size(), 1);

    // A listener that leaves and brings another in during its call: the
    // leaver is not called again, the newcomer only from the next change.
    struct Swapper : public ParameterListener
    {
        void onParameterValueChanged (Parameter* param) override
        {
            ++calls;
            // Leaves while its own call is running and adds the newcomer in the same call, so the
            // list changes under the walk that is calling it.
            param->removeParameterListener (this);
            param->addParameterListener (newcomer);
        }
        ParameterListener* newcomer = nullptr;
        int calls = 0;
    } swapper;
    swapper.newcomer = &b;

    // Takes off the remaining listeners so that the swapper is the only one when it swaps.
    p.removeParameterListener (&a);
    p.removeParameterListener (&c);
    p.addParameterListener (&swapper);
    p.setValue (5);
    EXPECT_EQ (swapper.calls, 1);
    // Still 1, from the set of 2 long before: b joined during the change to 5 and does not hear
    // it.
    EXPECT_EQ (b.values.size(), 1);
    p.setValue (6);
    EXPECT_EQ (swapper.calls, 1);
    EXPECT_EQ (b.values.getLast(), var (6));
    // The recorder is declared after the parameter and so destroyed before it; it leaves the list
    // first.
    p.removeParameterListener (&b);
}

// The rarely used members share one block made by the first that needs one:
// threads that each write a different one at once must all land in the block
// kept, none in one thrown away.
TEST (Parameter, RareMembersFirstWrittenOnManyThreadsAreAllKept)
{
    // The first write happens once in a parameter's life, so each round needs a fresh one to race
    // again.
    for (int round = 0; round < 50; ++round)
    {
        FloatParameter p ("Level", "", 0.5f, 0.0f, 1.0f);
        // Each thread runs one entry, chosen by its index, so no two threads write the same
        // member.
        std::vector<std::function<void()>> writes {
            [&] { p.setControlExpression ("1+1"); },
            [&] { p.setEditStartValue (0.25f); },
            [&] { p.getColorStatusMap().set (1, { 1.0f, 0.0f, 0.0f, 1.0f }); },
        };
        lumivar::test::runOnThreadsAtOnce ((int) writes.size(), [&] (int t) { writes[(size_t) t](); });

        ASSERT_EQ (p.getExpressionText(), "1+1") << "round " << round;
        ASSERT_EQ (p.getEditStartValue(), var (0.25f)) << "round " << round;
        ASSERT_TRUE (p.hasColorStatus()) << "round " << round;
    }
}

TEST (Parameter, WeakReferencesFirstTakenOnManyThreadsAllGoNullWithTheParameter)
{
    // Each level's shared block is made by the first reference: threads that
    // race to take it must end up on one block, the one cleared on deletion.
    constexpr int numThreads = 8;
    for (int round = 0; round < 20; ++round)
    {
        // Made with new so that the test picks the moment of deletion, after all references are
        // taken.
        auto* p = new Parameter (Controllable::FLOAT, "Level", "", 0);
        // Sized up front: each thread writes only its own slot and no vector grows during the
        // race.
        std::vector<WeakReference<Parameter>> asParameter (numThreads);
        std::vector<WeakReference<Controllable>> asControllable (numThreads);
        std::vector<WeakReference<Inspectable>> asInspectable (numThreads);
        std::vector<WeakReference<WarningTarget>> asWarningTarget (numThreads);

        lumivar::test::runOnThreadsAtOnce (numThreads, [&] (int t)
        {
            asParameter[(size_t) t] = p;
            asControllable[(size_t) t] = p;
            asInspectable[(size_t) t] = p;
            asWarningTarget[(size_t) t] = p;
        });

        for (int t = 0; t < numThreads; ++t)
        {
            ASSERT_EQ (asParameter[(size_t) t].get(), p);
            ASSERT_EQ (asControllable[(size_t) t].get(), p);
        }

        // A reference left on a discarded block would not be cleared here and would still return
        // the old address.
        delete p;
        for (int t = 0; t < numThreads; ++t)
        {
            EXPECT_EQ (asParameter[(size_t) t].get(), nullptr);
            EXPECT_EQ (asControllable[(size_t) t].get(), nullptr);
            EXPECT_EQ (asInspectable[(size_t) t].get(), nullptr);
            EXPECT_EQ (asWarningTarget[(size_t) t].get(), nullptr);
        }
    }
}

// The saved-form stamp follows what a save writes, set by set: the value it
// holds set again (forced, always told, on another thread) is told to the
// listeners and changes nothing saved; a new value, a value starting to be
// saved, or one no longer saved (a reset of an overridden default) does.
TEST (Parameter, TheSavedFormMovesWithWhatASaveWritesAlone)
{
    ControllableContainer box ("Box");
    auto* p = new NumberParameter (0.5, 0.0, 1.0);
    box.addControllable (p);
    ListenedParameter listened (*p);

    struct Case { const char* what; std::function<void()> set; bool moves, told; };
    // The rows run in order on one parameter and each starts from the state the previous one left:
    // the reset row moves the form only because the row before it had forced the default in. The
    // always-told row switches alwaysNotify off again, since the flag is itself part of what is
    // saved.
    const Case cases[] = {
        { "a forced set of the default, not saved", [&] { p->setValue (0.5, false, true); }, false, true },
        { "the default, forced into the saved form", [&] { p->setValue (0.5, false, true, true); }, true, true },
        { "the same again, forced", [&] { p->setValue (0.5, false, true, true); }, false, true },
        { "a reset of the saved default", [&] { p->resetValue(); }, true, true },
        { "a reset of what is not saved", [&] { p->resetValue(); }, false, true },
        { "a new value", [&] { p->setValue (0.7); }, true, true },
        { "the same, always told", [&] { p->alwaysNotify = true; p->setValue (0.7); p->alwaysNotify = false; }, false, true },
        { "the same, forced on another thread", [&] { std::thread ([&] { p->setValue (0.7, false, true); }).join(); }, false, true },
        { "a new value on another thread", [&] { std::thread ([&] { p->setValue (0.2); }).join(); }, true, true },
        { "the same, forced and silent", [&] { p->setValue (0.2, true, true); }, false, false },
        { "a reset of a saved value", [&] { p->resetValue(); }, true, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto textBefore = JSON::toString (box.getJSONData());
        const auto stampBefore = box.getSavedFormStamp();
        const int toldBefore = listened.recorder.values.size();

        c.set();
        // Two rows set the value on another thread, so messages are drained and noteAll() is
        // called before the stamp and the recorder are read.
        lumivar::test::drainMessages();
        OffThreadSavedChanges::noteAll();

        EXPECT_EQ (JSON::toString (box.getJSONData()) != textBefore, c.moves) << "what a save writes";
        // The stamp has to move exactly when the saved text does: a missed move and a needless one
        // both fail.
        EXPECT_EQ (box.getSavedFormStamp() != stampBefore, c.moves) << "the stamp";
        EXPECT_EQ (listened.recorder.values.size() > toldBefore, c.told) << "the listeners";
    }
}
