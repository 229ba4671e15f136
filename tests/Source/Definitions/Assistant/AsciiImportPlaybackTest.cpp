/*
 * Imports shows with subs, masters, master links and effects, and checks the playback objects they
 * become: cuelists, chasers, effects, carousels, fader columns and cue tasks. Each test feeds a
 * whole file to the import, finds the new objects by name or position, and compares tasks and
 * curves as short strings built by the helpers here. IDs are read from the objects found, since
 * the import may choose another one when a number is taken. The tests also check the log lines for
 * whatever the import refuses.
 */
#include "AsciiImportWorld.h"
#include "Definitions/Task/Task.h"
#include "Definitions/Effect/Effect.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Effect/EffectRow.h"
#include "Definitions/Effect/EffectParam.h"
#include "Definitions/Carousel/Carousel.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/Carousel/CarouselRow.h"
#include "Definitions/Carousel/CarouselStep.h"
#include "Definitions/VirtualFaderCol/VirtualFaderCol.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"
#include "Definitions/VirtualFaderCol/VirtualFaderButton.h"

using namespace juce;
using namespace lumivar::test;

// Subs, D::Light masters and master links, and effects, from files written
// after the published notes on these keywords.
namespace
{
    // Returns the first cuelist with exactly this name, or null, so callers assert on the result
    // before using it.
    Cuelist* asciiPlaybackCuelistNamed (const String& name)
    {
        for (auto* c : CuelistManager::getInstance()->getItemsArray())
            if (c->userName->stringValue() == name)
                return c;
        return nullptr;
    }

    // A column is found by its page and its number on that page together. Null means there is
    // none, which one test expects for a master that was not imported.
    VirtualFaderCol* asciiPlaybackColumn (int page, int col)
    {
        for (auto* c : VirtualFaderColManager::getInstance()->getItemsArray())
            if (c->pageNumber->intValue() == page && c->colNumber->intValue() == col)
                return c;
        return nullptr;
    }

    /** "kind:id:action=value/fade" of every task of the list (none while it is not made). */
    String asciiPlaybackTasks (const LazyChildContainer<BaseManager<Task>>& slot)
    {
        StringArray out;
        auto* list = slot.getIfMade();
        for (auto* t : list != nullptr ? list->getItemsArray() : Array<Task*>())
        {
            const String kind = t->targetType->getValueData().toString();
            // Each kind of target has its own action parameter, and only the one that fits the
            // target type is read. Whatever is neither a cuelist nor an effect is taken as a
            // carousel.
            auto* action = kind == "cuelist" ? t->cuelistAction : kind == "effect" ? t->effectAction : t->carouselAction;
            out.add (kind + ":" + String (t->targetId->intValue()) + ":" + action->getValueData().toString() + "="
                     + String (t->targetValue->floatValue(), 2) + "/" + String (t->fade->floatValue(), 1));
        }
        return out.joinIntoString (" ");
    }

    String asciiPlaybackKeys (EffectRow* row)
    {
        StringArray out;
        for (auto* k : row->curve.getItemsArray())
            out.add (String (k->position->floatValue(), 2) + "@" + String (k->value->floatValue(), 1));
        return out.joinIntoString (" ");
    }
}

TEST_F (AsciiImportTest, EosSubsBecomeOneCueCuelistsOnTheFaderPages)
{
    // Occupies ID 10 beforehand, so sub 10 has to take another ID, while sub 11 can keep its own
    // number.
    addCuelist (10)->userName->setValue ("Taken");
    const String show = R"($PARAMTYPE 1 1 Intens
$PARAMTYPE 2 2 Pan
SUB 11
TEXT Front wash
$$PARAMFILTER 2
CHAN 1@50
$$PARAM 1 1 128 2 300
SUB 10
CHAN 3@FL
UP 2
SUB x
)";
    import (show);

    auto* front = asciiPlaybackCuelistNamed ("Front wash - sub 11");
    ASSERT_NE (front, nullptr);
    EXPECT_EQ (front->getID(), 11);
    ASSERT_EQ (front->cues.items.size(), 1);
    auto* frontCue = front->cues.getItemAt (0);
    EXPECT_FLOAT_EQ (frontCue->cueId->floatValue(), 1.0f);
    // The filter keeps parameter 2 alone: no "CHAN" line, no intensity; levels limited to 1.
    ASSERT_EQ (frontCue->commands.items.size(), 1);
    auto* pan = frontCue->commands.getItemAt (0)->values.getItemAt (0);
    EXPECT_EQ (pan->channelType->getLinkedContainer(), ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Position", "Pan"));
    EXPECT_FLOAT_EQ (pan->valueFrom->floatValue(), 1.0f);

    auto* ten = asciiPlaybackCuelistNamed ("Sans nom - sub 10");
    ASSERT_NE (ten, nullptr);
    // The name and the log line still carry the sub's number 10, although the cuelist has a
    // different ID.
    EXPECT_NE (ten->getID(), 10);
    EXPECT_TRUE (loggedLine ("ASCII: Eos Sub 10 imported as LV cuelist " + String (ten->getID()) + " (ID already occupied)"));
    // The filter of sub 11 does not carry over: sub 10 records its CHAN line, and "FL" is full
    // level.
    EXPECT_EQ (levels (ten->cues.getItemAt (0)), "3=1.000");
    EXPECT_FLOAT_EQ (ten->cues.getItemAt (0)->htpInFade->floatValue(), 2.0f);
    EXPECT_TRUE (loggedLine ("ASCII: invalid Eos Sub number: SUB x"));
    EXPECT_TRUE (loggedLine ("ASCII: imported 2 Eos subs as LV cuelists"));

    // Sub 10 ends page 1, sub 11 starts page 2; each fader with a flash button below.
    EXPECT_EQ (engine.faderCols->intValue(), 10);
    for (auto [page, col, target] : { std::tuple { 1, 10, ten }, std::tuple { 2, 1, front } })
    {
        auto* column = asciiPlaybackColumn (page, col);
        ASSERT_NE (column, nullptr) << page << "/" << col;
        EXPECT_EQ (column->fader.targetType->getValueData().toString(), "cuelist");
        // The fader follows the cuelist's real ID, which for sub 10 is not the number in the file.
        EXPECT_EQ (column->fader.targetId->intValue(), target->getID());
        EXPECT_EQ (column->fader.getModeWord ("cuelist"), "htpltplevel");
        auto* button = column->belowButtons.getItemAt (0);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->targetId->intValue(), target->getID());
        EXPECT_EQ (button->getModeWord ("cuelist"), "flash");
    }

    // A second import finds the same cuelists and columns.
    const int cuelists = cuelistCount(), columns = VirtualFaderColManager::getInstance()->items.size();
    import (show);
    EXPECT_EQ (cuelistCount(), cuelists);
    EXPECT_EQ (VirtualFaderColManager::getInstance()->items.size(), columns);
    EXPECT_EQ (front->cues.items.size(), 1);
}

// In a $MASTERLINK line the third field is the sub, the fourth the type and the fifth the
// sequence. The sixth is the in time, 2.5, and the eighth the out time, 1.5. The last two are the
// loop count and the level: "2 80" runs twice at 0.80. In $MASTPAGEITEM, page and column come
// first, then the type, 2 for a group and 3 for a sequence, and its number.
TEST_F (AsciiImportTest, DLightGroupMastersAndMasterLinksBecomeCuelistsAndCueTasks)
{
    import (R"(CONSOLE DLIGHT
$MASTPAGEITEM 1 1 2 5
$MASTPAGEITEM 1 2 3 7
$MASTPAGEITEM 1 3 2 8
GROUP 5
TEXT Sides
CHAN 1 100 2 50
CUE 1
$MASTERLINK 0 0 1 3 7 2.5 0 1.5 0 0 0 2 80
CUE 2
$MASTERLINK 0 0 1 3 7 2.5 0 1.5 0 0 0 3 0
$MASTERLINK 0 0 4 2 7 2.5 0 1.5 0 0 0 3 0
$MASTERLINK 0 0 6 3 9 2.5 0 1.5 0 0 0 3 0
$SEQUENCE 7
$CUE 7 1
CHAN 4 100
)");

    auto* master = asciiPlaybackCuelistNamed ("DLight Group 5 - Sides");
    ASSERT_NE (master, nullptr);
    EXPECT_EQ (levels (master->cues.getItemAt (0)), "1=1.000 2=0.500");
    // The master starts at level 0, so importing it does not bring its channels up by itself.
    EXPECT_FLOAT_EQ (master->htpLevel->floatValue(), 0.0f);

    auto* sequence = asciiPlaybackCuelistNamed ("ASCII Sequence 7");
    ASSERT_NE (sequence, nullptr);
    // The sequence is number 7 in the file; tasks and faders must use the ID its cuelist really
    // has.
    const String id = String (sequence->getID());
    EXPECT_FLOAT_EQ (sequence->chaserRunXTimes->floatValue(), 2.0f);    // the first link's loop stays

    auto* main = cuelist (1);
    ASSERT_NE (cue (main, 2.0f), nullptr);
    // A level above 0 makes three tasks: a go without fade, then the HTP and LTP levels, both
    // moving to 0.80 in 2.5 seconds.
    EXPECT_EQ (asciiPlaybackTasks (cue (main, 1.0f)->tasks),
               "cuelist:" + id + ":go=0.00/0.0 cuelist:" + id + ":htplevel=0.80/2.5 cuelist:" + id + ":ltplevel=0.80/2.5");
    // Level 0: no go, and the levels fade out with the out time.
    EXPECT_EQ (asciiPlaybackTasks (cue (main, 2.0f)->tasks),
               "cuelist:" + id + ":htplevel=0.00/1.5 cuelist:" + id + ":ltplevel=0.00/1.5");

    // Cue 2 asks for 3 loops of the same sequence after cue 1 asked for 2. The later count is
    // logged and dropped, since it belongs to the cuelist and not to a task.
    EXPECT_TRUE (loggedLine ("ASCII: changing MasterLink loop flag for D::Light sequence 7 is not supported by LV Tasks"));
    EXPECT_TRUE (loggedLine ("ASCII: unsupported D::Light MasterLink type 2 for sub 4"));
    EXPECT_TRUE (loggedLine ("ASCII: $MASTERLINK refers to missing D::Light sequence 9 (sub 6)"));
    // The third page item points at group 8, which the file does not define, so it is logged and
    // column 3 of page 1 stays absent.
    EXPECT_TRUE (loggedLine ("ASCII: DLight sub 3 type 2 not imported"));
    EXPECT_FALSE (loggedLine ("Eos subs"));

    EXPECT_EQ (asciiPlaybackColumn (1, 1)->fader.targetId->intValue(), master->getID());
    EXPECT_EQ (asciiPlaybackColumn (1, 2)->fader.targetId->intValue(), sequence->getID());
    EXPECT_EQ (asciiPlaybackColumn (1, 3), nullptr);
}

// Effect 4 is used by three cues before its block appears, so the import has to keep the channel
// lists of the cues until the effect is known. The extra field in "4 2 1" of cue 2 does not make
// its channel list a different one.
TEST_F (AsciiImportTest, WaveformEffectsAreBuiltPerChannelListWithTheirKeysAndTasks)
{
    import (R"($PARAMTYPE 1 1 Intens
$PARAMTYPE 2 2 Pan
$PARAMTYPE 3 2 Tilt
$PARAMTYPE 4 3 Red
$EFFECT 9
$$TYPE 1
CUE 1
$$EFFECTCHAN 4 1
$$EFFECTCHAN 4 2
$$EFFECTCHAN 4 3
$$EFFECTCHAN 9 1
CUE 2
$$EFFECTCHAN 4 1
$$EFFECTCHAN 4 2 1
$$EFFECTCHAN 4 3
CUE 3
$$EFFECTCHAN 4 1
$$EFFECTCHAN 4 2
$EFFECT 4
$$TYPE 1
TEXT Wave
$$SCALE 50
$$DIMENSIONS 3
$$PARAMLIST 1 2 3 4
$$STEPTIMES 1 100
$$STEPTIMES 2 100
$$STEPTIMES 3 200
$$DATA 1 0.1 0.2 0.3
$$DATA 2 0.4 0.5 0.6
$$DATA 3 0.7 0.8 0.9
)");

    // Effect 9's block came before its cue: nothing of it. Effect 4: one per channel list.
    auto effects = EffectManager::getInstance()->getItemsArray();
    // Cues 1 and 2 both name channels 1, 2 and 3 and share one effect; cue 3 names only 1 and 2
    // and gets the other.
    ASSERT_EQ (effects.size(), 2);
    Effect* three = nullptr;
    Effect* two = nullptr;
    for (auto* e : effects)
    {
        // Both effects have the same name, so they are told apart by the size of their selection.
        EXPECT_EQ (e->userName->stringValue(), "FX4 - Wave");
        (e->rows.getItemAt (0)->selection.items.size() == 3 ? three : two) = e;
    }
    ASSERT_NE (three, nullptr);
    ASSERT_NE (two, nullptr);
    // The step times add up to 100 + 100 + 200 = 400 ms for a cycle, and 60000 / 400 gives 150
    // cycles a minute.
    EXPECT_FLOAT_EQ (three->speed->floatValue(), 150.0f);
    ASSERT_EQ (three->rows.items.size(), 3);

    // Parameters 1 and 4 on row 0, 2 on row 1, 3 on row 2, at half size.
    auto* row0 = three->rows.getItemAt (0);
    // There are four parameters for three dimensions, so the fourth wraps round to the first row:
    // (4 - 1) % 3 = 0.
    ASSERT_EQ (row0->paramContainer.items.size(), 2);
    EXPECT_EQ (row0->paramContainer.getItemAt (0)->channelType->getLinkedContainer(), intensity);
    // "$$SCALE 50" is half size.
    EXPECT_FLOAT_EQ (row0->paramContainer.getItemAt (0)->effectSize->floatValue(), 0.5f);
    EXPECT_EQ (three->rows.getItemAt (1)->paramContainer.items.size(), 1);
    EXPECT_EQ (three->rows.getItemAt (2)->paramContainer.items.size(), 1);
    // Each key stands at the end of its step: 100 / 400 = 0.25, 200 / 400 = 0.50 and 400 / 400 =
    // 1.00. Row 0 takes the first value of each $$DATA line, 0.1, 0.4 and 0.7. The last value is
    // repeated at position 0, so the curve closes without a jump when it loops.
    EXPECT_EQ (asciiPlaybackKeys (row0), "0.00@0.7 0.25@0.1 0.50@0.4 1.00@0.7");
    EXPECT_EQ (asciiPlaybackKeys (three->rows.getItemAt (2)), "0.00@0.9 0.25@0.3 0.50@0.6 1.00@0.9");

    // Cues 1 and 2 share the object of channels 1-2-3; each brings it in and out.
    auto* main = cuelist (1);
    // The cue's tasks bring the effect to full size, and its tasksOff bring the same effect back
    // to 0, both without a fade.
    const String in = "effect:" + String (three->getID()) + ":size=1.00/0.0";
    const String out = "effect:" + String (three->getID()) + ":size=0.00/0.0";
    for (float n : { 1.0f, 2.0f })
    {
        EXPECT_EQ (asciiPlaybackTasks (cue (main, n)->tasks), in) << n;
        EXPECT_EQ (asciiPlaybackTasks (cue (main, n)->tasksOff), out) << n;
    }
    EXPECT_EQ (asciiPlaybackTasks (cue (main, 3.0f)->tasks), "effect:" + String (two->getID()) + ":size=1.00/0.0");
}

// Three effects, each with one channel, show the three outcomes for lists of steps. Equal times
// and fades make a chaser, differing fades a looping cuelist, and a list of actions a carousel.
TEST_F (AsciiImportTest, StepEffectsBecomeChasersAndActionEffectsCarousels)
{
    import (R"(CUE 5
$$EFFECTCHAN 6 7
$$EFFECTCHAN 8 9
$$EFFECTCHAN 10 11
$EFFECT 6
$$TYPE 5
$$STEP 1 2 0.5 1 0.5 100 0
$$STEP 2 2 0.5 1 0.5 60 0
$EFFECT 10
$$TYPE 5
$$STEP 1 2 0.5 1 0.5 100 0
$$STEP 2 2 1 1 0.5 100 0
$EFFECT 8
$$TYPE 4
$$ACTION 1 1 1 BKGRD
$$ACTION 2 0.5 1.5 IP 3
)");

    auto* chaser = asciiPlaybackCuelistNamed ("FX6");
    ASSERT_NE (chaser, nullptr);
    EXPECT_TRUE (chaser->isChaser->boolValue());
    // Each step lasts 2 seconds, which is 30 steps a minute. The in fade is a fraction of the
    // step: 0.5 / 2 = 0.25.
    EXPECT_FLOAT_EQ (chaser->chaserSpeed->floatValue(), 30.0f);
    EXPECT_FLOAT_EQ (chaser->chaserInFade->floatValue(), 0.25f);
    ASSERT_EQ (chaser->cues.items.size(), 2);
    EXPECT_EQ (levels (cue (chaser, 1.0f)), "7=1.000");
    EXPECT_EQ (levels (cue (chaser, 2.0f)), "7=0.600");

    // One step with another fade: a looping cuelist whose cues follow at once.
    auto* looping = asciiPlaybackCuelistNamed ("FX10");
    ASSERT_NE (looping, nullptr);
    EXPECT_FALSE (looping->isChaser->boolValue());
    EXPECT_EQ (looping->loopCuelist->getValueData().toString(), "loop");
    auto* second = cue (looping, 2.0f);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->autoFollow->getValueData().toString(), "immediate");
    // The step time of 2 seconds becomes the follow delay, and the fade stays in seconds instead
    // of a fraction.
    EXPECT_FLOAT_EQ (second->autoFollowTiming->floatValue(), 2.0f);
    EXPECT_FLOAT_EQ (second->htpInFade->floatValue(), 1.0f);

    auto carousels = CarouselManager::getInstance()->getItemsArray();
    ASSERT_EQ (carousels.size(), 1);
    auto* carousel = carousels[0];
    // Both actions last 2 seconds, 1 + 1 and 0.5 + 1.5, so a round takes 4 seconds and 60 / 4 = 15
    // rounds a minute.
    EXPECT_FLOAT_EQ (carousel->speed->floatValue(), 15.0f);
    ASSERT_EQ (carousel->rows.items.size(), 1);
    auto* row = carousel->rows.getItemAt (0);
    EXPECT_EQ (row->selection.getItemAt (0)->valueFrom->intValue(), 9);
    ASSERT_EQ (row->steps.items.size(), 2);
    auto* release = row->steps.getItemAt (0);
    // Duration is in seconds, but the fade is a share of it: 1 / 2 = 0.5 here and 0.5 / 2 = 0.25
    // for the palette step.
    EXPECT_FLOAT_EQ (release->duration->floatValue(), 2.0f);
    EXPECT_FLOAT_EQ (release->fade->floatValue(), 0.5f);
    // "BKGRD" has no level of its own; the step releases the channel.
    EXPECT_EQ (release->values.getItemAt (0)->presetOrValue->getValueData().toString(), "release");
    auto* palette = row->steps.getItemAt (1);
    EXPECT_FLOAT_EQ (palette->fade->floatValue(), 0.25f);
    auto* ref = palette->values.getItemAt (0);
    EXPECT_EQ (ref->presetOrValue->getValueData().toString(), "preset");
    // The file refers to intensity palette 3 without defining it. The import still makes a preset,
    // named "IP3", for the step to point at.
    auto* ip3 = Brain::getInstance()->getPresetById (ref->presetIdFrom->intValue());
    ASSERT_NE (ip3, nullptr);
    EXPECT_EQ (ip3->userName->stringValue(), "IP3");

    auto* cue5 = cue (cuelist (1), 5.0f);
    const String c = String (carousel->getID()), ch = String (chaser->getID()), lp = String (looping->getID());
    // The tasks follow the order of the effect blocks in the file, 6, 10, 8, not the order in
    // which cue 5 names them, 6, 8, 10.
    EXPECT_EQ (asciiPlaybackTasks (cue5->tasks),
               "cuelist:" + ch + ":htplevel=1.00/0.0 cuelist:" + ch + ":ltplevel=1.00/0.0 "
               "cuelist:" + lp + ":htplevel=1.00/0.0 cuelist:" + lp + ":ltplevel=1.00/0.0 "
               "carousel:" + c + ":size=1.00/0.0");
}
