/*
 * Plays cuelists through the driver program and judges them by the DMX values that come out. Each
 * test builds its cuelists here, then hands run or runFrames a list of steps (wait, trigger,
 * print, save) and gets the received frames back, with the printed text in out. Some tests also
 * read the project saved by the steps. The waits are in milliseconds and have to outlast the fades
 * and follows under test, since the last frame is often taken as the final state.
 */
#include "../Command/CommandWorld.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "Common/DMX/device/DMXArtNetDevice.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Group/Group.h"
#include "Definitions/Group/GroupManager.h"

#include <atomic>
#include <regex>
#include <thread>
#include "../Fixture/RigProjectFile.h"

#include "CuelistRig.h"

using namespace lumivar::test;

namespace
{
    struct CuelistOutputTest : public ::testing::Test, public CuelistRig {};
    // Passes 8 to the rig, as these tests look at more than two fixtures; the group in the
    // "Regenerate" test spans 1 to 8.
    struct CuelistPlaybackOutputTest : public ::testing::Test, public CuelistRig
    {
        CuelistPlaybackOutputTest() : CuelistRig (8) {}
    };

    /** The frames with the consecutive repeats dropped. */
    std::vector<std::vector<int>> changes (const std::vector<std::vector<int>>& frames)
    {
        // Only neighbours are compared, so a state that comes back later is kept: 0, 0, 255, 255,
        // 0 becomes 0, 255, 0.
        std::vector<std::vector<int>> r;
        for (auto& f : frames)
            if (r.empty() || r.back() != f)
                r.push_back (f);
        return r;
    }

    /** The value saved for the parameter at the address anywhere under data. */
    juce::var findSaved (const juce::var& data, const juce::String& controlAddress)
    {
        // Searches depth first and returns the first match. A void result means "not found here"
        // and lets the search go on with the next property or element.
        if (auto* o = data.getDynamicObject())
        {
            if (o->getProperty ("controlAddress").toString() == controlAddress)
                return o->getProperty ("value");
            for (auto& p : o->getProperties())
                if (auto r = findSaved (p.value, controlAddress); ! r.isVoid())
                    return r;
        }
        else if (auto* a = data.getArray())
        {
            for (auto& e : *a)
                if (auto r = findSaved (e, controlAddress); ! r.isVoid())
                    return r;
        }
        return {};
    }

    bool contains (const std::vector<std::pair<int, int>>& frames, std::pair<int, int> f)
    {
        return std::find (frames.begin(), frames.end(), f) != frames.end();
    }
}

// Cue 1 lights fixture 1 and follows after 1 s into cue 2 on fixture 2.
TEST_F (CuelistOutputTest, ImmediateAutoFollow)
{
    auto* cl = addCuelist (2);
    // This tracking keeps fixture 1 lit when cue 2 starts, which is why the last frame is expected
    // to be 255, 255.
    cl->tracking->setValueWithKey ("Cuelist order");
    auto* first = cl->cues.items[0];
    first->autoFollow->setValueWithKey ("Immediate");
    first->autoFollowTiming->setValue (1);
    const auto saved = folder.getChildFile ("saved.vesk");

    juce::String out;
    // GO comes at about 300 ms, the countdown is printed at about 800 ms, and the follow is due at
    // about 1300 ms, well before the save at about 2300 ms.
    const auto frames = run ({ "--wait", "300", "--trigger", address (cl, cl->goBtn->shortName), "--wait", "500",
                               "--print", address (cl, "cues/" + first->shortName + "/" + first->autoFollowCountDown->shortName),
                               "--wait", "1500", "--save", saved.getFullPathName() }, out);

    ASSERT_FALSE (frames.empty());
    const auto firstLit = std::find_if (frames.begin(), frames.end(), [] (auto f) { return f.first != 0 || f.second != 0; });
    ASSERT_NE (firstLit, frames.end());
    EXPECT_EQ (*firstLit, (std::pair<int, int> { 255, 0 })) << "cue 1 lights fixture 1 alone, at once";
    EXPECT_EQ (frames.back(), (std::pair<int, int> { 255, 255 })) << "the follow brought cue 2";

    // The countdown printed halfway through the wait.
    double countdown = -1;
    // Only lines made up of number characters are taken, so other output is skipped. Without such
    // a line the countdown stays at -1 and the first check fails.
    for (auto& line : juce::StringArray::fromLines (out))
        if (line.isNotEmpty() && line.containsOnly ("0123456789.e-"))
            countdown = line.getDoubleValue();
    EXPECT_GT (countdown, 0) << out;
    EXPECT_LT (countdown, 1) << out;

    // The time itself is not known here, so only its form is checked, as in "2000-01-31 12:00:00".
    const auto when = findSaved (juce::JSON::parse (saved), "/lastTriggered").toString().toStdString();
    EXPECT_TRUE (std::regex_match (when, std::regex (R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)"))) << when;
}

// A 2 s fade ramps through the middle to full.
TEST_F (CuelistOutputTest, FadeRamps)
{
    auto* cl = addCuelist (1);
    cl->cues.items[0]->htpInFade->setValue (2);
    juce::String out;
    const auto frames = run ({ "--wait", "300", "--trigger", address (cl, cl->goBtn->shortName), "--wait", "2600" }, out);

    ASSERT_FALSE (frames.empty());
    EXPECT_EQ (frames.back().first, 255);
    bool middle = false;
    for (size_t i = 1; i < frames.size(); ++i)
    {
        EXPECT_GE (frames[i].first, frames[i - 1].first) << "the ramp only rises";
        // The band is wide, so a few frames more or less do not matter, yet a jump from 0 straight
        // to 255 never falls into it.
        middle = middle || (frames[i].first > 64 && frames[i].first < 192);
    }
    EXPECT_TRUE (middle) << "intermediate values went out";
}

// Two GOs: "None" releases cue 1's fixture, "Cuelist order" keeps it.
TEST_F (CuelistOutputTest, TrackingAfterTwoGos)
{
    for (auto [mode, expected] : { std::pair { "None", std::pair { 0, 255 } }, std::pair { "Cuelist order", std::pair { 255, 255 } } })
    {
        // Both modes run within one test, so the cuelist and the interface of the first round have
        // to go before the second is built.
        CuelistManager::getInstance()->clear();
        InterfaceManager::getInstance()->clear();
        auto* cl = addCuelist (2);
        cl->tracking->setValueWithKey (mode);
        juce::String out;
        const auto frames = run ({ "--wait", "300", "--trigger", address (cl, cl->goBtn->shortName), "--wait", "300",
                                   "--trigger", address (cl, cl->goBtn->shortName), "--wait", "500" }, out);
        ASSERT_FALSE (frames.empty()) << mode;
        // Cue 1 must have been seen alone first; the last frame by itself would not show that both
        // GOs took effect.
        EXPECT_TRUE (contains (frames, { 255, 0 })) << mode;
        EXPECT_EQ (frames.back(), expected) << mode;
    }
}

// OFF with "Off time" 2 fades to black, then the cuelist is off.
TEST_F (CuelistOutputTest, OffFadesOut)
{
    auto* cl = addCuelist (1);
    cl->offFade->setValue (2);
    juce::String out;
    // The 2600 ms after OFF leave room for the 2 s fade, so isOn is printed once the fade is over.
    const auto frames = run ({ "--wait", "300", "--trigger", address (cl, cl->goBtn->shortName), "--wait", "300",
                               "--trigger", address (cl, cl->offBtn->shortName), "--wait", "2600", "--print", address (cl, cl->isOn->shortName) }, out);
    ASSERT_FALSE (frames.empty());
    EXPECT_TRUE (contains (frames, { 255, 0 }));
    EXPECT_EQ (frames.back().first, 0);
    // No fade in is set on the cue, so the values in between come from the fade after OFF.
    EXPECT_TRUE (std::any_of (frames.begin(), frames.end(), [] (auto f) { return f.first > 64 && f.first < 192; }))
        << "it faded, it did not snap";
    // The print is the last step, so its value is the last line of the trimmed output.
    const auto last = juce::StringArray::fromLines (out.trim())[juce::StringArray::fromLines (out.trim()).size() - 1];
    EXPECT_TRUE (last == "0" || last == "false") << out;
}

// Four GOs on cues 1-3 of a list that does not loop: one fixture each, then off.
TEST_F (CuelistPlaybackOutputTest, FourGosOnALoopOffList)
{
    auto* cl = addCuelist (3);
    cl->loopCuelist->setValueWithKey ("Off");
    juce::StringArray steps { "--wait", "300" };
    // The fourth GO finds no cue after the third, and with "Loop" off it turns the cuelist off
    // instead of going back to cue 1.
    for (int i = 0; i < 4; ++i)
        steps.addArray ({ "--trigger", address (cl, cl->goBtn->shortName), "--wait", "300" });
    steps.addArray ({ "--print", address (cl, cl->isOn->shortName) });
    juce::String out;
    auto seen = changes (runFrames (steps, out));
    // Cutting the frames to three values can make neighbours equal that differed only further on,
    // so the repeats are dropped a second time.
    for (auto& f : seen)
        f.resize (3);
    seen = changes (seen);

    const std::vector<std::vector<int>> expected { { 0, 0, 0 }, { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 0, 0, 0 } };
    EXPECT_EQ (seen, expected);
    const auto lines = juce::StringArray::fromLines (out.trim());
    EXPECT_TRUE (lines[lines.size() - 1] == "0" || lines[lines.size() - 1] == "false") << out;
}

// "Regenerate" from a group of fixtures 1-8 in two blocks, saved by the program.
TEST_F (CuelistPlaybackOutputTest, RegenerateSavesTheGeneratedCues)
{
    auto* g = GroupManager::getInstance()->addItem (nullptr, juce::var(), false);
    // This id is what chaserGenGroup refers to below.
    g->id->setValue (1);
    g->selection.items[0]->valueFrom->setValue (1);
    g->selection.items[0]->thru->setValue (true);
    g->selection.items[0]->valueTo->setValue (8);
    auto* cl = addCuelist (1);
    cl->chaserGenGroup->setValue (1);
    // Two blocks split the eight fixtures into 1-4 and 5-8, and each generated cue takes one from
    // each: 1 + 5, then 2 + 6, up to 4 + 8.
    cl->chaserGenBlocks->setValue (2);

    const auto saved = folder.getChildFile ("saved.vesk");
    juce::String out;
    // The button's address is taken relative to the cuelist, so the cuelist's own path is put in
    // front of it.
    runFrames ({ "--trigger", "/cuelist/" + cl->shortName + cl->chaserGenButton->getControlAddress (cl),
                 "--wait", "300", "--save", saved.getFullPathName() }, out);
    GroupManager::getInstance()->clear();

    const auto data = juce::JSON::parse (saved);
    juce::StringArray names;
    // A std::function, because the lambda has to call itself by name.
    std::function<void (const juce::var&)> walk = [&] (const juce::var& v)
    {
        if (auto* o = v.getDynamicObject())
        {
            // The " + " in the name tells the generated cues from others in the project.
            if (o->getProperty ("type").toString() == "Cue")
                if (auto n = o->getProperty ("niceName").toString(); n.contains (" + "))
                    names.add (n);
            for (auto& p : o->getProperties())
                walk (p.value);
        }
        else if (auto* a = v.getArray())
            for (auto& e : *a)
                walk (e);
    };
    walk (data);
    EXPECT_EQ (names.joinIntoString (", "), "1 + 5, 2 + 6, 3 + 7, 4 + 8") << out;
}

// A "Bounce" chaser at "Speed" 120 walks 1, 2, 3, 4, 3, 2, 1, 2, a step each 500 ms.
TEST_F (CuelistPlaybackOutputTest, BounceChaserSteps)
{
    auto* cl = addCuelist (4);
    cl->isChaser->setValue (true);
    cl->chaserDirection->setValueWithKey ("Bounce");
    // 120 steps a minute is one every 500 ms. The 3900 ms after GO cover steps at 0, 500, up to
    // 3500 ms, which is eight.
    cl->chaserSpeed->setValue (120);
    juce::String out;
    auto frames = runFrames ({ "--wait", "300", "--trigger", address (cl, cl->goBtn->shortName), "--wait", "3900" }, out);

    std::vector<int> lit;
    for (auto& f : changes (frames))
    {
        int on = 0, which = 0;
        for (int i = 0; i < 4; ++i)
            if (f[(size_t) i] == 255)
            {
                ++on;
                which = i + 1;
            }
        // Counts a step only when exactly one fixture is full, so frames caught between two steps
        // are passed over.
        if (on == 1 && (lit.empty() || lit.back() != which))
            lit.push_back (which);
    }
    // Has to stop the test here: resize would pad a shorter list with zeros. It also cuts off a
    // ninth step if one came in.
    ASSERT_GE (lit.size(), 8u) << out;
    lit.resize (8);
    EXPECT_EQ (lit, (std::vector<int> { 1, 2, 3, 4, 3, 2, 1, 2 }));
}
