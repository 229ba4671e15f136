/*
 * Drives the warnings panel without a window: objects get and lose warning texts, the process-wide
 * reporter passes the changes on, and the rows of the panel's container are checked for order,
 * text and bounds. The fixture creates the main selection manager, which the Resolve tests read,
 * and empties the reporter before and after each test that uses it. Clicks are made by calling a
 * row's buttonClicked directly. The last test needs no reporter and lays out single rows at
 * several widths.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/warning/ui/WarningReporterPanel.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;

namespace
{
/** The program's reporter, empty, under a main engine with a selection. */
struct WarningsPanelWorld : public ::testing::Test
{
    WarningsPanelWorld()
    {
        root.engine.createMainSelectionManager();
        reporter = WarningReporter::getInstance();
        reporter->clear();
    }

    ~WarningsPanelWorld() override
    {
        if (reporter != nullptr)
            reporter->clear();
    }

    // Reads the names in the order of the container's items, so comparing the result checks order
    // as well as content.
    static StringArray rowNames (const WarningReporterContainer& c)
    {
        StringArray names;
        for (auto* item : c.items)
            names.add (item->itemLabel.getText());
        return names;
    }

    // Declared first and so destroyed last, after the engine has gone.
    lumivar::test::WidgetCleanup widgets;
    lumivar::test::ScopedMainEngine root;
    WarningReporter* reporter = nullptr;
};
} // namespace

TEST_F (WarningsPanelWorld, OpensWithARowPerTargetInRegistrationOrder)
{
    ControllableContainer fixture ("Fixture 1"), group ("Group 2");
    auto* go = root.engine.addTrigger ("Go", "");
    fixture.setWarningText ("Fixture type missing", {}, false);
    go->setWarningText ("No target", {}, false);
    group.setWarningText ("Empty", {}, false);
    // A second id on the same object makes no fourth row; it becomes another line in the row that
    // Group 2 already has.
    group.setWarningText ("Port busy", "osc", false);

    // Opened after the warnings were set, so the rows must come from the reporter's current list
    // and not from events.
    WarningReporterPanel panel ("Warnings");
    panel.setSize (300, 200);
    auto& rows = panel.container;
    EXPECT_EQ (rowNames (rows), (StringArray { "Fixture 1", go->getWarningSourceName(), "Group 2" }));
    EXPECT_EQ (rows.items[0]->warningLabel.getText(), "Fixture type missing");
    // A row shows what the target returns for "*", which is all its warnings, one per line, with a
    // non-empty id in brackets before the text.
    EXPECT_EQ (rows.items[2]->warningLabel.getText(), group.getWarningText ("*"));
    EXPECT_EQ (StringArray::fromLines (rows.items[2]->warningLabel.getText()).size(), 2);
    EXPECT_TRUE (rows.items[2]->warningLabel.getText().contains ("[osc] Port busy"));

    // The height follows the rows, not the panel: 3 rows of 20 make 60, though the panel is 200
    // high.
    EXPECT_EQ (rows.getBounds(), Rectangle<int> (0, 0, 300, 60));
    // Rows are 20 apart with a margin of 2 on every side: row 1 starts at y = 2 + 20 = 22, is 20 -
    // 4 = 16 high and 300 - 4 = 296 wide.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (rows.items[i]->getBounds(), Rectangle<int> (2, 2 + 20 * i, 296, 16));
}

TEST_F (WarningsPanelWorld, RowsFollowRegistrationsAndTheOnlyWarningsChanges)
{
    // Opened while nothing is listed, so every row below comes from an event received by the open
    // panel.
    WarningReporterPanel panel ("Warnings");
    panel.setSize (300, 200);
    auto& rows = panel.container;
    ControllableContainer a ("A"), b ("B");

    a.setWarningText ("First", {}, false);
    b.setWarningText ("Other", {}, false);
    EXPECT_EQ (rowNames (rows), (StringArray { "A", "B" }));
    EXPECT_EQ (rows.getHeight(), 40);

    // The only warning changing replaces the row: it moves to the end with the new text.
    a.setWarningText ("Second", {}, false);
    EXPECT_EQ (rowNames (rows), (StringArray { "B", "A" }));
    EXPECT_EQ (rows.getItemForTarget (&a)->warningLabel.getText(), "Second");

    // One of several warnings changing keeps the row and its old text.
    a.setWarningText ("Extra", "osc", false);
    EXPECT_EQ (rows.getItemForTarget (&a)->warningLabel.getText(), "Second");

    // This was the object's single warning, so its row goes, the height falls from 40 to 20 and a
    // lookup by target gives null.
    b.clearWarningText();
    EXPECT_EQ (rowNames (rows), (StringArray { "A" }));
    EXPECT_EQ (rows.getHeight(), 20);
    EXPECT_EQ (rows.getItemForTarget (&b), nullptr);
}

TEST_F (WarningsPanelWorld, DeadRowsStayUntilTheNextUnregistrationThenGoTogether)
{
    WarningReporterPanel panel ("Warnings");
    panel.setSize (300, 200);
    auto& rows = panel.container;
    ControllableContainer kept ("Kept"), other ("Other");
    // Held by pointer so that these two can die in the middle of the test while the panel stays
    // open.
    auto first = std::make_unique<ControllableContainer> ("First");
    auto second = std::make_unique<ControllableContainer> ("Second");
    first->setWarningText ("x", {}, false);
    kept.setWarningText ("y", {}, false);
    second->setWarningText ("z", {}, false);
    other.setWarningText ("w", {}, false);
    ASSERT_EQ (rows.getNumRows(), 4);

    // After a project clear the reporter forgets its targets without a word:
    // the rows stay, and so does a row whose target then dies.
    reporter->clear();
    EXPECT_EQ (rows.getNumRows(), 4);
    // Taken while its target lives; the row outlasts the target, so the pointer stays valid for
    // the click below.
    auto* deadRow = rows.items[0];
    first.reset();
    second.reset();
    EXPECT_EQ (rows.getNumRows(), 4);

    // Resolve on a dead row does nothing.
    deadRow->buttonClicked (&deadRow->resolveButton);
    EXPECT_TRUE (InspectableSelectionManager::mainSelectionManager->isEmpty());

    // The next unregistration takes its own row and every dead one with it.
    other.clearWarningText ("*");
    // Of four rows, the cleared one and the two dead ones go together. "Kept" stays although the
    // reporter no longer lists it, because its target is alive and was not unregistered.
    EXPECT_EQ (rowNames (rows), (StringArray { "Kept" }));
    EXPECT_EQ (rows.getHeight(), 20);
}

TEST_F (WarningsPanelWorld, ResolveSelectsTheTargetOrTheObjectNamedToResolveIt)
{
    WarningReporterPanel panel ("Warnings");
    ControllableContainer fixture ("Fixture 1"), fixtureType ("Fixture type");
    auto* level = fixture.addBoolParameter ("Locked", "", false);
    fixture.setWarningText ("Broken", {}, false);
    // Names another object for Resolve to select in place of the parameter that carries the
    // warning.
    level->warningResolveInspectable = &fixtureType;
    level->setWarningText ("Out of range", {}, false);
    auto* selection = InspectableSelectionManager::mainSelectionManager;
    ASSERT_NE (selection, nullptr);

    panel.container.getItemForTarget (&fixture)->buttonClicked (&panel.container.getItemForTarget (&fixture)->resolveButton);
    EXPECT_TRUE (fixture.isSelected);

    panel.container.getItemForTarget (level)->buttonClicked (&panel.container.getItemForTarget (level)->resolveButton);
    // The click selects the named object, leaves the parameter alone and replaces the earlier
    // selection of the fixture.
    EXPECT_TRUE (fixtureType.isSelected);
    EXPECT_FALSE (level->isSelected);
    EXPECT_FALSE (fixture.isSelected);
}

TEST (WarningReporterItem, RowLayoutGivesTheNameAndTheButtonTheirShareFirst)
{
    lumivar::test::WidgetCleanup widgets;
    // Expected x and width of the three parts for a row width. The name takes up to 160, then the
    // button up to 80 at the right edge, with gaps of 8; the text gets the rest. At 400 the text
    // runs from 168 to 312, so 144. At 200 the button is left with 200 - 168 = 32 and the text
    // with nothing. At 100 the name takes it all.
    struct Case { int width; int nameWidth; int buttonX, buttonWidth; int textX, textWidth; };
    const Case cases[] = {
        { 400, 160, 320, 80, 168, 144 },
        { 250, 160, 170, 80, 168, 0 },
        { 200, 160, 168, 32, 168, 0 },
        { 100, 100, 100, 0, 100, 0 },
    };

    WarningTarget target;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        WarningReporterItem row (&target);
        row.setSize (c.width, 16);
        EXPECT_EQ (row.itemLabel.getBounds(), Rectangle<int> (0, 0, c.nameWidth, 16));
        EXPECT_EQ (row.resolveButton.getBounds(), Rectangle<int> (c.buttonX, 0, c.buttonWidth, 16));
        EXPECT_EQ (row.warningLabel.getX(), c.textX);
        EXPECT_EQ (row.warningLabel.getWidth(), c.textWidth);
        EXPECT_EQ (row.itemLabel.getFont().getHeight(), 12.0f);
    }
}
