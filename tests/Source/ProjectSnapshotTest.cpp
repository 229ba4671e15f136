// The project's saved text as the crash snapshot and the auto-save make it:
// from the texts the items keep, made again only for what changed, in steps
// on the message thread. Whatever the edits, and however they fall between
// the steps, a text is the plain save's bytes at one moment.

#include "LVEngineFixture.h"
#include "helpers/TestPaths.h"
#include "Definitions/Assistant/Assistant.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Command/CommandValue.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "UserInputManager.h"
#include <juce_ondrelui/dashboard/DashboardManager.h>
#include <juce_ondrelui/parrot/ParrotManager.h>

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

    /** The items of the project, every list's (a text in steps makes at least one a step). */
    int numItems()
    {
        int n = 0;
        for (auto& ref : engine.getAllContainers (true))
            if (dynamic_cast<BaseItem*> (ref.get()) != nullptr)
                ++n;
        return n;
    }

    /** A text made in steps that each make one item's text; between two, what
        between() does. The text, and the steps it took. */
    std::pair<String, int> madeInSteps (const std::function<void()>& between = {})
    {
        for (int steps = 1; steps <= 100000; ++steps)
        {
            auto text = engine.textMaker.makeStep (0.000001);
            if (text.text != nullptr)
                return { text.text->toString(), steps };
            if (between != nullptr)
                between();
        }
        return { {}, -1 };
    }

    /** A control of the first cue on a dashboard, and that cue's container on it too. */
    Dashboard* dashboardOf (std::initializer_list<DashboardItemTarget*> targets)
    {
        auto* dashboard = DashboardManager::getInstance()->addItem (nullptr, var(), false);
        for (auto* t : targets)
            dashboard->itemManager.addItem (t->makeDashboardItem(), var(), false);
        return dashboard;
    }

    ParrotRecord* recordOf (Controllable* target, int keys)
    {
        auto* parrot = ParrotManager::getInstance()->addItem (nullptr, var(), false);
        auto* record = parrot->records.addItem (nullptr, var(), false);
        for (int k = 0; k < keys; ++k)
            record->addKey (target, 0.02 * k, (float) (k % 10) / 10.0f);
        return record;
    }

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

// The forms that read what lies outside their item (a dashboard item writes
// its control's address, a record its targets' addresses and the keys the
// recording adds, an OSC interface the callbacks scripts register) keep their
// texts like every item: a text in steps finishes, one new item a step at
// least, and is the plain save's; a change of what the form reads is in the
// next text.
TEST_F (ProjectSnapshotTest, FormsThatReadOutsideTheirItemKeepTheirTextsAndFollowWhatTheyRead)
{
    OSCInterface* osc = nullptr;
    ParrotRecord* record = nullptr;
    String gone;
    auto quoted = [] (const String& key, const String& value) { return "\"" + key + "\": \"" + value + "\""; };

    struct Case { const char* name; std::function<void()> setUp, change; std::function<void (const String&)> check; };
    const Case cases[] = {
        { "a control, its cuelist renamed",
          [&] { dashboardOf ({ cue (0)->cueText }); },
          [&] { cuelist->setNiceName ("Main list"); },
          [&] (const String& text) { EXPECT_TRUE (text.contains (quoted ("controllable", cue (0)->cueText->getControlAddress()))); } },
        { "a cue's own item, its cuelist renamed",
          [&] { dashboardOf ({ cue (1) }); },
          [&] { cuelist->setNiceName ("Other list"); },
          [&] (const String& text) { EXPECT_TRUE (text.contains (quoted ("container", cue (1)->getControlAddress()))); } },
        { "a control, its cue deleted",
          [&] { dashboardOf ({ cue (2)->cueText }); gone = cue (2)->cueText->getControlAddress(); },
          [&] { cuelist->cues.removeItem (cue (2), false); },
          [&] (const String& text)
          {
              EXPECT_FALSE (text.contains (quoted ("controllable", gone)));
              EXPECT_TRUE (text.contains (quoted ("ghostAddress", gone)));
          } },
        { "a record's key recorded",
          [&] { record = recordOf (cue (3)->cueText, 50); },
          [&] { record->addKey (cue (3)->cueText, 9.5, 0.25f); },
          [&] (const String& text) { EXPECT_TRUE (text.contains ("[9.5, 0.25]")); } },
        { "a record's target renamed",
          [&] { record = recordOf (cue (4)->cueText, 5); },
          [&] { cue (4)->setNiceName ("Renamed cue"); },
          [&] (const String& text) { EXPECT_TRUE (text.contains ("\"" + cue (4)->cueText->getControlAddress() + "\": [[")); } },
        { "a record cleared",
          [&] { record = recordOf (cue (5)->cueText, 5); },
          [&] { record->clearKeys(); },
          [&] (const String& text) { EXPECT_EQ (text.indexOf ("\"" + cue (5)->cueText->getControlAddress() + "\": [["), -1); } },
        { "an OSC callback registered",
          [&]
          {
              auto* interfaces = InterfaceManager::getInstance();
              osc = dynamic_cast<OSCInterface*> (interfaces->addItem (interfaces->factory.createByType ("OSC"), var(), false));
          },
          [&] { ASSERT_NE (osc, nullptr); osc->addScriptCallback ("/cue/go", "onGo"); },
          [&] (const String& text) { EXPECT_TRUE (text.contains (quoted ("callback", "onGo"))); } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.setUp();
        lumivar::test::pumpMessagesFor (5);
        // Everything to make: the forms that read outside are made once each.
        for (auto& ref : engine.getAllContainers (true))
            if (auto* cc = ref.get())
                cc->noteSavedFormChanged();
        const int items = numItems();
        const auto [text, steps] = madeInSteps();
        ASSERT_GT (steps, 0) << "never finished";
        EXPECT_LE (steps, items + 1);
        EXPECT_EQ (text, plain());

        // Made again from the kept texts: one step, nothing new to make.
        EXPECT_EQ (madeInSteps().second, 1);
        // Nor after a parameter and a container that never had a parent
        // came and went (defaults are learnt from such): no address changed.
        {
            FloatParameter loose ("Loose", "", 0.0f);
            loose.setNiceName ("Renamed loose");
            ControllableContainer looseList ("Loose list");
            looseList.setNiceName ("Renamed list");
        }
        EXPECT_EQ (madeInSteps().second, 1);

        c.change();
        lumivar::test::pumpMessagesFor (5);
        const String next = made();
        EXPECT_EQ (next, plain());
        c.check (next);
    }
}

// A form that writes other objects' addresses keeps its text through every
// change but one of an address it read (its target's, or a parent's of it):
// keypad words, renames, additions and deletions elsewhere make it no text.
// The text after each change, kept texts and remade ones, is the plain save's.
TEST_F (ProjectSnapshotTest, AFormThatReadsAddressesIsMadeAgainOnlyWhenOneOfThemChanges)
{
    Cue* const first = cue (0);
    Cue* const second = cue (1);
    Cue* const third = cue (2);
    auto* dashboard = dashboardOf ({ first->cueText, second });
    auto* record = recordOf (third->cueText, 30);
    const String thirdName = third->niceName;
    BaseItem* const readers[] = { dashboard->itemManager.items[0], dashboard->itemManager.items[1], record };
    const char* const readerNames[] = { "the bound control", "the bound cue", "the record" };

    auto keyed = [] (StringArray words)
    {
        for (auto& w : words)
            UserInputManager::getInstance()->processInput (w);
    };

    struct Step { const char* name; std::function<void()> change; bool remade[3]; };
    const Step steps[] = {
        { "keypad words (the programmer's command renamed, items added)",
          [&] { keyed ({ "clear", "fixture", "1", "thru", "9", "enter" }); }, { false, false, false } },
        { "another cue renamed", [&] { cue (5)->setNiceName ("Elsewhere"); }, { false, false, false } },
        { "a cue added", [&] { cuelist->cues.addItem (nullptr, var(), false); }, { false, false, false } },
        { "the bound control's cue renamed", [&] { first->setNiceName ("Opening"); }, { true, false, false } },
        { "the record's target given a short name", [&] { third->cueText->setCustomShortName ("words"); }, { false, false, true } },
        { "the cuelist above every target renamed", [&] { cuelist->setNiceName ("Main list"); }, { true, true, true } },
        { "the record's cue deleted", [&] { cuelist->cues.removeItem (third, false); }, { false, false, true } },
        { "a cue of its name added", [&] { cuelist->cues.addItem (nullptr, var(), false)->setNiceName (thirdName); }, { false, false, false } },
        { "the bound cue deleted", [&] { cuelist->cues.removeItem (second, false); }, { false, true, false } },
    };

    EXPECT_EQ (made(), plain());
    for (auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        SavedText::Ptr before[3];
        for (int i = 0; i < 3; ++i)
        {
            before[i] = readers[i]->savedText.get (readers[i]->getSavedFormStamp());
            ASSERT_NE (before[i], nullptr) << readerNames[i] << " keeps no text";
        }

        step.change();
        lumivar::test::pumpMessagesFor (5);
        EXPECT_EQ (made(), plain());

        for (int i = 0; i < 3; ++i)
        {
            const auto after = readers[i]->savedText.get (readers[i]->getSavedFormStamp());
            ASSERT_NE (after, nullptr) << readerNames[i] << " keeps no text";
            EXPECT_EQ (after != before[i], step.remade[i]) << readerNames[i];
        }
    }

    // What the remade texts hold now: the addresses as they are.
    const String text = made();
    EXPECT_TRUE (text.contains ("\"controllable\": \"" + first->cueText->getControlAddress() + "\""));
    EXPECT_FALSE (text.contains ("/words\": [["));
}

// A record's keys are kept in runs of texts: at every length around a run's
// end, with a second target and after a clear, its text is the plain save's,
// made from the runs of earlier texts and the keys recorded since.
TEST_F (ProjectSnapshotTest, ARecordBeingRecordedIsThePlainSavesAtEveryLength)
{
    constexpr int run = ParrotRecord::keyRunLength;
    Controllable* const first = cue (0)->cueText;
    Controllable* const second = cue (1)->cueText;
    auto* record = recordOf (first, 0);
    auto recordUpTo = [&] (Controllable* target, int keys)
    {
        for (int k = record->getNumKeys (target); k < keys; ++k)
            record->addKey (target, 0.02 * k, k % 3 == 0 ? var ("v" + String (k)) : var ((k % 10) / 10.0));
    };

    struct Case { const char* name; std::function<void()> change; };
    const Case cases[] = {
        { "one key short of a run", [&] { recordUpTo (first, run - 1); } },
        { "a run", [&] { recordUpTo (first, run); } },
        { "a key past it", [&] { recordUpTo (first, run + 1); } },
        { "three runs and some", [&] { recordUpTo (first, 3 * run + 7); } },
        { "a second target, a run of its own", [&] { recordUpTo (second, run + 2); } },
        { "the first target's cue renamed", [&] { cue (0)->setNiceName ("Renamed"); } },
        { "cleared", [&] { record->clearKeys(); } },
        { "recorded again", [&] { recordUpTo (first, 2 * run); } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.change();
        EXPECT_EQ (made(), plain());
    }
}

// A text made while parts of the project change between every two of its
// steps still finishes, within two steps more than there are items, and is
// the project at its last step: the changing items are made again, the rest
// kept.
TEST_F (ProjectSnapshotTest, ATextFinishesWhilePartsOfTheProjectChangeAtEveryStep)
{
    auto* record = recordOf (cue (0)->cueText, 200);
    dashboardOf ({ cue (1)->cueText, cue (2)->cueText, cue (3) });

    struct Run { const char* name; std::function<void (int)> change; };
    const Run runs[] = {
        { "a key recorded between every two steps", [&] (int step) { record->addKey (cue (0)->cueText, 10.0 + step, 0.5f); } },
        { "the first cue's text set between every two steps", [&] (int step) { cue (0)->cueText->setValue ("step " + String (step)); } },
        { "the cuelist renamed between every two steps", [&] (int step) { cuelist->setNiceName ("List " + String (step)); } },
    };

    for (auto& run : runs)
    {
        SCOPED_TRACE (run.name);
        for (auto& ref : engine.getAllContainers (true))
            if (auto* cc = ref.get())
                cc->noteSavedFormChanged();
        int changes = 0;
        const int items = numItems();
        const auto [text, steps] = madeInSteps ([&] { run.change (++changes); });
        ASSERT_GT (steps, 0) << "never finished";
        EXPECT_LE (steps, items + 2);
        EXPECT_GT (changes, 0);
        EXPECT_EQ (text, plain());
    }
}

// What runs after a load (the fixture types' numbering, the patches' checks)
// changes nothing a save writes: a show just opened is no change for the
// headless quit, the crash snapshot or the auto-save.
using LoadedShowTest = lumivar::test::ConsoleEngineTest;
TEST_F (LoadedShowTest, AShowJustOpenedIsNoChangeToKeep)
{
    const File show = folder.getChildFile ("first-show.vesk");
    ASSERT_TRUE (File (lumivar::test::sourceDir()).getChildFile ("docs/examples/first-show.vesk").copyFileTo (show));
    ASSERT_TRUE (engine.loadDocument (show).wasOk());
    lumivar::test::pumpMessagesFor (300);
    EXPECT_FALSE (engine.formChangedSinceSaved());
    EXPECT_FALSE (engine.needsBackup());

    // Nor is a new project's built-in content, until something changes.
    startNewProject();
    lumivar::test::pumpMessagesFor (300);
    EXPECT_FALSE (engine.formChangedSinceSaved());
    CuelistManager::getInstance()->addItem (nullptr, var(), false);
    EXPECT_TRUE (engine.formChangedSinceSaved());
}
