/*
 * Builds a project in memory, saves it, falsifies one command name in the file, and has the test
 * driver load it, fire a trigger and save again. The driver's output is then parsed and its
 * command names compared in list order. The trigger's address is read from the live command before
 * the save, and the driver uses it to find the same command after loading.
 */
#include "../../LVEngineFixture.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Group/GroupManager.h"
#include "Definitions/Command/CommandManager.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    ChannelType* intensity()
    {
        return ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Dimmer", "Intensity");
    }

    Command* addCommand()
    {
        return CommandManager::getInstance()->addItem (nullptr, var(), false);
    }
}

// Through the test driver: a loaded command is named after its content,
// whatever name it was saved with, and "Explode Selection" fired on a command
// over a group of two two-cell fixtures saves four commands right after it.
TEST_F (ConsoleEngineTest, LoadedCommandsAreNamedByTheirTextAndExplodeThroughTheDriver)
{
    startNewProject();

    auto* type = FixtureTypeManager::getInstance()->addItem (new FixtureType(), var(), false);
    // Intensity in cells 1 and 2 gives each fixture of this type two sub-fixtures, which is what
    // the explosion later splits on.
    for (int cell : { 1, 2 })
    {
        auto* channel = type->chansManager.addItem (nullptr, var(), false);
        channel->channelType->setTargetContainer (intensity());
        channel->subFixtureId->setValue (cell);
    }
    type->chansManager.numberChannels();
    // The group needs two fixtures, but the first command runs from 1 to 4, and its text needs the
    // names of both ends, F1 and F4.
    for (int id = 1; id <= 4; ++id)
    {
        auto* f = FixtureManager::getInstance()->addItem (new Fixture(), var(), false);
        f->devTypeParam->setTargetContainer (type);
        f->id->setValue (id);
        f->userName->setValue ("F" + String (id));
    }

    auto* group = GroupManager::getInstance()->addItem (nullptr, var(), false);
    group->id->setValue (1);
    group->userName->setValue ("Pair");
    // Emptied first so that the line added next, fixtures 1 thru 2, is the group's whole content.
    group->selection.clear();
    auto* line = group->selection.addItem (nullptr, var(), false);
    line->valueFrom->setValue (1);
    line->thru->setValue (true);
    line->valueTo->setValue (2);

    // An empty list makes the count of three and the index 0 used below hold.
    CommandManager::getInstance()->clear();
    auto* stale = addCommand();
    // A new command already has one selection line and one value, so both are filled in rather
    // than added.
    auto* s = stale->selection.getItemAt (0);
    s->valueFrom->setValue (1);
    s->thru->setValue (true);
    s->valueTo->setValue (4);
    s->subSel->setValue (true);
    s->subFrom->setValue (2);
    auto* v = stale->values.getItemAt (0);
    v->channelType->setTargetContainer (intensity());
    v->valueFrom->setValue (0.5f);
    v->thru->setValue (true);
    v->valueTo->setValue (1.0f);

    auto* exploded = addCommand();
    auto* g = exploded->selection.getItemAt (0);
    g->targetType->setValueWithData ("group");
    g->valueFrom->setValue (1);
    auto* full = exploded->values.getItemAt (0);
    full->channelType->setTargetContainer (intensity());
    full->valueFrom->setValue (1.0f);
    // Without a command behind the exploded one, inserting right after it and appending at the end
    // would give the same list.
    addCommand();   // the one that must stay last

    // Pins the starting state: if the group's name or the value were not picked up here, the names
    // after the explosion would fail for a reason that is harder to see.
    ASSERT_EQ (exploded->niceName, "Pair Intensity 1");
    const String trigger = exploded->explodeSelectionTrigger->getControlAddress();

    const File work = uniqueTempFolder ("lumivar-command-text");
    ASSERT_TRUE (work.getChildFile ("home").createDirectory().wasOk());
    const File built = work.getChildFile ("built.vesk");
    ASSERT_TRUE (engine.saveDocument (built).wasOk());

    // The file names the first command "stale".
    var project = JSON::parse (built.loadFileAsString());
    // Copying a juce var that holds an array shares the array by reference count, so the edit made
    // through commandList is also in project when that is written out.
    const var commandList = project["command"]["items"];
    auto* savedCommands = commandList.getArray();
    ASSERT_NE (savedCommands, nullptr);
    ASSERT_EQ (savedCommands->size(), 3);
    // In memory the name already matches the content. Writing "stale" into the file tells a name
    // rebuilt on loading from one merely read back.
    savedCommands->getReference (0).getDynamicObject()->setProperty ("niceName", "stale");
    const File input = work.getChildFile ("stale.vesk");
    ASSERT_TRUE (input.replaceWithText (JSON::toString (project)));

    const File output = work.getChildFile ("saved.vesk");
    EXPECT_EQ (runTestDriver ({ "--load", input.getFullPathName(), "--trigger", trigger,
                                "--save", output.getFullPathName() }, work.getChildFile ("home")), 0);

    StringArray names;
    const var saved = JSON::parse (output.loadFileAsString());
    // If the output is missing or has no command list, names stays empty and the comparison below
    // fails without a null being followed.
    if (auto* commands = saved["command"]["items"].getArray())
        for (auto& c : *commands)
            names.add (c["niceName"].toString());

    // Seven names: the three loaded commands plus 2 fixtures x 2 cells = 4 new ones. The first no
    // longer reads "stale", the four stand directly behind "Pair Intensity 1", and the untouched
    // "fixture" command is still last.
    EXPECT_EQ (names, (StringArray { "F1 thru F4 subfixture 2 Intensity 0.5 thru 1",
                                     "Pair Intensity 1",
                                     "F1 subfixture 1 Intensity 1",
                                     "F1 subfixture 2 Intensity 1",
                                     "F2 subfixture 1 Intensity 1",
                                     "F2 subfixture 2 Intensity 1",
                                     "fixture" }));
    work.deleteRecursively();
}
