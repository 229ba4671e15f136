/*
 * Drives an NDI device parameter through picks, losses, loads and an engine shutdown, and checks
 * what it saves, shows and remembers at each point. In the first three tests a fake manager stands
 * behind the parameter: showSources changes the list, and the parameter follows the announcements
 * that result. The last test uses the shared manager with the test source instead, in a child
 * process, because shutting the engine down ends that manager for the rest of the run.
 */
#include "NDITestFixtures.h"
#include "helpers/MessageLoop.h"
#include "Common/NDI/NDIDeviceParameter.h"

using namespace lumivar::test;
using namespace lumivar::test::ndi;
using juce::String;
using juce::var;

namespace
{
    struct ValueCounter : public juce::ParameterListener
    {
        void onParameterValueChanged (juce::Parameter*) override     { ++changes; }
        int changes = 0;
    };

    var savedValue (NDIDeviceParameter& p)
    {
        return p.getJSONData().getProperty ("value", var ("<none>"));
    }

    // The var holds a counted reference to the new object, so it is freed with the last copy and
    // needs no delete.
    var savedForm (const String& value)
    {
        auto* o = new juce::DynamicObject();
        o->setProperty ("value", value);
        return var (o);
    }
}

TEST (NDIDeviceParameter, SavesTheSourceNameAndKeepsALostChoice)
{
    FakeNDIManager fake;
    fake.showSources ({ "A", "B" });

    struct Case
    {
        const char* name;
        std::function<void (NDIDeviceParameter&, FakeNDIManager&)> act;
        var saved;
        const char* remembered;
    };
    // The saved value and the remembered name are separate. After A, B, then none, the value is
    // saved empty while the remembered name is A, not the later B.
    const Case cases[] = {
        { "picked", [] (auto& p, auto& f) { p.setDevice (f.device ("A")); }, "A", "" },
        { "picked then gone", [] (auto& p, auto& f) { p.setDevice (f.device ("A")); f.showSources ({ "B" }); }, "A", "A" },
        { "gone then \"Don't use input\"",
          [] (auto& p, auto& f) { p.setDevice (f.device ("A")); f.showSources ({ "B" }); p.setDevice (nullptr); }, "", "A" },
        { "A, B, then \"Don't use input\"",
          [] (auto& p, auto& f) { p.setDevice (f.device ("A")); p.setDevice (f.device ("B")); p.setDevice (nullptr); }, "", "A" },
        { "loaded, not listed", [] (auto& p, auto&) { p.loadJSONData (savedForm ("Z")); }, "Z", "Z" },
    };

    for (auto& c : cases)
    {
        // An earlier case may have left only B listed, so A has to be back before the next
        // parameter picks it.
        fake.showSources ({ "A", "B" });
        NDIDeviceParameter p ("NDI Source", fake.manager.get());
        c.act (p, fake);
        EXPECT_EQ (savedValue (p), c.saved) << c.name;
        EXPECT_EQ (p.getRememberedSourceName(), String (c.remembered)) << c.name;
    }
}

TEST (NDIDeviceParameter, TakesALostSourceUpAgainByNameWhenItIsAnnounced)
{
    LogCapture log;
    FakeNDIManager fake;
    fake.showSources ({ "A" });
    NDIDeviceParameter p ("NDI Source", fake.manager.get());
    p.setDevice (fake.device ("A"));
    EXPECT_EQ (p.getLastSourceName(), "A");

    // Losing the source clears both the device and the shown text; the name survives only as the
    // remembered one, which later announcements are compared with.
    fake.showSources ({});
    EXPECT_EQ (p.getDevice(), nullptr);
    EXPECT_EQ (p.stringValue(), "");
    EXPECT_EQ (p.getRememberedSourceName(), "A");

    // Another source does not match; the one of that name does.
    fake.showSources ({ "B", "A" });
    EXPECT_EQ (p.getDevice(), fake.device ("A"));
    EXPECT_EQ (p.stringValue(), "A");
    EXPECT_EQ (p.getRememberedSourceName(), "");
    // Each announced device logs one comparison with the remembered name, so the list B, A gives
    // one line for each.
    EXPECT_EQ (log.count ("NDIDeviceParameter::B == A"), 1);
    EXPECT_EQ (log.count ("NDIDeviceParameter::A == A"), 1);
}

TEST (NDIDeviceParameter, ALoadAttachesAListedSourceAtOnceOrWhenItComes)
{
    FakeNDIManager fake;
    fake.showSources ({ "A" });

    // A second project in the same run: the manager announced A long ago.
    NDIDeviceParameter listed ("NDI Source", fake.manager.get());
    listed.loadJSONData (savedForm ("A"));
    // No further announcement of A will come, so the load itself has to find the device in the
    // manager's list.
    EXPECT_EQ (listed.getDevice(), fake.device ("A"));
    EXPECT_EQ (listed.stringValue(), "A");
    EXPECT_EQ (savedValue (listed), var ("A"));

    NDIDeviceParameter waiting ("NDI Source", fake.manager.get());
    waiting.loadJSONData (savedForm ("C"));
    EXPECT_EQ (waiting.getDevice(), nullptr);
    // A loaded name stays visible while it waits, unlike a lost pick, whose text becomes empty.
    EXPECT_EQ (waiting.stringValue(), "C");

    // Announced with the name the value already holds: set to none and back,
    // so the value's listeners hear it.
    ValueCounter counter;
    waiting.addParameterListener (&counter);
    fake.showSources ({ "A", "C" });
    EXPECT_EQ (waiting.getDevice(), fake.device ("C"));
    // Pumps messages while waiting, so the check also holds if the change is delivered later
    // through the message loop.
    EXPECT_TRUE (pumpUntil ([&] { return counter.changes > 0; }));
    // The counter is destroyed before the parameter, being declared after it, so it has to be
    // unregistered first.
    waiting.removeParameterListener (&counter);
}

//==============================================================================
#include "LVEngine.h"

namespace
{
    bool engineShutdownDeletesTheManagerForGood()
    {
        // Has to be set before the first parameter is made, as the manager created then looks for
        // the test source.
        const ScopedEnvironment testSource ("LUMIVAR_NDI_TEST_SOURCE", "1");
        auto engine = std::make_unique<LVEngine>();

        // The first parameter creates the shared manager, which finds the test source.
        auto parameter = std::make_unique<NDIDeviceParameter> ("NDI Source");
        auto* manager = NDIManager::getInstanceWithoutCreating();
        if (manager == nullptr || ! waitFor ([&] { return manager->getDeviceWithName ("LUMIVAR (Test Pattern)") != nullptr; }))
            return false;

        parameter->loadJSONData (savedForm ("LUMIVAR (Test Pattern)"));
        if (parameter->getDevice() == nullptr)
            return false;

        engine.reset();
        // The order matters: the first call only looks, while getInstance could create a manager.
        // Null from both means the old one is gone and no new one is made.
        const bool gone = NDIManager::getInstanceWithoutCreating() == nullptr && NDIManager::getInstance() == nullptr;
        parameter.reset();   // outlives the manager: must not reach it
        return gone;
    }
}

TEST (NDIDeviceParameter, TheEngineShutdownDeletesTheSharedManagerForGood)
{
    // In a fresh process of its own: the shared manager exists only once a run.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // The child reports through its exit code: 0 when the manager is gone for good, 1 for a
    // failure at any earlier step too.
    EXPECT_EXIT (std::exit (engineShutdownDeletesTheManagerForGood() ? 0 : 1), ::testing::ExitedWithCode (0), "");
}
