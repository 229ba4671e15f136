#pragma once

namespace juce
{

/** Receives OSC over UDP on its own thread ("JUCE OSC server").

    Each decoded message, bundle elements one by one, goes to `onMessage`
    with the sender's address and port filled in; a packet that does not
    decode goes to `onFormatError` with its bytes and the reason. Both are
    called on the receiver's thread and are set before `connect`. */
class OSCUDPReceiver : private Thread
{
public:
    OSCUDPReceiver();
    ~OSCUDPReceiver() override;

    std::function<void (const OSCMessageData&)> onMessage;
    std::function<void (const MemoryBlock& bytes, const String& reason)> onFormatError;

    /** Binds the port on every address (no address reuse) and starts the
        thread; false when the port cannot be bound. */
    bool connect (int port);
    void disconnect();

    bool isConnected() const        { return socket != nullptr; }
    /** The bound port (useful after connecting to port 0). */
    int getBoundPort() const;

private:
    void run() override;

    std::unique_ptr<DatagramSocket> socket;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OSCUDPReceiver)
};

} // namespace juce
