/*
 * Pins down the built-in panel layout from three sides: the exact form of its text, the sizes and
 * tabs parsed out of it, and a load into a layout manager that must give the same text back. An
 * intended layout change therefore has to reach both the stated length and the table of panels.
 */
#include <gtest/gtest.h>
#include "UI/DefaultLayout.h"
#include "Modules/juce_ondrelui/ui/shapeshifter/ShapeShifterTestContent.h"

using namespace juce;

TEST (DefaultLayout, TextIsJuceMultiLineJsonOfTheStatedLength)
{
    const String text = DefaultLayout::getText();
    EXPECT_EQ (text.length(), 5903);
    EXPECT_TRUE (text.contains ("\r\n  \"mainLayout\": {"));
    EXPECT_FALSE (text.endsWith ("\n"));
    // With each CRLF pair removed, a CR or LF still found stood alone, so mixed line endings fail.
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n"));
    EXPECT_EQ (JSON::toString (JSON::parse (text)), text);
}

TEST (DefaultLayout, ColumnsAndPanelsFollowTheTable)
{
    const var layout = JSON::parse (DefaultLayout::getText());
    // A missing key also reads as void, so hasProperty is what tells a null "windows" from an
    // absent one.
    EXPECT_TRUE (layout.hasProperty ("windows") && layout["windows"].isVoid());

    const var root = layout["mainLayout"];
    ASSERT_EQ (root["shifters"].size(), 1);
    const var row = root["shifters"][0];
    EXPECT_EQ ((int) row["direction"], 1);
    const var left = row["shifters"][0];
    const var rest = row["shifters"][1];
    ASSERT_EQ (rest["shifters"].size(), 2);

    struct Case { var column; int index; int width, height; const char* current; int tabs; };
    const Case cases[] = {
        { left, 0, 574, 233, "Input Panel", 5 },          { left, 1, 574, 178, "Encoders", 2 },
        { left, 2, 574, 267, "Fixture Grid", 4 },         { left, 3, 574, 293, "Preset Grid", 4 },
        { rest["shifters"][0], 0, 665, 313, "Cuelist Grid", 5 },
        { rest["shifters"][0], 1, 665, 267, "Virtual buttons grid", 3 },
        { rest["shifters"][0], 2, 665, 396, "Virtual faders grid", 2 },
        { rest["shifters"][1], 0, 669, 665, "Inspector", 2 }, { rest["shifters"][1], 1, 669, 317, "Logger", 2 },
    };

    for (auto& c : cases)
    {
        const var p = c.column["shifters"][c.index];
        SCOPED_TRACE (c.current);
        EXPECT_EQ ((int) p["type"], 0);
        EXPECT_EQ ((int) p["width"], c.width);
        EXPECT_EQ ((int) p["height"], c.height);
        EXPECT_EQ (p["currentContent"].toString(), c.current);
        // Stops the test on a wrong count, before the first tab is read below.
        ASSERT_EQ (p["tabs"].size(), c.tabs);
        EXPECT_EQ (p["tabs"][0]["name"].toString(), c.current);
    }
}

TEST (DefaultLayout, AppliedAtZeroSizeComesBackUnchangedInItsOwnArea)
{
    // Containers made by a load are 0 wide until the root is sized: laying
    // them out then would squeeze every panel to its minimum.
    lumivar::test::PanelWorld world;
    world.registerNamesOf (DefaultLayout::create());
    world.manager->rootContainer.setSize (0, 0);
    world.manager->loadLayout (DefaultLayout::create());
    // The table's columns take 574 + 665 + 669 = 1908 of these 1920 pixels; another size could
    // change the saved widths and heights, and so the text compared.
    world.manager->rootContainer.setSize (1920, 989);

    EXPECT_EQ (JSON::toString (world.manager->getCurrentLayout()), DefaultLayout::getText());
}
