#include "Source/LVEngineFixture.h"
#include "Definitions/Fixture/FixtureMultiEditor.h"
#include "Definitions/Fixture/FixtureManager.h"

#include <thread>

using namespace juce;
using namespace lumivar::test;

// A trigger fired off the message thread (remote control, scripts) runs its
// operation on the message thread, where the selection and the undo live.
TEST_F (ConsoleEngineTest, FixtureMultiEditorTriggerFromAnotherThreadRunsOnTheMessageThread)
{
    auto* editor = FixtureMultiEditor::getInstance();
    ASSERT_NE (editor, nullptr);
    Array<Fixture*> f;
    for (int i = 0; i < 2; ++i)
        f.add (FixtureManager::getInstance()->addItem (nullptr, var(), false));
    f[1]->select (false, true);
    f[0]->select (true, true);
    editor->newName->setValue ("Wash");
    UndoMaster::getInstance()->clearUndoHistory();

    std::thread remote ([editor] { editor->renameTrigger->trigger(); });
    remote.join();
    ASSERT_TRUE (pumpUntil ([&] { return f[0]->userName->stringValue() == "Wash 2"; }, 10000));
    EXPECT_EQ (f[1]->userName->stringValue(), "Wash 1");
    EXPECT_EQ (UndoMaster::getInstance()->getUndoDescription(), "Rename Fixtures");
}
