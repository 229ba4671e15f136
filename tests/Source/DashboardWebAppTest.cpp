/*
 * Tests the web dashboard from end to end: the test process builds a project with a slider and a
 * button for one cuelist and saves it, then a separate driver process loads the file and serves it
 * to a real Chromium. Values are changed once over OSC and once by a mouse click, and each change
 * is checked on the other side. The driver runs until the test creates a flag file, then prints
 * the final level, which is compared as well.
 */
#include "LVEngineFixture.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include <juce_ondrelui/dashboard/DashboardManager.h>
#include "helpers/ChromiumDriver.h"
#include "helpers/FreePort.h"
#include "helpers/OscSend.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TestPaths.h"
#include <future>
#include "helpers/CurlGet.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // Milliseconds, generous because a whole program and a browser have to start.
    constexpr int dashboardAppBound = 60000;

    /** The first value of an OSCQuery "?VALUE" answer; void when there is none. */
    var dashboardAppValue (int port, const String& address)
    {
        // OSCQuery gives VALUE as an array, even for a single argument, hence the index 0.
        return JSON::parse (curlGet ("127.0.0.1:" + String (port) + address + "?VALUE"))["VALUE"][0];
    }

    struct DashboardWebApp : public ConsoleEngineTest {};
}

// The console's own driver serves a dashboard of cuelist 1 to a real
// browser: a click on the slider sets the level, OSC moves the slider.
TEST_F (DashboardWebApp, ABrowserDrivesACuelistThroughTheDashboard)
{
    if (! ChromiumDriver::isInstalled())
        GTEST_SKIP() << "Debian's chromium is not installed";

    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    // The OSC address used below goes through this cuelist, so the id is set before any address is
    // read.
    cuelist->id->setValue (1);
    auto* dashboard = DashboardManager::getInstance()->addItem (nullptr, var(), false);
    auto* slider = dynamic_cast<DashboardParameterItem*> (cuelist->htpLevel->makeDashboardItem());
    ASSERT_NE (slider, nullptr);
    // The click further down is placed along the width, so the slider has to be horizontal.
    slider->style->setValueWithData ((int) DashboardParameterItem::horizontalSlider);
    // Placed well away from the button at x = 100, so that the click can't land on the wrong item.
    slider->viewUIPosition->setPoint (-300.0f, 0.0f);
    dashboard->itemManager.addItem (slider, var(), false);
    auto* go = cuelist->goBtn->makeDashboardItem();
    go->viewUIPosition->setPoint (100.0f, 0.0f);
    dashboard->itemManager.addItem (go, var(), false);

    const int webPort = freePort(), oscPort = freePort();
    ASSERT_GT (webPort, 0);
    ASSERT_GT (oscPort, 0);
    auto* settings = ProjectSettings::getInstanceWithoutCreating();
    ASSERT_NE (settings, nullptr);
    settings->serverPort->setValue (webPort);
    // The server is switched on only so that the saved file holds it as enabled. The order
    // matters: save first, then switch off, or the driver would load a project without a server.
    settings->enableServer->setValue (true);
    const auto project = folder.getChildFile ("dashboard.vesk");
    ASSERT_TRUE (engine.saveDocument (project).wasOk());
    settings->enableServer->setValue (false);   // the port is the driver's now
    // The same parameter under two addresses: the full one marks the item in the page and is what
    // the driver prints, the one relative to the manager, behind "/cuelist", is used for OSC.
    const auto htp = cuelist->htpLevel->getControlAddress();
    const auto oscAddress = "/cuelist" + cuelist->htpLevel->getControlAddress (CuelistManager::getInstance());

    // A home folder of its own keeps the driver away from the settings of the user who runs the
    // tests.
    const auto home = folder.getChildFile ("home"), flag = folder.getChildFile ("done");
    ASSERT_TRUE (home.createDirectory());
    ProcessRunner driver;
    ASSERT_TRUE (driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName(), "--remote-control", String (oscPort),
                                 "--wait-for-file", flag.getFullPathName(), "180", "--print", htp },
                               { "HOME=" + home.getFullPathName() }));
    // Both servers must be up before the browser or an OSC message can reach them.
    ASSERT_TRUE (driver.waitForOutput ("Dashboard server is running on port " + String (webPort), dashboardAppBound)) << driver.getOutput();
    ASSERT_TRUE (driver.waitForOutput ("Server started on port " + String (oscPort), dashboardAppBound)) << driver.getOutput();

    ChromiumDriver browser;
    ASSERT_TRUE (browser.start()) << "chromium did not start";
    ASSERT_TRUE (browser.navigate ("http://127.0.0.1:" + String (webPort) + "/"));
    // Two items are expected, the slider and the go button. The page fills in after loading, so
    // this is waited for.
    ASSERT_TRUE (browser.waitUntil ("document.querySelectorAll('.canvas .item').length === 2", dashboardAppBound)) << driver.getOutput();
    const auto sliderSelector = "[data-address=\"" + htp + "\"] .slider";
    EXPECT_TRUE (browser.waitUntil ("document.querySelector('[data-address=\"" + cuelist->goBtn->getControlAddress() + "\"] .button') !== null"));

    // OSC to the program: the slider follows.
    ASSERT_TRUE (oscSend (oscPort, { oscAddress, "f", "0.3" }));
    // The level is checked in the program first, so a failure tells whether the OSC message or the
    // page update went wrong.
    ASSERT_TRUE (waitFor ([&] { return std::abs ((double) dashboardAppValue (oscPort, oscAddress) - 0.3) < 1.0e-4; }, dashboardAppBound));
    EXPECT_TRUE (browser.waitUntil ("Math.abs(Number(document.querySelector('" + sliderSelector.replace ("\"", "\\\"") + "').dataset.value) - 0.3) < 1e-4", dashboardAppBound));

    // A click at three quarters of the slider: the program's level follows.
    auto r = JSON::parse (browser.evaluate ("JSON.stringify(document.querySelector('" + sliderSelector.replace ("\"", "\\\"") + "').getBoundingClientRect())").toString());
    ASSERT_TRUE (r.isObject());
    // With left 100 and width 200, for example, the click lands at x = 250, half way down the
    // slider.
    ASSERT_TRUE (browser.click ((double) r["left"] + (double) r["width"] * 0.75, (double) r["top"] + (double) r["height"] / 2));
    // The tolerance is wider than for OSC because a click only hits whole pixels.
    EXPECT_TRUE (waitFor ([&] { return std::abs ((double) dashboardAppValue (oscPort, oscAddress) - 0.75) <= 0.02; }, dashboardAppBound));

    // Lets the driver finish: it has been waiting for this file.
    ASSERT_TRUE (flag.create());
    EXPECT_EQ (driver.waitForExit (dashboardAppBound), 0) << driver.getOutput();
    const auto lines = StringArray::fromLines (driver.getOutput().trim());
    // The printed level is the last line, after all log output. The trim keeps a trailing line
    // break from adding an empty one.
    EXPECT_NEAR (lines[lines.size() - 1].getDoubleValue(), 0.75, 0.02) << driver.getOutput();
    // The managers are singletons that outlive this test, so its items are removed for the next
    // one.
    CuelistManager::getInstance()->clear();
    DashboardManager::getInstance()->clear();
}
