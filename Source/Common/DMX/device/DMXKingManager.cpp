/*
 * Keeps one state per widget, found by deviceID, and routes traffic between that widget's single
 * port and its devices. Registering a device creates the state or reuses it, starts listening to
 * the port and, once the port is open, asks the widget for its serial number and output count.
 * Answers and incoming DMX are parsed on the state and passed to its devices by forEachDevice.
 * Frames to send go straight to the port under the table lock. When the last device leaves, the
 * port is closed and the state deleted.
 */
#include "DMXKingManager.h"
#include "DMXKingDevice.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (DMXKingManager)

namespace
{
    const char* const logSource = "DMXKingManager";
}

DMXKingManager::~DMXKingManager()
{
    // The ports hold pointers to these states, so listening must end before the array deletes
    // them.
    for (auto* s : states)
        if (s->port != nullptr)
            s->port->removeSerialDeviceListener (s);
}

//==============================================================================
DMXKingManager::PortState::PortState (DMXKingManager& m, const String& id)
    : deviceID (id), manager (m)
{
}

void DMXKingManager::PortState::portOpened (SerialDevice*)
{
    manager.initPort (this);
    manager.forEachDevice (*this, [] (DMXKingDevice& d) { d.setConnected (true); });
}

void DMXKingManager::PortState::portClosed (SerialDevice*)
{
    {
        const ScopedLock sl (manager.tableLock);
        // Lets the next opening poll the widget again. The last known port count is kept
        // meanwhile.
        polled = false;
    }
    manager.forEachDevice (*this, [] (DMXKingDevice& d) { d.setConnected (false); });
}

void DMXKingManager::PortState::portRemoved (SerialDevice*)
{
    {
        const ScopedLock sl (manager.tableLock);
        // The state stays in the table with its devices. If the same widget comes back on another
        // port object, getPortState puts that one in here.
        port = nullptr;
        polled = false;
    }
    manager.forEachDevice (*this, [] (DMXKingDevice& d) { d.setConnected (false); });
}

void DMXKingManager::PortState::serialDataReceived (const var& data)
{
    auto* block = data.getBinaryData();
    if (block == nullptr || block->getSize() == 0)
        return;

    receiveBuffer.appendAndParse (block->getData(), block->getSize(),
                                  [this] (const std::vector<uint8>& m) { manager.processMessage (*this, m); });
}

//==============================================================================
void DMXKingManager::forEachDevice (PortState& state, const std::function<void (DMXKingDevice&)>& call)
{
    // Devices are called without the table lock, which the send path takes
    // (a device's input may send through another device). Holding the
    // delivery lock keeps the copied devices alive: one that leaves waits
    // for it after it is out of the table.
    const ScopedLock delivering (deliveryLock);

    Array<DMXKingDevice*> copy;
    {
        const ScopedLock sl (tableLock);
        copy = state.devices;
    }

    for (auto* d : copy)
        call (*d);
}

DMXKingManager::PortState* DMXKingManager::findState (const String& id)
{
    for (auto* s : states)
        if (s->deviceID == id)
            return s;
    return nullptr;
}

DMXKingManager::PortState* DMXKingManager::getPortStateFor (const String& id)
{
    const ScopedLock sl (tableLock);
    // The lock covers the lookup only. The state still belongs to the manager and is deleted when
    // its last device leaves.
    return findState (id);
}

int DMXKingManager::getNumPortStates()
{
    const ScopedLock sl (tableLock);
    return states.size();
}

DMXKingManager::PortState* DMXKingManager::getPortState (SerialDevice* port)
{
    if (port == nullptr || port->info == nullptr)
        return nullptr;

    // Three outcomes: an unknown deviceID gets a new state; a known one with a different port
    // keeps its devices and port count but must be polled again; a known one with the same port is
    // returned as it is.
    PortState* state = nullptr;
    SerialDevice* previousPort = nullptr;
    bool listen = false;
    {
        const ScopedLock sl (tableLock);
        state = findState (port->info->deviceID);

        if (state == nullptr)
        {
            state = states.add (new PortState (*this, port->info->deviceID));
            state->port = port;
            listen = true;
        }
        else if (state->port != port)
        {
            previousPort = state->port;
            state->port = port;
            state->polled = false;
            listen = true;
        }
    }

    if (! listen)
        return state;

    // Outside the lock: these wait for a delivery that may be waiting for it.
    if (previousPort != nullptr)
        previousPort->removeSerialDeviceListener (state);

    // Listening starts before the isOpen test, so an opening between the two is not missed. If
    // both paths reach initPort, the polled flag lets one of them through.
    port->addSerialDeviceListener (state);

    if (port->isOpen())
        initPort (state);

    return state;
}

void DMXKingManager::registerDevice (DMXKingDevice* device, SerialDevice* port)
{
    if (device == nullptr || port == nullptr)
        return;

    auto* state = getPortState (port);
    if (state == nullptr)
        return;

    const ScopedLock sl (tableLock);
    state->devices.addIfNotAlreadyThere (device);
}

void DMXKingManager::unregisterDevice (DMXKingDevice* device)
{
    // Owns the removed state until the end of this method, by which time it no longer listens to
    // the port.
    std::unique_ptr<PortState> emptied;
    {
        const ScopedLock sl (tableLock);
        for (auto* s : states)
        {
            s->devices.removeAllInstancesOf (device);
            if (s->devices.isEmpty())
            {
                // Passing false takes the state out without deleting it, since emptied becomes its
                // owner. The loop must end right here because the array it walks has changed.
                states.removeObject (s, false);
                emptied.reset (s);
                break;
            }
        }
    }

    // Out of the table, so no later delivery reaches it; one under way ends first.
    {
        // Taking and releasing the lock is the wait itself. CriticalSection is re-entrant, so a
        // device that leaves from inside its own delivery call does not block on it.
        const ScopedLock delivering (deliveryLock);
    }

    if (emptied == nullptr)
        return;

    // Not under the lock: closing waits for the port's read thread, which may
    // be waiting for the lock. The state stays valid until it stops listening.
    SerialDevice* port = nullptr;
    {
        const ScopedLock sl (tableLock);
        // Read again under the lock, because the state is still listening and portRemoved may have
        // set it to null.
        port = emptied->port;
    }

    if (port != nullptr)
    {
        // A close notice arriving now still finds a valid state, with an empty device list.
        port->close();
        port->removeSerialDeviceListener (emptied.get());
    }
}

int DMXKingManager::getPortCount (const String& id)
{
    const ScopedLock sl (tableLock);
    auto* s = findState (id);
    // portCount starts at 1, so the flag is what separates a real answer from that default.
    return s != nullptr && s->portCountKnown ? s->portCount : 0;
}

//==============================================================================
void DMXKingManager::initPort (PortState* state)
{
    SerialDevice* port = nullptr;
    String id;
    {
        const ScopedLock sl (tableLock);
        // Testing and setting polled under one lock means two threads arriving together send one
        // set of requests. The writes follow after the lock is released.
        if (state != nullptr && ! state->polled && state->port != nullptr && state->port->isOpen())
        {
            port = state->port;
            id = state->deviceID;
            state->polled = true;
        }
    }

    if (port == nullptr || port->port == nullptr)
        return;

    auto& serialPort = *port->port;

    try
    {
        serialPort.setBaudRate (115200);
        serialPort.setByteSize (serial::ByteSize::eight);
        serialPort.setStopBits (serial::StopBits::one);
        serialPort.setParity (serial::Parity::none);
        serialPort.write (serialNumberRequest, sizeof (serialNumberRequest));
    }
    catch (const std::exception& e)
    {
        // The port count request below tells whether the widget is reachable.
        NLOGERROR (logSource, "Error setting up DMXKing " << id << ": " << e.what());
    }

    if (! port->isOpen())
        return;

    try
    {
        // The answer is not awaited here; it arrives on the read side as label 99 (0x63) and is
        // handled in processMessage.
        serialPort.write (portCountRequest, sizeof (portCountRequest));
        NLOG (logSource, "Polling port count for " << id);
    }
    catch (const serial::IOException& e)
    {
        NLOGERROR (logSource, "IO Exception while polling DMXKing capabilities for " << id << ": " << e.what());
    }
    catch (const serial::SerialException& e)
    {
        NLOGERROR (logSource, "Serial Exception while polling DMXKing capabilities for " << id << ": " << e.what());
    }
    catch (const std::exception& e)
    {
        NLOGERROR (logSource, "Error while polling DMXKing capabilities for " << id << ": " << e.what());
    }
}

int DMXKingManager::sendDMX (const String& id, int output, const uint8* values)
{
    if (values == nullptr || output < 1 || output > 8)
        return 0;

    // Held while writing, so the port cannot be released under the frame.
    const ScopedLock sl (tableLock);

    auto* state = findState (id);
    if (state == nullptr || state->port == nullptr || ! state->port->isOpen())
        return 0;

    // The label selects the output: output 1 gives 100, output 8 gives 107. The length is low byte
    // first, 0x0201 = 513, covering the zero start code that ends this header and the 512
    // channels.
    const uint8 head[5] = { DMXProMessageBuffer::startByte, (uint8) (99 + output), 0x01, 0x02, 0x00 };

    try
    {
        auto& port = *state->port->port;
        port.write (head, sizeof (head));
        port.write (values, (size_t) DMXDevice::numChannels);
        // Counts the end byte alone, so a complete frame returns 1, not its full size.
        return (int) port.write (&DMXProMessageBuffer::endByte, 1);
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

//==============================================================================
void DMXKingManager::processMessage (PortState& state, const std::vector<uint8>& m)
{
    const int label = DMXProMessageBuffer::getLabel (m);
    const int length = DMXProMessageBuffer::getDataLength (m);

    switch (label)
    {
        case 5:
        {
            static constexpr DMXProMessageBuffer::ReceiveWarnings warnings { "DMXKing bad DMX Length : ", "DMXKing bad data size : ", "DMXKing bad first byte " };

            int count = 0;
            const uint8* values = nullptr;
            if (! DMXProMessageBuffer::checkReceivedDMX (m, logSource, warnings, count, values) || count <= 0)
                return;

            // The widget's input goes to each of its devices that has input enabled. The calls
            // finish before forEachDevice returns, so values is not needed beyond this message.
            forEachDevice (state, [count, values] (DMXKingDevice& d)
            {
                if (d.inputCC != nullptr && d.inputCC->enabled->boolValue())
                    d.setDMXValuesIn (count, values);
            });
            break;
        }

        case 10:
            NLOG (logSource, "Got DMXKing serial number: " << String::toHexString ((int) DMXProMessageBuffer::getSerialNumber (m)));
            break;

        case 99:
        {
            // Without data, byte 4 would not be a port count: bytes 0 to 3 are the start byte,
            // label and two length bytes.
            if (length == 0)
            {
                NLOGWARNING (logSource, "DMXKing: Invalid port count response length: " << length);
                break;
            }

            const int count = DMXProMessageBuffer::byteAt (m, 4);
            {
                // Released before forEachDevice, which takes the delivery lock first; keeping it
                // would reverse the lock order and could deadlock. Storing the count before
                // notifying lets a device that registers too late for the notice find it through
                // getPortCount.
                const ScopedLock sl (tableLock);
                state.portCount = count;
                state.portCountKnown = true;
            }
            NLOG (logSource, "Detected " << count << " output ports");

            forEachDevice (state, [count] (DMXKingDevice& d) { d.updateOutputPorts (count); });
            break;
        }

        default:
            break;
    }
}
