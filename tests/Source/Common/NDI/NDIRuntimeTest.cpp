#include "NDITestFixtures.h"
#include "helpers/NDIStandInRuntime.h"
#include "Common/NDI/NDIRuntime.h"
#include "Common/NDI/NDIRuntimeBackend.h"

#include <dlfcn.h>

using namespace lumivar::test;
using namespace lumivar::test::ndi;
using juce::String;
using juce::StringArray;

namespace
{
    const String standInLibrary = String (LUMIVAR_NDI_STANDIN_DIR) + "/libndi.so.6";

    /** The stand-in's test controls, from the copy the loader opened. */
    struct StandIn
    {
        StandIn()
        {
            // Opening a file that is already loaded gives the same copy and raises its reference
            // count. Sources set here are therefore seen by the runtime under test, and the
            // counters stay readable after that runtime has let go of the library.
            handle = dlopen (standInLibrary.toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr)
                return;
            // The decltype casts take each signature from the member declared below, so the two
            // cannot drift apart.
            setSources = reinterpret_cast<decltype (setSources)> (dlsym (handle, "ndiStandInSetSources"));
            setFailReceivers = reinterpret_cast<decltype (setFailReceivers)> (dlsym (handle, "ndiStandInSetFailReceivers"));
            getStats = reinterpret_cast<decltype (getStats)> (dlsym (handle, "ndiStandInGetStats"));
            reset = reinterpret_cast<decltype (reset)> (dlsym (handle, "ndiStandInReset"));
            // Clears what an earlier test may have left behind, as the library's state lasts as
            // long as it stays loaded.
            reset();
        }

        ~StandIn()
        {
            // Gives up this reference only; a runtime that still holds the library keeps it
            // loaded.
            if (handle != nullptr)
                dlclose (handle);
        }

        // Has to be checked before show or stats, which call through these pointers without a test
        // of their own.
        bool isValid() const { return handle && setSources && setFailReceivers && getStats && reset; }

        void show (std::initializer_list<const char*> sources)
        {
            std::vector<const char*> list (sources);
            setSources (list.data(), (int) list.size());
        }

        NDIStandInStats stats()
        {
            NDIStandInStats s {};
            getStats (&s);
            return s;
        }

        void* handle = nullptr;
        void (*setSources) (const char* const*, int) = nullptr;
        void (*setFailReceivers) (int) = nullptr;
        void (*getStats) (NDIStandInStats*) = nullptr;
        void (*reset)() = nullptr;
    };
}

TEST (NDIRuntime, LooksForTheVersionedLibrariesInTheirFoldersThenByName)
{
    const ScopedEnvironment v5 ("NDI_RUNTIME_DIR_V5", nullptr);
    const ScopedEnvironment v4 ("NDI_RUNTIME_DIR_V4", nullptr);
    // A folder adds one full path in front, and the three bare names stay as a fallback for the
    // loader's own search. A trailing slash on the folder must not lead to a double one in the
    // path.
    const struct { const char* v6; StringArray expected; } cases[] = {
        { nullptr, { "libndi.so.6", "libndi.so.5", "libndi.so.4" } },
        { "/opt/ndi/lib", { "/opt/ndi/lib/libndi.so.6", "libndi.so.6", "libndi.so.5", "libndi.so.4" } },
        { "/opt/ndi/lib/", { "/opt/ndi/lib/libndi.so.6", "libndi.so.6", "libndi.so.5", "libndi.so.4" } },
    };
    for (auto& c : cases)
    {
        const ScopedEnvironment v6 ("NDI_RUNTIME_DIR_V6", c.v6);
        EXPECT_EQ (NDIRuntime::getCandidateLibraries(), c.expected) << (c.v6 ? c.v6 : "unset");
    }
}

TEST (NDIRuntime, LoadsOnlyALibraryWithAllEightFunctions)
{
    const String incomplete = String (LUMIVAR_NDI_STANDIN_INCOMPLETE_DIR) + "/libndi.so.6";
    // Candidates are tried in order, and a missing or incomplete library is passed over for the
    // next. The problem text is compared only in the rows that fail to load, and it tells a
    // library lacking a function from one that was not found.
    const struct { StringArray candidates; bool loads; const char* problem; } cases[] = {
        { { standInLibrary }, true, "" },
        { { "/nonexistent/libndi.so.6", standInLibrary }, true, "" },
        { { incomplete }, false, "lacks NDIlib_recv_destroy" },
        { { incomplete, standInLibrary }, true, "" },
        { { "/nonexistent/libndi.so.6" }, false, "No NDI runtime library found (tried /nonexistent/libndi.so.6)" },
    };
    for (auto& c : cases)
    {
        String problem;
        auto runtime = NDIRuntime::load (c.candidates, problem);
        EXPECT_EQ (runtime != nullptr, c.loads) << c.candidates.joinIntoString (", ");
        if (runtime != nullptr)
            EXPECT_EQ (runtime->getLibraryPath(), standInLibrary);
        else
            EXPECT_TRUE (problem.contains (c.problem)) << problem;
    }
}

TEST (NDIRuntime, TheManagerFindsTheRuntimeThroughItsFolderVariableAndReceivesFromIt)
{
    StandIn standIn;
    ASSERT_TRUE (standIn.isValid()) << dlerror();
    // The text after the bar becomes the url. The second "Cam 1" has none and is dropped as a
    // duplicate, so two sources remain and the first one's url is kept.
    standIn.show ({ "Cam 1|10.0.0.1:5961", "Cam 2", "Cam 1" });

    // Without this, a test source switched on in the environment would add a third name to the
    // list.
    const ScopedEnvironment noTestSource ("LUMIVAR_NDI_TEST_SOURCE", nullptr);
    const ScopedEnvironment folder ("NDI_RUNTIME_DIR_V6", LUMIVAR_NDI_STANDIN_DIR);
    LogCapture log;
    NDIEventRecorder recorder;
    {
        NDIManager manager (NDIManager::createDefaultBackends(), 2);
        EXPECT_TRUE (log.anyLineContains ("NDI::NDI runtime loaded from " + standInLibrary));
        manager.addNDIManagerListener (&recorder);
        ASSERT_TRUE (waitFor ([&] { return manager.getSourceNames().size() == 2; }));
        EXPECT_EQ (manager.getSourceNames(), StringArray ({ "Cam 1", "Cam 2" }));

        FrameRecorder frames;
        auto* cam1 = manager.getDeviceWithName ("Cam 1");
        ASSERT_NE (cam1, nullptr);
        EXPECT_EQ (cam1->url, "10.0.0.1:5961");
        cam1->addNDIInputListener (&frames);
        ASSERT_TRUE (waitFor ([&] { return frames.getFrames() >= 3; }));

        auto s = standIn.stats();
        EXPECT_EQ (s.findersCreated, 1);
        EXPECT_EQ (s.findCreateSettingsWereNull, 1);
        // The receiver is created without a source name and connected in a separate call, so the
        // name and url show up only in the values of the connect.
        EXPECT_EQ (s.receiversCreated, 1);
        EXPECT_EQ (s.connects, 1);
        EXPECT_EQ (s.lastColourFormat, 0);
        EXPECT_EQ (s.lastBandwidth, 100);
        EXPECT_EQ (s.lastAllowVideoFields, 0);
        EXPECT_EQ (s.lastSourceHadName, 0);
        EXPECT_STREQ (s.lastReceiverName, "Lumivar");
        EXPECT_STREQ (s.lastConnectedName, "Cam 1");
        EXPECT_STREQ (s.lastConnectedUrl, "10.0.0.1:5961");
        {
            // Frames are still arriving at this point, so the lock keeps the size and bytes from
            // changing between the checks.
            const juce::ScopedLock sl (frames.lock);
            EXPECT_EQ (frames.width, ndiStandInFrameWidth);
            EXPECT_EQ (frames.height, ndiStandInFrameHeight);
            EXPECT_EQ (frames.stride, ndiStandInFrameWidth * 4);
            EXPECT_EQ (frames.fourCC, NDIVideoFrame::makeFourCC ('B', 'G', 'R', 'A'));
            const auto* px = static_cast<const juce::uint8*> (frames.bytes.getData());
            // This pixel holds its x in the blue byte and its y in the green one, so a wrong
            // stride or swapped axes would show.
            const auto* at = px + 1 * frames.stride + 3 * 4;   // pixel (3, 1)
            EXPECT_EQ (at[0], 3);
            EXPECT_EQ (at[1], 1);
            EXPECT_EQ (at[3], 255);
        }

        // The listened source goes away: the manager destroys the device,
        // whose thread releases the receiver it still holds.
        recorder.take();
        // The earlier "added" events were just taken out, so the next event can only be the
        // removal.
        standIn.show ({ "Cam 2" });
        ASSERT_TRUE (waitFor ([&] { return recorder.count() > 0; }));
        // From here on cam1 points to a destroyed device and must not be used.
        EXPECT_EQ (recorder.take(), StringArray ("removed Cam 1"));
        EXPECT_EQ (manager.getSourceNames(), StringArray ("Cam 2"));
        EXPECT_EQ (log.count ("NDI::Device In Removed : Cam 1"), 1);

        // And a source that comes back is a new device.
        standIn.show ({ "Cam 2", "Cam 1" });
        ASSERT_TRUE (waitFor ([&] { return recorder.count() > 0; }));
        EXPECT_EQ (recorder.take(), StringArray ("added Cam 1"));
        manager.removeNDIManagerListener (&recorder);

        // The frame listener was never removed by hand, so these zeros show that destroying the
        // device gave back its receiver and frames.
        s = standIn.stats();
        EXPECT_EQ (s.receiversAlive, 0);
        EXPECT_EQ (s.framesOut, 0);
    }
    // Read after the manager's block has ended, so that misuse during its teardown counts as well.
    EXPECT_EQ (standIn.stats().misuse, 0);
}

TEST (NDIRuntime, AReceiverThatCannotBeMadeLeavesTheDeviceUnconnected)
{
    StandIn standIn;
    ASSERT_TRUE (standIn.isValid()) << dlerror();
    standIn.setFailReceivers (1);

    String problem;
    auto backend = NDIRuntimeBackend::create (NDIRuntime::load ({ standInLibrary }, problem));
    ASSERT_NE (backend, nullptr) << problem;
    NDIInputDevice device (*backend, { "Cam", {} });
    FrameRecorder frames;
    device.addNDIInputListener (&frames);
    // A receiver name in the stats is the sign that the library was asked. Without this wait the
    // checks below would pass before any attempt was made.
    ASSERT_TRUE (waitFor ([&] { return standIn.stats().lastReceiverName[0] != 0; }));
    EXPECT_FALSE (device.isConnected());
    EXPECT_EQ (standIn.stats().connects, 0);
    EXPECT_EQ (standIn.stats().captures, 0);
    device.removeNDIInputListener (&frames);
}
