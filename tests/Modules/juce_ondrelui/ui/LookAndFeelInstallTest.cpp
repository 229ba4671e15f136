#include <gtest/gtest.h>

#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

// The main content component owns the one look and feel, the default of
// every component while it lives, and takes it away when it goes.
TEST (LookAndFeelInstall, TheMainContentComponentMakesItsLookAndFeelTheDefaultWhileItLives)
{
    {
        OndrelMainContentComponent content;
        auto* od = dynamic_cast<LookAndFeelOD*> (&LookAndFeel::getDefaultLookAndFeel());
        ASSERT_NE (od, nullptr);

        Label later;
        EXPECT_EQ (&later.getLookAndFeel(), od);
        EXPECT_EQ (&content.getLookAndFeel(), od);
        EXPECT_EQ (od->findColour (PopupMenu::highlightedBackgroundColourId), Colour (0xFFFF922F));
    }
    EXPECT_EQ (dynamic_cast<LookAndFeelOD*> (&LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
