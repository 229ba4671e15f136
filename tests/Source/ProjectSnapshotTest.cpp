// The project's saved text as the crash snapshot and the auto-save make it:
// from the texts the items keep, made again only for what changed, in steps
// on the message thread. Whatever the edits, and however they fall between
// the steps, a text is the plain save's bytes at one moment.

#include "LVEngineFixture.h"
#include "Definitions/Assistant/Assistant.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Command/CommandValue.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"

using namespace juce;

namespace
{
    String asciiShow (int cues)
    {
        MemoryOutputStream out;
        out << "IDENT 3:0\nCLEAR ALL\n";
        for (int i = 1; i <= cues; ++i)
            out << "CUE " << i << "\nUP 2\nDOWN 3\nCHAN " << (i % 7 + 1) << "/" << (10 + i) << " " << (i % 5 + 10) << "/" << (20 + i) << "\n";
        out << "ENDDATA\n";
        return out.toString();
    }

    template <class T>
    T* firstWithin (ControllableContainer& root)
    {
        for (auto& ref : root.getAllContainers (true))
            if (auto* found = dynamic_cast<T*> (ref.get()))
                return found;
        return nullptr;
    }
}

struct ProjectSnapshotTest : public lumivar::test::ConsoleEngineTest
{
    void SetUp() override
    {
        ConsoleEngineTest::SetUp();
        startNewProject();
        auto* assistant = Assistant::getInstance();
        assistant->asciiIntensityChannel->setTargetContainer (ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Dimmer", "Intensity"));
        const File show = folder.getChildFile ("show.asc");
        ASSERT_TRUE (show.replaceWithText (asciiShow (12)));
        assistant->importAsciiFile (show);
        lumivar::test::pumpMessagesFor (50);
        cuelist = CuelistManager::getInstance()->items.getFirst();
        ASSERT_NE (cuelist, nullptr);
        ASSERT_EQ (cuelist->cues.items.size(), 12);
    }

    Cue* cue (int index)                { return cuelist->cues.items[index]; }
    CommandValue* level (int index)     { return cue (index)->commands.items[0]->values.items[0]; }
    /** The fade curve of the cue's first command (its timing made now). */
    Automation* fadeCurve (int index)   { return firstWithin<Automation> (*cue (index)->commands.items[0]->timing.get()); }

    String plain()                      { return ProjectTextMaker::makePlain (engine); }
    String made()                       { return engine.textMaker.makeNow().text->toString(); }

    Cuelist* cuelist = nullptr;
};

// Each kind of edit reaches the items' kept texts: the text made after it is
// the plain save's, edit after edit, the texts of the rest reused.
TEST_F (ProjectSnapshotTest, AfterEveryKindOfEditTheTextIsThePlainSaves)
{
    ASSERT_EQ (made(), plain());

    auto* undo = UndoMaster::getInstance();
    struct Edit { const char* name; std::function<void()> apply; };
    const Edit edits[] = {
        { "a cue's text, undoable, as the remote control sets it", [&] { cue (0)->cueText->setValueUndoable ("", "first"); } },
        { "a command's level set directly", [&] { level (1)->valueFrom->setValue (0.25f); } },
        { "a level set without telling anyone", [&] { level (2)->valueFrom->setValue (0.75f, true); } },
        { "a cue renamed", [&] { cue (3)->setNiceName ("Renamed"); } },
        { "a cue's number, which moves it", [&] { cue (4)->cueId->setValue (99.0f); } },
        { "a cue moved by hand", [&] { cuelist->cues.moveItemToIndex (cue (5), 0, false); } },
        { "a cue added", [&] { cuelist->cues.addItem (nullptr, var(), false); } },
        { "a cue removed", [&] { cuelist->cues.removeItem (cue (6), false); } },
        { "a cue collapsed in the editor", [&] { cue (7)->setEditorCollapsed (! cue (7)->editorIsCollapsed); } },
        { "a level switched off", [&] { level (7)->valueFrom->setEnabled (false); } },
        { "a cue's custom data", [&] { cue (8)->setCustomData ("kept"); } },
        { "a level's range", [&] { level (8)->valueFrom->setRange (0.0f, 2.0f); } },
        { "a level's default", [&] { level (8)->valueFrom->setDefaultValue (0.5f, false); } },
        { "a key of a fade curve", [&]
            {
                auto* curve = fadeCurve (9);
                ASSERT_NE (curve, nullptr);
                ASSERT_GT (curve->items.size(), 0);
                curve->items.getLast()->value->setValue (0.4f);
            } },
        { "a key added to a fade curve", [&] { fadeCurve (9)->addKey (0.5f, 0.2f); } },
        { "another cue's data loaded into a cue", [&] { cue (10)->loadJSONData (cue (0)->getJSONData()); } },
        { "a cue pasted", [&] { cuelist->cues.pasteItemsFromData (cue (1)->getCopyData(), false); } },
        { "undone", [&] { undo->undo(); } },
        { "redone", [&] { undo->redo(); } },
        { "the cuelist renamed", [&] { cuelist->setNiceName ("Main list"); } },
        { "the cuelist's own parameter", [&] { cuelist->isChaser->setValue (true); } },
        { "a fixture type channel renamed", [&]
            {
                auto* family = ChannelFamilyManager::getInstance()->items.getFirst();
                family->channelTypes.items.getFirst()->setNiceName ("Bright");
            } },
    };

    for (auto& e : edits)
    {
        SCOPED_TRACE (e.name);
        e.apply();
        lumivar::test::pumpMessagesFor (5);
        ASSERT_EQ (made(), plain());
    }
}

// A text made in steps, with edits falling between the steps, is the plain
// save's bytes at the moment its last step ran: never part before an edit and
// part after it.
TEST_F (ProjectSnapshotTest, ATextMadeInStepsIsTheProjectAtOneMoment)
{
    int edit = 0;
    auto editOneCue = [&]
    {
        ++edit;
        level (edit % 12)->valueFrom->setValue ((float) (edit % 100) / 100.0f);
    };

    struct Run { const char* name; std::function<void()> before; int editEvery; };
    const Run runs[] = {
        { "every item's text to make again, an edit every second step", [&]
            {
                for (auto& ref : CuelistManager::getInstance()->getAllContainers (true))
                    if (auto* cc = ref.get())
                        cc->noteSavedFormChanged();
            }, 2 },
        { "four cues to make again, an edit every second step", [&]
            {
                for (int i : { 1, 4, 8, 11 })
                    cue (i)->cueText->setValue ("changed " + String (i));
            }, 2 },
    };

    for (auto& run : runs)
    {
        SCOPED_TRACE (run.name);
        run.before();
        ProjectTextMaker::Made text;
        int unfinished = 0, edits = 0;
        while (text.text == nullptr && unfinished < 10000)
        {
            // A budget so small that a step makes one item's text (and the
            // items it lies in, when that was all there was left).
            text = engine.textMaker.makeStep (0.000001);
            if (text.text == nullptr && ++unfinished % run.editEvery == 0)
            {
                editOneCue();
                ++edits;
            }
        }
        ASSERT_NE (text.text, nullptr);
        EXPECT_GT (edits, 0) << "no edit fell between the steps";
        EXPECT_EQ (text.text->toString(), plain());
    }
}

// The auto-save made in the background writes what the plain backup writes
// (indented, whatever "Compress file" says), holds the message thread only for
// its steps, and a change made while it writes keeps the project marked for
// the next one.
TEST_F (ProjectSnapshotTest, TheBackgroundBackupWritesThePlainBackupsBytes)
{
    const File project = folder.getChildFile ("show.vesk");
    ASSERT_TRUE (engine.saveDocument (project).wasOk());
    cue (0)->cueText->setValueUndoable ("", "changed");
    ASSERT_TRUE (engine.changedSinceAutosave.load());

    const File backups = engine.getAutosaveFolder (project);
    ASSERT_TRUE (engine.saveBackupFile (5).wasOk());
    const String plainBackup = backups.getChildFile ("show_autosave_5.vesk").loadFileAsString();
    ASSERT_TRUE (plainBackup.contains ("\n  ")) << "indented";

    engine.changedSinceAutosave = true;
    ASSERT_TRUE (engine.startBackupInBackground (6));
    EXPECT_FALSE (engine.startBackupInBackground (7)) << "one at a time";
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return ! engine.isBackupRunning(); }, 30000));
    EXPECT_EQ (backups.getChildFile ("show_autosave_6.vesk").loadFileAsString(), plainBackup);
    EXPECT_FALSE (engine.changedSinceAutosave.load());
    EXPECT_TRUE (log.anyLineContains ("Saved backup to " + backups.getChildFile ("show_autosave_6.vesk").getFullPathName()));

    // An edit made once the text is made, before the file is written, is not
    // in it: the project stays marked for the next backup.
    engine.changedSinceAutosave = true;
    ASSERT_TRUE (engine.startBackupInBackground (7));
    engine.textMaker.request ([this] (const ProjectTextMaker::Made&) { cue (1)->cueText->setValueUndoable ("", "after the text"); });
    ASSERT_TRUE (lumivar::test::pumpUntil ([&] { return ! engine.isBackupRunning(); }, 30000));
    EXPECT_TRUE (backups.getChildFile ("show_autosave_7.vesk").existsAsFile());
    EXPECT_FALSE (backups.getChildFile ("show_autosave_7.vesk").loadFileAsString().contains ("after the text"));
    EXPECT_TRUE (cue (1)->cueText->stringValue() == "after the text");
    EXPECT_TRUE (engine.changedSinceAutosave.load());
}
