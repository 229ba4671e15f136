/*
 * Puts one bundle under load from two threads. The receiver keeps sending values through three
 * actions made beforehand, while the test's own thread runs twenty rounds of edits. Members are
 * compared only after the receiver has been joined, which makes the final result independent of
 * how the threads interleaved.
 */
#include "BundleWorld.h"
#include "Definitions/Bundle/BundleAction.h"

#include <atomic>
#include <thread>

using namespace juce;
using namespace lumivar::test;

// A receiving thread drives bundle 1 through its actions while the message
// thread makes and deletes its effects, edits, disables and removes its
// selections and changes a member's solo pool: every call ends, and the
// members are those of the selections once the thread has stopped.
TEST (BundleConcurrency, DrivenWhileItsSelectionsAndMembersChange)
{
    BundleWorld world;
    auto* b = BundleWorld::bundle ({ { "+", "Effect", 1, 50 }, { "+", "Solo pool", 2 } });
    auto* pooled = BundleWorld::cuelist (1, 2);

    const auto makeAction = [] (int type)
    {
        var params (new DynamicObject());
        params.getDynamicObject()->setProperty ("actionType", type);
        auto a = std::make_unique<BundleAction> (params);
        a->param ("Bundle ID")->setValue (1);
        return a;
    };
    auto size = makeAction (BundleAction::SIZE);
    auto speed = makeAction (BundleAction::SPEED);
    auto multiplier = makeAction (BundleAction::SIZE_MULT);

    std::atomic<bool> done { false };
    std::atomic<int> calls { 0 };
    std::thread receiver ([&]
    {
        for (int i = 0; ! done; ++i)
        {
            size->setValue ((i % 10) / 10.0, "midi", 0, false);
            speed->setValue ((i % 7) / 7.0, "midi", 0, false);
            multiplier->setValue ((i % 5) / 5.0, "midi", 0, false);
            (void) size->getValue();
            ++calls;
            std::this_thread::yield();
        }
    });

    auto* effects = EffectManager::getInstance();
    for (int round = 0; round < 20; ++round)
    {
        Array<Effect*> made;
        // The IDs shift with the round, 1 to 4, then 2 to 5, then 3 to 6, so effects enter and
        // leave the shortened range 1 to 3.
        for (int id = 1; id <= 4; ++id)
            made.add (BundleWorld::effect (id + round % 3));
        auto* line = BundleWorld::addLine (*b, { "-", "Effect", 2 });
        line->enabled->setValue (round % 2 == 0);
        b->selections.items[0]->lastId->setValue (round % 2 == 0 ? 3 : 50);
        pooled->soloPool->setValue (round % 2 == 0 ? 2 : 4);
        pumpMessagesFor (1);
        b->selections.removeItem (line, false);
        for (auto* e : made)
            effects->removeItem (e, false);
    }

    // An EXPECT lets the test go on to the join after a timeout. Returning early would destroy a
    // joinable std::thread, which terminates the program.
    EXPECT_TRUE (waitFor ([&] { return calls.load() > 0; }, 20000));
    done = true;
    receiver.join();

    // Round 19 is odd, so the first selection ends at 50 and takes in effect 7. The removing line
    // is gone by then, as are the effects made in the rounds.
    BundleWorld::effect (7);
    b->refreshTargets();
    const auto m = b->getMembers();
    EXPECT_EQ (m.effects, Array<int> ({ 7 }));
    EXPECT_TRUE (m.cuelists.isEmpty()) << "cuelist 1 left pool 2 in the last round";
}
