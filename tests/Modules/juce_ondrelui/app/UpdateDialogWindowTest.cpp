/*
 * Drives the update dialog by calling its click handler directly, with no mouse input, and checks
 * its callbacks, its button states and its layout at the size it gives itself.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/app/UpdateDialogWindow.h>

using namespace juce;

TEST (UpdateDialogWindow, AnswersThroughItsButtonsAndLaysThemOutAlongTheBottom)
{
    FloatParameter progression ("Progression", "Progress", 0.0, 0.0, 1.0);
    UpdateDialogWindow dialog ("A new version is available", "1.2.0", "- faster\n- safer", &progression);
    int downloads = 0, closes = 0;
    dialog.onDownload = [&] { ++downloads; };
    dialog.onClose = [&] { ++closes; };

    EXPECT_EQ (dialog.okButton.getButtonText(), "Update to 1.2.0");
    EXPECT_EQ (dialog.getWidth(), 600);
    // The row is laid out from the right with a margin of 10: 490 + 100 = 590 of 600, then a gap
    // of 10 before the update button, which ends at 480.
    EXPECT_EQ (dialog.cancelButton.getBounds(), Rectangle<int> (490, 570, 100, 20));
    EXPECT_EQ (dialog.okButton.getBounds(), Rectangle<int> (380, 570, 100, 20));
    EXPECT_EQ (dialog.skipButton.getBounds(), Rectangle<int> (220, 570, 120, 20));
    EXPECT_EQ (dialog.progressBar->getBounds(), Rectangle<int> (10, 552, 580, 8));
    EXPECT_EQ (dialog.changelogText.getText(), "- faster\n- safer");

    dialog.buttonClicked (&dialog.cancelButton);
    EXPECT_EQ (closes, 1);
    dialog.buttonClicked (&dialog.skipButton);
    EXPECT_EQ (closes, 2);

    dialog.buttonClicked (&dialog.okButton);
    EXPECT_EQ (downloads, 1);
    // The disjunction is false only if all three buttons are disabled.
    EXPECT_FALSE (dialog.okButton.isEnabled() || dialog.cancelButton.isEnabled() || dialog.skipButton.isEnabled());
}
