/*
 * Finds RDM devices behind the enabled Art-Net outputs and reads and sets their parameters, one
 * request at a time. The socket thread only files datagrams in incoming through
 * artnetPacketReceived; tick takes that list, repeats the discovery requests, times out or polls
 * the request in current and starts the next from requestQueue. A device table adds new Devices
 * and queues their first reads, and storeGetReply queues more from what those return.
 * startDiscovery and tick must be given times from the same clock. A change in the outputs throws
 * away the devices and requests.
 */
#include "RDMController.h"
#include "device/ArtnetSocket.h"
#include "device/DMXArtNetDevice.h"
#include "device/PacketText.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"

using namespace juce;

namespace
{
    const String rdmControllerLogSource ("RDM");

    /** The one controller the socket thread hands datagrams to. */
    CriticalSection& registrationLock()
    {
        static CriticalSection lock;
        return lock;
    }

    RDMController*& registeredController()
    {
        static RDMController* controller = nullptr;
        return controller;
    }

    /** The ten reads of a new device, in the order they are sent. */
    const int discoveryPIDs[] = { rdm::supportedParameters, rdm::deviceInfo, rdm::deviceModelDescription,
                                  rdm::manufacturerLabel, rdm::deviceLabel, rdm::softwareVersionLabel,
                                  rdm::dmxPersonality, rdm::dmxStartAddress, rdm::deviceHours, rdm::lampHours };

    /** Listed as supported, but read only on purpose or never: the mandatory
        discovery and status PIDs, the ones read by discovery already and the
        ones that need data. */
    bool isReadFromSupportedList (int pid)
    {
        if (pid >= 0x0000 && pid <= 0x000F)
            return false;

        // Discovery PIDs such as deviceInfo pass as true here; queueRequest then drops the second
        // read because requestedPIDs already holds them.
        switch (pid)
        {
            case 0x0031: case rdm::supportedParameters: case rdm::parameterDescription: case 0x0090:
            case rdm::dmxPersonalityDescription: case 0x0120: case 0x0121:
            case rdm::sensorDefinition: case rdm::sensorValue: case 0x1001:
                return false;
            default:
                return true;
        }
    }

    MemoryBlock oneByte (int value)
    {
        const uint8 b = (uint8) value;
        return MemoryBlock (&b, 1);
    }

    int readBigEndian16 (const uint8* b) noexcept   { return (b[0] << 8) | b[1]; }

    /** JUCE copies even an empty block with memcpy from a null pointer. */
    void copyBytes (MemoryBlock& to, const MemoryBlock& from)
    {
        if (from.isEmpty())
            to.reset();
        else
            to = from;
    }
}

//==============================================================================
String RDMController::Device::getValue (int pid) const
{
    auto it = values.find (pid);
    return it != values.end() ? it->second : String();
}

Array<int> RDMController::getDefaultPIDColumns()
{
    return { rdm::manufacturerLabel, rdm::deviceModelDescription, rdm::deviceLabel, rdm::dmxStartAddress,
             rdm::dmxPersonality, rdm::deviceHours, rdm::lampHours, rdm::softwareVersionLabel,
             rdm::deviceInfo, rdm::supportedParameters };
}

RDMController::RDMController()
    : malformedLog ([] (const String& line) { NLOGWARNING (rdmControllerLogSource, line); })
{
    // A device ID of our own inside the prototype manufacturer range.
    const auto id = (uint32) Random::getSystemRandom().nextInt();
    sourceUID = { rdm::sourceManufacturer[0], rdm::sourceManufacturer[1],
                  (uint8) (id >> 24), (uint8) (id >> 16), (uint8) (id >> 8), (uint8) id };

    pidColumns = getDefaultPIDColumns();
    outputs = findArtnetOutputs();

    // Registered last, once the members are set up, because the socket thread may hand over a
    // packet as soon as the lock is released. A later controller takes the place of an earlier
    // one.
    const ScopedLock sl (registrationLock());
    registeredController() = this;
}

RDMController::~RDMController()
{
    {
        const ScopedLock sl (registrationLock());
        if (registeredController() == this)
            registeredController() = nullptr;
    }
    restoreForcedSourcePort();
}

//==============================================================================
void RDMController::artnetPacketReceived (const uint8* data, int size, const String& senderIP)
{
    if (size < rdm::artnetRdm::minimumIntakeSize)
        return;

    const int opCode = RDMPacket::readOpCode (data, size);
    if (opCode != rdm::artnetRdm::opTodData && opCode != rdm::artnetRdm::opRdm)
        return;

    // Held until the packet is filed, so the controller cannot be destroyed in between. The order
    // is registrationLock, then incomingLock; taking them the other way round elsewhere could
    // deadlock.
    const ScopedLock sl (registrationLock());
    auto* controller = registeredController();
    if (controller == nullptr)
        return;

    const ScopedLock ql (controller->incomingLock);
    // When the list is full the new packet is dropped, not the oldest. The bytes are copied since
    // data belongs to the caller.
    if ((int) controller->incoming.size() < maxWaitingPackets)
        controller->incoming.push_back ({ MemoryBlock (data, (size_t) size), senderIP });
}

int RDMController::getNumWaitingPackets() const
{
    const ScopedLock sl (incomingLock);
    return (int) incoming.size();
}

//==============================================================================
Array<DMXInterface*> RDMController::findArtnetOutputs()
{
    Array<DMXInterface*> result;
    if (auto* manager = InterfaceManager::getInstanceWithoutCreating())
        for (auto* di : manager->getDMXInterfaces())
            if (di->enabled->boolValue() && dynamic_cast<DMXArtNetDevice*> (di->getCurrentDMXDevice()) != nullptr)
                result.add (di);
    return result;
}

// The membership and isAlive tests come before the first use of the pointer: requests and devices
// hold bare output pointers that can outlive their interface. Null also when the interface has
// since changed to another kind of device.
DMXArtNetDevice* RDMController::getArtnetDevice (DMXInterface* output) const
{
    if (output == nullptr || ! outputs.contains (output) || ! DMXInterface::isAlive (output))
        return nullptr;
    return dynamic_cast<DMXArtNetDevice*> (output->getCurrentDMXDevice());
}

void RDMController::updateArtnetOutputs()
{
    // Arrays compare element by element, so a mere change of order also counts as a change and
    // clears the devices.
    auto now = findArtnetOutputs();
    if (now == outputs)
        return;

    // The old list may name an interface that is gone: the forced port is
    // restored through a check that never dereferences it.
    outputs = now;
    clearDevices();
}

void RDMController::restoreForcedSourcePort()
{
    auto* forced = forcedOutput;
    forcedOutput = nullptr;

    if (forced == nullptr || ! DMXInterface::isAlive (forced))
        return;

    auto* manager = InterfaceManager::getInstanceWithoutCreating();
    if (manager == nullptr || ! manager->getDMXInterfaces().contains (forced))
        return;

    if (auto* device = dynamic_cast<DMXArtNetDevice*> (forced->getCurrentDMXDevice()))
        device->forceSrcPort->setValue (false);
}

// Waiting packets go too, or a reply to the last scan could bring its devices back.
// transactionCounter keeps running, so the next request has a different number from the one
// dropped here.
void RDMController::clearDevices()
{
    restoreForcedSourcePort();
    devices.clear();
    {
        const ScopedLock sl (incomingLock);
        incoming.clear();
    }
    requestQueue.clear();
    inFlight = false;
    discovering = false;
    scanned = false;
    lastTodRequest.reset();
    resetColumns();
    statusText = "Ready";
    notifyTable();
}

//==============================================================================
void RDMController::startDiscovery (double nowMs)
{
    updateArtnetOutputs();
    clearDevices();

    if (outputs.isEmpty())
    {
        statusText = "No enabled Art-Net outputs";
        return;
    }

    // Nodes answer to the Art-Net port; only the first output is looked at.
    if (auto* device = getArtnetDevice (outputs.getFirst()))
    {
        // forcedOutput is set only when the port was not forced already, so a setting that was on
        // before the scan stays on after it.
        if (! device->forceSrcPort->boolValue())
        {
            forcedOutput = outputs.getFirst();
            device->forceSrcPort->setValue (true);
        }
    }

    discovering = true;
    scanned = true;
    discoveryStart = nowMs;
    lastTodRequest.reset();

    // The flush goes out at once; tick asks for the tables after firstTodRequestMs and then
    // repeats the request, so one lost UDP packet does not hide a node.
    for (auto* output : outputs)
        sendTodFlush (output);

    statusText = "Discovering on " + String (outputs.size()) + " Art-Net outputs...";
}

void RDMController::tick (double now)
{
    updateArtnetOutputs();

    // Swapped out under the lock and parsed outside it, so the socket thread waits only for the
    // swap. Packets that arrive meanwhile are handled by the next tick.
    std::vector<IncomingPacket> taken;
    {
        const ScopedLock sl (incomingLock);
        taken.swap (incoming);
    }
    // Replies are handled before the time-outs are checked, so one that is already waiting is not
    // counted as missing when tick itself runs late.
    for (auto& p : taken)
        processPacket (p, now);

    if (discovering)
    {
        // This ends the repeated requests. A device table that arrives later is still taken by
        // handleTodData, which does not look at discovering.
        if (now - discoveryStart > discoveryMs)
        {
            discovering = false;
        }
        else if (now - discoveryStart > firstTodRequestMs
                 && (! lastTodRequest.has_value() || now - *lastTodRequest > todRequestIntervalMs))
        {
            for (auto* output : outputs)
                sendTodRequest (output);
            lastTodRequest = now;
        }
    }

    // Either a poll is scheduled or a reply is awaited. While nextSendTime is set the reply
    // time-out is off, so a device that asked for three seconds gets them.
    if (inFlight)
    {
        if (current.nextSendTime.has_value() && now >= *current.nextSendTime)
        {
            // The scheduled poll of a queued message: a transaction of its own.
            current.nextSendTime.reset();
            current.transaction = ++transactionCounter;
            current.retries = 0;
            sendCurrentRequest (now);
        }
        else if (! current.nextSendTime.has_value() && now - current.sentTime > replyTimeoutMs)
        {
            // One retry: a transaction is sent at most twice, and the request ends when the second
            // attempt has also gone unanswered for more than replyTimeoutMs.
            if (current.retries >= 1)
                endRequest ("Timeout");
            else
            {
                ++current.retries;
                sendCurrentRequest (now);   // same transaction number
            }
        }
    }

    // Not an else of the block above: a request that has just ended frees its place for the next
    // one in the same tick.
    if (! inFlight && ! requestQueue.empty())
    {
        current = std::move (requestQueue.front());
        requestQueue.pop_front();
        current.transaction = ++transactionCounter;
        current.retries = 0;
        inFlight = true;
        sendCurrentRequest (now);
    }

    if (! discovering && ! inFlight && requestQueue.empty())
        restoreForcedSourcePort();

    refreshStatus();
}

void RDMController::refreshStatus()
{
    if (! devices.isEmpty())
    {
        const int remaining = (int) requestQueue.size() + (inFlight ? 1 : 0);
        statusText = String (devices.size()) + " devices / " + String (outputs.size()) + " Art-Net outputs | "
                   + String (remaining) + " requests remaining" + (discovering ? " | Discovering..." : "");
    }
    else if (! discovering && scanned && ! outputs.isEmpty())
    {
        statusText = "No RDM devices returned";
    }
}

//==============================================================================
void RDMController::queueRequest (int deviceIndex, int pid, bool isSet, const MemoryBlock& data)
{
    auto* device = devices[deviceIndex];
    if (device == nullptr)
        return;

    if (! isSet)
    {
        // A plain GET is queued once per device until its PID leaves requestedPIDs. GETs with data
        // pass each time, because the members of a series share one PID and differ only in the
        // data. SETs skip the test.
        const bool isNew = device->requestedPIDs.insert (pid).second;
        if (! isNew && data.isEmpty())
            return;
    }

    Request r;
    r.uidText = device->uidText;
    r.nodeIP = device->nodeIP;
    r.output = device->output;
    r.net = device->net;
    r.address = device->address;
    r.uid = device->uid;
    r.pid = pid;
    r.isSet = isSet;
    copyBytes (r.data, data);
    requestQueue.push_back (std::move (r));
}

void RDMController::queueIdentify (int deviceIndex)
{
    if (auto* device = devices[deviceIndex])
        queueRequest (deviceIndex, rdm::identifyDevice, true, RDMCatalogue::encodeIdentify (! device->identifying));
}

void RDMController::refreshParameters (int deviceIndex)
{
    auto* device = devices[deviceIndex];
    if (device == nullptr)
        return;

    // Without this each read would be dropped as already requested. It also lets the
    // supportedParameters reply queue its listed PIDs once more.
    device->requestedPIDs.clear();
    for (int pid : discoveryPIDs)
        queueRequest (deviceIndex, pid, false, {});
}

// Prepares a PID whose replies are appended to one cell: the old text goes, and so do the reads
// still queued, or a repeated series would show its entries twice.
void RDMController::restartSeries (Device& device, int pid)
{
    device.values.erase (pid);

    requestQueue.erase (std::remove_if (requestQueue.begin(), requestQueue.end(), [&] (const Request& r)
                        {
                            return r.pid == pid && ! r.isSet && r.uidText == device.uidText && r.nodeIP == device.nodeIP
                                && r.net == device.net && r.address == device.address;
                        }),
                        requestQueue.end());
}

int RDMController::findDevice (const String& uidText, const String& nodeIP, int net, int address) const
{
    // All four parts must match, so one UID seen through two nodes or on two ports gives two rows.
    for (int i = 0; i < devices.size(); ++i)
    {
        auto* d = devices.getUnchecked (i);
        if (d->uidText == uidText && d->nodeIP == nodeIP && d->net == net && d->address == address)
            return i;
    }
    return -1;
}

//==============================================================================
bool RDMController::sendToNode (DMXInterface* output, const String& host, const MemoryBlock& packet)
{
    auto* device = getArtnetDevice (output);
    auto* socket = ArtnetSocket::getInstanceWithoutCreating();
    if (device == nullptr || host.isEmpty() || socket == nullptr)
        return false;

    const bool written = socket->send (host, device->remotePort->intValue(), packet.getData(), (int) packet.getSize())
                             == (int) packet.getSize();
    packetsSent += written ? 1 : 0;
    return written;
}

void RDMController::sendTodRequest (DMXInterface* output)
{
    if (auto* device = getArtnetDevice (output))
        sendToNode (output, device->remoteHost->stringValue(),
                    RDMPacket::makeTodRequest (device->outputNet->intValue(),
                                               rdm::portAddress (device->outputSubnet->intValue(), device->outputUniverse->intValue())));
}

void RDMController::sendTodFlush (DMXInterface* output)
{
    if (auto* device = getArtnetDevice (output))
        sendToNode (output, device->remoteHost->stringValue(),
                    RDMPacket::makeTodControl (device->outputNet->intValue(),
                                               rdm::portAddress (device->outputSubnet->intValue(), device->outputUniverse->intValue())));
}

// Serves first sends, retries and polls alike. The number in current.transaction is sent as it
// stands, so the caller raises it for a new transaction and leaves it for a retry.
void RDMController::sendCurrentRequest (double now)
{
    // The attempt's time even when nothing can leave: the request then ends
    // through its time-outs, whatever the clock's origin.
    current.sentTime = now;

    if (getArtnetDevice (current.output) == nullptr)
        return;

    sendToNode (current.output, current.nodeIP,
                RDMPacket::makeRequest (current.net, current.address, current.uid, sourceUID,
                                        current.transaction, current.isSet, current.pid, current.data));
}

// Ends a request that got no usable answer. For a GET the text takes the place of the value in the
// cell; a failed SET leaves the cell with the value it had.
void RDMController::endRequest (const String& getText)
{
    inFlight = false;

    if (getText.isNotEmpty() && ! current.effectiveIsSet())
        if (auto* device = devices[findDevice (current.uidText, current.nodeIP, current.net, current.address)])
            device->values[current.effectivePID()] = getText;

    notifyTable();
}

//==============================================================================
void RDMController::logMalformed (const String& packetKind, const String& senderIP, const String& fault, const String& detail)
{
    // One kind per packet and fault, a handful in all.
    const String kind = "Malformed " + packetKind + " (" + fault + ")";
    // The sender and the detail go only into the line, not into the kind; otherwise the number of
    // kinds would grow with the traffic.
    if (malformedLog.report (kind))
        NLOGWARNING (rdmControllerLogSource, kind << " from " << senderIP << " ignored: " << detail);
}

void RDMController::processPacket (const IncomingPacket& packet, double now)
{
    const auto* bytes = static_cast<const uint8*> (packet.bytes.getData());
    const int size = (int) packet.bytes.getSize();

    if (size < rdm::artnetRdm::minimumIntakeSize)
        return;

    switch (RDMPacket::readOpCode (bytes, size))
    {
        case rdm::artnetRdm::opTodData: handleTodData (bytes, size, packet.senderIP); break;
        case rdm::artnetRdm::opRdm:     handleRdmResponse (bytes, size, packet.senderIP, now); break;
        default: break;
    }
}

void RDMController::handleTodData (const uint8* packet, int size, const String& senderIP)
{
    const auto tod = RDMPacket::parseTodData (packet, size);
    if (! tod.valid)
    {
        logMalformed ("ArtTodData", senderIP, tod.fault, tod.detail);
        return;
    }
    if (! tod.isTodFull)
        return;

    // The output the node belongs to: by its address, else one that
    // broadcasts on the same port address.
    DMXInterface* chosen = nullptr;
    DMXInterface* broadcast = nullptr;
    for (auto* output : outputs)
    {
        auto* device = getArtnetDevice (output);
        if (device == nullptr || device->outputNet->intValue() != tod.net
            || rdm::portAddress (device->outputSubnet->intValue(), device->outputUniverse->intValue()) != tod.address)
            continue;

        const String host = device->remoteHost->stringValue();
        // An output aimed at the sender wins at once, even when a broadcasting one came earlier in
        // the list. Among several that broadcast, the last is kept.
        if (host == senderIP)
        {
            chosen = output;
            break;
        }
        if (host.endsWith (".255") || host == "255.255.255.255")
            broadcast = output;
    }
    if (chosen == nullptr)
        chosen = broadcast;
    if (chosen == nullptr)
        return;

    for (auto& uid : tod.uids)
    {
        const String uidText = RDMCatalogue::uidToString (uid.data());
        // Tables are asked for repeatedly, so known devices come back; skipping them keeps their
        // values and avoids a second row.
        if (findDevice (uidText, senderIP, tod.net, tod.address) >= 0)
            continue;

        auto* d = devices.add (new Device());
        d->uid = uid;
        d->uidText = uidText;
        d->nodeIP = senderIP;
        d->output = chosen;
        d->net = tod.net;
        d->address = tod.address;

        for (int pid : discoveryPIDs)
            queueRequest (devices.size() - 1, pid, false, {});
    }

    notifyTable();
}

void RDMController::handleRdmResponse (const uint8* packet, int size, const String& senderIP, double now)
{
    const auto reply = RDMPacket::parseReply (packet, size);
    if (! reply.valid)
    {
        logMalformed ("ArtRdm", senderIP, reply.fault, reply.detail);
        return;
    }

    // Only the answer to the request in flight counts; anything else (late,
    // foreign, for another port) is dropped and the request waits on.
    if (! inFlight || getArtnetDevice (current.output) == nullptr)
        return;
    if (reply.net != current.net || reply.address != current.address || senderIP != current.nodeIP)
        return;
    // A retry keeps its number, so a late reply to the first attempt still counts here; a poll
    // takes a new one, so replies to the step before it are dropped.
    if (reply.transaction != current.transaction)
        return;

    // A poll may be answered with any message the device had waiting, so PID and class are not
    // compared here but further down, against the request that is really being waited for.
    const bool pollingQueue = current.pid == rdm::queuedMessage;
    const uint8 expectedClass = current.isSet ? rdm::setCommandResponse : rdm::getCommandResponse;
    if (! pollingQueue && (reply.pid != current.pid || reply.commandClass != expectedClass))
        return;
    if (reply.source != current.uid || reply.destination != sourceUID)
        return;

    auto* device = devices[findDevice (current.uidText, senderIP, current.net, current.address)];
    if (device == nullptr)
        return;

    const int pid = current.effectivePID();
    const bool isSet = current.effectiveIsSet();
    const uint8 effectiveClass = isSet ? rdm::setCommandResponse : rdm::getCommandResponse;
    const auto* pd = reply.data;
    const int pdl = reply.dataLength;

    if (reply.responseType == rdm::ackTimer)
    {
        // The device needs more time. With maxPolls used up, or no estimate in the data, the
        // request ends instead of being polled without end.
        if (pdl >= 2 && current.polls < maxPolls)
        {
            // Only the first timer saves the request. A timer in answer to a poll would otherwise
            // overwrite it with the poll itself.
            if (! current.polling)
            {
                current.polling = true;
                current.pendingPID = current.pid;
                current.pendingIsSet = current.isSet;
                copyBytes (current.pendingData, current.data);
                current.pid = rdm::queuedMessage;
                current.isSet = false;
                current.data = oneByte (rdm::statusGetLastMessage);
            }
            // Timers and unrelated messages share this count. An estimate of 00 05 sets the next
            // poll 500 ms ahead, and 00 00 still waits 100 ms.
            ++current.polls;
            // The estimate is in tenths of a second.
            current.nextSendTime = now + jmax (100.0, readBigEndian16 (pd) * 100.0);
            current.sentTime = now;
            return;
        }

        endRequest ("ACK_TIMER timeout");
        return;
    }

    // The queue held some other message: it is dropped without being stored, and the next poll
    // follows 200 ms later.
    if (current.polling && (reply.pid != pid || reply.commandClass != effectiveClass))
    {
        ++current.polls;
        if (current.polls < maxPolls)
        {
            current.nextSendTime = now + 200.0;
            current.sentTime = now;
            return;
        }
        endRequest ("Queued response timeout");
        return;
    }

    inFlight = false;

    if (reply.responseType == rdm::nackReason)
    {
        if (! isSet)
            device->values[pid] = "NACK 0x" + String::toHexString (pdl >= 2 ? readBigEndian16 (pd) : 0);
        notifyTable();
        return;
    }

    if (reply.responseType != rdm::ack)
        return;

    if (isSet)
    {
        const auto& sent = current.effectiveData();
        // The flag changes on the acknowledgement and not on sending, so a lost SET does not turn
        // the next toggle round.
        if (pid == rdm::identifyDevice && sent.getSize() == 1)
            device->identifying = sent[0] != 0;

        // Read the new value back.
        device->requestedPIDs.erase (pid);
        // Works only because the PID was just erased from requestedPIDs; otherwise this read would
        // count as a repeat and be dropped.
        queueRequest (devices.indexOf (device), pid, false, {});
        notifyTable();
        return;
    }

    storeGetReply (*device, pid, pd, pdl);
}

void RDMController::storeGetReply (Device& device, int pid, const uint8* pd, int pdl)
{
    const int index = devices.indexOf (&device);
    const auto append = [&device, pid] (const String& text)
    {
        auto& stored = device.values[pid];
        stored += (stored.isNotEmpty() ? "; " : "") + text;
    };

    if (pid == rdm::supportedParameters)
    {
        // k stands on the low byte of each pair, so an odd last byte is never read as half a PID:
        // five bytes give two PIDs.
        for (int k = 1; k < pdl; k += 2)
        {
            const int listed = (pd[k - 1] << 8) | pd[k];
            addPIDColumn (listed);
            // Each listed PID gets a column, read or not. The limit counts all PIDs requested of
            // the device, the discovery reads included.
            if (isReadFromSupportedList (listed) && (int) device.requestedPIDs.size() < maxSupportedPIDReads)
                queueRequest (index, listed, false, {});
        }
        device.values[pid] = String (pdl / 2) + " PIDs";
    }
    else if (pid == rdm::sensorValue && pdl >= 3)
    {
        append (RDMCatalogue::formatPIDValue (pid, pd, pdl));
    }
    else if (pid == rdm::dmxPersonalityDescription && pdl >= 3)
    {
        append (String (pd[0]) + ": " + (pdl > 3 ? PacketText::read (pd + 3, pdl - 3).trimEnd() : String()));
    }
    else
    {
        device.values[pid] = RDMCatalogue::formatPIDValue (pid, pd, pdl);
    }

    if (pid == rdm::dmxStartAddress && pdl >= 2)
    {
        device.dmxAddress = readBigEndian16 (pd);
    }
    else if (pid == rdm::dmxPersonality && pdl >= 2)
    {
        device.personality = pd[0];
        device.personalityCount = pd[1];
        restartSeries (device, rdm::dmxPersonalityDescription);
        // Personalities count from 1: a count of 3 asks for 1, 2 and 3. The byte in the data is
        // what lets these pass queueRequest under one PID.
        for (int k = 1; k <= jmin (device.personalityCount, maxSeries); ++k)
            queueRequest (index, rdm::dmxPersonalityDescription, false, oneByte (k));
    }
    else if (pid == rdm::deviceInfo && pdl >= 19)
    {
        device.personality = pd[12];
        device.personalityCount = pd[13];
        device.dmxAddress = readBigEndian16 (pd + 14);
        restartSeries (device, rdm::sensorValue);
        // Sensors count from 0: with 2 of them, 0 and 1 are asked for. maxSeries bounds what one
        // reply can put in the queue, as the byte alone could ask for 255.
        for (int k = 0; k < jmin ((int) pd[18], maxSeries); ++k)
            queueRequest (index, rdm::sensorValue, false, oneByte (k));
    }

    addPIDColumn (pid);
    notifyTable();
}

//==============================================================================
void RDMController::addPIDColumn (int pid)
{
    if (pidColumns.contains (pid))
        return;

    pidColumns.add (pid);
    callListeners ([] (Listener& l) { l.rdmColumnsChanged(); });
}

void RDMController::resetColumns()
{
    const auto defaults = getDefaultPIDColumns();
    if (pidColumns == defaults)
        return;

    pidColumns = defaults;
    callListeners ([] (Listener& l) { l.rdmColumnsChanged(); });
}

String RDMController::getCellText (int row, int columnId) const
{
    auto* d = devices[row];
    if (d == nullptr)
        return {};

    switch (columnId)
    {
        case uidColumn:       return d->uidText;
        case fixtureColumn:   return d->fixtureText.isNotEmpty() ? d->fixtureText : String (CharPointer_UTF8 ("\xe2\x80\x94"));
        case nodeIPColumn:    return d->nodeIP;
        case menuColumn:      return "...";
        case interfaceColumn:
            // The pointer is tested before niceName is read, since the interface may have been
            // removed after the last tick.
            return d->output != nullptr && outputs.contains (d->output) && DMXInterface::isAlive (d->output)
                       ? d->output->niceName : String (CharPointer_UTF8 ("\xe2\x80\x94"));
        case universeColumn:
            // address holds the subnet in its upper four bits and the universe in the lower: 35
            // shows as 2 / 3 after the net.
            return String (d->net) + " / " + String (d->address / 16) + " / " + String (d->address % 16);
        default:
            break;
    }

    // A PID column's id is firstPIDColumn plus the PID, so the subtraction gives the PID back.
    // Other ids not handled above give an empty cell.
    return columnId >= firstPIDColumn ? d->getValue (columnId - firstPIDColumn) : String();
}
