#include "DMXDevice.h"
#include "DMXArtNetDevice.h"
#include "DMXSACNDevice.h"
#include "DMXEnttecProDevice.h"
#include "DMXEuroliteDevice.h"
#include "DMXKingDevice.h"
#include "DMXOpenUSBDevice.h"
#include "DMXSendScheduler.h"

using namespace juce;

DMXDevice::DMXDevice (const String& name, int deviceType, bool receives)
    : ControllableContainer (name),
      Thread ("DMX Interface"),
      type (deviceType),
      canReceive (receives)
{
    saveAndLoadRecursiveData = true;

    if (auto* manager = DMXManager::getInstance())
        manager->addDMXManagerListener (this);

    for (auto& v : outputValues)
        v.store (0, std::memory_order_relaxed);
    for (auto& v : inputValues)
        v.store (0, std::memory_order_relaxed);

    if (canReceive)
    {
        inputCC = new EnablingControllableContainer ("Input");
        addChildContainer (inputCC, true);
    }

    outputCC = new EnablingControllableContainer ("Output");
    addChildContainer (outputCC, true);

    alwaysSend = outputCC->addBoolParameter ("Always Send",
                                             "If checked, the device will always send the stored values to the constant rate set by the target rate parameter.\n"
                                             "If you experience some lags, try unchecking this option.",
                                             true);
    targetRate = static_cast<IntParameter*> (outputCC->addControllable (
        new IntParameter ("Target send rate", "If fixed rate is checked, this is the frequency in Hz of the sending rate", 40, 1, 100)));

    // The send thread is not started here: it would call the kind's transport
    // before the kind exists. finishConstruction starts it.
}

DMXDevice::~DMXDevice()
{
    // The kind's destructor has stopped the thread already; this only catches
    // a kind that forgot, and by now its transport is gone.
    jassert (! isThreadRunning());
    stopSendThread();

    DMXManager::removeFromInstance (this);
}

void DMXDevice::finishConstruction()
{
    sendsAfterCycle = usesSharedSender();
    constructionFinished = true;
    updateSendThread();
}

DMXDevice* DMXDevice::construct (int deviceType)
{
    switch (deviceType)
    {
        case OPENDMX:       return new DMXOpenUSBDevice();
        case ENTTEC_DMXPRO:
        case ENTTEC_MK2:    return new DMXEnttecProDevice(); // the MkII speaks the Pro's messages
        case ARTNET:        return new DMXArtNetDevice();
        case EUROLITE:      return new DMXEuroliteDevice();
        case SACN:          return new DMXSACNDevice();
        case DMXKING:       return new DMXKingDevice();
        default:            return nullptr;
    }
}

DMXDevice* DMXDevice::create (int deviceType, bool startEnabled)
{
    auto* device = construct (deviceType);

    if (device != nullptr)
    {
        device->enabled = startEnabled;
        device->finishConstruction();
    }

    return device;
}

//==============================================================================
void DMXDevice::addDMXDeviceListener (DMXDeviceListener* listener)
{
    if (listener != nullptr)
        deviceListeners.add (listener);
}

void DMXDevice::removeDMXDeviceListener (DMXDeviceListener* listener)
{
    deviceListeners.remove (listener);
}

//==============================================================================
namespace
{
    thread_local Array<DMXDevice*>* deferredSends = nullptr;
}

void DMXDevice::deferSendsInto (Array<DMXDevice*>* list) noexcept
{
    deferredSends = list;
}

void DMXDevice::sendForCycle (int64 cycle)
{
    // Cleared before the send: a value stored meanwhile queues it again.
    deferredSendPending.store (false);
    if (alwaysSendOn.load (std::memory_order_relaxed))
    {
        lastCycleSendMs.store (DMXSendScheduler::now(), std::memory_order_relaxed);
        lastSentCycle.store (cycle, std::memory_order_relaxed);
    }
    sendBuffer();
}

void DMXDevice::setChannelValue (int channel, int value)
{
    if (channel < 1 || channel > numChannels)
        return;

    outputValues[(size_t) (channel - 1)].store ((uint8) (value & 0xFF), std::memory_order_relaxed);
    arrangeSendOfStore();
}

void DMXDevice::arrangeSendOfStore()
{
    // A disabled owner's device is left to the shared sender, which sends it nothing.
    const bool always = alwaysSendOn.load (std::memory_order_relaxed);
    if (! always || (sendsAfterCycle.load (std::memory_order_relaxed) && enabled.load (std::memory_order_relaxed)))
    {
        if (auto* deferred = deferredSends)
        {
            if (! deferredSendPending.load (std::memory_order_relaxed) && ! deferredSendPending.exchange (true))
                deferred->add (this);
        }
        else if (! always)
        {
            sendBuffer();
        }
    }
}

void DMXDevice::setChannelValues (int startChannel, Array<int> values)
{
    for (int i = 0; i < values.size(); ++i)
    {
        const int channel = startChannel + i;

        if (channel < 1)
            continue;

        if (channel > numChannels)
            break;

        outputValues[(size_t) (channel - 1)].store ((uint8) (values.getUnchecked (i) & 0xFF), std::memory_order_relaxed);
    }

    if (! alwaysSendOn.load (std::memory_order_relaxed))
        sendBuffer();
}

void DMXDevice::copyOutputValuesFrom (const DMXDevice& other)
{
    Array<int> values;
    values.ensureStorageAllocated (numChannels);

    for (auto& v : other.outputValues)
        values.add (v.load (std::memory_order_relaxed));

    setChannelValues (1, values);
}

void DMXDevice::storeOutputFrame (const std::array<uint8, numChannels>& frame) noexcept
{
    for (size_t i = 0; i < frame.size(); ++i)
        outputValues[i].store (frame[i], std::memory_order_relaxed);
}

uint8 DMXDevice::getOutputValue (int channel) const noexcept
{
    return channel < 1 || channel > numChannels ? 0 : outputValues[(size_t) (channel - 1)].load (std::memory_order_relaxed);
}

std::array<uint8, DMXDevice::numChannels> DMXDevice::getOutputFrame() const noexcept
{
    std::array<uint8, numChannels> frame;
    copyOutputFrameInto (frame.data());
    return frame;
}

void DMXDevice::copyOutputFrameInto (uint8* dest) const noexcept
{
    for (size_t i = 0; i < (size_t) numChannels; ++i)
        dest[i] = outputValues[i].load (std::memory_order_relaxed);
}

std::mutex& DMXDevice::getFrameLock()
{
    // Never destroyed: a device may still send during static destruction.
    static auto* lock = new std::mutex();
    return *lock;
}

void DMXDevice::sendBuffer()
{
    if (! outputCC->enabled->boolValue())
        return;

    const ScopedLock sl (sendLock);
    sendBufferInternal();
}

//==============================================================================
void DMXDevice::run()
{
    while (! threadShouldExit())
    {
        if (enabled && alwaysSendOn.load())
            sendBuffer();

        // The period does not subtract the time the send took. notify() from
        // stopSendThread ends the wait early.
        wait (getSendPeriodMs (sendRate.load()));
    }
}

void DMXDevice::stopSendThread()
{
    const ScopedLock sl (sendThreadLock);

    if (usesSharedSender())
        DMXSendScheduler::getInstance().remove (this);

    if (! isThreadRunning())
        return;

    signalThreadShouldExit();
    notify();

    if (! waitForThreadToExit (100))
    {
        // A transport write that blocks (a stalled serial port) holds it up;
        // killing it would leave the port and our locks broken, so wait.
        NLOGWARNING (niceName, "The send thread takes more than 100 ms to stop, waiting for it");
        waitForThreadToExit (-1);
    }
}

bool DMXDevice::isSending() const
{
    return usesSharedSender() ? DMXSendScheduler::getInstance().contains (const_cast<DMXDevice*> (this))
                              : isThreadRunning();
}

void DMXDevice::updateSendThread()
{
    if (constructionFinished && alwaysSend->boolValue())
    {
        const ScopedLock sl (sendThreadLock);
        if (usesSharedSender())
            DMXSendScheduler::getInstance().add (this);
        else
            startThread (Thread::Priority::highest);
    }
    else
    {
        stopSendThread();
    }
}

void DMXDevice::onDescendantControllableChanged (ControllableContainer*, Controllable* changed)
{
    if (changed == alwaysSend)
    {
        alwaysSendOn = alwaysSend->boolValue();
        targetRate->setEnabled (alwaysSend->boolValue());
    }
    if (changed == targetRate)
    {
        sendRate = targetRate->intValue();
        if (usesSharedSender())
            DMXSendScheduler::getInstance().rateChanged (this);
    }

    if (changed == alwaysSend || changed == targetRate)
        updateSendThread();
}

//==============================================================================
void DMXDevice::setDMXValuesIn (int numValues, const uint8* values)
{
    if (values == nullptr || numValues < 0)
        return;

    const int toCompare = jmin (numValues, numChannels);

    for (int i = 0; i < toCompare; ++i)
    {
        if (values[i] != inputValues[(size_t) i].load (std::memory_order_relaxed))
        {
            const uint8 value = values[i];
            deviceListeners.call ([i, value] (DMXDeviceListener& l) { l.dmxChannelInChanged (i + 1, value); });
            inputValues[(size_t) i].store (value, std::memory_order_relaxed);
        }
    }

    deviceListeners.call ([numValues, values] (DMXDeviceListener& l) { l.dmxDataInChanged (numValues, values); });
}

void DMXDevice::setConnected (bool connected)
{
    if (isConnected.exchange (connected) == connected)
        return;

    if (connected)
        deviceListeners.call ([] (DMXDeviceListener& l) { l.dmxDeviceConnected(); });
    else
        deviceListeners.call ([] (DMXDeviceListener& l) { l.dmxDeviceDisconnected(); });
}
