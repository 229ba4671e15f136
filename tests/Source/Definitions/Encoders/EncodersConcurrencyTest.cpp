/*
 * Changes encoder values from a second thread and checks that they take effect only once the
 * message thread runs its loop.
 */
#include "EncoderWorld.h"
#include <thread>

using namespace lumivar::test;

namespace
{
    struct EncodersThreadsTest : public ::testing::Test
    {
        EncoderWorld world;
        Encoders& bank = *world.bank;

        UserInputManager& input() { return *UserInputManager::getInstance(); }
    };
}

TEST_F (EncodersThreadsTest, ValuesChangedFromAnotherThreadArePostedToTheMessageThread)
{
    // The engine's refresh and an interface's move arrive off the message thread.
    std::thread other ([this]
    {
        bank.updateEncodersValues();
        input().encoderValueChanged (1, 0.4f, {});
    });
    other.join();
    // The thread has ended, but no message has been pumped yet, so Red still reads -1, "not set".
    EXPECT_EQ (world.valueOf ("Red"), -1.0f) << "nothing done on the other thread";
    EXPECT_TRUE (pumpUntil ([&] { return world.valueOf ("Red") == 0.4f; }, 2000));
}

