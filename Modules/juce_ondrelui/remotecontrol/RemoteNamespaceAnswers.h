#pragma once

namespace juce
{

/** The remote control's answer to "GET /", the whole namespace: built at
    most once at a time, and every request that comes while it is built gets
    that answer. The tree is read on the message thread, which owns it, in
    slices of a few milliseconds, so that other requests, OSC and a quit run
    in between; the text (the larger part of a big show's answer) is written
    on a thread of its own, from plain values that nothing else holds. The
    text is kept once, immutable, and every waiting answer sends that copy.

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

    /** The header fields of a JSON answer of numBytes to the request. */
    static void setFields (const HTTPServerRequest& request, StringPairArray& fields, int64 numBytes,
                           const String& contentType = "application/json", const String& disposition = {});

    /** One slice of the tree's reading ends after this time or this many
        containers, whichever comes first. */
    static constexpr double sliceMs = 5.0;
    static constexpr int maxContainersPerSlice = 256;

    static int getNumWaiting();
    static int getNumBuilt();
    /** The body of the last answer, one for every client it went to; it
        lives while one of their answers is still being sent. */
    static std::weak_ptr<const std::string> getLastBody();
};

} // namespace juce
