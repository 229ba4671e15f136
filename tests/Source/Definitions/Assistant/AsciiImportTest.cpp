/*
 * Imports small ASCII shows and checks the fixtures, types, cues, presets, groups and log lines
 * that result. Most tests pass the text of a show to import and then look the objects up again
 * through the managers; tests about bytes, encodings or size write a file of their own. Levels of
 * a cue are compared as one string, such as "1=1.000 2=0.500". The later tests cover what must
 * stay unchanged: refused lines and files, undo and redo, and repeated imports into the same show.
 */
#include "AsciiImportWorld.h"
#include "Definitions/Assistant/AsciiLine.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Fixture/FixturePatchCorrection.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"
#include <unistd.h>

using namespace juce;
using namespace lumivar::test;

// A USITT show as the 1992 text describes it: a patch page of (channel,
// address, level) triples, cues with up times and channel levels.
static const char* asciiImportUsittShow = R"(IDENT 3:0
MANUFACTURER Test
CONSOLE Test
CLEAR ALL
PATCH 1 1 1 0 2 2 0
CUE 1
UP 1:30
CHAN 1@FL 2@50
CUE 2
CHAN 1@0
ENDDATA
)";

// The patch line has two triples after its page number, (1, 1, 0) and (2, 2, 0), so each fixture
// ID equals its address, and the loop below uses that.
TEST_F (AsciiImportTest, UsittShowGivesTheMainCuelistItsCuesTimesLevelsAndPatch)
{
    import (asciiImportUsittShow);

    auto* main = cuelist (1);
    ASSERT_NE (main, nullptr);
    EXPECT_EQ (main->userName->stringValue(), "ASCII Cuelist");
    ASSERT_EQ (main->cues.items.size(), 2);
    auto* one = cue (main, 1.0f);
    ASSERT_NE (one, nullptr);
    // "UP 1:30" is 90 seconds and sets the LTP fade along with the HTP in fade.
    EXPECT_FLOAT_EQ (one->htpInFade->floatValue(), 90.0f);
    EXPECT_FLOAT_EQ (one->ltpFade->floatValue(), 90.0f);
    EXPECT_EQ (levels (one), "1=1.000 2=0.500");
    // A CHAN level is recorded on the intensity channel type.
    EXPECT_EQ (one->commands.getItemAt (0)->values.getItemAt (0)->channelType->getLinkedContainer(), intensity);
    // Without tracking a channel at 0 is not recorded.
    EXPECT_EQ (levels (cue (main, 2.0f)), "");

    for (int id : { 1, 2 })
    {
        auto* f = fixture (id);
        ASSERT_NE (f, nullptr) << id;
        EXPECT_EQ (address (f), id);
        EXPECT_EQ (f->getFixtureType(), channelType);
        EXPECT_TRUE (FixtureManager::getInstance()->containsItem (f));
    }
    EXPECT_TRUE (loggedLine ("importing your ascii... please wait :)"));
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}

TEST_F (AsciiImportTest, AddressesBeyondTheFirstUniverseAddInterfaces)
{
    // The test counts on starting with exactly one DMX interface, since the indexes below depend
    // on it.
    const int before = InterfaceManager::getInstance()->getDMXInterfaces().size();
    ASSERT_EQ (before, 1);
    import ("$PATCH 1 1 513\n$PATCH 2 1 1024\n$PATCH 3 1 1025\n");

    // A universe has 512 addresses. 513 is the first of the second one, 1024 its last and 1025 the
    // first of the third, so two interfaces are added to the one already there.
    const auto itfs = InterfaceManager::getInstance()->getDMXInterfaces();
    ASSERT_EQ (itfs.size(), 3);
    EXPECT_EQ (patchInterface (fixture (1)), itfs[1]);
    EXPECT_EQ (address (fixture (1)), 1);
    EXPECT_EQ (patchInterface (fixture (2)), itfs[1]);
    EXPECT_EQ (address (fixture (2)), 512);
    EXPECT_EQ (patchInterface (fixture (3)), itfs[2]);
    EXPECT_EQ (address (fixture (3)), 1);
}

// The keywords come in mixed case here, "$$Model", "cue" and "chan", and must be taken like those
// in capitals.
TEST_F (AsciiImportTest, RoutingKeepsBlocksAcrossCommentsLinksAndParameterTypes)
{
    import (R"(! comment before anything
$PARAMTYPE 1 1 Intens
$PERSONALITY 7
$$Model Spot-Pro
$$PERSCHAN 1 1 1 0 255
$PARAMTYPE 2 2 Pan
$$PERSCHAN 2 2 2 0 32768 S

$PATCH 5 7 10
cue 1
! a comment keeps the cue
text Opening
ENDDATA
LINK 4
PART 1
chan 5,40
cue 2/3
CHAN 5 60
)");

    // "$PARAMTYPE" between two "$$PERSCHAN" lines adds no channel.
    FixtureType* spot = nullptr;
    // The type is found by its model name, because the 7 of the personality is only the file's own
    // number for it.
    for (auto* t : FixtureTypeManager::getInstance()->getItemsArray())
        if (t->niceName == "Spot-Pro")
            spot = t;
    ASSERT_NE (spot, nullptr);
    ASSERT_EQ (spot->chansManager.items.size(), 2);
    auto* pan = spot->chansManager.getItemAt (1);
    EXPECT_EQ (pan->resolution->getValueData().toString(), "16bits");
    EXPECT_EQ (pan->fadeOrSnap->getValueData().toString(), "snap");
    // The channel has 16 bits, so its default of 32768 is a fraction of 65535. The S at the end of
    // the line makes it snap.
    EXPECT_NEAR (pan->defaultValue->floatValue(), 32768.0 / 65535.0, 1e-5);
    EXPECT_EQ (dynamic_cast<ChannelType*> (spot->chansManager.getItemAt (0)->channelType->getLinkedContainer()), intensity);
    EXPECT_EQ (ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Position", "Pan"),
               pan->channelType->getLinkedContainer());

    // The 7 in the patch line picks the personality defined above it.
    EXPECT_EQ (fixture (5)->getFixtureType(), spot);
    EXPECT_EQ (address (fixture (5)), 10);

    auto* main = cuelist (1);
    auto* one = cue (main, 1.0f);
    ASSERT_NE (one, nullptr);
    EXPECT_EQ (one->cueText->stringValue(), "Opening");      // ENDDATA changes nothing
    // "chan 5,40" uses a comma between channel and level, which works like a space.
    EXPECT_EQ (levels (one), "5=0.400");                     // LINK, PART and the comment kept the block

    // "CUE 2/3" names cuelist 3: the first such number is the main cuelist.
    EXPECT_EQ (levels (cue (main, 2.0f)), "5=0.600");
}

// The second number of a CUE line picks the cuelist. The first one seen, 4, stands for the main
// cuelist and does not change its ID 1; 5 gets a cuelist of its own. $SEQUENCE makes a chaser.
TEST_F (AsciiImportTest, CueListsBySequenceNumberAndChaserSequences)
{
    import (R"($CUELIST 4
TEXT Ignored for the main cuelist
CUE 1 4
CHAN 1 10
CUE 1 5
CHAN 1 20
$SEQUENCE 2
TEXT Chase
$CUE 2 1
CHAN 2 30
$$HOLD 1:00
$CUE 2 2
$$WAIT 3
CHAN 2 40
)");

    auto* main = cuelist (1);
    // The text after $CUELIST 4 does not rename the main cuelist, while the text after $SEQUENCE
    // names the chaser.
    EXPECT_EQ (main->userName->stringValue(), "ASCII Cuelist");
    EXPECT_EQ (levels (cue (main, 1.0f)), "1=0.100");

    Cuelist* five = nullptr;
    Cuelist* chase = nullptr;
    for (auto* c : CuelistManager::getInstance()->getItemsArray())
    {
        if (c->userName->stringValue() == "ASCII Cuelist 5")  five = c;
        if (c->userName->stringValue() == "Chase")            chase = c;
    }
    ASSERT_NE (five, nullptr);
    EXPECT_EQ (levels (cue (five, 1.0f)), "1=0.200");
    ASSERT_NE (chase, nullptr);
    EXPECT_TRUE (chase->isChaser->boolValue());
    EXPECT_EQ (chase->loopCuelist->getValueData().toString(), "loop");
    // The chaser is imported at level 0, so it does not add light until something raises it.
    EXPECT_FLOAT_EQ (chase->htpLevel->floatValue(), 0.0f);

    // In a chaser every level is recorded, "$$HOLD" is the step's follow
    // delay and "$$WAIT" is not moved to the previous cue.
    auto* first = cue (chase, 1.0f);
    EXPECT_EQ (levels (first), "2=0.300");
    // "$$HOLD 1:00" is one minute, stored as 60 seconds.
    EXPECT_FLOAT_EQ (first->autoFollowTiming->floatValue(), 60.0f);
    EXPECT_EQ (first->autoFollow->getValueData().toString(), "none");
    EXPECT_EQ (levels (cue (chase, 2.0f)), "2=0.400");
}

// A wait in the file belongs to the cue that waits, but the show stores it as the auto-follow of
// the cue before. A follow-on stays on its own cue.
TEST_F (AsciiImportTest, WaitFollowonTextAndNotesLandOnTheRightCue)
{
    import (R"(CUE 1
$$WAIT 4
TEXT Half
TEXT way
$$SCENETEXT Act one
CUE 2
$$WAIT 2.5
FOLLOWON 1:05
$$CUENOTES Check the door
DOWN 3 1
UP 2/0:01.5
)");

    auto* main = cuelist (1);
    auto* one = cue (main, 1.0f);
    auto* two = cue (main, 2.0f);
    ASSERT_NE (two, nullptr);
    // The first cue has no previous cue for its wait; cue 2's wait is cue 1's auto-follow.
    EXPECT_EQ (one->autoFollow->getValueData().toString(), "auto");
    EXPECT_FLOAT_EQ (one->autoFollowTiming->floatValue(), 2.5f);
    // Two TEXT lines are joined without a space, "Half" and "way", and fill the cue text, the go
    // text and the name alike.
    EXPECT_EQ (one->cueText->stringValue(), "Halfway");
    EXPECT_EQ (one->goText->stringValue(), "Halfway");
    EXPECT_EQ (one->niceName, "Halfway");
    EXPECT_EQ (one->chapterName->stringValue(), "Act one");
    EXPECT_TRUE (one->chapterName->enabled);

    EXPECT_EQ (two->autoFollow->getValueData().toString(), "immediate");
    // "1:05" is 65 seconds.
    EXPECT_FLOAT_EQ (two->autoFollowTiming->floatValue(), 65.0f);
    EXPECT_EQ (two->cueText->stringValue(), "Check the door");
    // The second number of DOWN and UP is the delay. "2/0:01.5" shows that a slash may part them
    // and that the delay may be written as minutes and seconds: fade 2, delay 1.5.
    EXPECT_FLOAT_EQ (two->htpOutFade->floatValue(), 3.0f);
    EXPECT_FLOAT_EQ (two->htpOutDelay->floatValue(), 1.0f);
    EXPECT_FLOAT_EQ (two->htpInFade->floatValue(), 2.0f);
    EXPECT_FLOAT_EQ (two->htpInDelay->floatValue(), 1.5f);
    // The delay of UP goes to the LTP channels as well, as its fade time does.
    EXPECT_FLOAT_EQ (two->ltpDelay->floatValue(), 1.5f);
}

TEST_F (AsciiImportTest, TrackingDecidesWhichLevelsAreRecorded)
{
    // Channel 1 stays at 50 in cue 2, channel 2 is at 0 from the start, channel 3 is new in cue 2
    // and channel 1 goes to 0 in cue 3. Each of these is recorded differently with and without
    // tracking.
    const String show = "CUE 1\nCHAN 1@50 2@0\nCUE 2\nCHAN 1@50 2@0 3@20\nCUE 3\nCHAN 1@0\n";
    import (show);
    auto* main = cuelist (1);
    EXPECT_EQ (levels (cue (main, 1.0f)), "1=0.500");
    // Without tracking a level above 0 is recorded in each cue that states it, even when it has
    // not changed.
    EXPECT_EQ (levels (cue (main, 2.0f)), "1=0.500 3=0.200");
    EXPECT_EQ (levels (cue (main, 3.0f)), "");

    assistant.asciiTracking->setValue (true);
    // The main cuelist already holds the cues of the first import, so it is erased first and the
    // second result starts from nothing.
    assistant.asciiEraseMainCuelist->setValue (true);
    import (show);
    EXPECT_EQ (main->tracking->getValueData().toString(), "cuelist");
    ASSERT_EQ (main->cues.items.size(), 3);
    EXPECT_EQ (levels (cue (main, 1.0f)), "1=0.500");
    // With tracking only changes are recorded: channel 1 is still at 0.500 and is left out.
    EXPECT_EQ (levels (cue (main, 2.0f)), "3=0.200");
    // Here 0 is a change from 0.500, so it is written. Channel 2 at 0 in cue 1 was not, as it had
    // no earlier level to differ from.
    EXPECT_EQ (levels (cue (main, 3.0f)), "1=0.000");
}

TEST_F (AsciiImportTest, ImportingTwiceReusesTheMainCuelistsCuesByTheirExactNumber)
{
    import ("CUE 1\nCHAN 1 10\nCUE 30000.5\nCHAN 1 20\nCUE 30000.7\nCHAN 1 30\n");
    auto* main = cuelist (1);
    ASSERT_EQ (main->cues.items.size(), 3);
    // Near 30000 neighbouring floats are about 0.002 apart, so 30000.5 and 30000.7 remain two
    // different cue numbers.
    auto* high = cue (main, 30000.5f);
    ASSERT_NE (high, nullptr);

    import ("CUE 30000.5\nCHAN 2 40\nCUE 4\nCHAN 2 50\n");
    EXPECT_EQ (CuelistManager::getInstance()->items.size(), 1);
    // Three cues from the first import and the new cue 4; cue 30000.5 was reused, as the equal
    // pointer below shows.
    ASSERT_EQ (main->cues.items.size(), 4);
    EXPECT_EQ (cue (main, 30000.5f), high);
    EXPECT_EQ (levels (high), "2=0.400");                    // its commands were replaced
    EXPECT_EQ (levels (cue (main, 30000.7f)), "1=0.300");
    EXPECT_EQ (levels (cue (main, 4.0f)), "2=0.500");
}

TEST_F (AsciiImportTest, ParameterValuesReadHexPalettesAndTheChannelsResolution)
{
    // The type has an 8-bit dimmer and a 16-bit tilt, so the same number can be seen to scale
    // differently on each.
    auto* spot = addType ("Spot", 0);
    auto* dim = spot->chansManager.addItem (nullptr, var(), false);
    dim->channelType->setTargetContainer (intensity);
    auto* tilt = spot->chansManager.addItem (nullptr, var(), false);
    auto* tiltType = ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Position", "Tilt");
    ASSERT_NE (tiltType, nullptr);
    tilt->channelType->setTargetContainer (tiltType);
    tilt->resolution->setValueWithData ("16bits");
    spot->chansManager.numberChannels();
    addFixture (9, spot);

    import (R"($PARAMTYPE 1 1 Intens
$PARAMTYPE 3 2 Tilt
CUE 1
$$PARAM 9 1 H8000 3 H80 1 128 3 128 1 IP5 3 77#H8
$$PARAM 9 44 10
$INTENSITYPALETTE 5
TEXT Warm
$$PARAM 9 1 300 3 128 1 128
$FOCUSPALETTE 6
$$PARAM 9 3 12
CUE 2
$$PARAM 9 3 FP6
)");

    auto* one = cue (cuelist (1), 1.0f);
    // All pairs of the $$PARAM line go into one command for channel 9, in the order of the line.
    // Parameter 44 of the second line adds nothing but a log line.
    ASSERT_EQ (one->commands.items.size(), 1);
    auto values = one->commands.getItemAt (0)->values.getItemsArray();
    ASSERT_EQ (values.size(), 6);
    // For hexadecimal values the number of digits sets the scale: H8000 is read over 65535
    // although the dimmer has 8 bits, and H80 over 255 although the tilt has 16.
    EXPECT_NEAR (values[0]->valueFrom->floatValue(), 32768.0 / 65535.0, 1e-6);
    EXPECT_NEAR (values[1]->valueFrom->floatValue(), 128.0 / 255.0, 1e-6);
    // A decimal value takes the resolution of its channel: 128 is about half on the dimmer and
    // close to 0 on the tilt.
    EXPECT_NEAR (values[2]->valueFrom->floatValue(), 128.0 / 255.0, 1e-6);      // 8-bit dimmer
    EXPECT_NEAR (values[3]->valueFrom->floatValue(), 128.0 / 65535.0, 1e-6);    // 16-bit tilt
    EXPECT_EQ (values[4]->presetOrValue->getValueData().toString(), "preset");
    EXPECT_NEAR (values[5]->valueFrom->floatValue(), 8.0 / 255.0, 1e-6);        // the part after "#"
    EXPECT_TRUE (loggedLine ("ASCII: unknown Eos parameter 44"));

    // The palette defined after the cue fills the preset the cue points at.
    auto* palette = Brain::getInstance()->getPresetById (values[4]->presetIdFrom->intValue());
    // The preset is reached through the ID stored in the cue, since its ID need not be the
    // palette's number 5.
    ASSERT_NE (palette, nullptr);
    EXPECT_EQ (palette->userName->stringValue(), "Warm");
    auto entries = palette->subFixtureValues.getItemsArray();
    ASSERT_EQ (entries.size(), 1);
    EXPECT_EQ (entries[0]->fixtureId->intValue(), 9);
    // The preset keeps its values in its own order: read them by channel type.
    Array<float> dimmer, tiltValues;
    for (auto* v : entries[0]->values.getItemsArray())
        (v->channelType->getLinkedContainer() == intensity ? dimmer : tiltValues).add (v->value->floatValue());
    // The palette names the dimmer twice, 300 and then 128, and both values are kept.
    ASSERT_EQ (dimmer.size(), 2);
    ASSERT_EQ (tiltValues.size(), 1);
    EXPECT_NEAR (dimmer[0], 300.0 / 65535.0, 1e-6);           // above 255: 16-bit
    EXPECT_NEAR (dimmer[1], 128.0 / 255.0, 1e-6);
    EXPECT_NEAR (tiltValues[0], 128.0 / 65535.0, 1e-6);

    // One defined before its cue is found by it.
    auto* two = cue (cuelist (1), 2.0f);
    auto* fp = two->commands.getItemAt (0)->values.getItemAt (0);
    auto* focus = Brain::getInstance()->getPresetById (fp->presetIdFrom->intValue());
    ASSERT_NE (focus, nullptr);
    EXPECT_EQ (focus->subFixtureValues.items.size(), 1);
}

TEST_F (AsciiImportTest, GroupsBecomeGroupsOrGroupPresets)
{
    import ("GROUP 3\nTEXT Front\nCHAN 1@FL 2@50\n");
    // With the default setting a group becomes a preset under the group's own number, and the
    // levels are kept with the channels.
    auto* preset = Brain::getInstance()->getPresetById (3);
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->userName->stringValue(), "Front");
    ASSERT_EQ (preset->subFixtureValues.items.size(), 2);
    for (auto* entry : preset->subFixtureValues.getItemsArray())
    {
        const int id = entry->fixtureId->intValue();
        ASSERT_TRUE (id == 1 || id == 2);
        EXPECT_FLOAT_EQ (entry->values.getItemAt (0)->value->floatValue(), id == 1 ? 1.0f : 0.5f);
        EXPECT_EQ (entry->values.getItemAt (0)->channelType->getLinkedContainer(), intensity);
    }

    // With the option off the next group becomes a plain group: it holds the channels in file
    // order and no levels.
    assistant.asciiGroupsAsPresets->setValue (false);
    import ("GROUP 4\nCHAN 7 100 8 100\nGROUP\n");
    auto* group = Brain::getInstance()->getGroupById (4);
    ASSERT_NE (group, nullptr);
    // A group without a TEXT line gets a name made from its number.
    EXPECT_EQ (group->userName->stringValue(), "ASCII Group 4");
    ASSERT_EQ (group->selection.items.size(), 2);
    EXPECT_EQ (group->selection.getItemAt (1)->valueFrom->intValue(), 8);
    // The GROUP line without a number is only logged; group 4 before it is still complete.
    EXPECT_TRUE (loggedLine ("invalid file, GROUP word must have an id in parameter"));
}

TEST_F (AsciiImportTest, PatchOptionsInvertPanAndTiltAndTextNamesTheFixture)
{
    auto* panType = ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Position", "Pan");
    engine.trackerPanChannel->setTargetContainer (panType);
    import ("$PATCH 12 0 20\nTEXT Left spot\n$$OPTIONS PT\n");
    auto* f = fixture (12);
    ASSERT_NE (f, nullptr);
    EXPECT_EQ (f->userName->stringValue(), "Left spot");
    // "PT" gives two corrections on the fixture's patch, pan first and tilt second, each inverting
    // its channel.
    auto corrections = f->patchs.getItemAt (0)->corrections.getItemsArray();
    ASSERT_EQ (corrections.size(), 2);
    EXPECT_EQ (corrections[0]->channelType->getLinkedContainer(), panType);
    EXPECT_TRUE (corrections[0]->invertChannel->boolValue());
    EXPECT_TRUE (corrections[1]->invertChannel->boolValue());
}

TEST_F (AsciiImportTest, UnusedImportedFixturesAreRemovedWhenAskedButExistingOnesStay)
{
    // Fixture 50 exists before the import and no cue uses it. The file patches it too, so only its
    // earlier existence can save it from the clean-up.
    addFixture (50);
    assistant.asciiCleanUnusedFixtures->setValue (true);
    import ("PATCH 1 1 1 0 2 2 0 50 50 0\nCUE 1\nCHAN 1 50\n");
    // Cue 1 uses only channel 1. Channels 2 and 50 are both unused, but 2 was made by this import
    // and is the one that is removed.
    EXPECT_NE (fixture (1), nullptr);
    EXPECT_EQ (fixture (2), nullptr);
    EXPECT_NE (fixture (50), nullptr);
    EXPECT_TRUE (loggedLine ("ASCII: removed 1 unused imported fixtures"));
}

TEST_F (AsciiImportTest, OutOfRangeNumbersAreRefusedLineByLineAndTheRestImported)
{
    // Each of these lines has a number beyond what its keyword allows, whether a channel, an
    // address, a cue or a list size.
    const String lines[] = {
        "$PATCH 2000000000 1 1", "$PATCH 3 1 2000000000", "PATCH 1 4 600000 0", "CUE 100000",
        "CHAN 2147483648 50", "$$DIMENSIONS 2000000000", "$$STEPTIMES 2000000000 100", "$$DATA 1001 1",
        "$$STEP 5000 1 1 1 1 50 0", "$$ACTION 2000000000 1 1 50", "GROUP 99999999999", "$SEQUENCE 2000000000",
    };
    // Four valid lines come first, so entry i of the array is line i + 5 of the file.
    String show = "CUE 1\nCHAN 1 50\n$EFFECT 1\n$$TYPE 1\n";
    for (auto& l : lines)
        show << l << "\n";
    // A valid patch after the refused lines shows that the import goes on to the end.
    show << "$PATCH 7 0 7\n";
    import (show);

    for (int i = 0; i < (int) std::size (lines); ++i)
        EXPECT_EQ (count ("ASCII: value out of range in line " + String (i + 5) + " : " + lines[i]), 1) << lines[i];
    EXPECT_EQ (address (fixture (7)), 7);
    EXPECT_EQ (levels (cue (cuelist (1), 1.0f)), "1=0.500");
    // An address like 2000000000 must not add interfaces: there is still only the first one.
    EXPECT_EQ (InterfaceManager::getInstance()->getDMXInterfaces().size(), 1);
    EXPECT_EQ (fixture (2000000000), nullptr);
    // "CUE 100000" was refused, so cue 1 is the only one made.
    EXPECT_EQ (cuelist (1)->cues.items.size(), 1);
}

TEST_F (AsciiImportTest, EachLoggedErrorIsRaisedByItsLine)
{
    struct Case { const char* file; const char* message; };
    const Case cases[] = {
        { "CUE\n", "invalid ASCII CUE: missing cue number" },
        { "CUE 1\nFOLLOWON\n", "invalid file, FOLLOWON word must have at least one parameter" },
        { "CUE 1\n$$WAIT\n", "invalid file, WAIT word must have at least one parameter" },
        { "SUB 0\n", "ASCII: invalid Eos Sub number: SUB 0" },
        { "CONSOLE DLIGHT\nCUE 1\n$MASTERLINK 1 2\n", "ASCII: incomplete $MASTERLINK or missing current cue" },
    };
    for (auto& c : cases)
    {
        // The log keeps the lines of earlier cases, so the test compares the count before and
        // after each import.
        const int before = count (c.message);
        import (c.file);
        EXPECT_EQ (count (c.message), before + 1) << c.file;
    }
}

namespace
{
    /** How many items each manager the import adds to holds. */
    String asciiImportCounts()
    {
        // The counts are joined in a fixed order, so two snapshots can be compared as strings.
        // They show added or removed items, but not a change inside an item; the tests check those
        // separately.
        StringArray out;
        out.add (String (FixtureManager::getInstance()->items.size()));
        out.add (String (FixtureTypeManager::getInstance()->items.size()));
        out.add (String (ChannelFamilyManager::getInstance()->items.size()));
        out.add (String (InterfaceManager::getInstance()->items.size()));
        out.add (String (GroupManager::getInstance()->items.size()));
        out.add (String (PresetManager::getInstance()->items.size()));
        out.add (String (CuelistManager::getInstance()->items.size()));
        out.add (String (EffectManager::getInstance()->items.size()));
        out.add (String (CarouselManager::getInstance()->items.size()));
        out.add (String (VirtualFaderColManager::getInstance()->items.size()));
        return out.joinIntoString (" ");
    }

    String asciiImportUndoName()
    {
        // Asks for the undo command's info to get the name the command shows, which includes the
        // name of the step.
        ApplicationCommandInfo info (OndrelMainComponentCommands::undo);
        OndrelMainComponentCommands::getCommandInfo (OndrelMainComponentCommands::undo, info);
        return info.shortName;
    }

    void asciiImportPerform (CommandID id)
    {
        ApplicationCommandTarget::InvocationInfo info (id);
        EXPECT_TRUE (OndrelMainComponentCommands::perform (info));
    }
}

TEST_F (AsciiImportTest, TheWholeImportIsOneUndoStepThatPutsEverythingBack)
{
    // Cue 1 with a level of its own is there before the import, so undo has to restore content the
    // import replaced, and not just delete what it added.
    auto* main = addCuelist (1);
    auto* kept = main->cues.addItem (nullptr, var(), false);
    kept->cueId->setValue (1.0f);
    auto* keptCommand = kept->commands.addItem (nullptr, var(), false);
    keptCommand->selection.getItemAt (0)->valueFrom->setValue (9);
    keptCommand->values.getItemAt (0)->valueFrom->setValue (0.25f);
    const String keptLevels = levels (kept);
    ASSERT_NE (keptLevels, "");
    // This fixture has no patch yet. The import patches it, and undo must take that patch away
    // again.
    addFixture (1);
    auto* family = ChannelFamilyManager::getInstance()->getItemAt (0);
    const int familyTypes = family->channelTypes.items.size();
    // With an empty history the import has to be the only step: one undo must restore everything
    // and leave nothing more to undo.
    UndoMaster::getInstance()->clearUndoHistory();
    const String before = asciiImportCounts();
    const int faderCols = engine.faderCols->intValue();
    // Any value but 1 will do, so that both the change by the import and its return to 7 can be
    // seen.
    engine.conductorId->setValue (7);

    import (R"($PARAMTYPE 1 1 Intens
$PARAMTYPE 2 1 Glow
$PARAMTYPE 3 9 Whirl
$PERSONALITY 4
$$MODEL Wash
$$PERSCHAN 1 1 1 0 0
$PATCH 2 4 513
PATCH 1 1 5 0 3 6 0
GROUP 3
CHAN 1 100
$INTENSITYPALETTE 1
$$PARAM 2 1 255
CUE 1
CHAN 1 50 2 60
$$EFFECTCHAN 1 3 1
CUE 2
CHAN 3 70
SUB 12
CHAN 1 100
$EFFECT 1
$$TYPE 1
$$DATA 1 0
)");

    // Makes sure the import did add something; otherwise the equal counts after undo would prove
    // nothing.
    ASSERT_NE (before, asciiImportCounts());
    EXPECT_EQ (levels (kept), "1=0.500 2=0.600");
    EXPECT_EQ (asciiImportUndoName(), "Undo Import ASCII file");
    EXPECT_EQ (engine.conductorId->intValue(), 1);       // the main cuelist is the conductor

    asciiImportPerform (OndrelMainComponentCommands::undo);
    EXPECT_EQ (asciiImportCounts(), before);
    EXPECT_FALSE (UndoMaster::getInstance()->canUndo());
    // The cuelist and the cue are looked up again, since a pointer from before the undo need not
    // point at the restored object.
    main = cuelist (1);
    ASSERT_NE (main, nullptr);
    ASSERT_NE (cue (main, 1.0f), nullptr);
    EXPECT_EQ (levels (cue (main, 1.0f)), keptLevels);
    EXPECT_EQ (cue (main, 2.0f), nullptr);
    EXPECT_EQ (fixture (1)->patchs.items.size(), 0);
    // "Glow" was a new channel type in a family that already existed, so the count of families
    // alone would not show whether it is gone.
    EXPECT_EQ (family->channelTypes.items.size(), familyTypes);
    EXPECT_EQ (engine.faderCols->intValue(), faderCols);
    EXPECT_EQ (engine.conductorId->intValue(), 7);

    // Redo brings the import's objects back as it left them.
    asciiImportPerform (OndrelMainComponentCommands::redo);
    // Fixture 2 was patched at 513, which is address 1 of the second universe, so redo must bring
    // back both the interface and the link to it.
    EXPECT_EQ (address (fixture (2)), 1);
    const auto universes = InterfaceManager::getInstance()->getDMXInterfaces();
    ASSERT_EQ (universes.size(), 2);
    EXPECT_EQ (patchInterface (fixture (2)), universes[1]);
    EXPECT_EQ (address (fixture (3)), 6);
    EXPECT_EQ (levels (cue (cuelist (1), 2.0f)), "3=0.700");
    // The ten columns come from the SUB line, which lays out fader pages.
    EXPECT_EQ (engine.faderCols->intValue(), 10);
}

TEST_F (AsciiImportTest, Utf8WithAByteOrderMarkAndLatin1FilesAreBothRead)
{
    // The literal is split after the byte order mark because a hex escape takes in all hex digits
    // that follow; joined, the C of "CUE" would become part of it.
    const char utf8[] = "\xef\xbb\xbf" "CUE 1\r\nTEXT Caf\xc3\xa9\r\n";
    auto f = folder.getChildFile ("utf8.asc");
    // One less than sizeof leaves out the terminating NUL, which would otherwise be a byte of the
    // file.
    f.replaceWithData (utf8, sizeof (utf8) - 1);
    assistant.importAsciiFile (f);

    // A single 0xe9 before a line end is not valid UTF-8, so the text has to be read as Latin-1.
    // The lines here end in a lone carriage return, those above in CR and LF.
    const char latin[] = "CUE 2\rTEXT Caf\xe9\r";
    auto g = folder.getChildFile ("latin.asc");
    g.replaceWithData (latin, sizeof (latin) - 1);
    assistant.importAsciiFile (g);

    const String cafe = String::fromUTF8 ("Caf\xc3\xa9");
    EXPECT_EQ (cue (cuelist (1), 1.0f)->cueText->stringValue(), cafe);
    EXPECT_EQ (cue (cuelist (1), 2.0f)->cueText->stringValue(), cafe);
}

TEST_F (AsciiImportTest, ANulByteSpoilsOnlyItsOwnLine)
{
    // The NUL sits in cue 2's levels: that line is refused, every line after it is read.
    const char bytes[] = "CUE 1\nCHAN 1@50\nCUE 2\nCHAN 2@\0" "60\nCHAN 3@70\nCUE 3\nCHAN 4@80\n";
    auto f = folder.getChildFile ("nul.asc");
    // The size comes from sizeof, as a string length would stop at the NUL. The literal is split
    // after "\0" because "\060" would be read as one octal escape, the digit 0.
    f.replaceWithData (bytes, sizeof (bytes) - 1);
    assistant.importAsciiFile (f);

    auto* main = cuelist (1);
    EXPECT_EQ (levels (cue (main, 1.0f)), "1=0.500");
    EXPECT_EQ (levels (cue (main, 2.0f)), "3=0.700");
    EXPECT_EQ (levels (cue (main, 3.0f)), "4=0.800");
    // The log shows the NUL as a space.
    EXPECT_EQ (count ("ASCII: NUL character in line 4, line skipped : CHAN 2@ 60"), 1);
}

TEST_F (AsciiImportTest, AFileWithNothingToImportSaysSoAndMakesNothing)
{
    // Starts with an empty history, so the check at the end sees whether a refused file left an
    // undo step.
    UndoMaster::getInstance()->clearUndoHistory();
    const auto notes = write ("Running order\nHouse lights at half\n");
    // A folder is used as a path that exists but cannot be read as a file.
    const auto folderInstead = folder.getChildFile ("a folder.asc");
    ASSERT_TRUE (folderInstead.createDirectory());

    struct Case { juce::File file; juce::String message; };
    const Case cases[] = {
        { notes, "ASCII: no USITT ASCII keyword in " + notes.getFullPathName() + ", nothing imported" },
        { folderInstead, "ASCII: could not read " + folderInstead.getFullPathName() + ", nothing imported" },
    };
    for (auto& c : cases)
    {
        assistant.importAsciiFile (c.file);
        EXPECT_EQ (count (c.message), 1) << c.message;
    }
    // Not even the main cuelist, nor an undo step.
    EXPECT_EQ (cuelist (1), nullptr);
    EXPECT_EQ (CuelistManager::getInstance()->items.size(), 0);
    EXPECT_FALSE (UndoMaster::getInstance()->canUndo());

    // A file with a keyword is no such file, even with nothing else in it.
    import ("CLEAR ALL\n");
    // Still the two lines from the cases above, so this file added none.
    EXPECT_EQ (count ("nothing imported"), 2);
    EXPECT_NE (cuelist (1), nullptr);
}

TEST_F (AsciiImportTest, SkippedLinesAreLoggedWithTheirControlCharactersEscapedAndCutShort)
{
    const String tail = String::repeatedString ("y", 500);
    // The three lines with control characters take three ways into the log: a number out of range,
    // a NUL, and an invalid sub number. Each has to escape them.
    const char bytes[] = "CUE 1\nCHAN 2147483648 \x1b[2J50\nCHAN 1\0\x1b]0;x\x07 50\nSUB 0\x1b\n";
    auto f = folder.getChildFile ("controls.asc");
    ASSERT_TRUE (f.replaceWithData (bytes, sizeof (bytes) - 1));
    ASSERT_TRUE (f.appendText ("CUE 100000 " + tail + "\n"));
    assistant.importAsciiFile (f);

    // An escape character is logged as the four visible characters \x1b. The long line is cut
    // after 200 characters, the 11 of "CUE 100000 " and 189 of the tail, and its full length is
    // added: 11 + 500 = 511.
    const String expected[] = {
        "ASCII: value out of range in line 2 : CHAN 2147483648 \\x1b[2J50",
        "ASCII: NUL character in line 3, line skipped : CHAN 1 \\x1b]0;x\\x07 50",
        "ASCII: invalid Eos Sub number: SUB 0\\x1b",
        "ASCII: value out of range in line 5 : CUE 100000 " + tail.substring (0, 189) + "... (511 characters)",
    };
    for (auto& e : expected)
        EXPECT_EQ (count (e), 1) << e << "\n" << log.getLines().joinIntoString ("\n");
    // Checks every log line, so a raw escape or bell character is found in other messages too.
    for (auto& l : log.getLines())
        EXPECT_FALSE (l.containsChar ((juce_wchar) 0x1b) || l.containsChar ((juce_wchar) 7)) << l;
}

TEST_F (AsciiImportTest, ALargeFileImportsEveryCueAndALongChannelLineEveryLevel)
{
    // Cue i: up 2, down 3, channels 2i - 1 and 2i at (i % 90 + 10) % and half of it.
    constexpr int cues = 1000, longLine = 5000;
    MemoryOutputStream show;
    show << "IDENT 3:0\nCONSOLE Test\n";
    for (int i = 1; i <= cues; ++i)
        show << "CUE " << i << "\nUP 2\nDOWN 3\nCHAN " << 2 * i - 1 << "/" << (i % 90 + 10) << " " << 2 * i << "/" << (i % 90 + 10) / 2 << "\n";
    show << "$SEQUENCE 2\n$CUE 2 1\nCHAN";
    for (int c = 1; c <= longLine; ++c)
        show << " " << c << "/" << (c % 100 + 1);
    show << "\n";
    import (show.toString());

    auto* main = cuelist (1);
    ASSERT_NE (main, nullptr);
    ASSERT_EQ (main->cues.items.size(), cues);
    // Checks the first two, the middle and the last two cues instead of all thousand.
    for (int i : { 1, 2, cues / 2, cues - 1, cues })
    {
        auto* c = cue (main, (float) i);
        ASSERT_NE (c, nullptr) << i;
        EXPECT_EQ (main->cues.indexOf (c), i - 1);
        // Cue 1 has channel 1 at 11 and channel 2 at 5, because 11 / 2 is a division of integers,
        // so "1=0.110 2=0.050" is expected. The file was written with the same division.
        EXPECT_EQ (levels (c), String (2 * i - 1) + "=" + String ((i % 90 + 10) / 100.0f, 3) + " " + String (2 * i) + "="
                               + String ((i % 90 + 10) / 2 / 100.0f, 3)) << i;
        EXPECT_FLOAT_EQ (c->htpInFade->floatValue(), 2.0f);
        EXPECT_FLOAT_EQ (c->htpOutFade->floatValue(), 3.0f);
    }

    Cuelist* second = nullptr;
    for (auto* cl : CuelistManager::getInstance()->getItemsArray())
        if (cl->userName->stringValue() == "ASCII Sequence 2")
            second = cl;
    ASSERT_NE (second, nullptr);
    auto* wide = cue (second, 1.0f);
    ASSERT_NE (wide, nullptr);
    ASSERT_EQ (wide->commands.items.size(), longLine);
    // The spaces at both ends let each pair be searched for as a whole word, so that channel 1 is
    // not found inside 101.
    const String all = " " + levels (wide) + " ";
    // Channel 99 has 99 % 100 + 1 = 100, full level, and channel 100 starts again at 1, which is
    // 0.010.
    for (int c : { 1, 99, 100, longLine })
        EXPECT_TRUE (all.contains (" " + String (c) + "=" + String ((c % 100 + 1) / 100.0f, 3) + " ")) << c;
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}

TEST_F (AsciiImportTest, AFileOrALineBeyondTheBoundsIsRefusedWithTheShowAndItsUndoHistoryUnchanged)
{
    import ("PATCH 1 1 1 0\nCUE 1\nCHAN 1 50\n");
    // The history is cleared after the first import, so any undo step found later comes from a
    // refused file.
    UndoMaster::getInstance()->clearUndoHistory();
    const String before = asciiImportCounts();
    const String levelsBefore = levels (cue (cuelist (1), 1.0f));
    ASSERT_EQ (levelsBefore, "1=0.500");

    // Larger than the bound without a byte written: refused by its size alone.
    const auto large = folder.getChildFile ("large.asc");
    ASSERT_TRUE (large.create());
    // Extending the file with truncate gives it its size without writing the content.
    ASSERT_EQ (::truncate (large.getFullPathName().toRawUTF8(), (off_t) AsciiLine::maxFileBytes + 1), 0);

    // The text alone is as long as a line may be, so "TEXT " or "CUE 2 " in front of it takes the
    // line over the bound.
    const String longText = String::repeatedString ("a", AsciiLine::maxLineBytes);
    struct Case { File file; String error; };
    // The first file has a valid cue before the long line and new levels after it, and none of
    // that may reach the show. In the second the long line is the last one and has no line end.
    const Case cases[] = {
        { write ("CUE 1\nTEXT " + longText + "\nCHAN 1 80 2 80\n"), "line 2" },
        { write ("CUE 2 " + longText), "line 1" },
        { large, "" },
    };
    for (auto& c : cases)
    {
        assistant.importAsciiFile (c.file);
        // An empty error text marks the case that is refused for its file size, which has a
        // different message.
        const String message = c.error.isEmpty()
            ? "ASCII: " + c.file.getFullPathName() + " is larger than " + String (AsciiLine::maxFileBytes) + " bytes, nothing imported"
            : "ASCII: " + c.error + " of " + c.file.getFullPathName() + " is longer than " + String (AsciiLine::maxLineBytes)
                  + " bytes, nothing imported";
        EXPECT_EQ (count (message), 1) << message << "\n" << log.getLines().joinIntoString ("\n").substring (0, 2000);
        EXPECT_EQ (asciiImportCounts(), before) << c.file.getFileName();
        EXPECT_EQ (cuelist (1)->cues.items.size(), 1);
        // Cue 1 is also named in the first file; its level shows that not even the lines before
        // the long one were applied.
        EXPECT_EQ (levels (cue (cuelist (1), 1.0f)), levelsBefore);
        EXPECT_EQ (cue (cuelist (1), 1.0f)->cueText->stringValue(), "");
        EXPECT_FALSE (UndoMaster::getInstance()->canUndo()) << c.file.getFileName();
    }
}

TEST_F (AsciiImportTest, ALaterLevelOfAChannelInACueReplacesTheEarlierOne)
{
    // One line of 20,480 pairs over four channels: the cue holds the last
    // level of each, in the order the channels first came.
    constexpr int pairs = 20480;
    // The level runs from 1 to 97 and is never 0, which would not be recorded without tracking.
    auto levelOf = [] (int k) { return k % 97 + 1; };
    MemoryOutputStream show;
    show << "CUE 1\nCHAN";
    for (int k = 0; k < pairs; ++k)
        show << " " << (k % 4 + 1) << "@" << levelOf (k);
    show << "\n";
    import (show.toString());
    StringArray last;
    // The last pair of channel c has k = pairs - 5 + c. For channel 1 that is 20476, and 20476 %
    // 97 + 1 = 10, so "1=0.100" is expected.
    for (int c = 1; c <= 4; ++c)
        last.add (String (c) + "=" + String (levelOf (pairs - 5 + c) / 100.0f, 3));
    EXPECT_EQ (levels (cue (cuelist (1), 1.0f)), last.joinIntoString (" "));

    // A cuelistId of 0 stands for the main cuelist of that case, whose ID is only known inside the
    // loop.
    struct Case { const char* show; bool tracking; int cuelistId; float cue; const char* levels; };
    const Case cases[] = {
        { "CUE 1\nCHAN 1 50 2 60 1 70\n", false, 0, 1, "1=0.700 2=0.600" },
        { "CUE 1\nCHAN 1 50\nUP 2\nCHAN 1 30 2 40\n", false, 0, 1, "1=0.300 2=0.400" },
        { "CUE 1\nCHAN 1 50\n$$CHANMOVE 1 20\n", false, 0, 1, "1=0.200" },
        // Without tracking a last level of 0 is not recorded, with it the
        // last level is recorded only where it differs from the cue before.
        { "CUE 1\nCHAN 1 50 2 50 1 0\n", false, 0, 1, "2=0.500" },
        { "CUE 1\nCHAN 1 50\nCUE 2\nCHAN 1 80 1 50\n", true, 0, 2, "" },
        { "CUE 1\nCHAN 1 50\nCUE 2\nCHAN 1 50 1 80\n", true, 0, 2, "1=0.800" },
        // A cue named again starts over; another cue keeps its own levels.
        { "CUE 1\nCHAN 1 50 2 50\nCUE 1\nCHAN 1 60\n", false, 0, 1, "1=0.600" },
        { "CUE 1\nCHAN 1 50\nCUE 2\nCHAN 1 60\n", false, 0, 1, "1=0.500" },
        { "SUB 5\nCHAN 1 50 1 70 2 10\n", false, 5, 1, "1=0.700 2=0.100" },
    };
    // Each case gets a main cuelist ID of its own, from 11 upwards, so it starts without cues from
    // the case before. These IDs also stay clear of the 5 that the last case uses for its sub.
    int mainId = 10;
    for (auto& c : cases)
    {
        assistant.asciiTracking->setValue (c.tracking);
        assistant.asciiMainSequenceId->setValue (++mainId);
        import (c.show);
        EXPECT_EQ (levels (cue (cuelist (c.cuelistId == 0 ? mainId : c.cuelistId), c.cue)), c.levels) << c.show;
    }
    EXPECT_FALSE (loggedError()) << log.getLines().joinIntoString ("\n");
}
