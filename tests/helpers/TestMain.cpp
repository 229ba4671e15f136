#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/help/HelpBox.h>
#include <juce_ondrelui/parrot/ParrotManager.h>
#include <juce_ondrelui/dashboard/DashboardManager.h>
#include <juce_ondrelui/app/QueuedXEventsDispatcher.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "Brain.h"
#include "LVEngine.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Common/DMX/DMXManager.h"
#include "Common/DMX/device/ArtnetSocket.h"
#include "Common/DMX/device/DMXSendScheduler.h"
#include "Common/DMX/device/DMXKingManager.h"
#include "Common/NDI/NDIManager.h"
#include "Common/Serial/SerialManager.h"

// Last: its macros (None, Status, Bool) would reach the headers above.
#include <X11/Xlib.h>
#include <juce_ondrelui/inspectable/InspectableSelector.h>

namespace
{
#if JUCE_LOG_ASSERTIONS
    /** JUCE's own false alarms: its XML parser reads element and attribute
        names of any identifier characters (a digit or "-" first) and hands
        them to the XmlElement constructors, which assert that names start
        with a letter. A malformed file reaches them; nothing can screen it
        but parsing it. */
    bool isJuceFalseAlarm (const char* file, int line)
    {
        const juce::String name = juce::File::createFileWithoutCheckingPath (file).getFileName();
        return name == "juce_XmlElement.cpp" && (line == 72 || line == 103);
    }

    /** A JUCE assertion fails the test that tripped it, whichever thread it
        came from; outside any test (start-up, the leak detector at exit) it
        fails the whole run. */
    void failOnJuceAssertion (const char* file, int line) noexcept
    {
        if (isJuceFalseAlarm (file, line))
            return;

        if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
        {
            ADD_FAILURE_AT (file, line) << "JUCE assertion failed";
            return;
        }

        std::fprintf (stderr, "JUCE assertion failed outside a test at %s:%d\n", file, line);
        std::fflush (stderr);
        std::_Exit (EXIT_FAILURE);
    }
#endif

    /** What the tests left alive goes as the program's shutdown lets it go
        (the console engine's order, then the framework's), before JUCE's leak
        detector counts what is still there. A process-wide service outside
        the engine's list of managers is added here. */
    void deleteLivingSingletons()
    {
        LVEngine::deleteSharedServices();

        juce::CrashDumpUploader::deleteInstance();
        juce::AppUpdater::deleteInstance();
        juce::DashboardManager::deleteInstance();
        juce::ParrotManager::deleteInstance();
        juce::ShapeShifterManager::deleteInstance();
        juce::ShapeShifterFactory::deleteInstance();
        juce::InspectableSelector::deleteInstance();
        juce::HelpBox::deleteInstance();
        juce::AssetManager::deleteInstance();
        juce::OndrelUITimers::deleteInstance();
        juce::QueuedXEventsDispatcher::deleteInstance();
        juce::ProjectSettings::deleteInstance();
        juce::GlobalSettings::deleteInstance();
        juce::OSCRemoteControl::deleteInstance();
        juce::ControllableFactory::deleteInstance();
        juce::UndoMaster::deleteInstance();
        juce::FileCheckTimer::deleteInstance();
        juce::WarningReporter::deleteInstance();
        juce::CustomLogger::deleteInstance();
    }

    /** Test processes start side by side, and JUCE names temporary files
        (TemporaryFile) from a generator seeded at start-up by the clocks they
        share: two of them can draw the same name, and one deletes what the
        other is using. Each process gets a temporary folder of its own, made
        with mkdtemp, inherited by the programs it starts, and removed when it
        ends. Open to all for reading: a peer that runs as another user (OLA's
        daemon) reads below it. A local of main: a death test's child that
        calls exit() leaves it to the parent. */
    class ProcessTemporaryFolder
    {
    public:
        ProcessTemporaryFolder()
        {
            const char* base = std::getenv ("TMPDIR");
            std::string name = std::string (base != nullptr && *base != 0 ? base : "/tmp") + "/lumivar-tests-XXXXXX";
            if (::mkdtemp (name.data()) == nullptr || ::chmod (name.c_str(), 0755) != 0 || ::setenv ("TMPDIR", name.c_str(), 1) != 0)
            {
                std::fprintf (stderr, "No temporary folder of the test process's own could be made in %s\n", base != nullptr ? base : "/tmp");
                std::exit (EXIT_FAILURE);
            }
            folder = juce::File (name);
        }

        ~ProcessTemporaryFolder()   { folder.deleteRecursively(); }

    private:
        juce::File folder;
    };

    /** Xlib's default handler ends the process on any error. A window that
        vanishes while another client (the window manager, xdotool) walks it
        raises BadWindow; the program runs with JUCE's tolerant handler, which
        a test process does not get, so the tests install their own. */
    int tolerateXErrors (Display*, XErrorEvent* e)
    {
        std::fprintf (stderr, "X error %d (request %d) ignored\n", (int) e->error_code, (int) e->request_code);
        return 0;
    }

    /** Singletons that a test deleted may be made again by the next test, as
        they would be in a fresh process. */
    class SingletonReset : public ::testing::EmptyTestEventListener
    {
        void OnTestStart (const ::testing::TestInfo&) override
        {
            juce::OnceSingletonRegistry::allowRecreationOfDeleted();
        }
    };

    /** Every project text made from the items' kept texts is compared with
        the plain save's, in every test: one that differs fails the run. */
    class SavedTextCheck : public ::testing::EmptyTestEventListener
    {
    public:
        bool anyDisagreed = false;

    private:
        int before = 0;
        void OnTestStart (const ::testing::TestInfo&) override   { before = juce::ProjectTextMaker::getCheckDisagreements(); }
        void OnTestEnd (const ::testing::TestInfo& test) override
        {
            if (const int n = juce::ProjectTextMaker::getCheckDisagreements() - before; n != 0)
            {
                std::fprintf (stderr, "%s.%s: %d project texts made from kept item texts differ from the plain save's\n",
                              test.test_suite_name(), test.name(), n);
                anyDisagreed = true;
            }
        }
    };

    /** Every cuelist summary that the channel phase's tallies give is walked
        too, in every test: a test in which the two disagree fails the run. */
    class PhaseSummaryCheck : public ::testing::EmptyTestEventListener
    {
    public:
        bool anyDisagreed = false;

    private:
        int before = 0;
        void OnTestStart (const ::testing::TestInfo&) override   { before = Cuelist::getPhaseSummaryDisagreements(); }
        void OnTestEnd (const ::testing::TestInfo& test) override
        {
            if (const int n = Cuelist::getPhaseSummaryDisagreements() - before; n != 0)
            {
                std::fprintf (stderr, "%s.%s: %d cuelist summaries from the channel phase differ from the walk's\n",
                              test.test_suite_name(), test.name(), n);
                anyDisagreed = true;
            }
        }
    };
}

int main (int argc, char** argv)
{
    // First: JUCE reads TMPDIR whenever it is asked for the temporary folder.
    ProcessTemporaryFolder temporaryFolder;

   #if JUCE_LOG_ASSERTIONS
    lumivar_assertions::handler = failOnJuceAssertion;
   #endif

    if (std::getenv ("DISPLAY") != nullptr)
        XSetErrorHandler (tolerateXErrors);

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new SingletonReset());
    auto* summaries = new PhaseSummaryCheck();
    ::testing::UnitTest::GetInstance()->listeners().Append (summaries);
    Cuelist::setCheckingPhaseSummaries (true);
    auto* savedTexts = new SavedTextCheck();
    ::testing::UnitTest::GetInstance()->listeners().Append (savedTexts);
    juce::ProjectTextMaker::setChecking (true);

    // One JUCE initialisation for the whole run; the calling thread becomes the
    // message thread, so tests can pump queued notifications.
    juce::ScopedJuceInitialiser_GUI juceInit;
    const int result = RUN_ALL_TESTS();
    const bool summariesDisagreed = summaries->anyDisagreed || savedTexts->anyDisagreed;

    deleteLivingSingletons();
    return result != 0 ? result : (summariesDisagreed ? 1 : 0);
}
