/*
 * Checks the project settings singleton through its public parameters: defaults, the server
 * callback, default item looks, custom ranges and reset. The fixture hands each test a newly made
 * instance and deletes it afterwards, so the tests don't depend on their order. The tests on
 * saving write to JSON, change the live instance and then load into that same instance, so what
 * they read at the end must come from the saved data.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

#include "../../../helpers/ObjectModelFixtures.h"

using namespace juce;
using lumivar::test::ScopedMainEngine;

namespace
{
    struct ProjectSettingsFixture : public ::testing::Test
    {
        // As a member, the engine is built before SetUp runs and destroyed after TearDown, so the
        // settings instance lives wholly inside its lifetime.
        ScopedMainEngine root;
        ProjectSettings* ps = nullptr;

        void SetUp() override
        {
            ps = ProjectSettings::getInstance();
            // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
            // ps without checking it again.
            ASSERT_NE (ps, nullptr);
        }

        void TearDown() override    { ProjectSettings::deleteInstance(); }
    };
}

TEST_F (ProjectSettingsFixture, StartsWithItsDefaults)
{
    EXPECT_TRUE (ps->saveLayoutInFile->boolValue());
    EXPECT_FALSE (ps->fullScreenOnStartup->boolValue());
    EXPECT_FALSE (ps->enableServer->boolValue());
    EXPECT_FALSE (ps->serverPort->enabled);
    // The port keeps a value while it is disabled; only its enabled flag follows the server
    // switch.
    EXPECT_EQ (ps->serverPort->intValue(), 9999);
    EXPECT_FALSE (ps->showDashboardOnStartup->enabled);
    EXPECT_TRUE (ps->showDashboardOnStartup->canBeDisabled);
    EXPECT_TRUE (ps->hideInRemoteControl);
    EXPECT_TRUE (ps->dashboardDefaults.editorIsCollapsed);

    // The enum pair swaps its names; the saved keys follow the names.
    EXPECT_EQ (ps->enumSize->niceName, "Enum Style");
    EXPECT_EQ (ps->enumStyle->niceName, "Enum Size");
    EXPECT_EQ (ps->enumStyle->getAllKeys(), StringArray ({ "Default", "Horizontal Bar", "Vertical Bar" }));
    EXPECT_EQ (ps->boolStyle->getValueKey(), "Default");
    EXPECT_EQ (ps->floatSize->x, 200.0f);
    EXPECT_EQ (ps->floatSize->y, 40.0f);
}

TEST_F (ProjectSettingsFixture, ServerSwitchEnablesThePortAndAppliesTheServer)
{
    int applied = 0;
    ps->applyServerSettings = [&applied] { ++applied; };

    ps->enableServer->setValue (true);
    EXPECT_TRUE (ps->serverPort->enabled);
    ps->serverPort->setValue (8080);
    // One call came from the switch and one from the port. Turning the switch off below adds
    // exactly one more, so disabling the port doesn't count as a change of its own.
    EXPECT_EQ (applied, 2);
    ps->enableServer->setValue (false);
    EXPECT_FALSE (ps->serverPort->enabled);
    EXPECT_EQ (applied, 3);
}

TEST_F (ProjectSettingsFixture, DefaultItemLooksCountOnlyWhileEnabled)
{
    ps->floatSize->setPoint (300.0f, 60.0f);
    ps->floatStyle->setValueWithKey ("Rotary Slider");
    // The values set above are stored but ignored while the parameters are disabled: the size
    // falls back to 200 x 40 and the style to -1, meaning no default style.
    EXPECT_EQ (ps->getDefaultItemSize (Controllable::FLOAT), Point<float> (200.0f, 40.0f));
    EXPECT_EQ (ps->getDefaultItemStyle (Controllable::FLOAT), -1);

    ps->floatSize->setEnabled (true);
    ps->floatStyle->setEnabled (true);
    EXPECT_EQ (ps->getDefaultItemSize (Controllable::FLOAT), Point<float> (300.0f, 60.0f));
    EXPECT_EQ (ps->getDefaultItemStyle (Controllable::FLOAT), 5);

    // The enabled state travels with the project.
    const var saved = ps->getJSONData();
    // Switched off after saving, so that only the load can turn it on again.
    ps->floatSize->setEnabled (false);
    ps->loadJSONData (saved);
    EXPECT_TRUE (ps->floatSize->enabled);
}

TEST_F (ProjectSettingsFixture, CustomRangesTakeOnlyPointsAndComeBackFromTheFile)
{
    EXPECT_EQ (ps->customRangesCC.userAddableTypes, StringArray ({ "Point2D" }));

    auto* range = new Point2DParameter ("Range", "", true);
    range->setPoint (10.0f, 20.0f);
    range->saveValueOnly = false;   // as a member the user added
    ps->customRangesCC.addControllable (range);
    ps->customRangesCC.addControllable (new FloatParameter ("Not a range", "", 1.0));

    const var saved = ps->getJSONData();
    Array<Point<float>> expected;
    expected.add ({ 10.0f, 20.0f });
    // The float parameter added beside the range is left out of the result.
    EXPECT_EQ (ps->getCustomRanges(), expected);

    // Emptied first, so the range has to be made again from the saved data.
    ps->customRangesCC.clear();
    ps->loadJSONData (saved);
    EXPECT_EQ (ps->getCustomRanges(), expected);
}

TEST_F (ProjectSettingsFixture, ResetTouchesOnlyTheTwoLoadOptions)
{
    ps->fullScreenOnStartup->setValue (true);
    ps->saveLayoutInFile->setValue (false);
    ps->password->setValue ("secret");
    ps->reset();
    EXPECT_FALSE (ps->fullScreenOnStartup->boolValue());
    // The default is true, so false shows that reset left this value alone.
    EXPECT_FALSE (ps->saveLayoutInFile->boolValue());
    EXPECT_EQ (ps->password->stringValue(), "secret");
}
