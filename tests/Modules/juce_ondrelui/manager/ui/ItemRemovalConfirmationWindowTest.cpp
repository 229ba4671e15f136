/*
 * Runs the removal question with the real message box instead of a recorded one. For each button
 * the test asks, waits for the box to open, clicks, waits for it to close and checks which items
 * are left. Opening, clicking and closing all go through the message loop, so each step is polled
 * with a time limit.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/manager/ui/ItemRemovalConfirmation.h>
#include "Modules/juce_ondrelui/manager/ManagerFixtures.h"
#include "helpers/MessageLoop.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
// Index 0 is the frontmost modal component. The result is null if nothing is modal or if that
// component is not an alert window.
AlertWindow* openAlert()
{
    auto* mcm = ModalComponentManager::getInstance();
    return mcm->getNumModalComponents() > 0 ? dynamic_cast<AlertWindow*> (mcm->getModalComponent (0)) : nullptr;
}

// Looks among the direct children for an exact match of the text, and gives null if there is none.
TextButton* buttonOf (AlertWindow& box, const String& text)
{
    for (auto* c : box.getChildren())
        if (auto* b = dynamic_cast<TextButton*> (c); b != nullptr && b->getButtonText() == text)
            return b;
    return nullptr;
}

// The real message box: "Cancel" keeps the item, "Delete" removes it.
TEST (ItemRemovalConfirmationWindow, TheMessageBoxButtonsDecide)
{
    WidgetCleanup cleanup;
    ManagerWorld world;
    TestSelection selection;
    auto* asking = GlobalSettings::getInstance()->askBeforeRemovingItems;
    const bool was = asking->boolValue();
    asking->setValue (true);
    world.add ("Spot");

    struct Case { String button; String left; };
    // "Cancel" has to come first, because it leaves the item in place for the second round.
    for (auto c : { Case { "Cancel", "Spot" }, Case { "Delete", "" } })
    {
        SCOPED_TRACE (c.button);
        auto* spot = world.manager.getItemAt (0);
        ASSERT_NE (spot, nullptr);
        ItemRemovalConfirmation::confirmThenRemove (spot, [] (BaseItem& i) { i.removeSelectedItems(); });

        AlertWindow* box = nullptr;
        // The condition stores the window in box as it polls, so the pointer is set once the wait
        // succeeds.
        ASSERT_TRUE (pumpUntil ([&box] { return (box = openAlert()) != nullptr; }, 10000));
        EXPECT_EQ (box->getName(), "Delete Spot");
        EXPECT_NE (buttonOf (*box, "Delete"), nullptr);
        EXPECT_NE (buttonOf (*box, "Cancel"), nullptr);
        // While the box is open, nothing may have been removed yet.
        EXPECT_EQ (world.names(), "Spot");

        auto* b = buttonOf (*box, c.button);
        ASSERT_NE (b, nullptr);
        // triggerClick() posts the click instead of running it at once, so the box closes only
        // when messages are pumped.
        b->triggerClick();
        ASSERT_TRUE (pumpUntil ([] { return openAlert() == nullptr; }, 10000));
        EXPECT_TRUE (pumpUntil ([&] { return world.names() == c.left; }, 5000)) << world.names();
    }

    // The confirmed removal went through the undo history, so one undo brings the item back.
    world.undo().undo();
    EXPECT_EQ (world.names(), "Spot");
    asking->setValue (was);
}
} // namespace
