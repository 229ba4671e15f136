/*
 * Drives the dashboard's web page in a headless Chromium against a server run by the test's own
 * process, and checks both directions: input on the page reaches the parameters, and changes to
 * parameters and dashboards reach the page. A test first fills the dashboard, then calls open(),
 * which places the items, starts the server and loads the page. Browser calls go through
 * browser(), because the server's jobs are delivered on the test's thread and a page waiting for
 * an answer would otherwise block. Page state is read by polling JavaScript expressions with
 * pageShows(), program state by pumpUntil(), since neither side changes at once.
 */
#include "DashboardServerFixtures.h"
#include "helpers/ChromiumDriver.h"
#include <optional>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The program's web client in headless Chromium, on the server of the fixture. */
    struct DashboardWebClientTest : public ::testing::Test
    {
        void SetUp() override
        {
            // A skip raised in SetUp keeps the test's body from running, so the tests below can
            // take an installed browser for granted.
            if (! ChromiumDriver::isInstalled())
                GTEST_SKIP() << "Debian's chromium is not installed";
        }

        /** Starts the server and the browser on its page, the items of every
            dashboard laid out in a grid so that none covers another. */
        bool open()
        {
            // Only items present now, directly on a dashboard, get a grid place. One added after
            // open(), or held inside a group, keeps its own position, so a test that clicks such
            // an item has to place it itself.
            for (auto* d : w.dashboards->getItemsArray())
            {
                // The count restarts for each dashboard. Four items fill a row: item 5 (counted
                // from 0) is in column 1 of row 1, at x = -580 + 290 = -290 and y = -380 + 150 =
                // -230.
                int i = 0;
                for (auto* item : d->itemManager.getItemsArray())
                {
                    item->viewUIPosition->setPoint (-580.0f + (float) (i % 4) * 290.0f, -380.0f + (float) (i / 4) * 150.0f);
                    ++i;
                }
            }
            // The server has to be up before the browser navigates, and a failed start returns
            // before a browser is launched.
            if (! w.start())
                return false;
            return dashboardWhilePumping ([this]
            {
                return driver.start() && driver.navigate (pageURL());
            });
        }

        String pageURL() const      { return "http://127.0.0.1:" + String (w.port) + "/"; }

        /** Runs driver calls while this thread delivers the server's jobs. */
        template <typename Fn>
        auto browser (Fn&& fn)
        {
            // Returns whatever fn returns, so one helper serves conditions, evaluated values and
            // screenshots. Callers may capture their locals by reference, because the call comes
            // back only with fn's result.
            return dashboardWhilePumping ([this, fn = std::forward<Fn> (fn)]() mutable { return fn (driver); });
        }

        // Polls until the expression is true, or gives false once the timeout has passed. It
        // serves as a check and also as the wait a test needs before it clicks on something that
        // has just appeared.
        bool pageShows (const String& expression, int timeoutMs = dashboardServerBound * 2)
        {
            return browser ([&] (ChromiumDriver& b) { return b.waitUntil (expression, timeoutMs); });
        }

        /** The page loaded again as a screen of that size shows it; a phone has
            touch, three device pixels per CSS pixel and the mobile viewport rules. */
        bool showAs (int width, int height, bool phone)
        {
            return browser ([&] (ChromiumDriver& b)
            {
                using D = ChromiumDriver;
                // The overrides come before the navigation, so the page is laid out for the new
                // screen from its first script on. The chain stops at the first call that does not
                // answer with an object.
                return b.call ("Emulation.setDeviceMetricsOverride", D::object ({ { "width", width }, { "height", height },
                                                                                   { "deviceScaleFactor", phone ? 3 : 1 }, { "mobile", phone } })).isObject()
                    && b.call ("Emulation.setTouchEmulationEnabled", D::object ({ { "enabled", phone }, { "maxTouchPoints", 5 } })).isObject()
                    && b.navigate (pageURL());
            });
        }

        /** Fingers down at the points, moved by the steps (each finger its own offset per step), then lifted. */
        bool touch (Array<Point<double>> fingers, Array<Point<double>> stepPerFinger = {}, int steps = 0)
        {
            return browser ([&] (ChromiumDriver& b)
            {
                // Positions are computed from each finger's starting point, not from the previous
                // event: a finger at x = 150 with a step of -5 is at 145 after step 1 and at 50
                // after step 20.
                auto event = [&] (const char* type, int step)
                {
                    // A touchEnd is sent with an empty list, which in the DevTools protocol means
                    // that all fingers have been lifted.
                    Array<var> points;
                    if (String (type) != "touchEnd")
                        for (int f = 0; f < fingers.size(); ++f)
                        {
                            // A finger without an entry in stepPerFinger stays where it went down.
                            const auto p = fingers[f] + (f < stepPerFinger.size() ? stepPerFinger[f] * (double) step : Point<double>());
                            // The id is the finger's index plus one in every event, which lets the
                            // browser follow each finger from one event to the next.
                            points.add (ChromiumDriver::object ({ { "x", p.x }, { "y", p.y }, { "id", f + 1 } }));
                        }
                    return b.call ("Input.dispatchTouchEvent", ChromiumDriver::object ({ { "type", type }, { "touchPoints", points } })).isObject();
                };
                bool ok = event ("touchStart", 0);
                for (int step = 1; ok && step <= steps; ++step)
                    ok = event ("touchMove", step);
                // With steps at 0 no touchMove is sent, and the gesture is a plain tap. After a
                // failed event the rest are skipped, touchEnd included.
                return ok && event ("touchEnd", 0);
            });
        }

        /** A point of the first element matching the selector: a share of its width, half its height. */
        std::optional<Point<double>> pointIn (const String& selector, double shareOfWidth = 0.5)
        {
            // The selector is pasted into a single-quoted JavaScript string, so it may contain
            // double quotes but no single ones. The rectangle travels as JSON text, which is
            // parsed here.
            auto r = JSON::parse (browser ([&] (ChromiumDriver& b)
            {
                return b.evaluate ("JSON.stringify(document.querySelector('" + selector + "').getBoundingClientRect())");
            }).toString());
            // When no element matches, querySelector gives null and the script throws, so no JSON
            // object arrives and the result is empty.
            if (! r.isObject())
                return {};
            // The rectangle is in CSS pixels of the viewport and includes any scaling of the
            // canvas. With left 100, width 200 and a share of 0.75 the point is at x = 250.
            return Point<double> ((double) r["left"] + (double) r["width"] * shareOfWidth, (double) r["top"] + (double) r["height"] / 2);
        }

        /** A click at the centre (or a share of the width) of the first element matching the selector. */
        bool clickOn (const String& selector, double shareOfWidth = 0.5)
        {
            // The element is measured right before the click and must already be on the page:
            // nothing here waits for it.
            const auto at = pointIn (selector, shareOfWidth);
            return at.has_value() && browser ([&] (ChromiumDriver& b) { return b.click (at->x, at->y); });
        }

        // Sets the style by the enum's data, not by its label, and returns the item so that a test
        // can change more of it, such as readOnly.
        DashboardParameterItem* putStyled (Parameter* p, int style)
        {
            auto* item = w.put<DashboardParameterItem> (p);
            item->style->setValueWithData (style);
            return item;
        }

        // Declared before the driver, so it is destroyed after it: the driver goes away while the
        // world with the server still exists.
        DashboardServerWorld w;
        ChromiumDriver driver;
    };

    // Finds a control by its address, not by its place on the page. For "/box/inner" it gives
    // [data-address="/box/inner"] .slider.
    String sliderOf (Controllable* c)
    {
        return "[data-address=\"" + c->getControlAddress() + "\"] .slider";
    }
}

TEST_F (DashboardWebClientTest, ShowsTheItemsSendsTheSliderAndFollowsTheValue)
{
    putStyled (w.level, DashboardParameterItem::horizontalSlider);
    w.put (w.go);
    ASSERT_TRUE (open());
    ASSERT_TRUE (pageShows ("document.querySelectorAll('.canvas .item').length === 2"));
    EXPECT_TRUE (pageShows ("document.querySelector('[data-address=\"" + w.go->getControlAddress() + "\"] .button') !== null"));

    ASSERT_TRUE (clickOn (sliderOf (w.level), 0.75));
    // A click at three quarters of the slider's width should give about 0.75. The tolerance covers
    // the click landing on a whole pixel or slightly beside the exact share.
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (w.level->floatValue() - 0.75f) <= 0.02f; }, dashboardServerBound));

    w.level->setValue (0.3);
    // The opposite direction: the value is set in the program and the page has to follow. The
    // comparison has a tolerance because 0.3 held as a float is off by about 1e-8.
    EXPECT_TRUE (pageShows ("Math.abs(Number(document.querySelector('" + sliderOf (w.level).replace ("\"", "\\\"") + "').dataset.value) - 0.3) < 1e-6"));

    int fired = 0;
    struct Counter : Trigger::TriggerListener { int& n; explicit Counter (int& c) : n (c) {} void onTriggerFired (Trigger*) override { ++n; } } counter (fired);
    w.go->addTriggerListener (&counter);
    ASSERT_TRUE (clickOn ("[data-address=\"" + w.go->getControlAddress() + "\"] .button"));
    EXPECT_TRUE (pumpUntil ([&] { return fired == 1; }, dashboardServerBound));
    w.go->removeTriggerListener (&counter);

    auto png = browser ([] (ChromiumDriver& b) { return b.screenshot(); });
    // A PNG file opens with an eight-byte signature, so anything useful is longer than that. The
    // assertion also guards the read of the first four bytes below.
    ASSERT_GT (png.getSize(), 8u);
    EXPECT_EQ (String::toHexString (png.getData(), 4, 0), "89504e47");
}

TEST_F (DashboardWebClientTest, AProjectPasswordIsAskedAndChecked)
{
    putStyled (w.level, DashboardParameterItem::horizontalSlider);
    w.settings->password->setValue ("abc");
    ASSERT_TRUE (open());
    // Both halves matter: the lock panel is showing, and no item has been put on the page behind
    // it.
    ASSERT_TRUE (pageShows ("!document.getElementById('lock').hidden && document.querySelectorAll('.item').length === 0"));

    auto submit = [&] (const String& password)
    {
        // Writes the field's value directly, without key events. The password stands inside a
        // single-quoted script, so it must not contain an apostrophe.
        browser ([&] (ChromiumDriver& b) { return b.evaluate ("document.getElementById('password').value = '" + password + "'"); });
        return clickOn ("#unlockButton");
    };
    // The wrong password differs from the right one only in its last character.
    ASSERT_TRUE (submit ("abd"));
    EXPECT_TRUE (pageShows ("!document.getElementById('lockError').hidden"));
    EXPECT_TRUE (pageShows ("document.querySelectorAll('.item').length === 0", 1000));

    ASSERT_TRUE (submit ("abc"));
    EXPECT_TRUE (pageShows ("document.getElementById('lock').hidden && document.querySelectorAll('.canvas .item').length === 1"));
}

// After wrong passwords from this address the server answers a try with
// the time left to wait, without looking at the password. The page shows the
// wait, not a wrong password, and keeps what was typed; a try within the wait
// shows it again, and the first try after it unlocks. The server's clock and
// the page's are the test's: the wait ends when the test moves both.
TEST_F (DashboardWebClientTest, AWaitAfterWrongPasswordsIsShownAndTheTryAfterItUnlocks)
{
    putStyled (w.level, DashboardParameterItem::horizontalSlider);
    w.settings->password->setValue ("abc");
    // The clock is shared with the lambda given to the throttle, so it stays valid for as long as
    // the throttle keeps that lambda. Being atomic, it can be read on another thread while the
    // test moves it.
    auto now = std::make_shared<std::atomic<int64>> (1000000);
    auto& throttle = w.dashboards->getServer().passwordThrottle;
    throttle.setClock ([now] { return now->load(); });
    for (int i = 0; i < PasswordThrottle::freeTries + 2; ++i)
        throttle.recordWrong ("127.0.0.1");
    // Pins the starting point for the rest of the test. The clock stands still, so the wait
    // remains at exactly 4000 ms, which is also why the pattern below accepts 1 to 4 seconds.
    ASSERT_EQ (throttle.getWait ("127.0.0.1"), 4000);

    ASSERT_TRUE (open());
    ASSERT_TRUE (pageShows ("!document.getElementById('lock').hidden"));
    auto pageClock = [&] (const char* script) { browser ([&] (ChromiumDriver& b) { return b.evaluate (script); }); };
    // Freezes the page's time as well; otherwise its countdown could run out on a slow machine
    // before the second try is made.
    pageClock ("window.testNow = Date.now(); Date.now = () => window.testNow");
    browser ([&] (ChromiumDriver& b) { return b.evaluate ("document.getElementById('password').value = 'abc'"); });
    const String waitShown = "!document.getElementById('lockError').hidden"
                             " && /^Too many wrong passwords: try again in [1-4] s$/.test(document.getElementById('lockError').textContent)"
                             " && document.getElementById('password').value === 'abc' && !document.getElementById('lock').hidden";
    ASSERT_TRUE (clickOn ("#unlockButton"));
    EXPECT_TRUE (pageShows (waitShown));
    ASSERT_TRUE (clickOn ("#unlockButton"));
    EXPECT_TRUE (pageShows (waitShown));
    // The same 4000 as before the two tries: neither of them lengthened the wait or cleared it.
    EXPECT_EQ (throttle.getWait ("127.0.0.1"), 4000) << "the right password was looked at within the wait";

    *now += 4000;
    pageClock ("window.testNow += 4000");
    // The message has to disappear by itself once the time is up, with no click in between. The
    // typed password is still there, so the next click submits it without typing it again.
    ASSERT_TRUE (pageShows ("document.getElementById('lockError').hidden && document.getElementById('password').value === 'abc'"));
    ASSERT_TRUE (clickOn ("#unlockButton"));
    EXPECT_TRUE (pageShows ("document.getElementById('lock').hidden && document.querySelectorAll('.canvas .item').length === 1"));
}

TEST_F (DashboardWebClientTest, ALockedDashboardAsksForItsOwnPassword)
{
    w.dashboard->password->setValue ("abc");
    w.put (w.level);
    ASSERT_TRUE (open());
    // The same panel, field and button as for the project's password are used here; the title is
    // what shows that a dashboard's password is wanted.
    ASSERT_TRUE (pageShows ("!document.getElementById('lock').hidden && document.getElementById('lockTitle').textContent.includes('Password for')"));
    browser ([&] (ChromiumDriver& b) { return b.evaluate ("document.getElementById('password').value = 'abc'"); });
    ASSERT_TRUE (clickOn ("#unlockButton"));
    EXPECT_TRUE (pageShows ("document.querySelectorAll('.canvas .item').length === 1"));
}

TEST_F (DashboardWebClientTest, DrawsEveryKindOfItem)
{
    auto* rotary = w.add (new FloatParameter ("Knob", "", 0.5, 0.0, 1.0));
    putStyled (rotary, DashboardParameterItem::rotarySlider);
    putStyled (w.count, DashboardParameterItem::text);
    putStyled (w.flag, DashboardParameterItem::toggleButton);
    auto* momentary = w.add (new BoolParameter ("Hold", "", false));
    putStyled (momentary, DashboardParameterItem::momentaryButton);
    auto* lamp = w.add (new BoolParameter ("Lamp", "", true));
    putStyled (lamp, DashboardParameterItem::colorCircle);
    putStyled (w.mode, DashboardParameterItem::horizontalBar);
    auto* list = w.add (new EnumParameter ("List", ""));
    list->addOption ("A", 1)->addOption ("B", 2);
    w.put (list);
    w.put (w.label);
    auto* colour = w.add (new ColorParameter ("Tint", "", Colours::red));
    w.put (colour);
    putStyled (w.point, DashboardParameterItem::canvas2D);
    // 65.5 seconds is one minute and 5.5 seconds, which the time field is expected to show as
    // 1:05.50 further down.
    auto* time = w.add (new FloatParameter ("Duration", "", 65.5, 0.0, 600.0));
    putStyled (time, DashboardParameterItem::time);

    auto& items = w.dashboard->itemManager;
    auto* comment = new DashboardCommentItem();
    comment->text->setValue ("Front of house");
    items.addItem (comment, var(), false);
    auto* frame = new DashboardIFrameItem();
    items.addItem (frame, var(), false);
    auto* group = new DashboardGroupItem();
    items.addItem (group, var(), false);
    auto* inner = w.add (new FloatParameter ("Inner", "", 0.0, 0.0, 1.0));
    // Goes into the group's own manager and not the dashboard's, so it is not part of
    // items.getNumItems() below.
    group->itemManager.addItem (inner->makeDashboardItem(), var(), false);
    ControllableContainer sub ("Sub");
    auto* depth = new FloatParameter ("Depth", "", 0.2, 0.0, 1.0);
    sub.addControllable (depth);
    w.box.addChildContainer (&sub, false);
    items.addItem (new DashboardCCItem (&sub), var(), false);

    ASSERT_TRUE (open());
    struct Case { const char* what; String selector; };
    // The selectors are tied to what was built above: addresses such as /box/hold come from the
    // parameter names, and the keys Two and B from enum options. The first field names the case in
    // a failure message.
    const std::vector<Case> cases {
        { "rotary", ".rotary svg" }, { "number text", "[data-address=\"/box/count\"] input[type=text]" },
        { "toggle button", "[data-address=\"/box/flag\"] .button" }, { "momentary button", "[data-address=\"/box/hold\"] .button" },
        { "colour circle", ".colorShape.circle" }, { "enum bars", ".bars > div[data-key=\"Two\"]" },
        { "enum list", "select option[value=\"B\"]" }, { "text field", "[data-address=\"/box/label\"] input" },
        { "colour picker", "input[type=color]" }, { "2D pad", ".pad .dot" }, { "comment", ".comment" },
        { "sandboxed frame", "iframe[sandbox=\"allow-scripts allow-forms\"]" },
        { "group child", ".group .inner [data-address=\"/box/inner\"]" },
        { "container row", ".container .row .slider" },
    };
    // The child combinator counts only items directly on the canvas, to match getNumItems(), which
    // does not include the one inside the group.
    ASSERT_TRUE (pageShows ("document.querySelectorAll('.canvas > .item').length === " + String (items.getNumItems())));
    for (auto& c : cases)
        EXPECT_TRUE (pageShows ("document.querySelector('" + c.selector.replace ("\"", "\\\"") + "') !== null", 5000)) << c.what;
    EXPECT_TRUE (pageShows ("document.querySelector('.comment').textContent === 'Front of house'", 5000));
    EXPECT_TRUE (pageShows ("document.querySelector('.colorShape.circle').dataset.value === 'true'", 5000));
    EXPECT_TRUE (pageShows ("document.querySelector('[data-address=\"/box/duration\"] input').value === '1:05.50'", 5000));

    // The container's control sends, the bars follow feedback.
    ASSERT_TRUE (clickOn (".container .row .slider", 0.9));
    // The parameter starts at 0.2 and the click is at 0.9 of the width, so a value above 0.8 can
    // only come from the click.
    EXPECT_TRUE (pumpUntil ([&] { return depth->floatValue() > 0.8f; }, dashboardServerBound));
    w.mode->setValueWithKey ("Two");
    EXPECT_TRUE (pageShows ("document.querySelector('.bars > div[data-key=\"Two\"]').classList.contains('on')"));
    w.box.removeChildContainer (&sub);
}

TEST_F (DashboardWebClientTest, AReadOnlyItemSendsNothing)
{
    auto* shown = putStyled (w.level, DashboardParameterItem::horizontalSlider);
    shown->readOnly->setValue (true);
    // A second, writable slider. That nothing was sent cannot be waited for, but the arrival of
    // this slider's value can.
    auto* probe = w.add (new FloatParameter ("Probe", "", 0.0, 0.0, 1.0));
    putStyled (probe, DashboardParameterItem::horizontalSlider);
    ASSERT_TRUE (open());
    ASSERT_TRUE (pageShows ("document.querySelectorAll('.canvas .item').length === 2"));

    // The read-only slider is clicked first. Once the probe's later click has arrived, the earlier
    // one has had its time to show an effect, and a value still at 0 instead of about 0.75 means
    // that it had none.
    ASSERT_TRUE (clickOn (sliderOf (w.level), 0.75));
    ASSERT_TRUE (clickOn (sliderOf (probe), 0.75));
    EXPECT_TRUE (pumpUntil ([&] { return probe->floatValue() > 0.7f; }, dashboardServerBound));
    EXPECT_EQ (w.level->floatValue(), 0.0f);
}

TEST_F (DashboardWebClientTest, SwitchesRefreshesAndReconnects)
{
    w.put (w.level);
    auto* second = w.dashboards->addItem (nullptr, var(), false);
    second->setNiceName ("Second");
    ASSERT_TRUE (open());
    ASSERT_TRUE (pageShows ("document.querySelectorAll('#tabs button').length === 2 && document.querySelector('.canvas').dataset.id === '"
                            + w.dashboard->shortName + "'"));

    // The switch is made in the program, and the page that is already open must follow it without
    // a reload.
    w.dashboards->setCurrentDashboard (second, true, false, {});
    EXPECT_TRUE (pageShows ("document.querySelector('.canvas').dataset.id === '" + second->shortName + "'"));

    // Added while the page shows this dashboard, so the item can only appear if the page refreshes
    // its content.
    second->itemManager.addItem (w.count->makeDashboardItem(), var(), false);
    EXPECT_TRUE (pageShows ("document.querySelector('[data-address=\"/box/count\"]') !== null"));

    // A link item switches this page.
    auto* link = new DashboardLinkItem();
    link->dashboardTarget->setTargetContainer (w.dashboard);
    // The grid of open() was laid before this item existed, so it gets its place by hand.
    link->viewUIPosition->setPoint (0.0f, 200.0f);
    second->itemManager.addItem (link, var(), false);
    ASSERT_TRUE (pageShows ("document.querySelector('.canvas .item .button') !== null"));
    ASSERT_TRUE (clickOn (".canvas .item .button"));
    EXPECT_TRUE (pageShows ("document.querySelector('.canvas').dataset.id === '" + w.dashboard->shortName + "'"));

    w.settings->enableServer->setValue (false);
    // The page stays loaded while the server is off; its own status line reports the lost
    // connection.
    EXPECT_TRUE (pageShows ("!document.getElementById('status').hidden && document.getElementById('status').textContent === 'Disconnected'"));
    w.settings->enableServer->setValue (true);
    // The test does not navigate again, so the page itself has to reconnect and have its canvas on
    // show.
    EXPECT_TRUE (pageShows ("document.getElementById('status').hidden && document.querySelector('.canvas') !== null"));
}

TEST_F (DashboardWebClientTest, TheCanvasFitsTheScreensWidthAndItsScaledControlsTakeTapsAndClicks)
{
    // Six items as the fixture lays them out: four in a row of 1,200 px, two below.
    Array<FloatParameter*> faders;
    for (int i = 1; i <= 5; ++i)
    {
        faders.add (w.add (new FloatParameter ("Fader " + String (i), "", 0.0, 0.0, 1.0)));
        putStyled (faders.getLast(), DashboardParameterItem::horizontalSlider);
    }
    w.put (w.go);
    ASSERT_TRUE (open());

    // Every item within the screen's width, nothing to scroll sideways, the canvas at its own aspect.
    const String fits = "(() => { const items = [...document.querySelectorAll('.canvas > .item')];"
                        " const c = document.querySelector('.canvas').getBoundingClientRect();"
                        " return items.length === 6 && items.every((e) => { const r = e.getBoundingClientRect();"
                        "   return r.left >= 0 && r.right <= innerWidth + 0.5 && r.width > 0; })"
                        "  && document.documentElement.scrollWidth <= innerWidth"
                        "  && Math.abs(c.width / c.height - 1.5) < 0.01; })()";

    struct Screen { int width, height; bool phone; };
    // The phone has to come last: the two-finger part after the loop works on the page as the
    // phone left it, 390 px wide and with touch switched on.
    for (auto screen : { Screen { 1024, 768, false }, Screen { 390, 844, true } })
    {
        SCOPED_TRACE (String (screen.width) + " x " + String (screen.height));
        ASSERT_TRUE (showAs (screen.width, screen.height, screen.phone));
        ASSERT_TRUE (pageShows ("document.querySelectorAll('.canvas > .item').length === 6"));
        EXPECT_TRUE (pageShows (fits));

        // The fifth fader, second row, at three quarters of its drawn width; the others keep 0.
        const auto at = pointIn (sliderOf (faders[4]), 0.75);
        ASSERT_TRUE (at.has_value());
        // On the phone a single finger goes down and up at the measured point with no movement
        // between, which is a tap; on the desktop screen the same point gets a mouse click.
        const bool pressed = screen.phone ? touch ({ *at }) : clickOn (sliderOf (faders[4]), 0.75);
        ASSERT_TRUE (pressed);
        EXPECT_TRUE (pumpUntil ([&] { return std::abs (faders[4]->floatValue() - 0.75f) <= 0.03f; }, dashboardServerBound))
            << faders[4]->floatValue();
        // A press mapped with the wrong scale could land on a neighbour, so the other faders are
        // checked too.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (faders[i]->floatValue(), 0.0f) << "fader " << i + 1;
        // Back to 0, so that the next screen's check cannot pass on the value left by this one.
        faders[4]->setValue (0.0);
    }

    // Two fingers spread apart on the board's background zoom the page, not the layout.
    const String scale = browser ([] (ChromiumDriver& b) { return b.evaluate ("document.querySelector('.canvas').dataset.scale"); }).toString();
    // The 1,200 px canvas drawn on a 390 px screen has a scale of 390 / 1200 = 0.325.
    EXPECT_NEAR (scale.getDoubleValue(), 390.0 / 1200.0, 0.01);
    using P = Point<double>;
    // The fingers start 90 px apart and end at x = 50 and x = 340, 290 px apart. That is a spread
    // of about 3.2 times, well over the 1.5 asked for below, and both stay on the screen.
    ASSERT_TRUE (touch ({ P (150.0, 150.0), P (240.0, 150.0) }, { P (-5.0, 0.0), P (5.0, 0.0) }, 20));
    const var zoomed = browser ([] (ChromiumDriver& b)
    {
        // A zoom is told by the visual viewport's resize, not by the document.
        return b.evaluate ("new Promise ((resolve) => { const done = () => visualViewport.scale > 1.5;"
                           " if (done ()) return resolve (true);"
                           " visualViewport.addEventListener ('resize', () => { if (done ()) resolve (true); });"
                           " setTimeout (() => resolve (done ()), 10000); })");
    });
    EXPECT_TRUE (zoomed.equals (true));
    // The scale reads exactly as before the gesture, so the canvas was not laid out anew for the
    // zoomed view.
    EXPECT_EQ (browser ([] (ChromiumDriver& b) { return b.evaluate ("document.querySelector('.canvas').dataset.scale"); }).toString(), scale);
}
