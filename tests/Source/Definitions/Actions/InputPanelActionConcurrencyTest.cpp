#include <gtest/gtest.h>
#include "Definitions/Actions/InputPanelAction.h"
#include "Definitions/Actions/ActionFactory.h"
#include "Source/Definitions/Interface/OSCTestPeers.h"
#include "UI/InputPanel.h"

#include <thread>

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** What a probe saw. Shared with the probe: datagrams still queued when
        the test ends reach it until the receiver stops, after the test's
        own frame has gone. */
    struct ProbeRecord
    {
        std::atomic<double> stamp { 0 };
        std::atomic<int> count { 0 };
        std::atomic<float> lastValue { -1 };
    };

    /** Stamps when a delivery passes it: placed before and after the action under watch. */
    struct ProbeAction : public Action
    {
        explicit ProbeAction (std::shared_ptr<ProbeRecord> r)
            : Action (JSON::parse ("{\"type\": \"Probe\"}")), record (std::move (r)) {}

        void setValueInternal (const var& value, const String&, int, bool) override
        {
            record->lastValue.store ((float) (double) value);
            record->stamp.store (Time::getMillisecondCounterHiRes());
            ++record->count;
        }

        std::shared_ptr<ProbeRecord> record;
    };

    /** Counts the grand master's changes, on the message thread. */
    struct ChangeCounter : public ParameterListener
    {
        explicit ChangeCounter (Parameter* p) : parameter (p)   { parameter->addParameterListener (this); }
        ~ChangeCounter() override                               { parameter->removeParameterListener (this); }
        void onParameterValueChanged (Parameter*) override      { ++changes; }

        Parameter* parameter;
        std::atomic<int> changes { 0 };
    };
}

// Grand-master messages pour in while the message thread rebinds the
// interface's port: the receiver never waits for the message thread (the
// rebind waits for the receiver), so no delivery stalls and the last value
// received is the one applied.
TEST_F (OSCInterfaceTest, GrandMasterStreamWhileThePortIsRebound)
{
    auto* osc = addOSC (freePort());
    ASSERT_TRUE (osc->isReceiving());

    auto before = std::make_shared<ProbeRecord>(), after = std::make_shared<ProbeRecord>();
    auto& entered = before->stamp;
    auto& entries = before->count;
    auto& lastReceived = before->lastValue;
    auto& left = after->stamp;
    auto& exits = after->count;
    ChangeCounter applied (InputPanel::getInstance()->grandMaster);
    auto* mapping = osc->mappingManager.addItem (nullptr, var(), false);
    mapping->address->setValue ("/grandmaster");
    mapping->actionManager.addItem (new ProbeAction (before), var(), false);
    mapping->actionManager.addItem (ActionFactory::getInstance()->createByType ("Grand Master"), var(), false);
    mapping->actionManager.addItem (new ProbeAction (after), var(), false);

    // Watchdog: a delivery that has entered the grand master and not left it for over a second is a stall.
    std::atomic<bool> stop { false };
    std::atomic<double> longestDelivery { 0 };
    std::thread watchdog ([&]
    {
        WaitableEvent tick;
        while (! stop)
        {
            const double in = entered, out = left;
            if (in > out)
                longestDelivery = jmax (longestDelivery.load(), Time::getMillisecondCounterHiRes() - in);
            tick.wait (5);
        }
    });

    std::atomic<int> port { osc->localPort->intValue() };
    std::thread sender ([&]
    {
        DatagramSocket socket;
        for (int n = 0; ! stop; ++n)
        {
            MemoryBlock packet;
            OSCCodec::encode (OSCMessageData ("/grandmaster", { OSCArg::fromFloat ((float) (n % 100) / 100.0f) }), packet);
            socket.write ("127.0.0.1", port, packet.getData(), (int) packet.getSize());
            // Keeps the posted work within reach of the message thread; lost datagrams only shorten the wait.
            if (n % 50 == 49)
                waitFor ([&] { return stop || entries - applied.changes < 200; }, 50);
        }
    });

    int rebinds = 0;
    for (int round = 0; round < 20; ++round)
    {
        const int newPort = freePort();
        osc->localPort->setValue (newPort);
        port = newPort;
        const int before = exits;
        // Messages come through on the new port.
        if (pumpUntil ([&] { return osc->isReceiving() && exits > before + 20; }, 20000))
            ++rebinds;
    }

    stop = true;
    sender.join();
    watchdog.join();

    // Everything posted is applied, the last received last.
    EXPECT_TRUE (pumpUntil ([&] { return InputPanel::getInstance()->grandMaster->floatValue() == lastReceived.load(); }, 20000))
        << InputPanel::getInstance()->grandMaster->floatValue() << " vs " << lastReceived.load();
    EXPECT_LT (longestDelivery.load(), 1000.0) << "a delivery waited for the message thread";
    EXPECT_EQ (rebinds, 20);
    InputPanel::getInstance()->grandMaster->setValue (1.0f);
}
