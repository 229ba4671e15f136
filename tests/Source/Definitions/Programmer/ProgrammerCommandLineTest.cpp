#include "ProgrammerWorld.h"
#include "Definitions/Programmer/ProgrammerCommandLine.h"
#include "Definitions/DataTransferManager/DataTransferManager.h"
#include "helpers/MessageLoop.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Programmer 1 with one empty command, fed keypad words. */
    struct KeypadWorld : public ProgrammerWorld
    {
        KeypadWorld() : ProgrammerWorld (3)
        {
            programmer->id->setValue (1);
            programmer->clearAllNow();
        }

        void press (const StringArray& keys)
        {
            for (auto& k : keys)
                programmer->processUserInput (k);
        }

        String text()    { return programmer->getTextCommand (false); }

        /** The error lines of the programmer, without their source. */
        StringArray errors() const
        {
            StringArray e;
            for (auto& l : log.getLines())
                if (l.startsWith ("Programmer::!!!"))
                    e.add (l.fromFirstOccurrenceOf ("!!!", false, false).trim());
            return e;
        }

        LogCapture log;
    };

    struct Row
    {
        StringArray keys;
        String text;
        String error;   // the one error line, or none
    };

    /** Each row's keys into a fresh programmer; the line shown and the errors. */
    template <size_t N>
    void check (const Row (&rows)[N], bool actionCleared)
    {
        for (auto& r : rows)
        {
            KeypadWorld w;
            w.press (r.keys);
            const String keys = r.keys.joinIntoString (" ");
            EXPECT_EQ (w.text(), r.text) << keys;
            EXPECT_EQ (joined (w.errors()), r.error) << keys;
            if (actionCleared && ! w.programmer->getCommandLine().isActionPending())
            {
                EXPECT_EQ (w.programmer->cliParamAId->intValue(), 0) << keys;
                EXPECT_EQ (w.programmer->cliParamBId->intValue(), 0) << keys;
                EXPECT_EQ (w.programmer->cliParamBType->getValueDataAsString(), "") << keys;
            }
        }
    }
}

// One row per rule of the action grammar: the keys, the line shown after them
// and the refusal they log.
TEST (ProgrammerCommandLine, TheActionGrammar)
{
    const Row rows[] = {
        { { "record" }, "record", {} },
        { { "record", "record" }, "merge", {} },
        { { "record", "record", "record" }, "replace", {} },
        { { "record", "record", "record", "record" }, "record", {} },
        { { "copy", "copy" }, "move", {} },
        { { "copy", "copy", "copy" }, "setanother", {} },
        { { "copy", "copy", "copy", "copy" }, "copy", {} },
        { { "edit", "edit" }, "loadcontent", {} },
        { { "edit", "edit", "edit" }, "edit", {} },
        { { "copy", "merge" }, "merge", {} },
        { { "record", "delete" }, "delete", {} },
        { { "copy", "group", "1" }, "copy Group 1", {} },
        { { "copy", "group", "1", "enter" }, "copy Group 1", "Invalid command" },
        { { "copy", "group", "1", "group", "2" }, "copy Group 1 Group 2", {} },
        { { "copy", "group", "1", "group", "2", "3" }, "copy Group 1 Group 23", {} },
        { { "copy", "group", "1", "group", "2", "preset" }, "copy Group 1 Group 2", "preset not allowed" },
        { { "copy", "group", "record" }, "copy Group", "record not allowed" },
        { { "copy", "group", "preset" }, "copy Preset", {} },
        { { "record", "group", "5", "preset" }, "record Preset 5", {} },
        { { "copy", "5" }, "copy", "5 not allowed" },
        { { "record", "group", "0", "5", "2" }, "record Group 52", {} },
        { { "copy", "group", "12", "backspace" }, "copy Group 1", {} },
        { { "copy", "group", "1", "backspace" }, "copy Group", {} },
        { { "copy", "group", "backspace" }, "copy", {} },
        { { "copy", "backspace" }, "Fixture", {} },
        { { "copy", "group", "12", "group", "34", "clear" }, "Fixture", {} },
        { { "copy", "group", "12", "CLEAR" }, "Fixture", {} },
        { { "copy", "group", "1", "thru", "move" }, "copy Group 1", {} },
        { { "record", "clearall" }, "record", {} },
    };

    check (rows, true);
}

// One row per rule of the command grammar, from an empty command.
TEST (ProgrammerCommandLine, TheCommandGrammar)
{
    const Row rows[] = {
        { { "fixture", "1" }, "Fixture 1", {} },
        { { "group", "2" }, "Group 2", {} },
        { { "fixture", "1", "thru", "3" }, "Fixture 1 Thru 3", {} },
        { { "thru" }, "Fixture", "thru not allowed" },
        { { "+" }, "Fixture", "+ not allowed" },
        { { "fixture", "1", "+", "fixture", "3" }, "Fixture 1 + Fixture 3", {} },
        { { "fixture", "1", "-", "fixture", "2" }, "Fixture 1 - Fixture 2", {} },
        // No target type after an ID: "+" comes first.
        { { "fixture", "1", "group", "3" }, "Fixture 1 + Group 3", {} },
        { { "fixture", "1", "subfixture", "2" }, "Fixture 1 Subfixture 2", {} },
        { { "subfixture" }, "Fixture", "subfixture not allowed" },
        { { "preset" }, "Fixture", "preset not allowed" },
        { { "fixture", "1", "preset", "2" }, "Fixture 1 Preset 2", {} },
        { { "fixture", "15" }, "Fixture 15", {} },
        { { "fixture", "1.5" }, "Fixture", "1.5 not allowed" },
        { { "fixture", "1", "2", "backspace" }, "Fixture 1", {} },
        { { "fixture", "1", "enter" }, "Fixture 1", {} },
        { { "fixture", "1", "clear" }, "", {} },
        { { "fixture", "1", "clearall" }, "Fixture", {} },
        { { "FIXTURE", "4" }, "Fixture 4", {} },
    };

    check (rows, false);
}

// A command that holds a complete value starts a new one for a target word:
// the new command becomes current and takes the word.
TEST (ProgrammerCommandLine, ATargetWordAfterACompleteValueStartsANewCommand)
{
    KeypadWorld w;
    auto* p = w.programmer;
    w.press ({ "fixture", "1", "preset", "2" });
    auto* first = p->getCurrentCommand();
    ASSERT_NE (first, nullptr);
    ASSERT_EQ (p->commands.items.size(), 1);

    w.press ({ "group", "3" });
    EXPECT_EQ (p->commands.items.size(), 2);
    EXPECT_NE (p->getCurrentCommand(), first);
    EXPECT_EQ (w.text(), "Group 3");
    EXPECT_EQ (joined (first->getCommandAsTexts (false)), joined ({ "fixture", "1", "preset", "2" }));
}

TEST (ProgrammerCommandLine, TheTextOfAnEmptyProgrammerIsEmpty)
{
    KeypadWorld w;
    w.programmer->commands.clear();
    EXPECT_EQ (w.text(), "");
}

// "clearall" clears once: what is typed right after it stays, also once the
// message loop has run.
TEST (ProgrammerCommandLine, ClearAllClearsOnce)
{
    KeypadWorld w;
    w.press ({ "fixture", "1", "clearall", "fixture", "2" });
    pumpMessagesFor (50);
    EXPECT_EQ (w.text(), "Fixture 2");
    EXPECT_EQ (w.programmer->commands.items.size(), 1);
}

// A burst of keypad words from another thread, each under the message-thread
// lock, ends in the same line as when typed on the message thread.
TEST (ProgrammerCommandLine, AKeypadBurstFromAnotherThread)
{
    KeypadWorld w;
    std::atomic<bool> done { false };
    std::thread typist ([&]
    {
        for (auto& k : StringArray { "fixture", "1", "thru", "3", "+", "fixture", "5", "record", "group", "4", "2" })
            w.programmer->processUserInput (k);
        done = true;
    });
    EXPECT_TRUE (pumpUntil ([&] { return done.load(); }, 30000));
    typist.join();
    pumpMessagesFor (20);

    EXPECT_EQ (w.text(), "record Group 42");
    EXPECT_EQ (joined (w.programmer->getCurrentCommand()->getCommandAsTexts (false)),
               joined ({ "fixture", "1", "thru", "3", "+", "fixture", "5" }));
}

// The command line fills the transfer and clears the action; a kind the
// transfer does not offer changes nothing.
TEST (ProgrammerCommandLine, RunningAnActionFillsTheTransfer)
{
    KeypadWorld w;
    auto* dtm = DataTransferManager::getInstance();

    w.press ({ "fixture", "2", "record", "group", "5", "enter" });
    EXPECT_EQ (w.text(), "Fixture 2");
    EXPECT_EQ (dtm->sourceType->getValueDataAsString(), "programmer");
    EXPECT_EQ (dtm->sourceId->intValue(), 1);
    EXPECT_EQ (dtm->targetType->getValueDataAsString(), "group");
    EXPECT_EQ (dtm->targetId->intValue(), 5);
    EXPECT_EQ (dtm->cuelistCopyMode->getValueDataAsString(), "add");
    EXPECT_EQ (dtm->groupCopyMode->getValueDataAsString(), "merge");
    auto* g5 = w.brain->getGroupById (5);
    ASSERT_NE (g5, nullptr);
    EXPECT_EQ (g5->selection.items.size(), 1);

    w.press ({ "copy", "group", "5", "group", "6", "enter" });
    ASSERT_NE (w.brain->getGroupById (6), nullptr);
    EXPECT_EQ (dtm->groupCopyMode->getValueDataAsString(), "replace");

    // After a copy, "record" still merges into the group.
    w.press ({ "record", "group", "5", "enter" });
    EXPECT_EQ (w.brain->getGroupById (5)->selection.items.size(), 2);

    w.press ({ "replace", "fixture", "5", "enter" });
    EXPECT_EQ (joined (w.errors()), "Invalid command");
    EXPECT_EQ (dtm->targetType->getValueDataAsString(), "group");
    EXPECT_EQ (dtm->targetId->intValue(), 5);
    EXPECT_EQ (w.brain->getGroupById (5)->selection.items.size(), 2);
    EXPECT_EQ (w.text(), "Fixture 2");

    // GO with an incomplete action keeps it.
    w.press ({ "copy", "group", "1" });
    w.programmer->cliGo->trigger();
    EXPECT_EQ (w.errors().size(), 2);
    EXPECT_EQ (w.text(), "copy Group 1");
}

// "setanother" sets the named object's "Use another".
TEST (ProgrammerCommandLine, SetAnotherPointsAnObjectAtAnother)
{
    KeypadWorld w;
    auto* g = GroupManager::getInstance()->addItem (nullptr, var(), false);
    g->id->setValue (3);
    ASSERT_NE (g->useAnother, nullptr);
    w.press ({ "copy", "copy", "copy", "group", "3", "group", "7", "enter" });
    EXPECT_EQ (g->useAnother->intValue(), 7);
    EXPECT_EQ (w.text(), "Fixture");
}
