/*
 * Tests trackers, which aim fixtures at a point in space and drive their pan and tilt channels.
 * The path runs from computeAngles, giving degrees, through angleToValue, giving a share of the
 * channel's range, to a value stored for the channel. start computes at once, while later changes
 * of target, fixture or range take effect at the next runCycle. The tests follow that path from
 * bare geometry up to actions and OSC messages, mostly with fixtures at the origin, where a target
 * at (0, 1, 0) gives pan -180 and tilt -90.
 */
#include "TrackerWorld.h"
#include "Definitions/Tracker/TrackerAction.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Fixture/FixturePatch.h"
#include "Definitions/Fixture/FixturePatchCorrection.h"
#include "Definitions/Task/Task.h"
#include "UserInputManager.h"
#include "OSCCommandTargets.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    struct TrackerTest : public ::testing::Test, public TrackerWorld {};

    // The type goes in through the construction data, the tracker's ID through a parameter
    // afterwards. The caller owns the action.
    TrackerAction* makeTrackerAction (int type, int trackerId)
    {
        var params (new DynamicObject());
        params.getDynamicObject()->setProperty ("actionType", type);
        auto* a = new TrackerAction (params);
        a->param ("Tracker ID")->setValue (trackerId);
        return a;
    }

    /** The value rounded to 7 digits, as the angle table reads. */
    double trackerSevenDigits (float v)     { return std::round ((double) v * 1e7) / 1e7; }
}

// The geometry: a fixture at the origin, unrotated, aimed at three targets,
// each angle turned into a value of its range.
TEST (TrackerGeometry, AnglesAndValuesToSevenDigits)
{
    // Expected values are (angle - lo) / (hi - lo), the angle shifted by whole turns when it falls
    // outside. Pan -180 in -270..270 gives 90 / 540 = 0.1666667; in 0..540 it becomes 180 and
    // gives 0.3333333. Tilt -90 in 0..270 becomes 270, the upper end, hence 1.0. Inverting swaps
    // the ends: 1 - 0.1666667 = 0.8333333.
    struct Case { Vector3D<float> target; float panLo, panHi, tiltLo, tiltHi; bool invertPan; double pan, tilt; };
    const Case cases[] = {
        { { 0, 1, 0 }, -270, 270, -135, 135, false, 0.1666667, 0.1666667 },
        { { 1, 0, 0 }, -270, 270, -135, 135, false, 0.3333333, 0.1666667 },
        { { 0, 0, -1 }, -270, 270, -135, 135, false, 0.3333333, 0.5 },
        { { 0, 1, 0 }, 0, 540, 0, 270, false, 0.3333333, 1.0 },
        { { 0, 1, 0 }, -270, 270, -135, 135, true, 0.8333333, 0.1666667 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (String (c.target.x) + " " + String (c.target.y) + " " + String (c.target.z));
        float pan = 0, tilt = 0, panValue = 0, tiltValue = 0;
        Tracker::computeAngles ({}, {}, c.target, pan, tilt);
        ASSERT_TRUE (Tracker::angleToValue (pan, c.panLo, c.panHi, c.invertPan, panValue));
        ASSERT_TRUE (Tracker::angleToValue (tilt, c.tiltLo, c.tiltHi, false, tiltValue));
        EXPECT_EQ (trackerSevenDigits (panValue), c.pan);
        EXPECT_EQ (trackerSevenDigits (tiltValue), c.tilt);
    }

    // Turned 90 degrees about z, the fixture sees a target on x where an unturned one sees -y.
    float pan = 0, tilt = 0, unturnedPan = 0, unturnedTilt = 0;
    Tracker::computeAngles ({}, { 0, 0, 90 }, { 1, 0, 0 }, pan, tilt);
    Tracker::computeAngles ({}, {}, { 0, -1, 0 }, unturnedPan, unturnedTilt);
    EXPECT_NEAR (pan, unturnedPan, 1e-3);
    EXPECT_NEAR (pan, 0.0f, 1e-3);
    EXPECT_NEAR (tilt, -90.0f, 1e-3);

    float v = 0;
    // 270 lies 90 above the range and -90 lies 90 below it; the result is that of -90: -90 / 180 =
    // -0.5. The value is not clamped and the call still returns true.
    ASSERT_TRUE (Tracker::angleToValue (270, 0, 180, false, v));
    EXPECT_EQ (trackerSevenDigits (v), -0.5) << "no whole turn brings it in: outside 0..1";
    // Far from 0 a float no longer changes by 360: whole turns at once.
    ASSERT_TRUE (Tracker::angleToValue (3.6e9f + 90.0f, -270, 270, false, v));
    EXPECT_GE (v, 0.0f);
    EXPECT_LE (v, 1.0f);
    ASSERT_TRUE (Tracker::angleToValue (-1.0e12f, -270, 270, false, v));
    EXPECT_GE (v, 0.0f);
    EXPECT_LE (v, 1.0f);
    // A range with equal ends (the unset one among them) gives no value.
    EXPECT_FALSE (Tracker::angleToValue (10, 0, 0, false, v));
    EXPECT_FALSE (Tracker::angleToValue (10, 45, 45, true, v));
}

TEST_F (TrackerTest, ShellStartStopAndTheChannels)
{
    auto* t = addTracker (1, 2, { 0, 1, 0 });
    EXPECT_EQ (t->niceName, "1 - New Tracker");
    EXPECT_EQ (TrackerManager::getInstance()->shortName, "tracker");
    EXPECT_FALSE (t->canBeDisabled);
    EXPECT_FALSE (t->isOnParam->savable);
    EXPECT_EQ (t->selection.niceName, "Selections");
    EXPECT_EQ (t->targetPosition->niceName, "Target position");
    EXPECT_EQ (stored (t, 1, "Pan"), -2.0f) << "nothing before a start";
    EXPECT_EQ (t->getNumDrivenChannels(), 0);

    t->start();
    EXPECT_EQ (t->getNumDrivenChannels(), 4) << "pan and tilt of both fixtures";
    EXPECT_TRUE (t->isOnParam->boolValue());
    EXPECT_EQ (trackerSevenDigits (stored (t, 1, "Pan")), 0.1666667);
    EXPECT_EQ (trackerSevenDigits (stored (t, 2, "Tilt")), 0.1666667);
    EXPECT_EQ (stored (t, 1, "Intensity"), -2.0f);

    // v + (t - v) x "Size" over what lower sources give.
    auto* pan = channel (1, "Pan");
    FakeProgrammer below;
    below.set (pan, 0.2f);
    t->sizeValue->setValue (0.5f);
    pan->updateVal (1000.0);
    // Stored 0.1666667 over 0.2 at half size gives 0.2 - 0.0166667 = 0.1833333. "Size" acts in the
    // channel's output; the stored value stays the full aim.
    EXPECT_NEAR (pan->outputValue.load(), 0.2f + (stored (t, 1, "Pan") - 0.2f) * 0.5f, 1e-6);

    // The target moves: recomputed at the next cycle.
    t->targetPosition->setVector (0, 0, -1);
    EXPECT_EQ (trackerSevenDigits (stored (t, 1, "Tilt")), 0.1666667);
    brain->runCycle();
    EXPECT_EQ (trackerSevenDigits (stored (t, 1, "Pan")), 0.3333333);
    EXPECT_EQ (trackerSevenDigits (stored (t, 1, "Tilt")), 0.5);

    t->stop();
    pan->updateVal (1000.0);
    EXPECT_FLOAT_EQ (pan->outputValue.load(), 0.2f);
    {
        const ScopedLock sl (pan->lock);
        EXPECT_TRUE (pan->getTrackers().isEmpty());
    }
    // below is a local and the channel outlives it, so it is taken off by hand before the test
    // ends.
    pan->removeProgrammer (&below);

    // A channel whose range has equal ends gets no value.
    setRange ("Tilt", 0, 0);
    t->start();
    // The tilt stored by the first run is gone as well: a restart doesn't carry it over when no
    // new value can be worked out.
    EXPECT_EQ (stored (t, 1, "Tilt"), -2.0f);
    EXPECT_NE (stored (t, 1, "Pan"), -2.0f);
    EXPECT_EQ (t->getNumDrivenChannels(), 2) << "the pans alone";
}

// "Invert output" and the enabled "Invert Channel" corrections of the first
// patch for the sub-fixture swap the range's ends, an even number cancelling.
TEST_F (TrackerTest, InversionByOutputAndPatchCorrections)
{
    auto* t = addTracker (1, 1, { 0, 1, 0 });
    auto* f = brain->getFixtureById (1);
    auto* patch = f->patchs.addItem (nullptr, var(), false);
    auto* pan = channel (1, "Pan");
    auto addCorrection = [&] (bool enabled, int subId)
    {
        auto* c = patch->corrections.addItem (nullptr, var(), false);
        c->subFixtureId->setValue (subId);
        c->channelType->setTargetContainer (channelType ("Pan"));
        c->invertChannel->setValue (true);
        c->enabled->setValue (enabled);
    };

    // Steps build on one another, so the number of swaps runs 0, 1, 2, 2, 2, 3. Odd numbers give 1
    // - 1/6 = 0.8333333, even ones 1/6.
    struct Step { const char* what; std::function<void()> change; double pan; };
    const Step steps[] = {
        { "none", [] {}, 0.1666667 },
        { "one correction", [&] { addCorrection (true, pan->subId); }, 0.8333333 },
        { "a second cancels it", [&] { addCorrection (true, pan->subId); }, 0.1666667 },
        { "a disabled one counts not", [&] { addCorrection (false, pan->subId); }, 0.1666667 },
        { "nor one for another sub-fixture", [&] { addCorrection (true, pan->subId + 5); }, 0.1666667 },
        { "Invert output", [&] { typeChannel ("Pan")->invertOutput->setValue (true); }, 0.8333333 },
    };
    for (auto& s : steps)
    {
        s.change();
        // From the second step on the tracker is already running; calling start again computes
        // with the new corrections without a stop in between.
        t->start();
        EXPECT_EQ (trackerSevenDigits (stored (t, 1, "Pan")), s.pan) << s.what;
        EXPECT_EQ (trackerSevenDigits (stored (t, 1, "Tilt")), 0.1666667) << s.what;
    }
}

// A moved fixture or a changed range recomputes the running trackers only.
TEST_F (TrackerTest, GeometryChangesRecomputeRunningTrackersOnly)
{
    auto* running = addTracker (1, 1, { 0, 1, 0 });
    auto* stopped = addTracker (1, 1, { 0, 1, 0 });
    running->start();
    // Started once so that it has stored values, then stopped. stop ends the driving but leaves
    // getValueFor its last value, which gives the test something to see unchanged.
    stopped->start();
    stopped->stop();
    brain->runCycle();
    const float before = stored (stopped, 1, "Pan");
    EXPECT_FLOAT_EQ (stored (running, 1, "Pan"), before);

    auto* f = brain->getFixtureById (1);
    f->position->setVector (1, 0, 0);      // the target now lies at -x of the fixture
    brain->runCycle();
    EXPECT_NE (stored (running, 1, "Pan"), before);
    EXPECT_FLOAT_EQ (stored (stopped, 1, "Pan"), before);

    f->position->setVector (0, 0, 0);
    f->rotation->setVector (0, 0, 90);
    brain->runCycle();
    EXPECT_NEAR (stored (running, 1, "Pan"), 180.0f / 540.0f, 1e-5) << "turned: pan -90, not -180";

    // Pan is still -90, now (-90 + 540) / 540. -450 would lie in this range too, but an angle that
    // already fits is kept unshifted.
    setRange ("Pan", -540, 0);
    brain->runCycle();
    EXPECT_NEAR (stored (running, 1, "Pan"), 450.0f / 540.0f, 1e-5);
    EXPECT_FLOAT_EQ (stored (stopped, 1, "Pan"), before);
}

TEST_F (TrackerTest, SizeAutoStartAndLoadedData)
{
    auto* t = addTracker (1, 1);
    // Leaving 0 starts the tracker and reaching 0 stops it; a move between two sizes above 0 does
    // neither.
    struct Step { float size; bool running; };
    const Step steps[] = { { 0.0f, false }, { 0.3f, true }, { 0.0f, false }, { 0.3f, true } };
    for (auto& s : steps)
    {
        t->sizeValue->setValue (s.size);
        EXPECT_EQ (t->isRunning(), s.running) << "size " << s.size;
    }
    t->stopBtn->trigger();
    t->sizeValue->setValue (0.6f);
    EXPECT_FALSE (t->isRunning()) << "the last size was 0.3, not 0";

    for (float saved : { 0.5f, 1.0f })
    {
        // Auto start is off while the size is set, so that this leaves the running state alone,
        // and on again before saving, so that the data carries it as on. Loading a size above 0
        // must then not count as leaving 0.
        const var data = [&] { t->autoStartAndStop->setValue (false); t->sizeValue->setValue (saved);
                               t->autoStartAndStop->setValue (true); return t->getJSONData(); }();
        auto* loaded = TrackerManager::getInstance()->addItemFromJSON (data, false);
        ASSERT_NE (loaded, nullptr);
        EXPECT_FALSE (loaded->isRunning()) << "saved size " << saved;
        EXPECT_FLOAT_EQ (loaded->sizeValue->floatValue(), saved);
    }
}

TEST_F (TrackerTest, ActionsAndTheAxis)
{
    auto* t = addTracker (1, 1, { 1, 2, 3 });
    const int id = t->id->intValue();
    std::unique_ptr<TrackerAction> toggle (makeTrackerAction (TrackerAction::TOGGLE, id)),
        axis (makeTrackerAction (TrackerAction::AXIS, id)), size (makeTrackerAction (TrackerAction::SIZE, id));

    // A toggle acts on the 1 of a press and ignores the 0 of a release, so press, release, press
    // gives on, on, off.
    toggle->setValue (1, "", 0, false);
    EXPECT_TRUE (t->isRunning());
    toggle->setValue (0, "", 0, false);
    EXPECT_TRUE (t->isRunning());
    toggle->setValue (1, "", 0, false);
    EXPECT_FALSE (t->isRunning());

    // Data 1 picks y, as the checks show: -5 + 0.75 x 10 = 2.5 goes there, while x and z stay.
    // getValue turns the position back into a share: (2.5 + 5) / 10 = 0.75.
    dynamic_cast<EnumParameter*> (axis->param ("Axis"))->setValueWithData (1);
    axis->param ("Range")->setValue (var (Array<var> { -5.0, 5.0 }));
    axis->setValue (0.75, "", 0, false);
    auto p = t->targetPosition->getVector();
    EXPECT_FLOAT_EQ (p.x, 1.0f);
    EXPECT_FLOAT_EQ (p.y, 2.5f);
    EXPECT_FLOAT_EQ (p.z, 3.0f);
    EXPECT_DOUBLE_EQ ((double) axis->getValue(), 0.75);
    // With the last argument true, 0.1 x 10 = 1 is added to the 2.5 already there.
    axis->setValue (0.1, "", 0, true);
    EXPECT_FLOAT_EQ (t->targetPosition->getVector().y, 3.5f) << "relative: the share of the range added";

    // A range of no width has no share to report, so getValue gives 0 rather than a division by
    // zero.
    axis->param ("Range")->setValue (var (Array<var> { 0.0, 0.0 }));
    EXPECT_DOUBLE_EQ ((double) axis->getValue(), 0.0);

    size->setValue (0.98, "fader", 0, false);
    EXPECT_FLOAT_EQ (t->sizeValue->floatValue(), 0.98f);
    // The size is kept as a float, so it comes back as (double) 0.98f, which is not the same
    // number as the double 0.98.
    EXPECT_DOUBLE_EQ ((double) size->getValue(), (double) 0.98f);
}

// The console's OSC commands on a real tracker: aimed at (0, 1, 0) pan and
// tilt give DMX 43 and 43, at (0, 0, -1) 85 and 128.
TEST_F (TrackerTest, OSCCommandsStartAndAimTheTracker)
{
    auto* t = addTracker (1, 1);
    auto* input = UserInputManager::getInstance();
    input->setCommandTargets (OSCCommandTargets::createForConsole());
    const auto send = [input] (const String& address, std::vector<float> args = {})
    {
        OSCMessageData message (address);
        for (float a : args)
            message.add (OSCArg::fromFloat (a));
        input->processMessage (message, "remote");
    };
    const auto dmx = [this] (const String& type)
    {
        auto* c = channel (1, type);
        c->updateVal (1000.0);
        // Half-way cases decide here: 1/6 of 255 is 42.5 and rounds to 43, 127.5 rounds to 128,
        // while a third of 255 is 85.
        return (int) std::round ((double) c->outputValue.load() * 255.0);   // as the output rounds
    };

    send ("/tracker/1/start");
    EXPECT_TRUE (t->isRunning());
    send ("/tracker/1/xyz", { 0, 1, 0 });
    brain->runCycle();
    EXPECT_EQ (dmx ("Pan"), 43);
    EXPECT_EQ (dmx ("Tilt"), 43);
    send ("/tracker/1/xyz", { 0, 0, -1 });
    brain->runCycle();
    EXPECT_EQ (dmx ("Pan"), 85);
    EXPECT_EQ (dmx ("Tilt"), 128);
    send ("/tracker/1/size", { 0.5f });
    EXPECT_FLOAT_EQ (t->sizeValue->floatValue(), 0.5f);

    Task task;
    Task::applyAction (&task, "tracker", 1, "toggle", 1.0, -1);
    EXPECT_FALSE (t->isRunning());
    // Started anew, as the toggle left it stopped and the stop command would otherwise prove
    // nothing.
    send ("/tracker/1/start");
    send ("/tracker/1/stop");
    EXPECT_FALSE (t->isRunning());
}
