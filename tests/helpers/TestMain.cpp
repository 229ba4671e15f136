#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <cstdio>
#include <cstdlib>

#include "Brain.h"
#include "Common/DMX/DMXManager.h"
#include "Common/DMX/device/ArtnetSocket.h"
#include "Common/DMX/device/DMXKingManager.h"
#include "Common/Serial/SerialManager.h"
#include "Definitions/Assistant/Assistant.h"
#include "Definitions/Bundle/BundleManager.h"
#include "Definitions/Carousel/CarouselManager.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/Command/CommandManager.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/CurvePreset/CurvePresetManager.h"
#include "Definitions/Effect/EffectManager.h"
#include "Definitions/Encoders/Encoders.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Group/GroupManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Layout/LayoutManager.h"
#include "Definitions/LVPathPreset/LVPathPresetManager.h"
#include "Definitions/Mapper/MapperManager.h"
#include "Definitions/Multiplicator/MultiplicatorManager.h"
#include "Definitions/Preset/PresetManager.h"
#include "Definitions/Programmer/ProgrammerManager.h"
#include "Definitions/SelectionMaster/SelectionMasterManager.h"
#include "Definitions/Stamp/StampManager.h"
#include "Definitions/TimingPreset/TimingPresetManager.h"
#include "Definitions/Tracker/TrackerManager.h"
#include "Definitions/VirtualButton/VirtualButtonManager.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"
#include "UI/InputPanel.h"

namespace
{
#if JUCE_LOG_ASSERTIONS
    /** A JUCE assertion fails the test that tripped it, whichever thread it
        came from; outside any test (start-up, the leak detector at exit) it
        fails the whole run. */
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
        detector counts what is still there. A new process-wide service is
        added here. */
    void deleteLivingSingletons()
    {
        VirtualButtonManager::deleteInstance();
        VirtualFaderColManager::deleteInstance();
        InputPanel::deleteInstance();
        Assistant::deleteInstance();
        BundleManager::deleteInstance();
        LayoutManager::deleteInstance();
        MultiplicatorManager::deleteInstance();
        StampManager::deleteInstance();
        EffectManager::deleteInstance();
        CarouselManager::deleteInstance();
        SelectionMasterManager::deleteInstance();
        TrackerManager::deleteInstance();
        MapperManager::deleteInstance();
        ProgrammerManager::deleteInstance();
        Encoders::deleteInstance();
        CuelistManager::deleteInstance();
        CommandManager::deleteInstance();
        PresetManager::deleteInstance();
        GroupManager::deleteInstance();
        FixtureManager::deleteInstance();
        FixtureTypeManager::deleteInstance();
        ChannelFamilyManager::deleteInstance();
        TimingPresetManager::deleteInstance();
        LVPathPresetManager::deleteInstance();
        CurvePresetManager::deleteInstance();
        InterfaceManager::deleteInstance();
        DMXKingManager::deleteInstance();
        DMXManager::deleteInstance();
        SerialManager::deleteInstance();
        ArtnetSocket::deleteInstance();
        Brain::deleteInstance();

        juce::CrashDumpUploader::deleteInstance();
        juce::AppUpdater::deleteInstance();
        juce::DashboardManager::deleteInstance();
        juce::ParrotManager::deleteInstance();
        juce::ShapeShifterManager::deleteInstance();
        juce::OndrelUITimers::deleteInstance();
        juce::ProjectSettings::deleteInstance();
        juce::GlobalSettings::deleteInstance();
        juce::OSCRemoteControl::deleteInstance();
        juce::ControllableFactory::deleteInstance();
        juce::UndoMaster::deleteInstance();
        juce::FileCheckTimer::deleteInstance();
        juce::WarningReporter::deleteInstance();
        juce::CustomLogger::deleteInstance();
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
}

int main (int argc, char** argv)
{
   #if JUCE_LOG_ASSERTIONS
    lumivar_assertions::handler = failOnJuceAssertion;
   #endif

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new SingletonReset());

    // One JUCE initialisation for the whole run; the calling thread becomes the
    // message thread, so tests can pump queued notifications.
    juce::ScopedJuceInitialiser_GUI juceInit;
    const int result = RUN_ALL_TESTS();

    deleteLivingSingletons();
    return result;
}
