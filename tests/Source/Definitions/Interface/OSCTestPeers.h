#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "helpers/FreePort.h"
#include "helpers/MessageLoop.h"

#include <vector>

namespace lumivar::test
{

/** Collects what arrives on a port of its own, in arrival order. */
class OSCSink
{
public:
    OSCSink()
    {
        receiver.onMessage = [this] (const juce::OSCMessageData& m)
        {
            const juce::ScopedLock sl (lock);
            received.push_back (m);
        };
        for (int attempt = 0; attempt < 20 && ! receiver.isConnected(); ++attempt)
            receiver.connect (freePort());
    }

    ~OSCSink()  { receiver.disconnect(); }

    int port() const  { return receiver.getBoundPort(); }

    std::vector<juce::OSCMessageData> messages() const
    {
        const juce::ScopedLock sl (lock);
        return received;
    }

    /** Waits (bounded) for at least n messages. */
    bool waitForCount (size_t n, int timeoutMs = 10000) const
    {
        return waitFor ([this, n] { return messages().size() >= n; }, timeoutMs);
    }

    /** "address v1 v2" per message, numbers as the log writes them. */
    juce::StringArray lines() const
    {
        juce::StringArray out;
        for (auto& m : messages())
        {
            juce::String l = m.address;
            for (auto& a : m.args)
                l << " " << juce::String::charToString (a.tag)
                  << (a.tag == 'f' ? juce::String::formatted ("%g", a.doubleValue) : juce::OSCHelpers::getStringArg (a));
            out.add (l);
        }
        return out;
    }

private:
    juce::OSCUDPReceiver receiver;
    juce::CriticalSection lock;
    std::vector<juce::OSCMessageData> received;
};

/** OSC interfaces in the project's list, each on a free port with its one
    output aimed at a sink of its own test; the list is emptied after. */
class OSCInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = InterfaceManager::getInstance();
        manager->clear();
    }

    void TearDown() override  { manager->clear(); }

    OSCInterface* addOSC (int outputPort)
    {
        auto* osc = dynamic_cast<OSCInterface*> (manager->addItem (manager->factory.createByType ("OSC"), juce::var(), false));
        osc->localPort->setValue (freePort());
        if (auto* out = osc->outputManager->getItemAt (0))
            out->remotePort->setValue (outputPort);
        return osc;
    }

    InterfaceManager* manager = nullptr;
};

} // namespace lumivar::test
