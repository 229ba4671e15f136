#include "CueWorld.h"
#include "helpers/LogCapture.h"
#include <algorithm>
#include <thread>

using namespace juce;
using namespace lumivar::test;

// Merge appends copies of the programmer's commands, replace swaps them in;
// a current cue is played again at once, even when nothing was added.
TEST (CueExchange, MergeAndReplaceTakeTheProgrammersCommands)
{
    CueWorld w;
    CueWorld::setCommands (w.programmer->commands, { { 2, 0.5f }, { 3, 1.0f } });
    const auto fromProgrammer = CueWorld::texts (w.programmer->commands);
    const auto own = CueWorld::texts (w.cue (1)->commands);

    w.cue (1)->mergeProgrammer (w.programmer);
    EXPECT_EQ (joined (CueWorld::texts (w.cue (1)->commands)), joined (own) + " | " + joined (fromProgrammer));
    EXPECT_EQ (joined (CueWorld::texts (w.programmer->commands)), joined (fromProgrammer)) << "the programmer keeps its commands";

    // Copies, not moved items: editing the programmer leaves the cue alone.
    w.programmer->commands.items[0]->values.items[0]->valueFrom->setValue (0.25f);
    EXPECT_EQ (w.cue (1)->commands.items[1]->values.items[0]->valueFrom->floatValue(), 0.5f);

    w.cue (2)->replaceWithProgrammer (w.programmer);
    EXPECT_EQ (joined (CueWorld::texts (w.cue (2)->commands)), joined (CueWorld::texts (w.programmer->commands)));

    // Undo takes a merged command back out.
    const int before = w.cue (3)->commands.items.size();
    w.cue (3)->mergeProgrammer (w.programmer);
    ASSERT_EQ (w.cue (3)->commands.items.size(), before + 2);
    UndoMaster::getInstance()->undo();
    EXPECT_EQ (w.cue (3)->commands.items.size(), before + 1);

    // An empty programmer: the current cue stays as it is but goes again;
    // a cue that is not current does not.
    w.cuelist->go (w.cue (1), 0, 0);
    w.programmer->commands.clear();
    const auto kept = CueWorld::texts (w.cue (1)->commands);
    w.brain->now = CueWorld::t0 + 1000;
    w.cue (2)->mergeProgrammer (w.programmer);
    EXPECT_EQ (w.cuelist->lastGoTime.load(), CueWorld::t0);
    w.cue (1)->mergeProgrammer (w.programmer);
    EXPECT_EQ (joined (CueWorld::texts (w.cue (1)->commands)), joined (kept));
    EXPECT_EQ (w.cuelist->lastGoTime.load(), CueWorld::t0 + 1000);
    EXPECT_EQ (w.cuelist->getCurrentCue(), w.cue (1));
}

// Load content appends the cue's commands to the programmer's, later, on
// the message thread; with tracking it loads what the cuelist would hold.
TEST (CueExchange, LoadContentWithAndWithoutTracking)
{
    {
        CueWorld w;
        CueWorld::setCommands (w.programmer->commands, { { 1, 1.0f } });
        w.cue (2)->loadContent (nullptr);
        w.cue (2)->loadContent (w.programmer);
        ASSERT_TRUE (pumpUntil ([&] { return w.programmer->commands.items.size() == 2; }));
        EXPECT_EQ (CueWorld::texts (w.programmer->commands)[1], CueWorld::texts (w.cue (2)->commands)[0]);
        EXPECT_NE (w.programmer->getCurrentCommand(), nullptr);
    }

    struct Row { const char* tracking; int releasingCue; std::vector<int> loaded; const char* logged; };
    const Row rows[] = {
        { "cuelist", 0, { 1, 2, 3 }, nullptr },
        { "cuelist", 2, { 2, 3 }, nullptr },
        { "cuelist", 3, { 3 }, nullptr },
        { "none", 0, { 3 }, "Tracking is not enabled for this cuelist !" },
        { "call", 0, { 3 }, "Load content with tracking call order is not implemented yet :/ " },
    };
    for (const auto& row : rows)
    {
        LogCapture log;
        CueWorld w;
        w.cuelist->tracking->setValueWithData (row.tracking);
        if (row.releasingCue > 0)
            w.cue (row.releasingCue)->releaseCurrentTracking->setValue (true);
        // A command that gives no channel: the tracked load cleans it away.
        CueWorld::setCommands (w.programmer->commands, {});
        w.programmer->commands.addItem (nullptr, var(), false);

        // Loaded alone, the cue is not cleaned after: the empty command stays.
        StringArray expected;
        if (row.logged != nullptr)
            expected = CueWorld::texts (w.programmer->commands);
        for (int n : row.loaded)
            expected.addArray (CueWorld::texts (w.cue (n)->commands));

        // Called off the message thread, it moves there itself.
        std::thread caller ([&] { w.cue (3)->loadContentWithTracking (w.programmer); });
        caller.join();
        ASSERT_TRUE (pumpUntil ([&] { return joined (CueWorld::texts (w.programmer->commands)) == joined (expected); }))
            << row.tracking << " " << row.releasingCue << ": " << joined (CueWorld::texts (w.programmer->commands));
        if (row.logged != nullptr)
        {
            EXPECT_TRUE (log.anyLineContains (String ("Cue") + (String (row.tracking) == "call" ? "::!!!" : "::!!") + row.logged))
                << joined (log.getLines());
        }
    }
}

// Take Selection copies every selection item of the cue, in order, into the
// main programmer: a command whose line ends with a number or a value takes
// no more targets, so a new command holds them; without a programmer,
// programmer 1 is made first.
TEST (CueExchange, TakeSelection)
{
    struct Row { bool programmerExists; bool currentHasValues; };
    for (auto row : { Row { true, false }, Row { true, true }, Row { false, false } })
    {
        CueWorld w;
        CueWorld::setCommands (w.cue (2), { { 1, 0.5f }, { 3, 0.5f } });
        CueWorld::select (w.cue (2)->commands.items[0], 2, 3);

        // The programmer's one command selects fixture 1, with or without a value.
        CueWorld::setCommands (w.programmer->commands, { { 1, 1.0f } });
        auto* current = w.programmer->commands.items[0];
        if (! row.currentHasValues)
            current->values.clear();
        w.programmer->selectCommand (current);
        if (! row.programmerExists)
        {
            ProgrammerManager::getInstance()->clear();
            UserInputManager::getInstance()->forgetProgrammer();
            ASSERT_EQ (w.brain->getProgrammerById (1), nullptr);
        }

        w.cue (2)->actions->takeSelectionBtn->trigger();
        ASSERT_TRUE (pumpUntil ([&] { auto* p = w.brain->getProgrammerById (1);
                                      return p != nullptr && p->getCurrentCommand() != nullptr
                                             && p->getCurrentCommand()->selection.items.size() >= 2; }))
            << row.programmerExists << row.currentHasValues;

        auto* p = w.brain->getProgrammerById (1);
        auto* target = p->getCurrentCommand();
        std::vector<std::pair<int, int>> got;
        for (auto* s : target->selection.items)
            got.push_back ({ s->valueFrom->intValue(), s->thru->boolValue() ? s->valueTo->intValue() : s->valueFrom->intValue() });

        const std::vector<std::pair<int, int>> expected { { 2, 3 }, { 3, 3 } };
        if (row.programmerExists)
        {
            EXPECT_NE (target, current) << "a command with values takes no more targets";
            EXPECT_EQ (p->commands.items.size(), 2);
        }
        EXPECT_EQ (got, expected) << row.programmerExists << row.currentHasValues;
    }
}

// "Create Before" and "Create After": a new cue holding the programmer's
// commands, numbered between its neighbours, played at once.
TEST (CueExchange, CreateBeforeAndAfter)
{
    struct Row { bool after; int place; int newPlace; float newId; };
    for (auto row : { Row { true, 1, 2, 1.1f }, Row { false, 1, 1, 0.1f }, Row { true, 3, 4, 4.0f }, Row { false, 3, 3, 2.1f } })
    {
        CueWorld w;
        CueWorld::setCommands (w.programmer->commands, { { 1, 1.0f }, { 2, 1.0f } });
        auto* at = w.cue (row.place);
        (row.after ? at->actions->createAfterBtn : at->actions->createBeforeBtn)->trigger();

        ASSERT_EQ (w.cuelist->cues.items.size(), 4);
        auto* created = w.cue (row.newPlace);
        EXPECT_FLOAT_EQ (created->cueId->floatValue(), row.newId) << row.after << " " << row.place;
        EXPECT_EQ (joined (CueWorld::texts (created->commands)), joined (CueWorld::texts (w.programmer->commands)));
        EXPECT_EQ (w.cuelist->getCurrentCue(), created);
    }

    // No programmer 1: nothing is created.
    CueWorld w;
    ProgrammerManager::getInstance()->clear();
    w.cue (1)->actions->createAfterBtn->trigger();
    EXPECT_EQ (w.cuelist->cues.items.size(), 3);
}

// The triggers reach the main programmer; fired on another thread they do
// their work on the message thread.
TEST (CueExchange, MergeReplaceAndLoadTriggersFromAnotherThread)
{
    CueWorld w;
    CueWorld::setCommands (w.programmer->commands, { { 3, 1.0f } });
    const auto programmerTexts = CueWorld::texts (w.programmer->commands);

    // A mapping finds its buttons on the message thread, which makes them.
    auto* merge = w.cue (1)->actions->mergeBtn;
    auto* replace = w.cue (2)->actions->replaceBtn;
    auto* load = w.cue (3)->actions->loadBtn;
    std::thread mapping ([&] { merge->trigger(); replace->trigger(); load->trigger(); });
    mapping.join();
    ASSERT_TRUE (pumpUntil ([&] { return w.cue (1)->commands.items.size() == 2 && w.programmer->commands.items.size() == 2; }));
    EXPECT_EQ (joined (CueWorld::texts (w.cue (2)->commands)), joined (programmerTexts));
    EXPECT_EQ (CueWorld::texts (w.programmer->commands)[1], CueWorld::texts (w.cue (3)->commands)[0]);
}

// A renumbering made by a move, an add or a remove is undone with it, in one step.
TEST (CueExchange, RenumberingSharesTheUndoStep)
{
    struct Row { const char* name; std::function<void (CueWorld&)> op; std::vector<float> after; };
    const Row rows[] = {
        { "move last to top", [] (CueWorld& w) { w.cuelist->cues.moveItemToIndex (w.cue (3), 0); }, { 0.1f, 1, 2 } },
        { "move first to end", [] (CueWorld& w) { w.cuelist->cues.moveItemToIndex (w.cue (1), 2); }, { 2, 3, 4 } },
        { "move up", [] (CueWorld& w) { w.cuelist->cues.requestMoveBefore (w.cue (3)); }, { 1, 2, 3 } },
        { "move down", [] (CueWorld& w) { w.cuelist->cues.requestMoveAfter (w.cue (1)); }, { 1, 2, 3 } },
        { "duplicate", [] (CueWorld& w) { w.cuelist->cues.requestDuplicateItem (w.cue (1)); }, { 1, 1.5f, 2, 3 } },
        { "add", [] (CueWorld& w) { w.cuelist->cues.addItem(); }, { 1, 2, 3, 4 } },
        { "remove", [] (CueWorld& w) { w.cuelist->cues.removeItem (w.cue (2)); }, { 1, 3 } },
    };

    for (const auto& row : rows)
    {
        CueWorld w;
        const auto original = w.cuelist->cues.getItemsArray();

        row.op (w);
        pumpMessagesFor (20);   // the re-sort an ID edit posts
        EXPECT_EQ (w.ids(), row.after) << row.name;
        const auto done = w.ids();

        ASSERT_TRUE (UndoMaster::getInstance()->undo()) << row.name;
        pumpMessagesFor (20);
        EXPECT_EQ (w.ids(), (std::vector<float> { 1, 2, 3 })) << row.name;
        if (String (row.name) != "remove")
        {
            EXPECT_TRUE (w.cuelist->cues.getItemsArray() == original) << row.name << ": the cues are back in their places";
        }
        EXPECT_FALSE (UndoMaster::getInstance()->canUndo()) << row.name << ": one step, not also " << UndoMaster::getInstance()->getUndoDescription();

        UndoMaster::getInstance()->redo();
        pumpMessagesFor (20);
        auto redone = w.ids();
        std::sort (redone.begin(), redone.end());
        EXPECT_EQ (redone, done) << row.name << " redone";
    }
}
