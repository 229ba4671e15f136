namespace juce
{

OSCUDPReceiver::OSCUDPReceiver() : Thread ("JUCE OSC server") {}

OSCUDPReceiver::~OSCUDPReceiver()
{
    disconnect();
}

bool OSCUDPReceiver::connect (int port)
{
    disconnect();

    auto s = std::make_unique<DatagramSocket> (false);
    CloseOnExec::setOn (*s);
    s->setEnablePortReuse (false);
    if (! s->bindToPort (port))
        return false;

    socket = std::move (s);
    startThread();
    return true;
}

void OSCUDPReceiver::disconnect()
{
    if (socket == nullptr)
        return;

    // Signal and wait: the loop wakes at least every 100 ms, and a thread
    // killed by a time-out would leave the socket and its callers broken.
    // The socket is shut only once the loop is out: shutting it under a
    // read races with the read.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
    socket->shutdown();
    socket.reset();
}

int OSCUDPReceiver::getBoundPort() const
{
    return socket != nullptr ? socket->getBoundPort() : -1;
}

void OSCUDPReceiver::run()
{
    HeapBlock<uint8> buffer (65536);

    while (! threadShouldExit())
    {
        auto ready = socket->waitUntilReady (true, 100);
        if (ready < 0)
            break;
        if (ready == 0)
            continue;

        String senderIP;
        int senderPort = 0;
        auto n = socket->read (buffer.get(), 65536, false, senderIP, senderPort);
        if (n <= 0)
            continue;

        Array<OSCMessageData> messages;
        auto result = OSCCodec::decode (buffer.get(), (size_t) n, messages);
        if (result.failed())
        {
            if (onFormatError)
                onFormatError (MemoryBlock (buffer.get(), (size_t) n), result.getErrorMessage());
            continue;
        }

        for (auto& m : messages)
        {
            m.senderAddress = senderIP;
            m.senderPort = senderPort;
            if (onMessage)
                onMessage (m);
        }
    }
}

} // namespace juce
