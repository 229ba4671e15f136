#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <cstdio>
#include <cstdlib>

namespace
{
#if JUCE_LOG_ASSERTIONS
    /** A JUCE assertion fails the test that tripped it, whichever thread it
        came from; outside any test (start-up, the leak detector at exit) it
        fails the whole run. */
    void failOnJuceAssertion (const char* file, int line) noexcept
    {
        if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
        {
            ADD_FAILURE_AT (file, line) << "JUCE assertion failed";
            return;
        }

        std::fprintf (stderr, "JUCE assertion failed outside a test at %s:%d\n", file, line);
        std::fflush (stderr);
        std::_Exit (EXIT_FAILURE);
    }
#endif

    /** Singletons that a test deleted may be made again by the next test, as
        they would be in a fresh process. */
    class SingletonReset : public ::testing::EmptyTestEventListener
    {
        void OnTestStart (const ::testing::TestInfo&) override
        {
            juce::OnceSingletonRegistry::allowRecreationOfDeleted();
        }
    };
}

int main (int argc, char** argv)
{
   #if JUCE_LOG_ASSERTIONS
    lumivar_assertions::handler = failOnJuceAssertion;
   #endif

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new SingletonReset());

    // One JUCE initialisation for the whole run; the calling thread becomes the
    // message thread, so tests can pump queued notifications.
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
