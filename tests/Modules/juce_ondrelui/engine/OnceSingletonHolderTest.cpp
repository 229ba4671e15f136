/*
 * Follows holders made by the singleton macros through their whole life: made at the first
 * request, null while the constructor runs, and null again once deleted. Each class records what
 * its constructor saw or how often it ran, and the tests read that record beside the returned
 * pointers. The holders are static, so a deletion lasts beyond the test that made it, until the
 * registry lifts it.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <atomic>
#include <thread>

using namespace juce;

namespace singletonholdertest
{
    // Each test uses its own class: a holder is made once per run.
    struct AsksForItself
    {
        AsksForItself();
        // Starts as a non-null marker, never dereferenced. The initializer runs before the
        // constructor's body, so a null found later can only come from getInstance() called there.
        AsksForItself* seenDuringConstruction = reinterpret_cast<AsksForItself*> (1);
        LUMIVAR_DECLARE_SINGLETON (AsksForItself)
    };
    LUMIVAR_IMPLEMENT_SINGLETON (AsksForItself)
    AsksForItself::AsksForItself() { seenDuringConstruction = getInstance(); }

    struct DeletedOnce
    {
        static inline int made = 0;
        DeletedOnce() { ++made; }
        LUMIVAR_DECLARE_SINGLETON (DeletedOnce)
    };
    LUMIVAR_IMPLEMENT_SINGLETON (DeletedOnce)

    struct SlowToMake
    {
        static inline std::atomic<int> made { 0 };
        // The count rises first, then the sleep keeps the object half made for 50 ms, long enough
        // for the second thread to ask meanwhile.
        SlowToMake() { ++made; Thread::sleep (50); }
        LUMIVAR_DECLARE_SINGLETON (SlowToMake)
    };
    LUMIVAR_IMPLEMENT_SINGLETON (SlowToMake)

    struct MadeAgain
    {
        static inline int made = 0;
        MadeAgain() { ++made; }
        LUMIVAR_DECLARE_SINGLETON (MadeAgain)
    };
    LUMIVAR_IMPLEMENT_SINGLETON (MadeAgain)

    struct NeverUsed
    {
        LUMIVAR_DECLARE_SINGLETON (NeverUsed)
    };
    LUMIVAR_IMPLEMENT_SINGLETON (NeverUsed)
}

using namespace singletonholdertest;

TEST (OnceSingletonHolder, IsNullDuringItsOwnConstruction)
{
    auto* s = AsksForItself::getInstance();
    ASSERT_NE (s, nullptr);
    EXPECT_EQ (s->seenDuringConstruction, nullptr);
    EXPECT_EQ (AsksForItself::getInstance(), s);
    AsksForItself::deleteInstance();
}

TEST (OnceSingletonHolder, IsNeverMadeAgainAfterItsDeletion)
{
    ASSERT_NE (DeletedOnce::getInstance(), nullptr);
    DeletedOnce::deleteInstance();
    EXPECT_EQ (DeletedOnce::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (DeletedOnce::getInstance(), nullptr);
    EXPECT_EQ (DeletedOnce::made, 1);
}

TEST (OnceSingletonHolder, TwoThreadsAskingAtOnceGetTheSameObject)
{
    SlowToMake* seen[2] = { nullptr, nullptr };
    std::thread a ([&] { seen[0] = SlowToMake::getInstance(); });
    std::thread b ([&] { seen[1] = SlowToMake::getInstance(); });
    a.join();
    b.join();
    // Each thread wrote only its own slot, and both are joined, so the slots are read without a
    // lock.
    EXPECT_NE (seen[0], nullptr);
    EXPECT_EQ (seen[0], seen[1]);
    EXPECT_EQ (SlowToMake::made.load(), 1);
    SlowToMake::deleteInstance();
}

TEST (OnceSingletonHolder, AnUnusedHolderStaysEmpty)
{
    EXPECT_EQ (NeverUsed::getInstanceWithoutCreating(), nullptr);
    NeverUsed::deleteInstance();   // nothing to delete, nothing breaks
    // Deleting an empty holder closes it as well: a first request after that makes nothing.
    EXPECT_EQ (NeverUsed::getInstance(), nullptr);
}

TEST (OnceSingletonHolder, ATestRunnerCanLetADeletedOneBeMadeAgainAndLeavesALiveOneAlone)
{
    ASSERT_NE (MadeAgain::getInstance(), nullptr);
    MadeAgain::deleteInstance();
    ASSERT_EQ (MadeAgain::getInstance(), nullptr);

    OnceSingletonRegistry::allowRecreationOfDeleted();
    auto* again = MadeAgain::getInstance();
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (MadeAgain::made, 2);

    // With an object alive the call changes nothing: same pointer, and the count stays at 2.
    OnceSingletonRegistry::allowRecreationOfDeleted();
    EXPECT_EQ (MadeAgain::getInstance(), again);
    EXPECT_EQ (MadeAgain::made, 2);

    // The permission given while the object lived does not outlast it: this deletion is final
    // again.
    MadeAgain::deleteInstance();
    EXPECT_EQ (MadeAgain::getInstance(), nullptr);
}
