/*
 * Sends messages to one host and port from its own thread. sendOSC appends to a queue and wakes
 * the thread; run takes messages off one by one and sends them outside the lock, so callers do not
 * wait for the network. Changes of target or state go through setupSender, which joins the old
 * thread and drops what was queued before it connects again.
 */
#include "OSCOutput.h"
#include "OSCOutputEditor.h"

using namespace juce;

OSCOutput::OSCOutput()
    : BaseItem ("OSC Output"),
      Thread ("OSC output")
{
    saveAndLoadRecursiveData = true;

    useLocal = addBoolParameter ("Local", "Send to Local IP (127.0.0.1). Allow to quickly switch between local and remote IP.", true);
    remoteHost = static_cast<StringParameter*> (addControllable (new StringParameter ("Remote Host", "Remote Host to send to.", "127.0.0.1")));
    remoteHost->autoTrim = true;
    updateHostEnablement();
    remotePort = static_cast<IntParameter*> (addControllable (
        new IntParameter ("Remote port", "Port on which the remote host is listening to", 9000, 1024, 65535)));

    customEditorMaker = [this] (bool isRoot, Array<ControllableContainer*>) -> InspectableEditor*
    {
        return createOutputEditor (isRoot);
    };

    if (! engineIsLoading())
        setupSender();
}

InspectableEditor* OSCOutput::createOutputEditor (bool isRoot)
{
    return new OSCOutputEditor (this, isRoot);
}

OSCOutput::~OSCOutput()
{
    // The thread uses the sender and the queue, so it must end before they are destroyed.
    stopSending();
}

bool OSCOutput::engineIsLoading()
{
    return Engine::mainEngine != nullptr && Engine::mainEngine->isLoadingFile;
}

void OSCOutput::updateHostEnablement()
{
    remoteHost->setEnabled (! useLocal->boolValue());
}

void OSCOutput::stopSending()
{
    // Stopped by signal and joined: a killed thread could die holding the queue lock.
    signalThreadShouldExit();
    notify();
    // Waits as long as it takes: going on early would disconnect the sender during a running send.
    while (isThreadRunning())
        waitForThreadToExit (1000);

    senderIsConnected = false;
    sender.disconnect();

    const ScopedLock sl (queueLock);
    messageQueue.clear();
}

void OSCOutput::setupSender()
{
    stopSending();

    // sendOSC reads this copy on other threads instead of the parameter.
    isEnabledMirror = enabled->boolValue();
    if (! isEnabledMirror || forceDisabled)
        return;

    if (Engine::mainEngine != nullptr && Engine::mainEngine->isClearing)
        return;

    const String host = useLocal->boolValue() ? String ("127.0.0.1") : remoteHost->stringValue();
    const int port = remotePort->intValue();
    const String target = host + ":" + String (port);

    senderIsConnected = sender.connect (host, port);

    if (senderIsConnected)
    {
        startThread();
        NLOG (niceName, "Now sending to " << target);
        clearWarningText();
    }
    else
    {
        NLOGWARNING (niceName, "Could not connect to " << target);
        setWarningText ("Could not connect to " + target);
    }
}

void OSCOutput::setForceDisabled (bool value)
{
    // An unchanged value must not restart the sender, since that would drop queued messages.
    if (forceDisabled == value)
        return;

    forceDisabled = value;
    setupSender();
}

void OSCOutput::sendOSC (const OSCMessageData& message)
{
    if (! isEnabledMirror || forceDisabled || ! senderIsConnected)
        return;

    {
        const ScopedLock sl (queueLock);
        messageQueue.push_back (message);
    }

    notify();
}

void OSCOutput::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == useLocal)
        updateHostEnablement();

    // While the engine loads, setup is left to the owner's setupSenders.
    if ((p == remoteHost || p == remotePort || p == useLocal || p == enabled) && ! engineIsLoading())
        setupSender();
}

void OSCOutput::run()
{
    while (! threadShouldExit())
    {
        if (Engine::mainEngine != nullptr && Engine::mainEngine->isClearing)
            break;

        std::optional<OSCMessageData> next;
        {
            const ScopedLock sl (queueLock);
            if (! messageQueue.empty())
            {
                next = std::move (messageQueue.front());
                messageQueue.pop_front();
            }
        }

        // Waits only when the queue was empty. A notify arriving just before the wait is not lost,
        // because the thread's event stays signalled.
        if (next)
            sender.send (*next);   // a network error is not the caller's concern
        else
            wait (1000);
    }

    // Also reached when the engine clears: messages still queued are dropped, not sent.
    const ScopedLock sl (queueLock);
    messageQueue.clear();
}
