#pragma once

namespace juce
{

/** The remote control's answer to "GET /", the whole namespace: built at
    most once at a time, and every request that comes while it is built gets
    that answer. The tree is read on the message thread, which owns it; the
    text (the larger part of a big show's answer) is written on a thread of
    its own, from plain values that nothing else holds, so the message
    thread answers other requests, OSC and a quit in between.

    Lock order: its lock is a leaf; nothing is built or written under it. */
class RemoteNamespaceAnswers
{
public:
    using Response = SimpleWebSocketServerBase::Response;
    using Request = SimpleWebSocketServerBase::Request;

    static bool asksForWholeNamespace (const HTTPServerRequest& request);

    /** Queues the request; the first to wait posts the build, while the
        owner (a weak reference) still exists. Any thread. */
    static void answer (WeakReference<ControllableContainer> owner, std::shared_ptr<Response>, std::shared_ptr<Request>);

    /** The header fields of a JSON answer of text to the request. */
    static void setFields (const HTTPServerRequest& request, StringPairArray& fields, const String& text,
                           const String& contentType = "application/json", const String& disposition = {});

    static int getNumWaiting();
    static int getNumBuilt();
};

} // namespace juce
