/*
 * Talks to one widget over its own serial port, in framed messages that start with 7E and end with
 * E7. Once the line is configured, the widget is asked for its serial number and told how to
 * report input. Sending copies the atomic output values into one frame. Received bytes take the
 * opposite path: they collect in receiveBuffer, and each message found there is passed to
 * processMessage, which acts on its label.
 */
#include "DMXEnttecProDevice.h"

using namespace juce;

const uint8 DMXEnttecProDevice::receiveOnChangeMessage[6] = { 0x7E, 0x08, 0x01, 0x00, 0x00, 0xE7 };
// Label 0A (10) with a data length of zero. The answer carries the same label and is logged in
// processMessage.
const uint8 DMXEnttecProDevice::serialNumberRequest[5] = { 0x7E, 0x0A, 0x00, 0x00, 0xE7 };

DMXEnttecProDevice::DMXEnttecProDevice()
    : DMXSerialDevice ("DMX Pro", DMXDevice::ENTTEC_DMXPRO, true)
{
    inputCC->enabled->setValue (false);
}

DMXEnttecProDevice::~DMXEnttecProDevice()
{
    // The send and read threads use this object's buffers.
    shutdownSerial();
}

void DMXEnttecProDevice::setPortConfig()
{
    auto& port = *currentPort->port;
    port.setBaudRate (115200);
    port.setByteSize (serial::ByteSize::eight);
    port.setStopBits (serial::StopBits::one);
    port.setParity (serial::Parity::none);
    port.flush();
    port.write (serialNumberRequest, sizeof (serialNumberRequest));
    port.write (receiveOnChangeMessage, sizeof (receiveOnChangeMessage));
}

void DMXEnttecProDevice::sendDMXValuesSerialInternal()
{
    auto& port = *currentPort->port;

    // A plain byte copy, since the atomics cannot be handed to write. Each channel is loaded
    // separately, so a frame can mix values from two updates.
    uint8 channels[numChannels];
    for (size_t i = 0; i < (size_t) numChannels; ++i)
        channels[i] = outputValues[i].load (std::memory_order_relaxed);

    try
    {
        port.write (DMXProMessageBuffer::sendDMXHeader, sizeof (DMXProMessageBuffer::sendDMXHeader));
        port.write (channels, sizeof (channels));
        port.write (&DMXProMessageBuffer::endByte, 1);
        port.flush();
    }
    catch (const serial::IOException&) {}
    catch (const serial::PortNotOpenedException&) {}
    catch (const serial::SerialException&) {}

    if (inputCC->enabled->boolValue())
        port.write (receiveOnChangeMessage, sizeof (receiveOnChangeMessage));
}

//==============================================================================
void DMXEnttecProDevice::serialDataReceived (const var& data)
{
    // Tested before parsing, so with input off the serial number answer is not logged either.
    if (! inputCC->enabled->boolValue())
        return;

    auto* block = data.getBinaryData();
    if (block == nullptr || block->getSize() == 0)
        return;

    receiveBuffer.appendAndParse (block->getData(), block->getSize(),
                                  [this] (const std::vector<uint8>& m) { processMessage (m); });
}

void DMXEnttecProDevice::processMessage (const std::vector<uint8>& m)
{
    const int label = DMXProMessageBuffer::getLabel (m);

    switch (label)
    {
        case 0:
            break;

        case 5:
        {
            static constexpr DMXProMessageBuffer::ReceiveWarnings warnings { "Bad DMX Length : ", "Bad data size : ", "Bad first byte " };

            int count = 0;
            const uint8* values = nullptr;
            // A message can pass the check with a count of zero; it is not passed on as input.
            if (DMXProMessageBuffer::checkReceivedDMX (m, "DMXEnttecProDevice", warnings, count, values) && count > 0)
                setDMXValuesIn (count, values);
            break;
        }

        case 9:
            NLOG ("DMXEnttecProDevice", "Change on state received");
            break;

        case 10:
            NLOG ("DMXEnttecProDevice", "Got serial number (" << DMXProMessageBuffer::getDataLength (m) << ") : "
                                          << String::toHexString ((int) DMXProMessageBuffer::getSerialNumber (m)));
            break;

        default:
            NLOGWARNING ("DMXEnttecProDevice", "Label not handled : " << label);
            break;
    }
}
