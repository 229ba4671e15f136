#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // One JUCE initialisation for the whole run; the calling thread becomes the
    // message thread, so tests can pump queued notifications.
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
