#include <gtest/gtest.h>
#include <malloc.h>
#include "CueWorld.h"

#if defined (__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; g++ installs no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** Bytes the heap holds now (the sanitizer's allocator counts its own). */
    double cueMembersHeapBytes()
    {
       #if defined (__SANITIZE_ADDRESS__)
        return (double) __sanitizer_get_current_allocated_bytes();
       #else
        const auto m = mallinfo2();
        return (double) (m.uordblks + m.hblkhd);
       #endif
    }

    /** Every lazily made member of c and of everything below it, made. */
    void cueMembersMakeAll (ControllableContainer& c)
    {
        c.makeLazyControllables (true);
        for (auto& ref : c.getAllContainers (false))
            if (auto* child = ref.get())
                cueMembersMakeAll (*child);
    }

    /** A cue as the ASCII import makes them: up and down times, and one
        command per channel level, each one fixture at one intensity. */
    void cueMembersFill (Cue& cue, int firstFixture)
    {
        cue.commands.clear();
        cue.htpInFade->setValue (2.0f);
        cue.ltpFade->setValue (2.0f);
        cue.htpOutFade->setValue (3.0f);
        for (int k = 0; k < 2; ++k)
        {
            auto* c = cue.commands.addItem (nullptr, var(), false);
            c->selection.getItemAt (0)->valueFrom->setValue (firstFixture + k);
            auto* v = c->values.getItemAt (0);
            v->channelType->setTargetContainer (CueWorld::channelType ("Intensity"));
            v->valueFrom->setValue (0.25f * (float) (k + 1));
        }
    }

    String cueMembersText (ControllableContainer& c)     { return JSON::toString (c.getJSONData(), true); }

    /** What a cue that was not played or edited keeps unmade. */
    void expectCueMembersUnmade (Cue& cue)
    {
        EXPECT_EQ (cue.goText.getIfMade(), nullptr);
        EXPECT_EQ (cue.autoFollow.getIfMade(), nullptr);
        EXPECT_EQ (cue.releaseCurrentTracking.getIfMade(), nullptr);
        EXPECT_EQ (cue.htpInDelay.getIfMade(), nullptr);
        EXPECT_EQ (cue.actions.getIfMade(), nullptr);
        EXPECT_EQ (cue.tasks.getIfMade(), nullptr);
        EXPECT_EQ (cue.timecodes.getIfMade(), nullptr);
        EXPECT_EQ (cue.moveInBlack.getIfMade(), nullptr);
        for (auto* c : cue.commands.items)
        {
            EXPECT_EQ (c->timing.getIfMade(), nullptr);
            EXPECT_EQ (c->moveInBlack.getIfMade(), nullptr);
            EXPECT_EQ (c->doNotTrack.getIfMade(), nullptr);
            for (auto* s : c->selection.items)
            {
                EXPECT_EQ (s->thru.getIfMade(), nullptr);
                EXPECT_EQ (s->filter.getIfMade(), nullptr);
                EXPECT_EQ (s->conditionChannel.getIfMade(), nullptr);
            }
            for (auto* v : c->values.items)
            {
                EXPECT_EQ (v->presetOrValue.getIfMade(), nullptr);
                EXPECT_EQ (v->valueTo.getIfMade(), nullptr);
            }
        }
    }
}

// A cue saves the same text whether its members are made or not, and one
// loaded from either text makes nothing its text leaves at the default.
TEST (CueMembers, UnmadeMembersSaveAsMadeOnesAtTheirDefaults)
{
    CueWorld w (2);
    struct Case { const char* what; bool filled; };
    for (auto c : { Case { "a new cue", false }, Case { "a cue of two commands", true } })
    {
        SCOPED_TRACE (c.what);
        Cue lazy, made;
        if (c.filled)
        {
            cueMembersFill (lazy, 1);
            cueMembersFill (made, 1);
        }
        cueMembersMakeAll (made);
        ASSERT_NE (made.commands.items.getFirst()->timing.getIfMade(), nullptr);
        const String text = cueMembersText (made);
        EXPECT_EQ (cueMembersText (lazy), text);

        Cue loaded (var(), false);
        loaded.loadJSONData (JSON::parse (text));
        EXPECT_EQ (cueMembersText (loaded), text);
        if (c.filled)
            expectCueMembersUnmade (loaded);
    }
}

// Hundreds of cues of two commands, loaded as a project loads them: each
// holds under 32 KB (about 29.5 KB; 270 KB when every member was made at
// once), makes only what its saved text names, and a GO and the
// computation of every cue make nothing more. Saved again, the same text.
TEST (CueMembers, LoadedCuesOfTwoCommandsStaySmallAndPlayingThemMakesNothing)
{
    constexpr int n = 200;
    CueWorld w (2);
    auto* cuelists = CuelistManager::getInstance();
    auto* source = cuelists->addItem (nullptr, var(), false);
    source->cues.clear();
    for (int i = 0; i < n; ++i)
        cueMembersFill (*source->cues.addItem (nullptr, var(), false), 1);
    const var saved = source->getJSONData();
    const String text = cueMembersText (*source);
    cuelists->removeItem (source, false);
    pumpMessagesFor (10);

    const double before = cueMembersHeapBytes();
    auto* loaded = cuelists->addItemFromJSON (saved, false);
    const double perCue = (cueMembersHeapBytes() - before) / n;
    ASSERT_NE (loaded, nullptr);
    ASSERT_EQ (loaded->cues.items.size(), n);
    EXPECT_LT (perCue, 32.0 * 1024.0);
    EXPECT_EQ (cueMembersText (*loaded), text);

    loaded->go (loaded->cues.items[0], 0, 0);
    for (auto* cue : loaded->cues.items)
        cue->computeValues();
    EXPECT_FALSE (loaded->cues.items[0]->getChannelValues().empty());
    for (auto* cue : loaded->cues.items)
        expectCueMembersUnmade (*cue);
}
