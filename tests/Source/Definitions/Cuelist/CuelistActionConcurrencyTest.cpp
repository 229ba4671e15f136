#include "Source/Definitions/Fixture/FixtureFixtures.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistAction.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Actions/ActionFactory.h"
#include "helpers/MessageLoop.h"
#include <atomic>
#include <thread>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Cuelist 3 and an "HTP Level" action aimed at it, both gone at the end. */
    struct HTPLevelAction : public FixtureWorld
    {
        HTPLevelAction()
        {
            cuelist->id->setValue (3);
            if (action != nullptr)
                action->cuelistId->setValue (3);
        }

        ~HTPLevelAction()
        {
            CuelistManager::getInstance()->clear();
            brain->clearPendingLists();
            action.reset();
        }

        Cuelist* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        std::unique_ptr<CuelistAction> action { dynamic_cast<CuelistAction*> (ActionFactory::getInstance()->createByType ("HTP Level")) };
    };
}

// A receiver thread moves a level (writing its origin) while the message
// thread commits the origins of earlier moves and changes the level from the
// inspector: the origin pair is shared by both, and the last move's origin
// is the one that stays.
TEST (CuelistActionConcurrency, OriginsWrittenOnAReceiverThreadAreCommittedOnTheMessageThread)
{
    HTPLevelAction world;
    auto* cuelist = world.cuelist;
    auto* a = world.action.get();
    ASSERT_NE (a, nullptr);

    std::atomic<bool> done { false };
    std::thread receiver ([&]
    {
        for (int i = 1; i <= 2000; ++i)
            a->setValue (1.0 - (i % 100) * 0.0001, "osc", 0, false);
        done = true;
    });

    int inspectorMoves = 0;
    EXPECT_TRUE (pumpUntil ([&]
    {
        if (inspectorMoves < 20)
            cuelist->htpLevel->setValue (1.0f - (float) ++inspectorMoves * 0.001f);
        return done.load();
    }, 60000));
    receiver.join();

    // Jobs run in arrival order: once a later one ran, every queued announcement was delivered.
    auto drain = []
    {
        std::atomic<bool> later { false };
        MessageManager::callAsync ([&later] { later = true; });
        return pumpUntil ([&] { return later.load(); });
    };
    ASSERT_TRUE (drain());
    EXPECT_EQ (cuelist->htpOrigin.getPending(), "") << "every move was committed";

    // One more move from a receiver thread: its origin becomes current on the message thread.
    std::thread ([&] { a->setValue (0.999, "osc", 0, false); }).join();
    EXPECT_EQ (cuelist->htpOrigin.getPending(), "osc");
    ASSERT_TRUE (drain());
    EXPECT_EQ (cuelist->htpOrigin.getCurrent(), "osc");
    EXPECT_EQ (cuelist->htpOrigin.getPending(), "");
    EXPECT_FLOAT_EQ (cuelist->htpLevel->floatValue(), 0.999f);

}

// A move to the value the level holds changes nothing: it leaves no origin
// pending for the next change, which would then be taken for its.
TEST (CuelistActionConcurrency, AMoveToTheLevelsOwnValueLeavesNoOriginPending)
{
    HTPLevelAction world;
    auto* cuelist = world.cuelist;
    auto* a = world.action.get();
    ASSERT_NE (a, nullptr);
    cuelist->htpLevel->setValue (0.5f);

    std::thread ([&] { a->setValue (0.5, "osc", 0, false); }).join();
    EXPECT_EQ (cuelist->htpOrigin.getPending(), "");

    // The inspector's change, announced by nobody, is nobody's.
    cuelist->htpLevel->setValue (0.25f);
    EXPECT_EQ (cuelist->htpOrigin.getCurrent(), "");

}
