#pragma once

namespace juce
{

/** Sends OSC messages over UDP to one target. Safe to call from any thread. */
class OSCUDPSender
{
public:
    OSCUDPSender() = default;

    /** Remembers the target; false for an empty host or a port outside 1..65535. */
    bool connect (const String& host, int port);
    void disconnect();
    bool isConnected() const;

    /** False when not connected, when the message cannot be encoded or when
        the datagram was not sent. */
    bool send (const OSCMessageData& message);
    bool sendBytes (const MemoryBlock& bytes);

private:
    mutable CriticalSection lock;
    std::unique_ptr<DatagramSocket> socket;
    String targetHost;
    int targetPort = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCUDPSender)
};

} // namespace juce
