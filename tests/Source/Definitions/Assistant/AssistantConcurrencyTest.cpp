#include "AssistantWorld.h"

using namespace juce;
using namespace lumivar::test;

// The Assistant's worker: requests fired while a tool runs, and deletion
// while a tool runs. The message loop is pumped so the worker's
// message-thread lock can be granted.
namespace
{
    constexpr int assistantWorkerBoundMs = 60000;

    /** Groups first..last, so a masters run makes one master (and one pause) per group. */
    void assistantAddGroups (AssistantTest& t, int first, int last)
    {
        for (int id = first; id <= last; ++id)
            t.addGroup (id, "G" + String (id));
    }
}

TEST_F (AssistantTest, ARequestMadeWhileAToolRunsIsServedWithoutAnotherTrigger)
{
    assistantAddGroups (*this, 1, 4);
    assistant.mastersFirstGroupId->setValue (1);
    assistant.mastersLastGroupId->setValue (4);
    setUpPatch (addType ("Spot", 4), 3, 10, nullptr, 1, 1);

    assistant.mastersCreate->trigger();
    ASSERT_TRUE (pumpUntil ([this] { return log.anyLineContains ("MasterG1 Created"); }, assistantWorkerBoundMs));

    // The masters run has passed the patch maker's flag: only a worker that
    // tests the flags again serves this one.
    assistant.patchAddFixtures->trigger();
    ASSERT_TRUE (pumpUntil ([this] { return fixtureCount() == 3 && log.anyLineContains ("Masters created :)"); },
                            assistantWorkerBoundMs));
    EXPECT_EQ (cuelistCount(), 4);
    EXPECT_NE (FixtureManager::getInstance()->getItemWithID (12), nullptr);

    // The idle worker wakes for the next request.
    const int passes = assistant.servedPasses.load();
    assistant.swapTo->setTargetContainer (nullptr);
    assistant.swapChange->trigger();
    ASSERT_TRUE (pumpUntil ([&] { return assistant.servedPasses.load() > passes; }, assistantWorkerBoundMs));
    EXPECT_TRUE (log.anyLineContains ("You must specify a new fixture type"));
}

TEST_F (AssistantTest, DeletingTheAssistantDuringAMastersRunEndsTheRun)
{
    assistantAddGroups (*this, 1, 40);
    assistant.mastersFirstGroupId->setValue (1);
    assistant.mastersLastGroupId->setValue (40);

    assistant.mastersCreate->trigger();
    ASSERT_TRUE (pumpUntil ([this] { return log.anyLineContains ("MasterG2 Created"); }, assistantWorkerBoundMs));

    // The engine deletes the Assistant on this thread: the worker, waiting
    // for the lock or pausing, gives up instead of holding the deletion.
    ownEngine.reset();
    EXPECT_EQ (Assistant::getInstanceWithoutCreating(), nullptr);
    EXPECT_FALSE (log.anyLineContains ("Masters created :)"));
    ownEngine = makeEngine();
}
