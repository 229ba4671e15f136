#include "Source/Common/DMX/RDMControllerFixture.h"
#include "UI/RDMManager.h"
#include "Common/DMX/RDMCatalogue.h"

using namespace juce;
using namespace lumivar::test;

namespace
{

const UID rdmDialogUid { 0x12, 0x34, 0x00, 0x00, 0x00, 0x01 };

/** One device read through a scripted node, under a panel whose timer is
    stopped; the dialogs open on the display. */
struct RDMSetDialogTest : public RDMControllerTest
{
    void SetUp() override
    {
        RDMControllerTest::SetUp();
        node.responders = { makeFixture (rdmDialogUid) };
        addOutput (node);
        scan();
        stepUntil (clock + 700);
        ASSERT_TRUE (stepUntilIdle());
        ASSERT_EQ (controller->getNumDevices(), 1);
        panel = std::make_unique<RDMManager> (*controller);
        panel->stopTimer();
    }

    void TearDown() override
    {
        panel.reset();
        while (auto* modal = Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
        pumpMessagesFor (20);
        RDMControllerTest::TearDown();
    }

    /** The dialog the panel opened, once it is on screen. */
    AlertWindow* openDialog (int pid)
    {
        panel->showSetDialog (0, RDMController::firstPIDColumn + pid);
        AlertWindow* dialog = nullptr;
        pumpUntil ([&] { return (dialog = dynamic_cast<AlertWindow*> (Component::getCurrentlyModalComponent())) != nullptr; }, 2000);
        return dialog;
    }

    ScriptedRDMNode node;
    std::unique_ptr<RDMManager> panel;
};

} // namespace

// Double-click on a settable cell: "RDM SET " and the PID's title, the
// cell's text to edit, "Send" and "Cancel"; "Send" queues the typed value.
TEST_F (RDMSetDialogTest, SendQueuesTheTypedValue)
{
    panel->showSetDialog (0, RDMController::uidColumn);
    panel->showSetDialog (0, RDMController::firstPIDColumn + 0x0080);
    pumpMessagesFor (20);
    EXPECT_EQ (Component::getCurrentlyModalComponent(), nullptr) << "no dialog for read-only columns";

    auto* dialog = openDialog (0x0082);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "RDM SET Label");
    EXPECT_EQ (dialog->getTextEditorContents ("value"), "Front");
    StringArray buttons;
    for (auto* child : dialog->getChildren())
        if (auto* b = dynamic_cast<TextButton*> (child))
            buttons.add (b->getButtonText());
    EXPECT_EQ (buttons, (StringArray { "Send", "Cancel" }));

    dialog->getTextEditor ("value")->setText ("Rear");
    dialog->exitModalState (1);
    EXPECT_TRUE (pumpUntil ([&] { return controller->getNumQueuedRequests() == 1; }, 2000));
    ASSERT_TRUE (stepUntilIdle());
    ASSERT_FALSE (node.requests.empty());
    EXPECT_EQ (cell (0, 0x0082), "Rear");

    dialog = openDialog (0x00F0);
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("value")->setText ("200");
    dialog->exitModalState (0);
    pumpMessagesFor (50);
    EXPECT_EQ (controller->getNumQueuedRequests(), 0) << "Cancel sends nothing";
}

// The panel closed while its dialog is open: "Send" then does nothing.
TEST_F (RDMSetDialogTest, SendAfterThePanelClosedDoesNothing)
{
    auto* dialog = openDialog (0x0082);
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("value")->setText ("Late");
    panel.reset();
    dialog->exitModalState (1);
    EXPECT_TRUE (pumpUntil ([] { return Component::getCurrentlyModalComponent() == nullptr; }, 2000));
    pumpMessagesFor (20);
    EXPECT_EQ (controller->getNumQueuedRequests(), 0);
}
