#include "DMXArtNetDevice.h"
#include "ArtnetSocket.h"

using namespace juce;

namespace
{
    struct ArtSyncList
    {
        CriticalSection lock;
        Array<DMXArtNetDevice*> devices;
    };

    // Never destroyed: devices may leave it during static destruction.
    ArtSyncList& artSyncList()
    {
        static auto* list = new ArtSyncList();
        return *list;
    }
}

DMXArtNetDevice::DMXArtNetDevice()
    : DMXDevice ("ArtNet", ARTNET, true)
{
    inputNet = addParameter<IntParameter> (*inputCC, "Net", "The net to receive from, from 0 to 15", 0, 0, 127);
    inputSubnet = addParameter<IntParameter> (*inputCC, "Subnet", "The subnet to receive from, from 0 to 15", 0, 0, 15);
    inputUniverse = addParameter<IntParameter> (*inputCC, "Universe", "The Universe to receive from, from 0 to 15", 0, 0, 15);
    inputCC->enabled->setValue (false);

    remoteHost = addParameter<StringParameter> (*outputCC, "Remote Host", "IP to which send the Art-Net to", "127.0.0.1");
    remotePort = addParameter<IntParameter> (*outputCC, "Remote Port", "Remote port to send ArtNet data", artnet::port, 0, 65535);
    outputNet = addParameter<IntParameter> (*outputCC, "Net", "The net to send to, from 0 to 15", 0, 0, 127);
    outputSubnet = addParameter<IntParameter> (*outputCC, "Subnet", "The subnet to send to, from 0 to 15", 0, 0, 15);
    outputUniverse = addParameter<IntParameter> (*outputCC, "Universe", "The Universe to send to, from 0 to 15", 0, 0, 15);
    forceSrcPort = outputCC->addBoolParameter ("Force src port",
                                               "the source port is forced to 6454, dissable this port for other applications, "
                                               "but some artnet devices work only if source port equals dest port.",
                                               false);
    sendArtSync = outputCC->addBoolParameter ("Send ArtSync", "Send artSync to this device", false);

    artDmxPacket.clearData();

    discoverIP = addParameter<StringParameter> (*this, "Discover IP", "Find nodes on this IP, Input must be enabled to receive responses !", "2.255.255.255");
    findNodesTrigger = addTrigger ("Find nodes", "find artnet nodes");

    updateOutputAddress();
    initialized = true;

    if (auto* artnetSocket = ArtnetSocket::getInstance())
    {
        artnetSocket->registerDevice (this);
        artnetSocket->rebind();
    }
}

DMXArtNetDevice::~DMXArtNetDevice()
{
    stopSendThread();

    {
        const ScopedLock sl (getArtSyncLock());
        artSyncList().devices.removeAllInstancesOf (this);
    }

    // The socket keeps its port until the next rebind.
    ArtnetSocket::unregisterFromInstance (this);
}

//==============================================================================
void DMXArtNetDevice::sendBufferInternal()
{
    if (outputUniverse == nullptr)
        return;

    copyOutputFrameInto (artDmxPacket.getChannelData());

    ++sequence; // wraps from 255 to 0
    artDmxPacket.prepare (sequence, destinationNet, destinationSubnet, destinationUniverse);

    // A failed send is not reported: the next one tries again.
    auto* artnetSocket = ArtnetSocket::getInstance();
    if (artnetSocket == nullptr)
        return;

    // The shared sender collects its wake-up's frames and sends them in one
    // call; the send lock stays held until then, so the packet stays as it is.
    if (auto* batch = DatagramBatch::getCurrent(); batch != nullptr && destination.isResolved())
    {
        if (batch->isFull())
            artnetSocket->send (*batch);

        if (batch->add (destination, artDmxPacket.getData(), artDmxPacket.getSize(), sendLock))
            return;
    }

    artnetSocket->send (destination, artDmxPacket.getData(), artDmxPacket.getSize());
}

void DMXArtNetDevice::updateOutputAddress()
{
    // Read under the lock, so changes from two threads cannot store a mix;
    // resolving a numeric host never blocks.
    const ScopedLock sl (sendLock);
    destination.set (remoteHost->stringValue(), remotePort->intValue());
    destinationNet = outputNet->intValue();
    destinationSubnet = outputSubnet->intValue();
    destinationUniverse = outputUniverse->intValue();
}

void DMXArtNetDevice::onDescendantControllableChanged (ControllableContainer* container, Controllable* changed)
{
    DMXDevice::onDescendantControllableChanged (container, changed);

    if (! initialized)
        return;

    if (changed == remoteHost || changed == remotePort || changed == outputNet || changed == outputSubnet
        || changed == outputUniverse)
        updateOutputAddress();

    if (changed == inputCC->enabled || changed == forceSrcPort)
        if (auto* artnetSocket = ArtnetSocket::getInstance())
            artnetSocket->rebind();

    if (changed == sendArtSync)
        updateArtSyncMembership();

    // A new target gets the current frame at once; not while the owner is
    // off (a disabled interface, or one still loading this device's settings,
    // which would send to every half-loaded destination on the way).
    if (! alwaysSend->boolValue() && enabled)
        sendBuffer();
}

void DMXArtNetDevice::onOwnTriggerFired (Trigger* t)
{
    if (t == findNodesTrigger)
        findNodes();
}

void DMXArtNetDevice::findNodes()
{
    if (! inputCC->enabled->boolValue())
    {
        NLOGERROR ("DMXArtNetDevice", "You must enable artnet input to search for nodes !");
        return;
    }

    if (auto* artnetSocket = ArtnetSocket::getInstance())
    {
        artnetSocket->sendArtPoll (discoverIP->stringValue());
        NLOG ("DMXArtNetDevice", "Art poll sent");
    }
}

//==============================================================================
bool DMXArtNetDevice::isReceiving()
{
    return enabled && inputCC->enabled->boolValue();
}

bool DMXArtNetDevice::matchesInputAddress (int net, int subnet, int universe)
{
    return inputNet->intValue() == net && inputSubnet->intValue() == subnet && inputUniverse->intValue() == universe;
}

bool DMXArtNetDevice::needsArtnetPort()
{
    return inputCC->enabled->boolValue() || forceSrcPort->boolValue();
}

void DMXArtNetDevice::addTimecodeListener (TimecodeListener* listener)
{
    if (listener != nullptr)
        timecodeListeners.add (listener);
}

void DMXArtNetDevice::removeTimecodeListener (TimecodeListener* listener)
{
    timecodeListeners.remove (listener);
}

void DMXArtNetDevice::timecodeReceived (int frames)
{
    timecodeListeners.call ([frames] (TimecodeListener& l) { l.artnetTimecodeReceived (frames); });
}

//==============================================================================
CriticalSection& DMXArtNetDevice::getArtSyncLock()
{
    return artSyncList().lock;
}

Array<DMXArtNetDevice*> DMXArtNetDevice::getArtSyncDevices()
{
    const ScopedLock sl (getArtSyncLock());
    return artSyncList().devices;
}

void DMXArtNetDevice::updateArtSyncMembership()
{
    const ScopedLock sl (getArtSyncLock());

    if (sendArtSync->boolValue())
        artSyncList().devices.addIfNotAlreadyThere (this);
    else
        artSyncList().devices.removeAllInstancesOf (this);
}

String DMXArtNetDevice::getArtSyncTarget()
{
    return remoteHost->stringValue() + ":" + String (remotePort->intValue());
}

bool DMXArtNetDevice::wantsArtSync()
{
    return enabled && sendArtSync->boolValue();
}

int DMXArtNetDevice::sendArtSyncs (const Array<DMXArtNetDevice*>& devices)
{
    auto* artnetSocket = ArtnetSocket::getInstance();
    if (artnetSocket == nullptr)
        return 0;

    StringArray served;
    int sent = 0;

    for (auto* device : devices)
    {
        if (device == nullptr || ! device->wantsArtSync())
            continue;

        const String target = device->getArtSyncTarget();
        if (served.contains (target))
            continue;

        served.add (target);

        if (artnetSocket->send (device->remoteHost->stringValue(), device->remotePort->intValue(),
                                device->artSyncPacket.getData(), device->artSyncPacket.getSize()) > 0)
            ++sent;
    }

    return sent;
}

int DMXArtNetDevice::sendArtSyncsForCycle()
{
    const ScopedLock sl (getArtSyncLock());
    return sendArtSyncs (artSyncList().devices);
}
