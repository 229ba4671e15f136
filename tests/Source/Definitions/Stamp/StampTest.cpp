/*
 * Checks stamps on two fixtures: a stamp samples the video pixel under each fixture's layout
 * position and a mapping turns one colour component into a channel value. Tests place fixtures,
 * add mappings, hand in frames and start the stamp, then read the value a channel gets from a
 * given incoming level. Time is clockMs, which tests advance themselves, so fades have exact
 * values. After a change of place, layout or mapping on a running stamp, update must run before
 * the new state can be read; it also ends a finished fade-out.
 */
#include "StampWorld.h"
#include "Definitions/Stamp/StampAction.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // Google Test builds a new object for each test, so each one begins with its own two-fixture
    // rig.
    struct StampTest : public ::testing::Test, public StampWorld
    {
        StampTest() : StampWorld (2) {}
    };

    const uint32 stampTestBGRA = NDIVideoFrame::makeFourCC ('B', 'G', 'R', 'A');
}

TEST_F (StampTest, ParametersChildrenAndNameOfANewStamp)
{
    auto* s = StampManager::getInstance()->addItem (nullptr, var(), false);
    // From "ID" on: the item's own switch comes before it.
    StringArray names;
    // Collecting starts at "ID" and then takes everything after it, because names is no longer
    // empty. Order and spelling are compared exactly, so a new or moved parameter must be entered
    // in the expected list too.
    for (auto* c : s->controllables)
        if (c->niceName == "ID" || ! names.isEmpty())
            names.add (c->niceName);
    const StringArray expected { "ID", "Name", "Layer", "NDI Source", "Layout ID", "Video position", "Video size", "is ON",
                                 "Start", "Stop", "Auto Start / Stop", "Size", "Flash", "Fade in", "Fade out", "Solo pool" };
    EXPECT_EQ (names, expected);

    EXPECT_EQ (s->niceName, "1 - New Stamp");
    EXPECT_EQ (s->layoutId->intValue(), 0);
    EXPECT_EQ (s->videoSize->getValue(), var (Array<var> { 1.0, 1.0 }));
    // Whether a stamp runs is not stored with the project.
    EXPECT_FALSE (s->isOnParam->savable);
    // Before the first frame the picture is 10 x 10.
    EXPECT_EQ (s->getImageBounds(), Rectangle<int> (10, 10));
    ASSERT_EQ (s->controllableContainers.size(), 2);
    EXPECT_EQ (s->controllableContainers[0]->niceName, "Selections");
    EXPECT_EQ (s->controllableContainers[1]->niceName, "PixelMappings");
    EXPECT_EQ (brain->getStampById (1), s);

    // A second stamp takes the next ID; asking for a taken ID swaps the two.
    auto* t = StampManager::getInstance()->addItem (nullptr, var(), false);
    EXPECT_EQ (t->id->intValue(), 2);
    // ID 1 belongs to s, so t gets 1 and s gets 2. The name of s follows its new ID and the list
    // is put back in ID order, which makes t the first item.
    t->id->setValue (1);
    EXPECT_EQ (brain->getStampById (1), t);
    EXPECT_EQ (brain->getStampById (2), s);
    EXPECT_EQ (s->niceName, "2 - New Stamp");
    EXPECT_EQ (StampManager::getInstance()->items.getFirst(), t);
}

TEST_F (StampTest, MappingDefaultsModeDisplayAndCopyBetweenStamps)
{
    auto* s = addStamp();
    auto* m = s->mappings.addItem (nullptr, var(), false);
    EXPECT_EQ (m->getComponent(), StampMapping::luma);
    EXPECT_EQ (m->getChannelType(), nullptr);
    EXPECT_EQ (m->getMode(), StampMapping::relative);
    EXPECT_TRUE (m->baseValue->hideInEditor);
    EXPECT_EQ (m->inputRange->getValue(), var (Array<var> { 0.0, 1.0 }));
    EXPECT_EQ (m->outputRange->getValue(), var (Array<var> { 0.0, 1.0 }));

    // The base value is shown in the editor for absolute mode and hidden again for relative, which
    // does not use it.
    m->stampMode->setValueWithData ("absolute");
    EXPECT_FALSE (m->baseValue->hideInEditor);
    m->stampMode->setValueWithData ("relative");
    EXPECT_TRUE (m->baseValue->hideInEditor);

    // The number is the component's enum value, which differs from the order of the list: Luma is
    // 3, after the three colours.
    const std::vector<std::pair<String, int>> components { { "Luma", 3 }, { "Red", 0 }, { "Green", 1 }, { "Blue", 2 } };
    for (auto& [key, data] : components)
    {
        m->pixelValue->setValueWithKey (key);
        EXPECT_EQ ((int) m->getComponent(), data) << key;
    }

    // The item's copy form pastes into another stamp's list.
    m->channelType->setTargetContainer (channelType ("Green"));
    // Values other than the defaults, so that the checks on the pasted item show they came across
    // with the copy.
    m->outputRange->setPoint (0, -1);
    auto* other = addStamp();
    var data = m->getJSONData();
    // The item's own data does not carry what the paste is given here: its type string, added
    // under "itemType".
    data.getDynamicObject()->setProperty ("itemType", m->getTypeString());
    const auto pasted = other->mappings.pasteItemsFromData (data, false);
    ASSERT_EQ (pasted.size(), 1);
    EXPECT_EQ (pasted[0]->getChannelType(), channelType ("Green"));
    EXPECT_EQ (pasted[0]->outputRange->getValue(), var (Array<var> { 0.0, -1.0 }));
}

// Layout (0, 0) with size (2, 2): left/bottom edges in, right/top edges out;
// x grows to the right and y is 1 at the bottom.
TEST_F (StampTest, RectangleTestOnTheLayoutPositions)
{
    auto* s = addStamp();
    addMapping (s, "Intensity");

    // The expected pixel is a fraction of the picture, not a column and row. For (0.5, 0.5) the
    // rectangle runs from -1 to 1, so x = 1.5 / 2 = 0.75 and y = 1 - 0.75 = 0.25. At (1, 0) x
    // would be 1, which is already outside, and a size of 0 contains nothing.
    struct Case { Point<float> at, size; bool inside; Point<float> pixel; };
    const std::vector<Case> cases {
        { { -1.0f, -1.0f }, { 2, 2 }, true,  { 0.0f, 1.0f } },
        { { 0.0f, 0.0f },   { 2, 2 }, true,  { 0.5f, 0.5f } },
        { { 0.5f, 0.5f },   { 2, 2 }, true,  { 0.75f, 0.25f } },
        { { 1.0f, 0.0f },   { 2, 2 }, false, {} },
        { { 0.0f, 1.0f },   { 2, 2 }, false, {} },
        { { -1.5f, 0.0f },  { 2, 2 }, false, {} },
        { { 0.0f, 0.0f },   { 0, 0 }, false, {} },
    };
    for (auto& c : cases)
    {
        place (1, c.at);
        s->videoSize->setPoint (c.size.x, c.size.y);
        // The stamp is not started here, so its data is computed directly. That is enough for the
        // number of driven channels below.
        s->computeData();
        Point<float> pixel;
        const bool placed = s->getPixelPosition (sub (1), pixel);
        EXPECT_EQ (placed, c.inside) << c.at.toString();
        if (placed && c.inside)
        {
            EXPECT_FLOAT_EQ (pixel.x, c.pixel.x) << c.at.toString();
            EXPECT_FLOAT_EQ (pixel.y, c.pixel.y) << c.at.toString();
        }
        // One mapping and one placed fixture: a single channel inside, none outside.
        EXPECT_EQ (s->getNumDrivenChannels(), c.inside ? 1 : 0) << c.at.toString();
    }
}

TEST_F (StampTest, BlackBeforeTheFirstFrame)
{
    auto* s = addStamp();
    addMapping (s, "Intensity", "Luma");
    place (1, { 0, 0 });
    s->start (0);
    // A new mapping is relative and black adds 0, so the incoming 0.3 passes through unchanged.
    EXPECT_FLOAT_EQ (apply (s, 1, "Intensity", 0.3f), 0.3f);
}

// One uniform frame under the fixture; what a mapping makes of it.
TEST_F (StampTest, ComponentsRangesAndModes)
{
    auto* s = addStamp();
    place (1, { 0, 0 });
    auto* m = addMapping (s, "Intensity");

    // Relative adds the mapped pixel times the size to the incoming level: 0.25 + 0.5 x 1 = 0.75.
    // Attracted moves the incoming level towards the mapped pixel by the size: 0.8 + (1 - 0.8) x
    // 0.5 = 0.9. Absolute drops the incoming level; at size 0 it gives the base plus the start of
    // the output range, 0.2 + 0.1 = 0.3.
    struct Case
    {
        const char* name;
        uint8 r, g, b, a;
        const char* component;
        const char* mode;
        Point<float> in, out;
        float base, size, incoming, expected;
    };
    // Input below the range is held at its start: 64 / 255 is about 0.25, which gives 0 for 0.5-1.
    // With equal ends the range becomes a step at 0.5: 100 / 255 = 0.39 gives 0 and 128 / 255 =
    // 0.502 gives 1. The result itself is not limited to 0-1, as 0.8 - 1 = -0.2 shows.
    const std::vector<Case> cases {
        { "alpha 0 reads black",       255, 255, 255, 0,   "Luma",  "relative",  { 0, 1 },       { 0, 1 }, 0.0f, 1.0f, 0.2f, 0.2f },
        { "luma is the largest",       51, 230, 128, 255,  "Luma",  "relative",  { 0, 1 },       { 0, 1 }, 0.0f, 1.0f, 0.0f, 230.0f / 255.0f },
        { "green",                     51, 230, 128, 255,  "Green", "relative",  { 0, 1 },       { 0, 1 }, 0.0f, 1.0f, 0.0f, 230.0f / 255.0f },
        { "blue",                      51, 230, 128, 255,  "Blue",  "relative",  { 0, 1 },       { 0, 1 }, 0.0f, 1.0f, 0.0f, 128.0f / 255.0f },
        { "input 0.5-1, 0.25 gives 0", 64, 0, 0, 255,      "Red",   "relative",  { 0.5f, 1 },    { 0, 1 }, 0.0f, 1.0f, 0.0f, 0.0f },
        { "input 0.5-1, 1 gives 1",    255, 0, 0, 255,     "Red",   "relative",  { 0.5f, 1 },    { 0, 1 }, 0.0f, 1.0f, 0.0f, 1.0f },
        { "relative at size 0.5",      255, 0, 0, 255,     "Red",   "relative",  { 0, 1 },       { 0, 1 }, 0.0f, 0.5f, 0.25f, 0.75f },
        { "relative subtracts",        255, 0, 0, 255,     "Red",   "relative",  { 0, 1 },       { 0, -1 }, 0.0f, 1.0f, 0.8f, -0.2f },
        { "absolute at size 0",        255, 0, 0, 255,     "Red",   "absolute",  { 0, 1 },       { 0.1f, 1 }, 0.2f, 0.0f, 0.9f, 0.3f },
        { "attracted",                 255, 0, 0, 255,     "Red",   "attracted", { 0, 1 },       { 0, 1 }, 0.0f, 0.5f, 0.8f, 0.9f },
        { "equal ends below",          100, 0, 0, 255,     "Red",   "relative",  { 0.5f, 0.5f }, { 0, 1 }, 0.0f, 1.0f, 0.0f, 0.0f },
        { "equal ends at",             128, 0, 0, 255,     "Red",   "relative",  { 0.5f, 0.5f }, { 0, 1 }, 0.0f, 1.0f, 0.0f, 1.0f },
    };
    // Started once for all cases; each case then sets every value it depends on, so none is left
    // over from the case before.
    s->start (0);
    for (auto& c : cases)
    {
        s->videoFrameReceived (StampTestFrame (5, 3, c.r, c.g, c.b, c.a).frame());
        m->pixelValue->setValueWithKey (c.component);
        m->stampMode->setValueWithData (c.mode);
        m->inputRange->setPoint (c.in.x, c.in.y);
        m->outputRange->setPoint (c.out.x, c.out.y);
        m->baseValue->setValue (c.base);
        // With the automatic start and stop on, the case with size 0 would stop the stamp.
        s->autoStartAndStop->setValue (false);
        s->sizeValue->setValue (c.size);
        s->update (clockMs);   // the mapping changed: rebuilt in the cycle
        EXPECT_NEAR (apply (s, 1, "Intensity", c.incoming), c.expected, 1e-5) << c.name;
    }
    EXPECT_EQ (s->getImageBounds(), Rectangle<int> (5, 3));
}

TEST_F (StampTest, FrameCopyHonoursStridesAndStraightAlpha)
{
    auto* s = addStamp();
    place (1, { -1, -1 });   // bottom-left: the last row, column 0
    place (2, { 0, 0 });     // centre: row 1, column 2
    addMapping (s, "Red", "Red");
    s->start (0);

    // Rows padded to 32 bytes; each row its own red, the padding full red.
    StampTestFrame padded (5, 3, 0, 0, 0, 255, 32);
    // A row uses 5 x 4 = 20 of its 32 bytes. A copy that took rows as 20 bytes apart would look
    // for row 1, column 2 at byte 28, inside the padding, and read full red instead of 80.
    std::fill (padded.bytes.begin(), padded.bytes.end(), (uint8) 255);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            padded.set (x, y, (uint8) (40 * (y + 1)), 0, 0);
    s->videoFrameReceived (padded.frame());
    // Rows hold 40, 80 and 120. The bottom edge has y = 1, which must land on the last row, 2, and
    // not on a row 3.
    EXPECT_NEAR (apply (s, 1, "Red"), 120.0f / 255.0f, 1e-5);
    EXPECT_NEAR (apply (s, 2, "Red"), 80.0f / 255.0f, 1e-5);

    // Half-transparent red reads as its colour, not brighter.
    s->videoFrameReceived (StampTestFrame (5, 3, 100, 0, 0, 128).frame());
    // Dividing the colour by its alpha would give about 199 instead of 100. The tolerance of two
    // steps leaves room for rounding when alpha is not 255.
    EXPECT_NEAR (apply (s, 2, "Red"), 100.0f / 255.0f, 2.0f / 255.0f);

    // BGRX ignores the fourth byte; other formats change nothing.
    s->videoFrameReceived (StampTestFrame (5, 3, 200, 0, 0, 0).frame (NDIVideoFrame::makeFourCC ('B', 'G', 'R', 'X')));
    // Read as BGRA, a fourth byte of 0 would make this pixel black.
    EXPECT_NEAR (apply (s, 2, "Red"), 200.0f / 255.0f, 1e-5);
    s->videoFrameReceived (StampTestFrame (7, 3, 10, 0, 0).frame (NDIVideoFrame::makeFourCC ('U', 'Y', 'V', 'Y')));
    // The refused frame was 7 wide with red 10: neither its colour nor its size may replace the
    // picture already held.
    EXPECT_NEAR (apply (s, 2, "Red"), 200.0f / 255.0f, 1e-5);
    EXPECT_EQ (s->getImageBounds(), Rectangle<int> (5, 3));

    // A stride shorter than the width gives what the lines hold.
    StampTestFrame shortLines (4, 2, 90, 0, 0, 255, 8);
    // Four pixels need 16 bytes but a line has 8. The picture still takes the frame's stated size.
    s->videoFrameReceived (shortLines.frame (stampTestBGRA));
    EXPECT_EQ (s->getImageBounds(), Rectangle<int> (4, 2));
}

TEST_F (StampTest, FadesFromTheLevelReached)
{
    auto* s = addStamp();
    place (1, { 0, 0 });
    addMapping (s, "Intensity", "Red");
    s->videoFrameReceived (StampTestFrame (3, 3, 255, 0, 0).frame());

    // One second into a fade-out of four leaves 1 - 1/4 = 0.75.
    s->start (0);
    s->stop (4);
    clockMs += 1000;
    EXPECT_NEAR (apply (s, 1, "Intensity"), 0.75f, 1e-4);
    // The fade-in goes on from 0.75 at the speed of a whole two-second fade, 0.5 per second. After
    // 250 ms it is at 0.875 and after 500 ms at 1, so the remaining quarter takes a quarter of the
    // time.
    s->start (2);
    EXPECT_NEAR (apply (s, 1, "Intensity"), 0.75f, 1e-4);
    clockMs += 250;
    EXPECT_NEAR (apply (s, 1, "Intensity"), 0.875f, 1e-4);
    clockMs += 250;
    EXPECT_NEAR (apply (s, 1, "Intensity"), 1.0f, 1e-4);

    // A fade-out ends with the stamp leaving its channels in the cycle.
    s->fadeOutTime->setValue (2.0f);
    // A negative time means the stamp's own "Fade out", here two seconds.
    s->stop (-1);
    clockMs += 1000;
    s->update (clockMs);
    EXPECT_TRUE (s->isOn);
    EXPECT_NEAR (apply (s, 1, "Intensity"), 0.5f, 1e-4);
    // One millisecond past the end of the fade. The stamp counts as on while it fades, and it is
    // this update that turns it off.
    clockMs += 1001;
    s->update (clockMs);
    EXPECT_FALSE (s->isOn);
    EXPECT_FALSE (lists (channel (1, "Intensity"), s));
}

TEST_F (StampTest, RunningStampRebuildsWhenItsPlaceOrTheLayoutChanges)
{
    auto* s = addStamp();
    place (1, { 0, 0 });
    addMapping (s, "Intensity");
    s->start (0);
    ASSERT_TRUE (lists (channel (1, "Intensity"), s));

    // The fixture's path moves out of the rectangle: the layout moved its positions.
    place (1, { 1, 0 });
    // (1, 0) is on the right edge, which counts as outside, so the running stamp gives the channel
    // up.
    s->update (clockMs);
    EXPECT_EQ (s->getNumDrivenChannels(), 0);
    EXPECT_FALSE (lists (channel (1, "Intensity"), s));

    // The rectangle follows it.
    s->videoPosition->setPoint (1, 0);
    // The rectangle now runs from 0 to 2 in x and holds the fixture again.
    s->update (clockMs);
    EXPECT_EQ (s->getNumDrivenChannels(), 1);

    s->videoSize->setPoint (0, 0);
    s->update (clockMs);
    EXPECT_EQ (s->getNumDrivenChannels(), 0);

    s->videoSize->setPoint (2, 2);
    // The size would hold the fixture again, yet the count stays 0 until a layout that exists is
    // set.
    s->layoutId->setValue (7);   // no such layout: kept as it was
    s->update (clockMs);
    EXPECT_EQ (s->getNumDrivenChannels(), 0);
    s->layoutId->setValue (layout->id->intValue());
    s->update (clockMs);
    EXPECT_EQ (s->getNumDrivenChannels(), 1);

    // Two mappings on one channel apply in list order.
    addMapping (s, "Intensity", "Red", "absolute")->baseValue->setValue (0.4f);
    // No frame has arrived, so red is 0: the relative mapping leaves 0.9 as it is, then the
    // absolute one replaces it with its base, 0.4.
    s->update (clockMs);
    EXPECT_EQ (s->getNumMappingsFor (channel (1, "Intensity")), 2);
    EXPECT_NEAR (apply (s, 1, "Intensity", 0.9f), 0.4f, 1e-5);
}

// Two absolute stamps on one layer and one channel: the one started last is
// at the end of the channel's list and sets the value, also when it was
// already running.
TEST_F (StampTest, AStampStartedAgainBecomesTheLatestOnItsChannels)
{
    place (1, { 0, 0 });
    auto* first = addStamp();
    auto* second = addStamp();
    // Without a frame the pixel adds nothing, so each stamp sets exactly its base value and the
    // result tells which one came last.
    addMapping (first, "Intensity", "Red", "absolute")->baseValue->setValue (0.2f);
    addMapping (second, "Intensity", "Red", "absolute")->baseValue->setValue (0.7f);
    auto* ch = channel (1, "Intensity");
    ASSERT_NE (ch, nullptr);

    const auto listed = [ch]
    {
        // The lambda returns by value, so the list is copied while the lock is held and can be
        // read after it is released.
        const ScopedLock sl (ch->lock);
        return ch->getStamps();
    };
    const auto computed = [&]
    {
        // Both stamps are locked around the channel's update, as for an engine cycle, and unlocked
        // in reverse order.
        first->lockForCycle();
        second->lockForCycle();
        ch->updateVal (clockMs);
        second->unlockAfterCycle();
        first->unlockAfterCycle();
        return ch->outputValue.load();
    };

    // The steps build on each other: each one starts from the order the previous one left, so they
    // cannot be rearranged. The last step shows that a flash on a running stamp does not move it
    // to the end, unlike a start.
    struct Step { const char* what; std::function<void()> act; int numListed; Stamp* latest; float value; };
    const std::vector<Step> steps {
        { "first started",                [&] { first->start (0); },             1, first,  0.2f },
        { "second started",               [&] { second->start (0); },            2, second, 0.7f },
        { "first started again",          [&] { first->start (0); },             2, first,  0.2f },
        { "second's \"Start\" while on",  [&] { second->startBtn->trigger(); }, 2, second, 0.7f },
        { "first again, with a fade",     [&] { first->start (2); },             2, first,  0.2f },
        { "second flashed while on",      [&] { second->flash (true); },         2, first,  0.2f },
    };
    for (auto& step : steps)
    {
        step.act();
        const auto stamps = listed();
        // This stops the test on a wrong count, before the last entry is looked at.
        ASSERT_EQ (stamps.size(), step.numListed) << step.what;
        EXPECT_EQ (stamps.getLast(), step.latest) << step.what;
        clockMs += 5000;   // past any fade
        EXPECT_NEAR (computed(), step.value, 1e-5) << step.what;
    }
}

TEST_F (StampTest, FixturesDeletedOrRetypedUnderARunningStamp)
{
    auto* s = addStamp();
    place (1, { 0, 0 });
    place (2, { -0.5f, -0.5f });
    addMapping (s, "Intensity");
    addMapping (s, "Red", "Red");
    s->start (0);
    // Two fixtures with two mapped channels each.
    ASSERT_EQ (s->getNumDrivenChannels(), 4);

    FixtureManager::getInstance()->removeItem (brain->getFixtureById (1), false);
    // No update comes first: the stamp must have let go of the channels by the time the fixture is
    // removed.
    EXPECT_EQ (s->getNumDrivenChannels(), 2);

    // Re-typed: its channels are replaced by those of the new type.
    auto* other = addTypeWith ("Dimmer", { "Intensity" });
    brain->getFixtureById (2)->devTypeParam->setTargetContainer (other);
    // The old channels are dropped at once, and the new type's channel is not yet driven.
    EXPECT_EQ (s->getNumDrivenChannels(), 0);

    s->stop (0);
    EXPECT_FALSE (s->isOn);
    s->start (0);
    // The new start looks the channels up again. The type has no "Red", so one of the two mappings
    // finds nothing.
    EXPECT_EQ (s->getNumDrivenChannels(), 1);
    EXPECT_TRUE (lists (channel (2, "Intensity"), s));
}

TEST_F (StampTest, AutoStartFlashSwopAndDestruction)
{
    auto* s = addStamp();
    place (1, { 0, 0 });
    addMapping (s, "Intensity", "Red");
    s->videoFrameReceived (StampTestFrame (3, 3, 255, 0, 0).frame());

    // "Size" from 0 starts without fade; back to 0 stops at once.
    s->sizeValue->setValue (0.0f);
    s->sizeValue->setValue (0.3f);
    EXPECT_TRUE (s->isOn);
    EXPECT_NEAR (apply (s, 1, "Intensity"), 0.3f, 1e-5);
    s->sizeValue->setValue (0.0f);
    EXPECT_FALSE (s->isOn);

    // A flash runs at "Flash"; its release fades out what only it started.
    s->sizeValue->setValue (0.2f);
    // Setting the size has just started the stamp by itself. It is killed so that the flash alone
    // turns it on.
    s->kill();
    s->fadeOutTime->setValue (2.0f);
    s->flash (true);
    // The flash level of 1 replaces the size of 0.2 while the flash is held.
    EXPECT_NEAR (apply (s, 1, "Intensity"), 1.0f, 1e-5);
    s->flash (false);
    EXPECT_TRUE (s->isOn);
    clockMs += 1000;
    // After the release the size counts again: halfway through the two-second fade, 0.2 x 0.5 =
    // 0.1.
    EXPECT_NEAR (apply (s, 1, "Intensity"), 0.1f, 1e-4);
    s->kill();

    // A start by the user is remembered, so the release returns to the size of 0.2 and does not
    // fade out.
    s->userStart (0);
    s->flash (true);
    s->flash (false);
    EXPECT_TRUE (s->isOn);
    EXPECT_NEAR (apply (s, 1, "Intensity"), 0.2f, 1e-5);

    // Destroyed while swopping: it leaves the swop list and its channels.
    s->flash (true, true);
    EXPECT_TRUE (brain->isSwopped (s));
    // Fetched before the stamp goes, as the channel outlives it and is checked afterwards.
    auto* ch = channel (1, "Intensity");
    StampManager::getInstance()->removeItem (s, false);
    EXPECT_EQ (brain->getStampById (1), nullptr);
    const ScopedLock sl (ch->lock);
    EXPECT_TRUE (ch->getStamps().isEmpty());
}

TEST_F (StampTest, ActionsDriveTheStampFoundByID)
{
    auto* s = addStamp();
    place (1, { 0, 0 });
    s->fadeInTime->setValue (1.0f);

    // Builds an action of the given type aimed at stamp 1. The var owns the parameter object, the
    // unique_ptr the action.
    auto make = [] (int type)
    {
        var params (new DynamicObject());
        params.getDynamicObject()->setProperty ("actionType", type);
        auto* a = new StampAction (params);
        a->param ("Stamp ID")->setValue (1);
        return std::unique_ptr<StampAction> (a);
    };

    auto start = make (StampAction::START);
    auto* forced = start->param ("Force fade");
    ASSERT_NE (forced, nullptr);
    // While "Force fade" is disabled, the stamp's own fade-in of 1 s applies. Once enabled, its 3
    // s take over, giving the 3000 ms below.
    EXPECT_FALSE (forced->enabled);
    // Half a press does not trigger; the full 1.0 does.
    start->setValueInternal (0.5, "midi", 0, false);
    EXPECT_FALSE (s->isOn);
    start->setValueInternal (1.0, "midi", 0, false);
    EXPECT_TRUE (s->isOn);
    EXPECT_DOUBLE_EQ (s->fadeInEnd - s->fadeInStart, 1000.0);
    s->kill();
    forced->setEnabled (true);
    forced->setValue (3.0f);
    start->setValueInternal (1.0, "midi", 0, false);
    EXPECT_DOUBLE_EQ (s->fadeInEnd - s->fadeInStart, 3000.0);

    // Started by the action: a flash release leaves it on.
    auto flash = make (StampAction::FLASH);
    flash->setValueInternal (1.0, "midi", 0, false);
    EXPECT_TRUE (s->isFlashing());
    flash->setValueInternal (0.0, "midi", 0, false);
    EXPECT_FALSE (s->isFlashing());
    EXPECT_TRUE (s->isOn);

    auto swop = make (StampAction::SWOP);
    swop->setValueInternal (1.0, "midi", 0, false);
    EXPECT_TRUE (s->isSwopping());
    // A value of 0.5 already counts as the release.
    swop->setValueInternal (0.5, "midi", 0, false);
    EXPECT_FALSE (s->isSwopping());

    // A long fade-out, so that a stamp found off without the clock moving shows the fade was
    // skipped.
    s->fadeOutTime->setValue (5.0f);
    auto instant = make (StampAction::STOP_INSTANT);
    instant->setValueInternal (1.0, "midi", 0, false);
    EXPECT_FALSE (s->isOn);

    auto toggle = make (StampAction::TOGGLE);
    toggle->setValueInternal (1.0, "midi", 0, false);
    EXPECT_TRUE (s->isOn);
    // The release does not toggle a second time.
    toggle->setValueInternal (0.0, "midi", 0, false);
    EXPECT_TRUE (s->isOn);

    // Size: the fader that moved it last follows; another must pick it up within 0.05.
    auto size = make (StampAction::SIZE);
    s->autoStartAndStop->setValue (false);
    s->sizeValue->setValue (0.98f);   // from the inspector: no origin
    // 1.0 is 0.02 away from 0.98, so faderA picks the size up. It may then jump to 0.7, since it
    // moved the size last.
    size->setValueInternal (1.0, "faderA", 0, false);
    EXPECT_FLOAT_EQ (s->sizeValue->floatValue(), 1.0f);
    size->setValueInternal (0.7, "faderA", 1, false);
    EXPECT_FLOAT_EQ (s->sizeValue->floatValue(), 0.7f);
    // faderB is 0.5 away and is ignored; at 0.68 it is 0.02 away and takes over.
    size->setValueInternal (0.2, "faderB", 0, false);
    EXPECT_FLOAT_EQ (s->sizeValue->floatValue(), 0.7f);
    size->setValueInternal (0.68, "faderB", 0, false);
    EXPECT_FLOAT_EQ (s->sizeValue->floatValue(), 0.68f);
    // The size is held as a float, and 0.68f widened to double is not the double 0.68, hence the
    // cast.
    EXPECT_DOUBLE_EQ ((double) size->getValue(), (double) 0.68f);
    // A start action gives no value as feedback, while the size action returns the stamp's size.
    EXPECT_TRUE (start->getValue().isVoid());

    // No stamp under the ID: nothing, and no feedback.
    size->param ("Stamp ID")->setValue (9);
    size->setValueInternal (0.1, "faderA", 0, false);
    EXPECT_FLOAT_EQ (s->sizeValue->floatValue(), 0.68f);
    EXPECT_TRUE (size->getValue().isVoid());
}
