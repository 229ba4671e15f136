/*
 * Follows one target parameter through its user interface: empty, choosing from a popup, showing
 * the chosen interface's name, and showing the bare address after the interface is deleted. The
 * steps build on one another, since the stored address comes from the choice and the broken link
 * from the deletion. The shown text is polled because the display may catch up only when messages
 * run.
 */
#include "Source/LVEngineFixture.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include <juce_ondrelui/controllable/parameter/ui/TargetParameterUI.h>

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::TestWindow;
using lumivar::test::pumpUntil;

// The DMX tester's "Interface" chooses among the DMX interfaces only; the
// choice shows the interface's name, and its deletion leaves the stored
// address as a broken link.
TEST_F (ConsoleEngineTest, DMXTesterInterfaceChoosesADMXInterfaceAndShowsABrokenLinkOnceItIsGone)
{
    startNewProject();
    auto* interfaces = InterfaceManager::getInstance();
    DMXInterface* universe = nullptr;
    for (auto* i : interfaces->items)
        if (auto* d = dynamic_cast<DMXInterface*> (i); d != nullptr && d->niceName == "DMX Universe 1")
            universe = d;
    ASSERT_NE (universe, nullptr);
    interfaces->addItem (new OSCInterface(), var(), false);

    auto* target = engine.dmxTesterInterface;
    ASSERT_NE (target, nullptr);
    TestWindow window (400, 60);
    std::unique_ptr<TargetParameterUI> ui (target->createTargetUI());
    window.addAndMakeVisible (*ui);
    ui->setBounds (0, 0, 400, 18);
    EXPECT_EQ (ui->label.getText(), "[Click to select an element]");

    ui->showPopupAndGetTarget();
    ASSERT_NE (ui->containerChooser, nullptr);
    // The popup only has to open; the choice is made below through the chooser's ID, so the menu
    // is closed here.
    EXPECT_TRUE (pumpUntil ([] { return PopupMenu::dismissAllActiveMenus(); }));
    StringArray listed;
    for (auto& c : ui->containerChooser->containerList)
        if (c != nullptr)
            listed.add (c->niceName);
    EXPECT_EQ (listed, StringArray { "DMX Universe 1" });

    // IDs start at 1, since a JUCE menu returns 0 when nothing is picked. An interface that isn't
    // listed has index -1 and would give 0, which the check stops.
    const int id = ui->containerChooser->containerList.indexOf (universe) + 1;
    ASSERT_GT (id, 0);
    ui->containerChosen (ui->containerChooser->getContainerForResult (id));
    EXPECT_EQ (target->targetContainer.get(), universe);
    // The stored address is relative to the interface list the parameter searches.
    const auto address = target->stringValue();
    EXPECT_EQ (address, "/" + universe->shortName);
    // The text may be on the label or on a button, so both are searched and hidden ones are passed
    // over.
    auto shows = [&] (const String& text)
    {
        if (ui->label.isVisible() && ui->label.getText() == text)
            return true;
        for (auto* b : ui->parentButtons)
            if (b->isVisible() && b->getButtonText() == text)
                return true;
        return false;
    };
    EXPECT_TRUE (pumpUntil ([&] { return shows ("DMX Universe 1"); }));

    interfaces->removeItem (universe, false);
    EXPECT_TRUE (pumpUntil ([&] { return shows ("### " + address); })) << ui->label.getText();
}
