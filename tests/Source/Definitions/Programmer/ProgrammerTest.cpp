/*
 * Checks programmers in this process, without a network or real waiting: time is a number passed
 * in. A test sets up commands, values and timing in a ProgrammerWorld, then either calls update()
 * with a time and asks w.at() for a channel's value over a given value below, or runs whole engine
 * cycles and reads what the channel holds or outputs. Both ways rest on the same order: change the
 * programmer, let it compute, then look. The managers are singletons shared by the code under
 * test, so removing an item there deletes the object that a local pointer names.
 */
#include "ProgrammerWorld.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The names of the controllables from the first one named first on. */
    StringArray namesOf (ControllableContainer& cc, const String& first = {})
    {
        // The list doubles as the flag that the start was found: once it holds a name, all later
        // ones are added. With "ID" as start, a container of "A", "ID", "Name" gives "ID", "Name";
        // a start that isn't there gives an empty list.
        StringArray names;
        for (auto* c : cc.controllables)
            if (first.isEmpty() || ! names.isEmpty() || c->niceName == first)
                names.add (c->niceName);
        return names;
    }

    Array<int> idsOf (ProgrammerManager& m)
    {
        // Keeps the manager's order and does not sort, so that a comparison also proves the order
        // of the list.
        Array<int> ids;
        for (auto* p : m.items)
            ids.add (p->id->intValue());
        return ids;
    }

    // 4,320,000,000 ms, more than 32 bits hold. The leading 50.0 makes the whole product a double;
    // in int it would overflow.
    constexpr double fiftyDays = 50.0 * 24 * 3600 * 1000;
}

//==============================================================================
TEST (Programmer, ANewProgrammerHasItsControlsAndOneEmptyCommand)
{
    ProgrammerWorld w (1);
    auto* p = w.programmer;

    EXPECT_EQ (p->niceName, "1 - New programmer");
    EXPECT_EQ (p->getTypeString(), "Programmer");
    // The item's own controls (enabling, UI state) come before "ID".
    EXPECT_EQ (joined (namesOf (*p, "ID")),
               joined ({ "ID", "Name", "Layer", "Edition mode", "Release time", "GO", "Release", "Record",
                         "Clear All", "Clean", "Highlight" }));
    EXPECT_EQ (p->layer->description, "Higher layer, higer priority");
    EXPECT_EQ (p->cleanBtn->description, "Clean the duplicates commands in this cue.");
    EXPECT_EQ (p->highlight->description, "Highlite the current command");
    EXPECT_EQ (joined (p->editionMode->getAllKeys()), joined ({ "Not timed", "Timed", "Blind" }));

    StringArray children;
    for (auto& c : p->controllableContainers)
        children.add (c->niceName);
    EXPECT_EQ (joined (children), joined ({ "Timing", "Commands", "Command Line" }));
    // "Cue timing" is not offered for a programmer's own timing.
    EXPECT_FALSE (p->timing.timingType->getAllKeys().contains ("Cue timing"));
    EXPECT_EQ (p->timing.timingType->getValueDataAsString(), "raw");
    EXPECT_EQ (joined (namesOf (p->commandLine)),
               joined ({ "Action type", "Param A type", "Param A ID", "Param B type", "Param B ID", "GO" }));

    EXPECT_EQ (p->commands.items.size(), 1);

    // Built from saved data, it takes the saved commands only, none included.
    w.addCommand (1, 1);
    // Taken with two commands, the first one and the one just added. Both snapshots must be made
    // before the loop, where the manager's clear() deletes p.
    const var two = p->getJSONData();
    p->commands.clear();
    // An empty saved list has to stay empty: the default command of a new programmer must not come
    // back on loading.
    const var none = p->getJSONData();
    auto& m = *ProgrammerManager::getInstance();
    for (auto [saved, count] : std::vector<std::pair<var, int>> { { two, 2 }, { none, 0 } })
    {
        // Also frees ID 1, so the loaded programmer can keep the ID and name it was saved with.
        m.clear();
        auto* loaded = m.addItemFromJSON (saved, false);
        ASSERT_NE (loaded, nullptr);
        EXPECT_EQ (loaded->commands.items.size(), count);
        EXPECT_EQ (loaded->niceName, "1 - New programmer");
    }
}

TEST (Programmer, IdsAreUniqueSwapOnEditAndKeepTheListSorted)
{
    ProgrammerWorld w (1);
    auto& m = *ProgrammerManager::getInstance();

    auto* second = m.addItem (nullptr, var(), false);
    EXPECT_EQ (second->id->intValue(), 2);
    EXPECT_EQ (second->niceName, "2 - New programmer");

    // ID 1 is taken by the first programmer, which gets the 2 in exchange, so no two programmers
    // share an ID at the end.
    second->id->setValue (1);
    EXPECT_EQ (second->id->intValue(), 1);
    EXPECT_EQ (w.programmer->id->intValue(), 2);
    EXPECT_EQ (w.brain->getProgrammerById (1), second);
    // Read in list order: the swap also moved the second programmer to the front.
    EXPECT_EQ (idsOf (m), (Array<int> { 1, 2 }));
    EXPECT_EQ (w.programmer->niceName, "2 - New programmer");
    EXPECT_EQ (second->niceName, "1 - New programmer");
    // The short name is the part used in control addresses, so an address follows the ID and not
    // the object.
    EXPECT_EQ (second->shortName, "1_NewProgrammer");
    EXPECT_EQ (w.programmer->shortName, "2_NewProgrammer");

    // A list saved as 3, 1, 2 loads in ID order.
    m.clear();
    Array<var> entries;
    for (int id : { 3, 1, 2 })
    {
        // Lives for one turn of the loop and is not in the manager's list; only its JSON is kept.
        Programmer p;
        p.id->setValue (id);
        entries.add (p.getJSONData());
    }
    // The var takes ownership of the object, and "items" is the key under which the manager finds
    // its list.
    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("items", entries);
    m.loadJSONData (data);
    EXPECT_EQ (idsOf (m), (Array<int> { 1, 2, 3 }));
}

//==============================================================================
// The edition modes on a fake clock: value 1 on Intensity, the programmer's
// own timing delay 1 s and fade 2 s; the value below is 0. The fade runs on
// the timing's curve (an ease, halfway at half time).
struct ModeCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores, as googletest demands.
    const char* name;
    // The key given to setValueWithData, such as "notTimed", not the label "Not timed" that the
    // list shows.
    const char* mode;
    // Time of the update in ms; the expected times are added to it.
    double start;
    std::vector<std::pair<double, float>> expected;   // ms after the update -> value (-1: not held)
};

class ProgrammerModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P (ProgrammerModes, ValuesFollowTheModeAndTheTiming)
{
    const auto& mc = GetParam();
    ProgrammerWorld w (1);
    ProgrammerWorld::value (w.command, "Intensity", 1.0f);
    w.setTiming (1, 2);
    w.programmer->editionMode->setValueWithData (mc.mode);

    // Fixes the start and end of the fade at this time; the later w.at() calls only move along it.
    w.programmer->update (mc.start);
    auto* c = w.channel (1);

    if (String (mc.mode) == "timed")
    {
        // activeValues is shared with the engine's computation, so it is read under the
        // programmer's lock.
        const ScopedLock sl (w.programmer->lock);
        auto v = w.programmer->activeValues.at (c);
        // For a start of 10000 the fade runs from 11000 to 13000. After 50 days the sum no longer
        // fits 32 bits, hence int64.
        EXPECT_EQ (v->fadeStartTime, (int64) mc.start + 1000);
        EXPECT_EQ (v->fadeEndTime, (int64) mc.start + 3000);
    }

    for (auto [dt, want] : mc.expected)
    {
        bool active = false;
        const float got = w.at (c, mc.start + dt, 0, &active);
        if (want < 0)
        {
            // A negative expectation stands for "not held": the channel then shows the value
            // below, which is 0 here.
            EXPECT_FALSE (active) << "at " << dt;
            EXPECT_FLOAT_EQ (got, 0.0f) << "at " << dt;
        }
        else
        {
            EXPECT_TRUE (active) << "at " << dt;
            EXPECT_NEAR (got, want, 1e-3) << "at " << dt;
        }
    }
}

// With delay 1 s and fade 2 s, 999 is the last ms of the delay, 1000 the start of the fade, 2000
// its middle and 3000 its end; 9000 shows that the value is held afterwards.
INSTANTIATE_TEST_SUITE_P (Table, ProgrammerModes, ::testing::Values (
    ModeCase { "NotTimed", "notTimed", 10000, { { 0, 1 }, { 500, 1 } } },
    ModeCase { "Timed", "timed", 10000, { { 0, 0 }, { 999, 0 }, { 1000, 0 }, { 2000, 0.5f }, { 3000, 1 }, { 9000, 1 } } },
    // A clock counting from boot for 50 days: single-precision sums would be 512 ms off.
    ModeCase { "TimedAfter50Days", "timed", fiftyDays + 123, { { 999, 0 }, { 2000, 0.5f }, { 3000, 1 } } },
    ModeCase { "Blind", "blind", 10000, { { 0, -1 }, { 3000, -1 } } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (Programmer, ANewFadeStartsFromTheChannelOrFromBelow)
{
    ProgrammerWorld w (2);
    auto* v = ProgrammerWorld::value (w.command, "Intensity", 1.0f);
    w.setTiming (0, 2);
    w.programmer->editionMode->setValueWithData ("timed");
    auto* c1 = w.channel (1);

    // New to the programmer: from the value below.
    w.programmer->update (1000);
    // The fade runs from 1000 to 3000, so 2000 is halfway from 0.2 to 1: 0.2 + 0.8 * 0.5 = 0.6.
    EXPECT_NEAR (w.at (c1, 2000, 0.2f), 0.6f, 1e-3);

    // Driven already: from the channel's current value.
    c1->currentValue = 0.4f;
    v->valueFrom->setValue (0.0f);
    w.programmer->update (5000);
    // Halfway from 0.4 to 0. A fade that started from the value below, 0.9, would give 0.45
    // instead.
    EXPECT_NEAR (w.at (c1, 6000, 0.9f), 0.2f, 1e-3);
    EXPECT_NEAR (w.at (c1, 7000, 0.9f), 0.0f, 1e-3);
}

TEST (Programmer, ReleasesFadeToTheValueBelowThenLetGo)
{
    ProgrammerWorld w (1);
    auto* v = ProgrammerWorld::value (w.command, "Intensity", 1.0f);
    auto* c = w.channel (1);

    w.programmer->update (1000);
    EXPECT_FLOAT_EQ (w.at (c, 1000), 1.0f);

    // "Release time" 2: the dropped channel fades over 2 s from where it was.
    w.programmer->releaseTime->setValue (2.0f);
    // Turning the value to Pan leaves Intensity without a command that gives it, which is what
    // starts its release at the next update.
    v->channelType->setTargetContainer (w.channelType ("Pan"));
    w.programmer->update (2000);
    // Halfway through the release from 1 to the 0 below, which runs from 2000 to 4000.
    EXPECT_NEAR (w.at (c, 3000, 0.0f), 0.5f, 1e-3);
    EXPECT_TRUE (w.holds (c));
    // Starts as true, so that the false expected below has to come from the call.
    bool active = true;
    EXPECT_FLOAT_EQ (w.at (c, 4000, 0.3f, &active), 0.3f);
    EXPECT_FALSE (active);
    EXPECT_FALSE (w.holds (c));
    // Both sides must let go: the programmer's own record, and the channel's list of programmers
    // that drive it.
    EXPECT_FALSE (c->getProgrammers().contains (w.programmer));

    // "Release time" 0: gone at the next computation.
    w.programmer->releaseTime->setValue (0.0f);
    // Pan has been held since the update at 2000, so it is the channel left to clear.
    auto* pan = w.channel (1, "Pan");
    w.brain->now = 5000;   // "Clear All" releases at the cycle's time
    w.programmer->clearAll();
    w.programmer->update (5000);
    EXPECT_FLOAT_EQ (w.at (pan, 5000, 0.1f, &active), 0.1f);
    EXPECT_FALSE (active);
    EXPECT_FALSE (w.holds (pan));
}

// A command's own "Release" value ends at once in "Not timed" and must not
// stay in the programmer for ever.
TEST (Programmer, AReleaseValueEndedAtOnceLeavesTheProgrammer)
{
    ProgrammerWorld w (1);
    auto* v = ProgrammerWorld::value (w.command, "Intensity", 1.0f);
    // The value now asks for the channel to be let go instead of for a level; the 1.0 above plays
    // no part.
    v->presetOrValue->setValueWithData ("release");
    auto* c = w.channel (1);

    w.programmer->update (1000);
    bool active = true;
    // The value below shows at the very time of the update, with no fade, as the release time was
    // not set.
    EXPECT_FLOAT_EQ (w.at (c, 1000, 0.25f, &active), 0.25f);
    EXPECT_FALSE (active);
    EXPECT_FALSE (w.holds (c));
}

TEST (Programmer, BlindReleasesAndSwitchingBackAppliesAgain)
{
    ProgrammerWorld w (1);
    ProgrammerWorld::value (w.command, "Intensity", 1.0f);
    auto* c = w.channel (1);
    w.programmer->update (1000);
    // The mode change is given no time of its own; it releases at the brain's time, which is set
    // to match the question asked below.
    w.brain->now = 2000;

    w.programmer->editionMode->setValueWithData ("blind");
    bool active = true;
    // No update or cycle in between: the change to "blind" has to release the channel itself.
    EXPECT_FLOAT_EQ (w.at (c, 2000, 0.3f, &active), 0.3f);
    EXPECT_FALSE (active);

    w.programmer->editionMode->setValueWithData ("notTimed");
    // Coming back from "blind" needs a cycle to compute the values again; no GO is fired.
    w.brain->runCycle();
    EXPECT_TRUE (w.holds (c));
    EXPECT_FLOAT_EQ (w.at (c, w.brain->now + 1), 1.0f);
}

// A value or selection line made ready before it joins a command changes no
// parameter of the programmer's: joining or leaving still reaches the output.
TEST (Programmer, ValuesAndSelectionsThatJoinOrLeaveWholeReachTheOutput)
{
    ProgrammerWorld w (1);
    auto* c = w.channel (1);
    // A cycle with an empty command first, so that whatever the channel holds later comes from the
    // value that joins.
    w.brain->runCycle();
    EXPECT_FALSE (w.holds (c));

    auto* v = ProgrammerWorld::value (w.command, "Intensity", 1.0f);
    // Neither GO nor update() is called: the arrival of the value alone has to make this cycle
    // recompute.
    w.brain->runCycle();
    EXPECT_TRUE (w.holds (c));
    EXPECT_FLOAT_EQ (w.at (c, w.brain->now + 1), 1.0f);

    w.command->values.removeItem (v, false);
    // Two cycles, because a release with no release time ends at the computation after the one
    // that starts it.
    w.brain->runCycle();
    w.brain->runCycle();
    EXPECT_FALSE (w.holds (c));

    // The same with a value in place and the selection line coming last.
    w.command->selection.clear();
    ProgrammerWorld::value (w.command, "Intensity", 0.5f);
    w.brain->runCycle();
    // A value without a selection line has no fixture to act on, so the channel stays free.
    EXPECT_FALSE (w.holds (c));
    ProgrammerWorld::select (w.command, 1, 1);
    w.brain->runCycle();
    EXPECT_TRUE (w.holds (c));
    // 0.5 tells the new value from the 1.0 held earlier in the test.
    EXPECT_FLOAT_EQ (w.at (c, w.brain->now + 1), 0.5f);
}

TEST (Programmer, HighlightEndsTheCurrentCommandsChannelsAtTheirHighlightValue)
{
    ProgrammerWorld w (2);
    ProgrammerWorld::value (w.command, "Pan", 0.5f);
    // Comes later in the list and gives fixture 2 its own Intensity, so the highlight has
    // something to override.
    auto* other = w.addCommand (2, 2);
    ProgrammerWorld::value (other, "Intensity", 0.2f);
    for (int id : { 1, 2 })
        w.channel (id)->highlightValue = 0.8f;

    // Highlight works on the current command, so this decides which fixtures light up; the other
    // command's own selection plays no part.
    w.programmer->selectCommand (w.command);
    w.programmer->highlight->setValue (true);
    w.programmer->update (1000);

    // Also a channel that no command gives, and over the other command's value.
    EXPECT_FLOAT_EQ (w.at (w.channel (1), 1000), 0.8f);
    EXPECT_FLOAT_EQ (w.at (w.channel (2), 1000), 0.8f);
    // Pan has no highlight value set here and keeps what its command gives.
    EXPECT_FLOAT_EQ (w.at (w.channel (1, "Pan"), 1000), 0.5f);

    w.programmer->highlight->setValue (false);
    w.programmer->update (2000);
    // Fixture 2 falls back to the other command's 0.2, while fixture 1, which no command gives an
    // Intensity, returns to the value below.
    EXPECT_FLOAT_EQ (w.at (w.channel (2), 2000), 0.2f);
    EXPECT_FLOAT_EQ (w.at (w.channel (1), 2000, 0.1f), 0.1f) << "released";
    EXPECT_FALSE (w.holds (w.channel (1)));
}

//==============================================================================
TEST (Programmer, CleanKeepsTheCommandsThatStillOwnAChannel)
{
    ProgrammerWorld w (2);
    // Removes the world's own first command, so that a, b and c are the whole list.
    w.programmer->commands.clear();
    auto* a = w.addCommand (1, 2);
    ProgrammerWorld::value (a, "Intensity", 0.2f);
    auto* b = w.addCommand (1, 2);
    ProgrammerWorld::value (b, "Pan", 0.3f);
    auto* c = w.addCommand (1, 2);
    ProgrammerWorld::value (c, "Intensity", 0.4f);
    w.programmer->selectCommand (c);

    // Later commands win a channel. Here c takes the Intensity of both fixtures from a, which is
    // left with nothing and goes; b alone gives Pan and stays although c comes after it.
    w.programmer->cleanBtn->trigger();
    ASSERT_EQ (w.programmer->commands.items.size(), 2);
    EXPECT_EQ (w.programmer->commands.items[0], b);
    EXPECT_EQ (w.programmer->commands.items[1], c);
    EXPECT_EQ (w.programmer->getCurrentCommand(), b) << "the main programmer's first command becomes current";
}

TEST (Programmer, ClearAllLeavesNoCommandAndTheNextNeedMakesOne)
{
    ProgrammerWorld w (1);
    w.programmer->clearAllBtn->trigger();
    EXPECT_TRUE (w.programmer->commands.items.isEmpty());
    EXPECT_EQ (w.programmer->getCurrentCommand(), nullptr);

    // Makes a command only because there is none, and makes it current here and in the
    // UserInputManager alike.
    w.programmer->checkCurrentCommand();
    ASSERT_EQ (w.programmer->commands.items.size(), 1);
    EXPECT_EQ (w.programmer->getCurrentCommand(), w.programmer->commands.items[0]);
    EXPECT_EQ (UserInputManager::getInstance()->currentCommand, w.programmer->commands.items[0]);
}

TEST (Programmer, ClearAllFromAnotherThreadRunsOnTheMessageThread)
{
    ProgrammerWorld w (1);
    std::thread t ([&] { w.programmer->clearAllBtn->trigger(); });
    // The trigger has returned by now, but this thread has not handled a message since. The count
    // below is therefore that of a clear still waiting, and pumpUntil() is what lets it run.
    t.join();
    EXPECT_EQ (w.programmer->commands.items.size(), 1) << "nothing deleted off the message thread";
    EXPECT_TRUE (pumpUntil ([&] { return w.programmer->commands.items.isEmpty(); }));
}

TEST (Programmer, NextAndPreviousWrapAround)
{
    ProgrammerWorld w (1);
    auto* second = w.addCommand (1, 1);
    auto* third = w.addCommand (1, 1);
    auto* first = w.command;
    auto* p = w.programmer;

    // The list is first, second, third. Next from the third wraps to the first, previous from the
    // first wraps to the third, and one more step back gives the second.
    p->selectCommand (third);
    p->selectNextCommand();
    EXPECT_EQ (p->getCurrentCommand(), first);
    p->selectPrevCommand();
    EXPECT_EQ (p->getCurrentCommand(), third);
    p->selectPrevCommand();
    EXPECT_EQ (p->getCurrentCommand(), second);

    // A command of another list is no command of this one.
    Command stranger;
    // Must be ignored: taking it would leave the programmer pointing at a local object that dies
    // with this test.
    p->selectCommand (&stranger);
    EXPECT_EQ (p->getCurrentCommand(), second);

    // The second command is the current one, so its removal takes away the place that "next"
    // counts from; the only command left has to be found all the same.
    p->commands.removeItem (second, false);
    p->commands.removeItem (third, false);
    p->selectNextCommand();
    EXPECT_EQ (p->getCurrentCommand(), first);
}

TEST (Programmer, ClearCurrentCommandMakesTheLastOneCurrent)
{
    ProgrammerWorld w (1);
    auto* second = w.addCommand (1, 1);
    w.addCommand (1, 1);
    w.programmer->selectCommand (second);

    w.programmer->clearCurrentCommand();
    // The first and the third remain, and the third, as the last, is current.
    ASSERT_EQ (w.programmer->commands.items.size(), 2);
    // The pointer is dead by now and is only compared as an address.
    EXPECT_FALSE (w.programmer->commands.items.contains (second));
    EXPECT_EQ (w.programmer->getCurrentCommand(), w.programmer->commands.items.getLast());
}

//==============================================================================
// A deleted programmer leaves its channels and the pending lists: the next
// cycle must not reach it (the sanitizers see a use after free otherwise).
TEST (Programmer, ADeletedProgrammerLeavesChannelsAndTheCycle)
{
    ProgrammerWorld w (1);
    ProgrammerWorld::value (w.command, "Intensity", 1.0f);
    w.brain->runCycle();
    w.programmer->goBtn->trigger();
    w.brain->runCycle();
    auto* c = w.channel (1);
    // Kept for comparing addresses after the programmer is gone; it must not be followed then.
    ProgrammerChannelSource* source = w.programmer;
    ASSERT_TRUE (c->getProgrammers().contains (source));

    // No cycle runs after this GO, so the programmer is deleted while its request still waits in
    // the brain.
    w.programmer->goBtn->trigger();
    ProgrammerManager::getInstance()->removeItem (w.programmer, false);
    EXPECT_FALSE (c->getProgrammers().contains (source));
    EXPECT_EQ (w.brain->getProgrammerById (1), nullptr);
    // These cycles work through what was pending. A programmer left in a list would be touched
    // here.
    w.brain->runCycle();
    w.brain->runCycle();
    EXPECT_EQ (c->outputValue.load(), 0.0f);
}

TEST (Programmer, ThroughTheCycleItsValueReachesTheChannelOnItsLayer)
{
    ProgrammerWorld w (1);
    ProgrammerWorld::value (w.command, "Intensity", 0.7f);
    w.programmer->goBtn->trigger();
    // The cycle handles the GO, computes the programmer and then the channel, so one is enough to
    // bring 0.7 to the output.
    w.brain->runCycle();
    EXPECT_FLOAT_EQ (w.channel (1)->outputValue.load(), 0.7f);

    // With release time 0 a clear gives the channel back at once.
    w.programmer->clearAll();
    w.brain->runCycle();
    w.brain->runCycle();
    EXPECT_FLOAT_EQ (w.channel (1)->outputValue.load(), 0.0f);
    EXPECT_FALSE (w.holds (w.channel (1)));
}

//==============================================================================
// Group and preset references match anywhere in a "Thru" range.
TEST (Programmer, UsesGroupsAndPresetsInsideAThruRange)
{
    ProgrammerWorld w (1);
    // The range is written backwards, 5 to 3, while the presets below run 3 to 5; both have to
    // match 3, 4 and 5. No group or preset is made in this test, so the match goes by number
    // alone.
    ProgrammerWorld::select (w.command, 5, 3, "group");
    auto* v = ProgrammerWorld::value (w.command, "Intensity", 1.0f);
    v->presetOrValue->setValueWithData ("preset");
    v->presetIdFrom->setValue (3);
    v->presetIdTo->setValue (5);
    v->thru->setValue (true);

    for (auto [id, inside] : std::vector<std::pair<int, bool>> { { 2, false }, { 3, true }, { 4, true }, { 5, true }, { 6, false } })
    {
        EXPECT_EQ (w.programmer->usesGroup (id), inside) << id;
        EXPECT_EQ (w.programmer->usesPreset (id), inside) << id;
    }

    // Without "Thru" the end of the range no longer counts: 3 still matches, 4 does not.
    v->thru->setValue (false);
    EXPECT_TRUE (w.programmer->usesPreset (3));
    EXPECT_FALSE (w.programmer->usesPreset (4));
}

TEST (Programmer, EditingAGroupInsideTheRangeRefreshesTheOutput)
{
    ProgrammerWorld w (2);
    auto* groups = GroupManager::getInstance();
    for (int id : { 3, 4, 5 })
    {
        auto* g = groups->addItem (nullptr, var(), false);
        g->id->setValue (id);
        // ID 0 stands for no fixture, so the three groups start out selecting nothing.
        g->selection.items.getFirst()->valueFrom->setValue (0);
    }
    ProgrammerWorld::select (w.command, 3, 5, "group");
    ProgrammerWorld::value (w.command, "Intensity", 1.0f);
    w.programmer->goBtn->trigger();
    w.brain->runCycle();
    // The starting point: GO was fired and the command is live, yet fixture 2 stays dark because
    // the groups are empty.
    EXPECT_FLOAT_EQ (w.channel (2)->outputValue.load(), 0.0f);

    // Edits the group in the middle, which is neither end of the command's range. No GO follows:
    // the edit itself has to make the programmer compute again.
    w.brain->getGroupById (4)->selection.items.getFirst()->valueFrom->setValue (2);
    w.brain->runCycle();
    EXPECT_FLOAT_EQ (w.channel (2)->outputValue.load(), 1.0f);
}

TEST (Programmer, RemovingAFixtureOrATypeClearsTheMainProgrammerOutsideLoading)
{
    ProgrammerWorld w (2);
    auto* spare = w.addType ("Spare");
    auto* p = w.programmer;

    // While the brain is loading, removals leave the programmer alone. The flag has to go back to
    // false for the removals further down to clear it.
    w.brain->isLoading = true;
    FixtureManager::getInstance()->removeItem (w.brain->getFixtureById (2), false);
    FixtureTypeManager::getInstance()->removeItem (spare, false);
    w.brain->isLoading = false;
    EXPECT_EQ (p->commands.items.size(), 1);

    // As the operator's "ClearAll": one fresh command is left.
    FixtureManager::getInstance()->removeItem (w.brain->getFixtureById (1), false);
    EXPECT_EQ (p->commands.items.size(), 1);
    // The bare word is the text of a fresh command with nothing typed yet, which proves that the
    // old command did not merely survive.
    EXPECT_EQ (p->getTextCommand (false), "Fixture");

    // Typing a new text first makes the second clearing visible; with the text still at "Fixture"
    // the check after the type's removal would prove nothing.
    p->processUserInput ("group");
    p->processUserInput ("3");
    ASSERT_EQ (p->getTextCommand (false), "Group 3");
    FixtureTypeManager::getInstance()->removeItem (w.type, false);
    EXPECT_EQ (p->commands.items.size(), 1);
    EXPECT_EQ (p->getTextCommand (false), "Fixture");
}

// Deleting a fixture recomputes the current command once, later, on the
// message thread: its selection drops the fixture's sub-fixtures.
TEST (Programmer, ADeletedSubFixtureLeavesTheCurrentCommandsSelection)
{
    ProgrammerWorld w (2);
    w.programmer->selectCommand (w.command);
    // Fills the computed set from the two fixtures, so that the drop to one can be seen.
    w.command->computeValues();
    ASSERT_EQ (w.command->selection.computedSelectedSubFixtures.size(), 2);

    w.brain->isLoading = true;   // keeps the command: only the recomputation is looked at
    FixtureManager::getInstance()->removeItem (w.brain->getFixtureById (2), false);
    w.brain->isLoading = false;

    // The set is not recomputed inside removeItem() but by a later message, so messages have to be
    // pumped until it shrinks.
    EXPECT_TRUE (pumpUntil ([&]
    {
        // The computed set is guarded by the lock shared by the selections, taken afresh for each
        // look so that the recomputation can get in between.
        const ScopedLock sl (CommandSelectionManager::getSelectionLock());
        return w.command->selection.computedSelectedSubFixtures.size() == 1;
    }));
}

TEST (Programmer, TheCycleFlagsTheEncodersForChannelsOfTheCurrentCommand)
{
    ProgrammerWorld w (2);
    // Narrows the current command to fixture 1, which leaves fixture 2 as the one whose changes
    // must not count.
    ProgrammerWorld::select (w.command, 1, 1);
    w.programmer->selectCommand (w.command);
    w.command->computeValues();
    UserInputManager::getInstance()->getProgrammer (false);
    // Uses up whatever the setup left pending; with the flag then lowered, only the channels
    // marked below can raise it.
    w.brain->runCycle();
    w.brain->encodersChanged = false;

    // The flag the check raises is posted to the encoders in the same cycle.
    int encoderPosts = 0;
    // Holds a reference to a local counter, so the hook has to be taken off again before the test
    // ends.
    w.brain->refreshJobPosted = [&encoderPosts] (int flag) { encoderPosts += flag == 4 ? 1 : 0; };

    w.channel (2)->isDirty = true;
    w.brain->runCycle();
    EXPECT_EQ (encoderPosts, 0);

    // The command holds no value for Pan; belonging to a selected fixture is enough to raise the
    // flag.
    w.channel (1, "Pan")->isDirty = true;
    w.brain->runCycle();
    EXPECT_EQ (encoderPosts, 1);
    EXPECT_FALSE (w.brain->encodersChanged.load()) << "cleared by its post";
    w.brain->refreshJobPosted = nullptr;
}
