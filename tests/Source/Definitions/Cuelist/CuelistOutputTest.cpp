#include "../Command/CommandWorld.h"
#include "helpers/ProcessRunner.h"
#include "helpers/TempFolder.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "Common/DMX/device/DMXArtNetDevice.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"

#include <atomic>
#include <regex>
#include <thread>
#include "../Fixture/RigProjectFile.h"

using namespace lumivar::test;

// The real program (the test driver) plays cuelists; what it sends over
// Art-Net to 127.0.0.1 is read back frame by frame.
namespace
{
    struct CuelistRig : public CommandWorld
    {
        CuelistRig() : CommandWorld (2, { "Intensity" }) {}

        ~CuelistRig()
        {
            CuelistManager::getInstance()->clear();
            folder.deleteRecursively();
        }

        /** A cuelist with one cue per fixture (each at full); returns it. */
        Cuelist* addCuelist (int cueCount)
        {
            auto* cl = CuelistManager::getInstance()->addItem (nullptr, juce::var(), false);
            while (cl->cues.items.size() < cueCount)
                cl->cues.addItem (nullptr, juce::var(), false);
            for (int i = 0; i < cueCount; ++i)
            {
                auto* c = cl->cues.items[i]->commands.items[0];
                c->selection.clear();
                c->selection.addItem (nullptr, juce::var(), false)->valueFrom->setValue (i + 1);
                c->values.clear();
                value ("Intensity", 1.0f, -1, c);
            }
            return cl;
        }

        juce::File writeProject (int port)
        {
            auto* di = addLoopbackArtNetInterface (port);
            if (di == nullptr)
                return {};
            for (int id = 1; id <= 2; ++id)
                patch (brain->getFixtureById (id), di, id);

            auto parts = rigParts();
            parts.push_back ({ "cuelist", CuelistManager::getInstance()->getJSONData() });
            return writeProjectFile (folder, "cues.vesk", mainEngine.engine.getJSONData()["metaData"], parts, di);
        }

        /** Runs the driver with the steps after --load, collecting the
            frames' addresses 1 and 2 until it exits. */
        std::vector<std::pair<int, int>> run (const juce::StringArray& steps, juce::String& output)
        {
            LoopbackReceiver receiver;
            const auto project = writeProject (receiver.getPort());
            std::vector<std::pair<int, int>> frames;
            std::atomic<bool> stop { false };
            std::thread reader ([&]
            {
                Bytes d;
                while (! stop)
                    if (receiver.receive (d, 100) && d.size() >= 20 && juce::String ((const char*) d.data(), 7) == "Art-Net")
                        frames.push_back ({ d[18], d[19] });
            });

            ProcessRunner driver;
            juce::StringArray args { LUMIVAR_TEST_DRIVER_PATH, "--load", project.getFullPathName() };
            args.addArray (steps);
            EXPECT_TRUE (driver.start (args));
            EXPECT_EQ (driver.waitForExit (60000), 0) << driver.getOutput();
            stop = true;
            reader.join();
            output = driver.getOutput();
            return frames;
        }

        static juce::String address (Cuelist* cl, const juce::String& rest)
        {
            return "/cuelist/" + cl->shortName + "/" + rest;
        }

        juce::File folder = uniqueTempFolder ("cuelist-output");
    };

    struct CuelistOutputTest : public ::testing::Test, public CuelistRig {};

    /** The value saved for the parameter at the address anywhere under data. */
    juce::var findSaved (const juce::var& data, const juce::String& controlAddress)
    {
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
    cl->tracking->setValueWithKey ("Cuelist order");
    auto* first = cl->cues.items[0];
    first->autoFollow->setValueWithKey ("Immediate");
    first->autoFollowTiming->setValue (1);
    const auto saved = folder.getChildFile ("saved.vesk");

    juce::String out;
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
    for (auto& line : juce::StringArray::fromLines (out))
        if (line.isNotEmpty() && line.containsOnly ("0123456789.e-"))
            countdown = line.getDoubleValue();
    EXPECT_GT (countdown, 0) << out;
    EXPECT_LT (countdown, 1) << out;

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
        middle = middle || (frames[i].first > 64 && frames[i].first < 192);
    }
    EXPECT_TRUE (middle) << "intermediate values went out";
}

// Two GOs: "None" releases cue 1's fixture, "Cuelist order" keeps it.
TEST_F (CuelistOutputTest, TrackingAfterTwoGos)
{
    for (auto [mode, expected] : { std::pair { "None", std::pair { 0, 255 } }, std::pair { "Cuelist order", std::pair { 255, 255 } } })
    {
        CuelistManager::getInstance()->clear();
        InterfaceManager::getInstance()->clear();
        auto* cl = addCuelist (2);
        cl->tracking->setValueWithKey (mode);
        juce::String out;
        const auto frames = run ({ "--wait", "300", "--trigger", address (cl, cl->goBtn->shortName), "--wait", "300",
                                   "--trigger", address (cl, cl->goBtn->shortName), "--wait", "500" }, out);
        ASSERT_FALSE (frames.empty()) << mode;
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
    const auto frames = run ({ "--wait", "300", "--trigger", address (cl, cl->goBtn->shortName), "--wait", "300",
                               "--trigger", address (cl, cl->offBtn->shortName), "--wait", "2600", "--print", address (cl, cl->isOn->shortName) }, out);
    ASSERT_FALSE (frames.empty());
    EXPECT_TRUE (contains (frames, { 255, 0 }));
    EXPECT_EQ (frames.back().first, 0);
    EXPECT_TRUE (std::any_of (frames.begin(), frames.end(), [] (auto f) { return f.first > 64 && f.first < 192; }))
        << "it faded, it did not snap";
    const auto last = juce::StringArray::fromLines (out.trim())[juce::StringArray::fromLines (out.trim()).size() - 1];
    EXPECT_TRUE (last == "0" || last == "false") << out;
}
