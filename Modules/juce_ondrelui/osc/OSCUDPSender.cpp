/*
 * Encodes messages and writes each as one datagram to the remembered target. One lock guards
 * socket and target together, and a non-null socket is what counts as connected.
 */
namespace juce
{

bool OSCUDPSender::connect (const String& host, int port)
{
    const ScopedLock sl (lock);
    // Dropped before the checks, so a refused host or port also ends the former connection.
    socket.reset();
    if (host.trim().isEmpty() || port < 1 || port > 65535)
        return false;

    socket = std::make_unique<DatagramSocket> (false);
    CloseOnExec::setOn (*socket);
    targetHost = host.trim();
    targetPort = port;
    return true;
}

void OSCUDPSender::disconnect()
{
    const ScopedLock sl (lock);
    socket.reset();
}

bool OSCUDPSender::isConnected() const
{
    const ScopedLock sl (lock);
    return socket != nullptr;
}

bool OSCUDPSender::send (const OSCMessageData& message)
{
    MemoryBlock bytes;
    // Encoding needs no lock; sendBytes takes it for the write.
    return OSCCodec::encode (message, bytes) && sendBytes (bytes);
}

bool OSCUDPSender::sendBytes (const MemoryBlock& bytes)
{
    const ScopedLock sl (lock);
    if (socket == nullptr)
        return false;
    return socket->write (targetHost, targetPort, bytes.getData(), (int) bytes.getSize()) == (int) bytes.getSize();
}

} // namespace juce
