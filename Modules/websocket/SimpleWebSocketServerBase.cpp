#include "SimpleWebSocketServerBase.h"

namespace juce
{

SimpleWebSocketServerBase::SimpleWebSocketServerBase() : Thread ("Web socket") {}

SimpleWebSocketServerBase::~SimpleWebSocketServerBase()
{
    // The concrete server has stopped the network side; this only waits.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

void SimpleWebSocketServerBase::start (int newPort, const String& newWsPath, const String& newLocalAddress)
{
    if (isThreadRunning())
    {
        stop();
        waitForThreadToExit (-1);
    }

    port = newPort;
    wsPath = newWsPath;
    localAddress = newLocalAddress;
    startThread();
}

void SimpleWebSocketServerBase::stop()
{
    signalThreadShouldExit();
    stopServer();
    isConnected = false;
}

void SimpleWebSocketServerBase::addWebSocketListener (Listener* l)
{
    if (l != nullptr)
        webSocketListeners.add (l);
}

void SimpleWebSocketServerBase::addHTTPRequestHandler (RequestHandler* h)
{
    requestHandlers.add (h);
}

void SimpleWebSocketServerBase::run()
{
    isConnected = false;
    initServer();
    isConnected = false;
}

namespace
{
    /** "host:port" of an authority, the port defaulted by the scheme. */
    String normaliseAuthority (String authority, const String& scheme)
    {
        authority = authority.trim().toLowerCase();
        bool hasPort = authority.startsWithChar ('[')
                         ? authority.fromFirstOccurrenceOf ("]", false, false).startsWithChar (':')
                         : authority.containsChar (':');
        if (! hasPort)
            authority << ":" << (scheme == "https" || scheme == "wss" ? "443" : "80");
        return authority;
    }
}

bool SimpleWebSocketServerBase::isCrossOrigin (const Request& request)
{
    if (! request.hasHeader ("Origin"))
        return false;

    auto origin = request.getHeader ("Origin").trim();
    auto scheme = origin.upToFirstOccurrenceOf ("://", false, false).toLowerCase();
    if (! origin.contains ("://"))
        return true;   // "null" (sandboxed pages, files) and anything unreadable
    auto authority = origin.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);

    return normaliseAuthority (authority, scheme) != normaliseAuthority (request.getHeader ("Host"), "http");
}

} // namespace juce
