#pragma once

#include <gtest/gtest.h>
#include "LVEngine.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"
#include "helpers/TempFolder.h"

namespace lumivar::test
{

/** The keys of a project or exchange file's object, in their order. */
inline juce::StringArray keysOf (const juce::var& v)
{
    juce::StringArray keys;
    if (auto* o = v.getDynamicObject())
        for (auto& p : o->getProperties())
            keys.add (p.name.toString());
    return keys;
}

/** A test on a console engine of its own, started from an empty project, with
    a log capture and a scratch folder. The engine deletes the console's
    singletons with itself; the next test makes them again. */
struct ConsoleEngineTest : public ::testing::Test
{
    static std::unique_ptr<LVEngine> makeEngine()
    {
        auto e = std::make_unique<LVEngine>();
        e->createMainSelectionManager();
        return e;
    }

    std::unique_ptr<LVEngine> ownEngine = makeEngine();
    LVEngine& engine = *ownEngine;
    LogCapture log;
    juce::File folder { lumivar::test::uniqueTempFolder ("lumivar-console") };

    void SetUp() override
    {
        folder.createDirectory();
        engine.clear();
        engine.setFile ({});
        engine.setChangedFlag (false);
        pumpMessagesFor (20);
    }

    void TearDown() override
    {
        if (auto* sm = juce::InspectableSelectionManager::mainSelectionManager)
            sm->clearSelection (true);
        folder.deleteRecursively();
    }

    /** Starts a new project and waits for the built-in content to arrive. */
    void startNewProject()
    {
        engine.createNewSession();
        engine.setChangedFlag (false);
        EXPECT_TRUE (pumpUntil ([] { return ChannelFamilyManager::getInstance()->items.size() > 0; }, 5000)) << "no built-in content";
        pumpMessagesFor (20);
    }

    bool loggedError() const     { return log.anyLineContains ("!!!"); }

    /** The OSC remote control switched on at a free port, once it listens:
        the port, or 0 when it did not come up. */
    int switchOnOSCRemoteControl()
    {
        auto* remote = juce::OSCRemoteControl::getInstance();
        const int port = freePort();
        if (port <= 0)
            return 0;
        remote->localPort->setValue (port);
        remote->enabled->setValue (true);
        return pumpUntil ([&] { return remote->getReceiverPort() == port; }, 10000) ? port : 0;
    }
};

} // namespace lumivar::test
