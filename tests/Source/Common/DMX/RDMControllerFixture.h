#pragma once

#include "Common/DMX/RDMController.h"
#include "ScriptedRDMNode.h"
#include "Source/Definitions/Interface/InterfaceFixtures.h"
#include "helpers/LogCapture.h"

namespace lumivar::test
{

/** A responder as a small moving head answers: model 4, 16 channels in
    personality 2 of 5 at address 101, one sensor reading -12. */
inline ScriptedRDMNode::Responder makeFixture (UID uid)
{
    ScriptedRDMNode::Responder r;
    r.uid = uid;
    r.values[0x0050] = { 0x00, 0x60, 0x00, 0x82 };
    r.values[0x0060] = { 0x01, 0x00, 0x00, 0x04, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00,
                         0x00, 0x10, 0x02, 0x05, 0x00, 0x65, 0x00, 0x00, 0x01 };
    r.values[0x0080] = { 'M', 'o', 'd', 'e', 'l', ' ', '4' };
    r.values[0x0081] = { 'L', 'u', 'm', 'i', ' ', 'L', 'a', 'b', 's', 0 };
    r.values[0x0082] = { 'F', 'r', 'o', 'n', 't', ' ', ' ' };
    r.values[0x00C0] = { '1', '.', '2' };
    r.values[0x00E0] = { 0x02, 0x05 };
    r.values[0x00F0] = { 0x00, 0x65 };
    r.values[0x0400] = { 0x00, 0x00, 0x01, 0x00 };
    r.values[0x0401] = { 0x00, 0x00, 0x00, 0x2A };
    r.series[0x0201][0] = { 0x00, 0xFF, 0xF4 };
    for (int k = 1; k <= 5; ++k)
        r.series[0x00E1][k] = { (juce::uint8) k, 0x00, 0x10, 'M', 'o', 'd', 'e', (juce::uint8) ('0' + k) };
    return r;
}

/** Art-Net outputs in the interface list whose nodes are scripted peers on
    loopback, and a controller ticked on an injected clock. Every step lets
    the nodes read and answer all the controller sent, and waits until their
    replies are in the controller's queue, so what a tick sees never depends
    on the machine's speed. */
class RDMControllerTest : public InterfaceTest
{
protected:
    void TearDown() override
    {
        controller.reset();
        InterfaceTest::TearDown();
    }

    DMXInterface* addOutput (ScriptedRDMNode& node, const juce::String& host = "127.0.0.1")
    {
        auto* di = addDMX (false);
        di->dmxType->setValueWithKey ("Art-Net");
        auto* d = artnet (di);
        d->remotePort->setValue (node.getPort());
        d->alwaysSend->setValue (false);
        d->remoteHost->setValue (host);
        d->outputNet->setValue (node.net);
        d->outputSubnet->setValue (node.portAddress >> 4);
        d->outputUniverse->setValue (node.portAddress & 0x0F);
        nodes.addIfNotAlreadyThere (&node);
        return di;
    }

    static DMXArtNetDevice* artnet (DMXInterface* di)   { return dynamic_cast<DMXArtNetDevice*> (di->getCurrentDMXDevice()); }

    void scan()
    {
        if (controller == nullptr)
            controller = std::make_unique<RDMController>();
        for (auto* n : nodes)
        {
            n->received.clear();
            n->requests.clear();
        }
        requestTimes.clear();
        todRequestTimes.clear();
        const int before = controller->getNumPacketsSent();
        controller->startDiscovery (clock);
        serve (controller->getNumPacketsSent() - before);
    }

    /** Advances the clock, ticks, and serves what the tick sent. */
    void step (double ms = RDMController::tickIntervalMs)
    {
        clock += ms;
        const int before = controller->getNumPacketsSent();
        controller->tick (clock);
        serve (controller->getNumPacketsSent() - before);
    }

    void stepUntil (double time)
    {
        while (clock + RDMController::tickIntervalMs <= time)
            step();
    }

    /** Steps until nothing is queued or in flight, at most the given time. */
    bool stepUntilIdle (double maxMs = 20000)
    {
        const double end = clock + maxMs;
        do
            step();
        while ((controller->isRequestInFlight() || controller->getNumQueuedRequests() > 0) && clock < end);
        return ! controller->isRequestInFlight() && controller->getNumQueuedRequests() == 0;
    }

    /** Reads `expected` datagrams off the nodes, answers them and waits for
        the answers to be handed to the controller. */
    void serve (int expected)
    {
        int replies = 0, got = 0;
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;
        while (got < expected && juce::Time::getMillisecondCounter() < deadline)
            for (auto* n : nodes)
            {
                const auto before = n->requests.size();
                const int tods = n->todRequests;
                if (n->serveOne (nodes.size() > 1 ? 5 : 10000, replies))
                {
                    ++got;
                    if (n->requests.size() > before)
                        requestTimes.push_back (clock);
                    if (n->todRequests > tods)
                        todRequestTimes.push_back (clock);
                }
            }
        ASSERT_EQ (got, expected) << "datagrams the controller sent that no node read";
        waitForReplies (replies);
    }

    void waitForReplies (int replies)
    {
        ASSERT_TRUE (pumpUntil ([&] { return controller->getNumWaitingPackets() >= replies; }, 10000))
            << controller->getNumWaitingPackets() << " of " << replies << " replies handed over";
    }

    juce::String cell (int row, int pid) const  { return controller->getCellText (row, RDMController::firstPIDColumn + pid); }

    std::unique_ptr<RDMController> controller;
    juce::Array<ScriptedRDMNode*> nodes;
    double clock = 1.0e6;    // any origin
    std::vector<double> requestTimes, todRequestTimes;
};

} // namespace lumivar::test
