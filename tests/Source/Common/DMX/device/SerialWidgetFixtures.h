#pragma once

#include "Common/DMX/device/DMXSerialDevice.h"
#include "Source/Common/Serial/SerialTestFixtures.h"

#include <memory>

namespace lumivar::test
{

/** Records a DMX device's connection and input callbacks (input arrives on
    the port's read thread). */
struct DMXDeviceRecorder : public DMXDevice::DMXDeviceListener
{
    void dmxDeviceConnected() override      { connected = true; }
    void dmxDeviceDisconnected() override   { connected = false; }
    void dmxDataInChanged (int n, const juce::uint8*) override { ++frames; lastCount = n; }

    std::atomic<bool> connected { false };
    std::atomic<int> frames { 0 }, lastCount { 0 };
};

/** A widget of one kind on a pseudo-terminal it is plugged into, sending at
    once on every change (no send thread), with its port not yet chosen. */
template <typename Kind>
struct WidgetOnPty
{
    WidgetOnPty()
    {
        SerialManager::getInstance();
        widget.plug();
        device.reset (DMXDevice::make<Kind>());
        device->alwaysSend->setValue (false);
        device->addDMXDeviceListener (&recorder);
    }

    ~WidgetOnPty()
    {
        if (device != nullptr)
            device->removeDMXDeviceListener (&recorder);
        device.reset();
    }

    bool choosePort()   { return device->portParam->setValueWithKey (widget.label()); }

    /** What one frame of the kind looks like, given its 512 channels. */
    static std::string channels (const DMXDevice& d)
    {
        std::string s;
        for (int c = 1; c <= DMXDevice::numChannels; ++c)
            s.push_back ((char) d.getOutputValue (c));
        return s;
    }

    PtyWidget widget;
    DMXDeviceRecorder recorder;
    std::unique_ptr<Kind> device;
};

} // namespace lumivar::test
