#include "Source/LVEngineFixture.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "Definitions/Programmer/Programmer.h"
#include <atomic>
#include <thread>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Counts the firings of a trigger, on whatever thread fires it. */
    struct TriggerCount : public Trigger::TriggerListener
    {
        explicit TriggerCount (Trigger& t) : trigger (t)   { trigger.addTriggerListener (this); }
        ~TriggerCount() override                            { trigger.removeTriggerListener (this); }
        void onTriggerFired (Trigger*) override             { ++fired; }

        Trigger& trigger;
        std::atomic<int> fired { 0 };
    };
}

using ProgrammerRemoteConcurrency = ConsoleEngineTest;

// An operator's tablet over OSC, on the default project while the engine
// cycles: "fixture 1 thru 9" on the keypad, then "Clean", in quick turns with
// random gaps. "Clean" runs on the message thread while the cycle holds the
// structure lock and takes the programmer's; neither may wait for the other.
TEST_F (ProgrammerRemoteConcurrency, KeypadWordsAndCleanInQuickTurnsKeepTheConsoleRunning)
{
    startNewProject();
    auto* brain = Brain::getInstance();
    auto* remote = OSCRemoteControl::getInstance();
    const int port = switchOnOSCRemoteControl();
    ASSERT_GT (port, 0);

    // The programmer the keypad makes is the one the OSC address names.
    auto* programmer = UserInputManager::getInstance()->getProgrammer (true);
    ASSERT_NE (programmer, nullptr);
    ASSERT_EQ (programmer->shortName, "1_NewProgrammer");
    const TriggerCount cleans (*programmer->cleanBtn);

    constexpr int rounds = 30;
    std::atomic<bool> done { false }, stalled { false };
    std::thread tablet ([&]
    {
        OSCUDPSender sender;
        if (! sender.connect ("127.0.0.1", port))
        {
            stalled = true;
            done = true;
            return;
        }
        // Random turns between the messages, counted in yields, not in time:
        // "Clean" comes anywhere between the words' arrival and their use.
        Random random (7);
        auto pause = [&random] (int most) { for (int i = random.nextInt (most + 1); --i >= 0;) std::this_thread::yield(); };
        for (int round = 1; round <= rounds && ! stalled; ++round)
        {
            for (auto* word : { "fixture", "1", "thru", "9" })
            {
                sender.send (OSCMessageData (String ("/key/") + word));
                pause (100);
            }
            pause (500);
            sender.send (OSCMessageData ("/programmer/1_NewProgrammer/clean"));
            pause (800);
            // Paced by the console: no round waits in its queue behind another.
            stalled = ! waitFor ([&] { return cleans.fired.load() >= round; }, 20000);
        }
        done = true;
    });
    pumpUntil ([&] { return done.load(); }, 120000);
    tablet.join();
    ASSERT_FALSE (stalled) << cleans.fired.load() << " of " << rounds << " cleans reached the programmer";
    EXPECT_EQ (cleans.fired.load(), rounds);

    // The engine still takes the structure lock and the programmer's lock.
    const auto cycles = brain->cycleCount.load();
    EXPECT_TRUE (pumpUntil ([&] { return brain->cycleCount.load() >= cycles + 3; }, 10000));

    // The keypad still answers, in order.
    for (auto* word : { "fixture", "1", "thru", "9" })
        UserInputManager::getInstance()->processInput (word);
    pumpMessagesFor (20);
    EXPECT_EQ (programmer->getTextCommand (false), "Fixture 1 Thru 9");

    remote->enabled->setValue (false);
}
