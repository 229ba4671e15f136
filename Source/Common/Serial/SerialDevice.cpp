#include "SerialDevice.h"
#include "SerialManager.h"

using namespace juce;

SerialDevice::SerialDevice (std::unique_ptr<serial::Serial> p, SerialDeviceInfo* i, SerialManager* owner)
    : port (std::move (p)),
      info (i),
      manager (owner),
      readThread ((info != nullptr ? info->port : String()) + "_thread", this)
{
    // Made here, so a send thread that marks the port lost only copies it.
    masterReference.getSharedPointer (this);
}

SerialDevice::~SerialDevice()
{
    beingDeleted = true;

    close();

    deviceListeners.call ([this] (SerialDeviceListener& l) { l.portRemoved (this); });
    deviceListeners.clear();

    // The thread may still run when open failed halfway; it reads the port,
    // so it ends before the port goes.
    readThread.removeSerialThreadListener (this);
    stopReadThreadAndClosePort();
    port.reset();
}

//==============================================================================
void SerialDevice::open()
{
    opened = false;

    if (port == nullptr)
        return;

    try
    {
        if (! port->isOpen())
            port->open();

        port->setDTR (true);
        port->setRTS (true);

        if (! readThread.isThreadRunning())
        {
            readThread.addSerialThreadListener (this);
            readThread.startThread();
            deviceListeners.call ([this] (SerialDeviceListener& l) { l.portOpened (this); });
        }

        opened = true;
    }
    catch (const std::exception&)
    {
        NLOGERROR ("Serial", "Error opening the port " << (info != nullptr ? info->description : String()) << ", try reconnecting the device.");
        opened = false;
    }
}

bool SerialDevice::isOpen() const
{
    return port != nullptr && port->isOpen() && opened;
}

void SerialDevice::stopReadThreadAndClosePort()
{
    // Closing wakes a read that waits for bytes, so the loop sees the signal at once.
    readThread.signalThreadShouldExit();
    readThread.notify();

    bool closeFailed = false;
    if (port != nullptr && port->isOpen())
    {
        try
        {
            port->close();
        }
        catch (const std::exception&)
        {
            closeFailed = true;
        }
    }

    readThread.stopReading();

    if (closeFailed)
        NLOGWARNING ("Serial", "Error closing port.");
}

void SerialDevice::close()
{
    if (! isOpen())
        return;

    readThread.removeSerialThreadListener (this);
    stopReadThreadAndClosePort();
    opened = false;

    deviceListeners.call ([this] (SerialDeviceListener& l) { l.portClosed (this); });
}

int SerialDevice::writeBytes (Array<uint8> data)
{
    if (port == nullptr)
        throw serial::PortNotOpenedException ("SerialDevice::writeBytes");

    try
    {
        return (int) port->write (data.getRawDataPointer(), (size_t) data.size());
    }
    catch (const serial::IOException&)
    {
        if (port->hasWriteTimedOut())
            markLost();
        throw;
    }
}

void SerialDevice::markLost()
{
    if (lost.exchange (true))
        return;

    NLOGWARNING ("Serial", "Port " << (info != nullptr ? info->port : String()) << " takes no more data, it is closed and will be opened again");

    MessageManager::callAsync ([self = WeakReference<SerialDevice> (this)]
    {
        if (auto* device = self.get())
            if (device->manager != nullptr)
                device->manager->portLost (device);
    });
}

//==============================================================================
void SerialDevice::addSerialDeviceListener (SerialDeviceListener* listener)
{
    if (listener != nullptr)
        deviceListeners.add (listener);
}

void SerialDevice::removeSerialDeviceListener (SerialDeviceListener* listener)
{
    deviceListeners.remove (listener);

    // While being deleted the manager has already let go of this device.
    if (! beingDeleted && deviceListeners.isEmpty() && manager != nullptr)
        manager->removePort (this);
}

void SerialDevice::dataReceived (const var& data)
{
    deviceListeners.call ([&data] (SerialDeviceListener& l) { l.serialDataReceived (data); });
}
