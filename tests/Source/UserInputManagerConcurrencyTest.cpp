#include "LVEngineFixture.h"
#include "KeypadBurst.h"
#include "UserInputManager.h"
#include <thread>

using namespace juce;
using namespace lumivar::test;

using UserInputManagerConcurrencyTest = ConsoleEngineTest;

// Keypad words typed on another thread (an interface's receiver, the
// engine) reach the programmer in their order, on the message thread.
TEST_F (UserInputManagerConcurrencyTest, WordsFromAReceiverThreadRunInOrderOnTheMessageThread)
{
    KeypadBurst burst;
    auto* input = UserInputManager::getInstance();
    std::thread receiver ([&]
    {
        for (auto& w : burst.words)
            input->processInput (w);
    });
    receiver.join();

    EXPECT_TRUE (burst.waitForAllLines());
}

// Words still waiting when the user input goes are dropped with it.
TEST_F (UserInputManagerConcurrencyTest, WordsPostedBeforeTheUserInputGoesAreDropped)
{
    auto* programmer = UserInputManager::getInstance()->getProgrammer (true);
    ASSERT_NE (programmer, nullptr);
    std::thread receiver ([] { UserInputManager::getInstance()->processInput ("fixture"); });
    receiver.join();

    UserInputManager::deleteInstance();
    pumpMessagesFor (50);
    EXPECT_EQ (programmer->getTextCommand (false), "");
}
