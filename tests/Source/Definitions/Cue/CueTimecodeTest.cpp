#include "TimecodeWorld.h"
#include "helpers/LogCapture.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    std::vector<int> fields (CueTimecode* t)
    {
        return { t->hour->intValue(), t->minute->intValue(), t->second->intValue(), t->frame->intValue() };
    }
}

// "Add current." splits the last received count at 30 fps and logs it;
// "Replace with current." leaves only that one; without an interface neither does anything.
TEST (CueTimecode, AddAndReplaceTakeTheInterfacesCurrentTimecode)
{
    TimecodeWorld w;
    auto& list = *w.cue (1)->timecodes;
    w.source->setCurrentTimecode (tc (1, 2, 3, 15));

    {
        LogCapture log;
        list.addCurrentBtn->trigger();
        ASSERT_EQ (list.items.size(), 1);
        EXPECT_EQ (fields (list.items[0]), (std::vector<int> { 1, 2, 3, 15 }));
        EXPECT_TRUE (log.anyLineContains ("add current"));
        EXPECT_TRUE (log.anyLineContains ("CueTimecodeManager"));
    }
    EXPECT_EQ (w.cuelist->getTimecodeMap(), (std::map<int, Cue*> { { tc (1, 2, 3, 15), w.cue (1) } }))
        << "the new trigger is in the cuelist's map at once";

    w.trigger (1, tc (0, 0, 1, 0));
    w.trigger (1, tc (0, 0, 2, 0));
    w.source->setCurrentTimecode (tc (0, 5, 0, 29));
    list.replaceWithCurrentBtn->trigger();
    ASSERT_EQ (list.items.size(), 1);
    EXPECT_EQ (fields (list.items[0]), (std::vector<int> { 0, 5, 0, 29 }));

    // An hour past the range is held at 24.
    CueTimecode late;
    late.setFrameCount (tc (30, 1, 2, 3));
    EXPECT_EQ (fields (&late), (std::vector<int> { 24, 1, 2, 3 }));

    w.cuelist->timecodeInterfaceParam->setTargetContainer (nullptr);
    LogCapture log;
    list.addCurrent();
    list.replaceWithCurrent();
    EXPECT_TRUE (list.items.isEmpty()) << "replace without an interface only clears";
    EXPECT_FALSE (log.anyLineContains ("add current"));
}

// The map: enabled triggers only, a later cue wins a tie, and every way the
// lists change (one trigger, several at once, an edit, a cue removed) rebuilds it.
TEST (CueTimecode, MapFollowsEveryChangeOfTheTriggers)
{
    TimecodeWorld w;
    auto* a = w.trigger (1, tc (0, 0, 10, 0));
    w.trigger (2, tc (0, 0, 10, 0));
    auto* disabled = w.trigger (3, tc (0, 0, 30, 0));
    disabled->enabled->setValue (false);
    EXPECT_EQ (w.cuelist->getTimecodeMap(), (std::map<int, Cue*> { { tc (0, 0, 10, 0), w.cue (2) } }));

    a->second->setValue (12);
    disabled->enabled->setValue (true);
    EXPECT_EQ (w.cuelist->getTimecodeMap(), (std::map<int, Cue*> { { tc (0, 0, 10, 0), w.cue (2) }, { tc (0, 0, 12, 0), w.cue (1) },
                                                                    { tc (0, 0, 30, 0), w.cue (3) } }));

    // Several at once: a paste and a multiple delete.
    Array<CueTimecode*> pasted;
    for (int s : { 40, 50 })
    {
        pasted.add (new CueTimecode());
        pasted.getLast()->second->setValue (s);
    }
    w.cue (1)->timecodes->addItems (pasted, var(), false);
    EXPECT_EQ (w.cuelist->getTimecodeMap().size(), 5u);
    w.cue (1)->timecodes->removeItems (w.cue (1)->timecodes->getItemsArray(), false);
    EXPECT_EQ (w.cuelist->getTimecodeMap(), (std::map<int, Cue*> { { tc (0, 0, 10, 0), w.cue (2) }, { tc (0, 0, 30, 0), w.cue (3) } }));

    w.cuelist->cues.removeItem (w.cue (3), false);
    EXPECT_EQ (w.cuelist->getTimecodeMap(), (std::map<int, Cue*> { { tc (0, 0, 10, 0), w.cue (2) } }));
}

// Firing: the greatest trigger not above the count, in either direction;
// a trigger fires once, so time code running on does not undo the
// operator's GO; a count before the first trigger, or a rebuild, re-arms it.
TEST (CueTimecode, TimecodeFiresEachTriggerOnceUntilRearmed)
{
    TimecodeWorld w;
    w.trigger (1, tc (0, 0, 10, 0));
    w.trigger (3, tc (0, 0, 20, 0));

    struct Step { int frames; int operatorGo; int expectedPlace; const char* why; };
    const Step steps[] = {
        { tc (0, 0, 5, 0),   0, 0, "before the first trigger nothing happens" },
        { tc (0, 0, 25, 0),  0, 3, "jumping forward goes to the last trigger passed" },
        { tc (0, 0, 15, 0),  0, 1, "going back goes to the trigger before" },
        { tc (0, 0, 15, 1),  2, 2, "the operator's GO stays while the same trigger is selected" },
        { tc (0, 0, 16, 0),  0, 2, "still the same trigger" },
        { tc (0, 0, 9, 29),  0, 2, "before the first trigger: nothing, but re-armed" },
        { tc (0, 0, 11, 0),  0, 1, "the trigger fires again after re-arming" },
    };
    for (auto& s : steps)
    {
        if (s.operatorGo > 0)
            w.cuelist->userGoCue (w.cue (s.operatorGo));
        w.source->setCurrentTimecode (s.frames);
        const int place = w.cuelist->cues.indexOf (w.cuelist->getCurrentCue()) + 1;
        EXPECT_EQ (place, s.expectedPlace) << s.why;
    }

    w.cuelist->userGoCue (w.cue (2));
    w.trigger (2, tc (1, 0, 0, 0));   // a rebuild re-arms the selected trigger
    w.source->setCurrentTimecode (tc (0, 0, 11, 1));
    EXPECT_EQ (w.cuelist->getCurrentCue(), w.cue (1));

    // A disabled "Timecode interface" ignores time code.
    w.source->setCurrentTimecode (tc (0, 0, 5, 0));
    w.cuelist->timecodeInterfaceParam->setEnabled (false);
    w.source->setCurrentTimecode (tc (0, 0, 21, 0));
    EXPECT_EQ (w.cuelist->getCurrentCue(), w.cue (1));
    w.cuelist->timecodeInterfaceParam->setEnabled (true);
    w.source->setCurrentTimecode (tc (0, 0, 22, 0));
    EXPECT_EQ (w.cuelist->getCurrentCue(), w.cue (3));
}
