#include "RemoteNamespaceAnswers.h"

namespace juce
{

namespace
{
    struct NamespaceAnswerState
    {
        using Waiting = std::pair<std::shared_ptr<RemoteNamespaceAnswers::Response>, std::shared_ptr<RemoteNamespaceAnswers::Request>>;

        CriticalSection lock;
        bool building = false;
        std::vector<Waiting> waiting;
        std::atomic<int> built { 0 };

        /** The waiting requests, taken over; the next request starts a new build. */
        std::vector<Waiting> takeWaiting()
        {
            const ScopedLock sl (lock);
            building = false;
            return std::exchange (waiting, {});
        }
    };

    /** Shared with the jobs in flight, which may outlive a shutdown. */
    std::shared_ptr<NamespaceAnswerState> namespaceAnswerState()
    {
        static auto state = std::make_shared<NamespaceAnswerState>();
        return state;
    }
}

bool RemoteNamespaceAnswers::asksForWholeNamespace (const HTTPServerRequest& request)
{
    return request.path.length() <= 1 && ! request.queryString.contains ("HOST_INFO");
}

void RemoteNamespaceAnswers::setFields (const HTTPServerRequest& request, StringPairArray& fields, const String& text,
                                        const String& contentType, const String& disposition)
{
    fields.set ("Content-Length", String ((int64) text.getNumBytesAsUTF8()));
    fields.set ("Content-Type", contentType);
    if (disposition.isNotEmpty())
        fields.set ("Content-Disposition", disposition);
    fields.set ("Accept-range", "bytes");
    // Not for a page of another site: it must not read the tree and the show's path.
    if (! SimpleWebSocketServerBase::isCrossOrigin (request))
        fields.set ("Access-Control-Allow-Origin", "*");
}

int RemoteNamespaceAnswers::getNumWaiting()
{
    auto state = namespaceAnswerState();
    const ScopedLock sl (state->lock);
    return (int) state->waiting.size();
}

int RemoteNamespaceAnswers::getNumBuilt()
{
    return namespaceAnswerState()->built.load();
}

void RemoteNamespaceAnswers::answer (WeakReference<ControllableContainer> owner, std::shared_ptr<Response> response,
                                     std::shared_ptr<Request> request)
{
    auto state = namespaceAnswerState();
    {
        const ScopedLock sl (state->lock);
        state->waiting.push_back ({ std::move (response), std::move (request) });
        if (std::exchange (state->building, true))
            return;
    }

    MessageManager::callAsync ([owner, state]
    {
        auto* engine = Engine::mainEngine;
        if (owner.get() == nullptr || engine == nullptr)
        {
            state->takeWaiting();   // their connections close unanswered
            return;
        }

        var doc = engine->getOSCQueryData();
        const bool launched = Thread::launch ([state, doc]
        {
            const auto text = JSON::toString (doc, false, 15);
            ++state->built;
            for (auto& [waitingResponse, waitingRequest] : state->takeWaiting())
            {
                StringPairArray fields;
                setFields (*waitingRequest, fields, text);
                waitingResponse->writeResponse (200, "OK", fields, text);
                waitingResponse.reset();   // handed to the server now, not after the last one
            }
        });
        if (! launched)
            state->takeWaiting();
    });
}

} // namespace juce
