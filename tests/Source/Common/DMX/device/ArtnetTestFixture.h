#pragma once

#include <gtest/gtest.h>

#include "Common/DMX/device/ArtnetSocket.h"
#include "Common/DMX/device/DMXArtNetDevice.h"
#include "ArtnetBytes.h"
#include "LoopbackReceiver.h"
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"

namespace lumivar::test
{

/** Moves the shared Art-Net socket off the real Art-Net port: what it binds
    "to 6454", and where polls and poll replies go, become a free loopback
    port of this test. Nothing leaves the machine. */
class ArtnetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        artnetSocket = ArtnetSocket::getInstance();
        ASSERT_NE (artnetSocket, nullptr);
        artnetPort = freePort();
        artnetSocket->setArtnetPort (artnetPort);
        artnetSocket->setPollReplyHost ("127.0.0.1");
    }

    /** A device whose output goes to the receiver, sending only when asked
        ("Always Send" off) unless told otherwise. */
    std::unique_ptr<DMXArtNetDevice> makeDevice (LoopbackReceiver* receiver = nullptr, bool alwaysSend = false)
    {
        auto device = std::make_unique<DMXArtNetDevice>();
        if (receiver != nullptr)
            device->remotePort->setValue (receiver->getPort());
        device->alwaysSend->setValue (alwaysSend);
        device->finishConstruction();

        // The frames sent so far (the one of "Always Send" going off), each a
        // step of the sequence, are read: what a test receives next is its own.
        // (With "Always Send" on the shared sender's frames are the test's.)
        if (receiver != nullptr && ! alwaysSend)
        {
            Bytes frame;
            for (int i = 0; i < device->sequence; ++i)
                EXPECT_TRUE (receiver->receive (frame, 5000)) << "frame " << i << " of the set-up";
        }
        return device;
    }

    ArtnetSocket* artnetSocket = nullptr;
    int artnetPort = 0;
};

/** Records the input and time code a device hands its owner. */
struct InputRecorder : public DMXDevice::DMXDeviceListener,
                       public DMXArtNetDevice::TimecodeListener
{
    void dmxDataInChanged (int n, const juce::uint8* values) override
    {
        const juce::ScopedLock sl (lock);
        frames.push_back (Bytes (values, values + juce::jmin (n, 512)));
        counts.push_back (n);
    }

    void artnetTimecodeReceived (int frames) override
    {
        const juce::ScopedLock sl (lock);
        timecodes.push_back (frames);
    }

    int numFrames() const         { const juce::ScopedLock sl (lock); return (int) frames.size(); }
    int numTimecodes() const      { const juce::ScopedLock sl (lock); return (int) timecodes.size(); }

    juce::CriticalSection lock;
    std::vector<Bytes> frames;
    std::vector<int> counts;
    std::vector<int> timecodes;
};

} // namespace lumivar::test
