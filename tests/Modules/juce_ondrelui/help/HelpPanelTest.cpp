/*
 * Checks what a help panel's label shows for the state of the program's shared help box. The tests
 * change the box's current or default id and read the label straight away, so the panel must
 * follow within the call. The font comes from the language setting at the time a panel is built.
 * Box and settings outlive each test, so the fixture clears the ids and sets the language back to
 * English at the end.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/help/HelpPanel.h>
#include "helpers/TempFolder.h"
#include "helpers/WidgetCleanup.h"

using namespace juce;

namespace
{
/** The program's help box reading a help file of the test's own. */
struct HelpPanelWorld : public ::testing::Test
{
    HelpPanelWorld()
    {
        settings = GlobalSettings::getInstance();
        box = HelpBox::getInstance();
        folder.createDirectory();
        box->setLocalHelpFile (folder.getChildFile ("help.json"));
        box->getLocalHelpFile().replaceWithText (R"({ "Inspector": "Edit here", "Start": "Point at something" })");
        box->loadLocalHelp();
        // Starts without a current id, so that a new panel is blank whatever ran before.
        box->setCurrentHelpID ({});
    }

    ~HelpPanelWorld() override
    {
        settings->helpLanguage->setValueWithData ("en");
        box->setCurrentHelpID ({});
        box->defaultHelpID = {};
        folder.deleteRecursively();
    }

    lumivar::test::WidgetCleanup widgets;
    GlobalSettings* settings = nullptr;
    HelpBox* box = nullptr;
    File folder = lumivar::test::uniqueTempFolder ("helppanel");
};
} // namespace

TEST_F (HelpPanelWorld, ShowsTheTextOfTheHoveredIDOrOfTheDefaultOne)
{
    ASSERT_NE (box, nullptr);
    HelpPanel panel ("Help");
    panel.setSize (300, 200);
    EXPECT_EQ (panel.helpLabel.getName(), "HelpLabel");
    // Neither a current nor a default id is set yet, so there is nothing to show.
    EXPECT_EQ (panel.helpLabel.getText(), "");
    // A margin of 5 on each side: 300 - 10 = 290 wide and 200 - 10 = 190 high.
    EXPECT_EQ (panel.helpLabel.getBounds(), Rectangle<int> (5, 5, 290, 190));
    EXPECT_EQ (panel.helpLabel.findColour (Label::textColourId), Colour (0xFF797979));
    EXPECT_EQ (panel.helpLabel.getJustificationType(), Justification (Justification::topLeft));

    box->setCurrentHelpID ("Inspector");
    EXPECT_EQ (panel.helpLabel.getText(), "Edit here");

    box->setCurrentHelpID ("Outliner");
    EXPECT_EQ (panel.helpLabel.getText(), HelpBox::getNoHelpText ("Outliner"));

    // The default id stands in only while there is no current one, so its text is looked for after
    // the clear.
    box->defaultHelpID = "Start";
    box->clearCurrentHelpID ({});
    EXPECT_EQ (panel.helpLabel.getText(), "Point at something");

    panel.setSize (8, 8);
    // 8 - 10 would be -2; the label's size stops at 0 instead of going negative.
    EXPECT_EQ (panel.helpLabel.getBounds(), Rectangle<int> (5, 5, 0, 0));
}

TEST_F (HelpPanelWorld, FontFollowsTheHelpLanguageAsItWasWhenThePanelWasMade)
{
    HelpPanel english ("Help");
    EXPECT_EQ (english.helpLabel.getFont().getHeight(), 14.0f);
    EXPECT_NE (english.helpLabel.getFont().getTypefaceName(), "Microsoft YaHei");

    ASSERT_TRUE (settings->helpLanguage->setValueWithData ("cn"));
    HelpPanel chinese ("Help");
    EXPECT_EQ (chinese.helpLabel.getFont().getTypefaceName(), "Microsoft YaHei");
    EXPECT_EQ (chinese.helpLabel.getFont().getHeight(), 16.0f);
    // The panel made earlier keeps its font. The last check shows the same for the Chinese panel
    // once the language is English again.
    EXPECT_EQ (english.helpLabel.getFont().getHeight(), 14.0f);

    settings->helpLanguage->setValueWithData ("en");
    EXPECT_EQ (chinese.helpLabel.getFont().getTypefaceName(), "Microsoft YaHei");
}
