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
        /** The last body handed out; alive while an answer still holds it (lock). */
        std::weak_ptr<const std::string> lastBody;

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

    /** Appends to one std::string: the answer's body, written once. */
    class NamespaceAnswerTextStream : public OutputStream
    {
    public:
        explicit NamespaceAnswerTextStream (std::string& t) : text (t) {}
        void flush() override {}
        bool setPosition (int64) override                { return false; }
        int64 getPosition() override                      { return (int64) text.size(); }
        bool write (const void* data, size_t numBytes) override
        {
            text.append (static_cast<const char*> (data), numBytes);
            return true;
        }

    private:
        std::string& text;
    };

    /** The namespace read from the tree a slice at a time. Each container's
        node is filled in the place its parent left for it; a container gone
        before its turn leaves its parent's contents (its removal is announced
        to the clients as it happens). Message thread only. */
    struct NamespaceTreeWalk
    {
        struct Step
        {
            WeakReference<ControllableContainer> container;
            DynamicObject::Ptr node, parentContents;
            Identifier name;
        };

        var doc { new DynamicObject() };
        std::vector<Step> pending;

        explicit NamespaceTreeWalk (ControllableContainer& root)
        {
            pending.push_back ({ &root, doc.getDynamicObject(), nullptr, {} });
        }

        /** True once the whole tree is read. */
        bool runSlice()
        {
            const auto start = Time::getMillisecondCounterHiRes();
            for (int n = 0; ! pending.empty(); ++n)
            {
                if (n >= RemoteNamespaceAnswers::maxContainersPerSlice
                    || Time::getMillisecondCounterHiRes() - start >= RemoteNamespaceAnswers::sliceMs)
                    return false;
                auto step = std::move (pending.back());
                pending.pop_back();
                readStep (step);
            }
            return true;
        }

        void readStep (const Step& step)
        {
            auto* cc = step.container.get();
            if (cc == nullptr)
            {
                if (step.parentContents != nullptr && step.parentContents->getProperty (step.name).getDynamicObject() == step.node.get())
                    step.parentContents->removeProperty (step.name);
                return;
            }
            fillNode (*cc, *step.node);
        }

        /** The node ControllableContainer::getOSCQueryData makes, with an
            empty node in the place of each visible child container, read in
            a later step. Kept in step with that function. */
        void fillNode (ControllableContainer& cc, DynamicObject& node)
        {
            if (cc.isCurrentlyLoadingData || cc.isClearing)
                return;
            if (auto* root = Engine::mainEngine; root != nullptr && root->isClearing)
                return;

            node.setProperty ("DESCRIPTION", cc.niceName);
            node.setProperty ("FULL_PATH", cc.getControlAddress());
            node.setProperty ("ACCESS", 0);

            var contents (new DynamicObject());
            auto* cd = contents.getDynamicObject();
            {
                const ScopedLock sl (cc.controllables.getLock());
                for (auto* c : cc.controllables)
                    if (! c->hideInRemoteControl)
                        cd->setProperty (c->shortName, c->getOSCQueryData());
            }
            {
                const ScopedLock sl (cc.controllableContainers.getLock());
                for (auto& ref : cc.controllableContainers)
                    if (auto* child = ref.get())
                        if (! child->hideInRemoteControl)
                        {
                            DynamicObject::Ptr childNode (new DynamicObject());
                            cd->setProperty (child->shortName, var (childNode.get()));
                            pending.push_back ({ child, childNode, cd, Identifier (child->shortName) });
                        }
            }

            node.setProperty ("CONTENTS", contents);
            node.setProperty ("TYPE", "Container");
            cc.fillOSCQueryData (var (&node));
        }
    };

    void namespaceAnswerWriteText (std::shared_ptr<NamespaceAnswerState> state, var doc)
    {
        const bool launched = Thread::launch ([state, doc]() mutable
        {
            auto text = std::make_shared<std::string>();
            {
                NamespaceAnswerTextStream out (*text);
                JSON::writeToStream (out, doc, false, 15);
            }
            doc = var();   // the tree's copy goes before the answers are sent

            // One immutable body for every client waiting: each answer refers to it.
            std::shared_ptr<const std::string> body = std::move (text);
            {
                const ScopedLock sl (state->lock);
                state->lastBody = body;
            }
            ++state->built;
            for (auto& [waitingResponse, waitingRequest] : state->takeWaiting())
            {
                StringPairArray fields;
                RemoteNamespaceAnswers::setFields (*waitingRequest, fields, (int64) body->size());
                waitingResponse->writeResponse (200, "OK", fields, body);
                waitingResponse.reset();   // handed to the server now, not after the last one
            }
        });
        if (! launched)
            state->takeWaiting();
    }

    void namespaceAnswerContinue (WeakReference<ControllableContainer> owner, std::shared_ptr<NamespaceAnswerState> state,
                                  std::shared_ptr<NamespaceTreeWalk> walk)
    {
        MessageManager::callAsync ([owner, state, walk]
        {
            if (owner.get() == nullptr || Engine::mainEngine == nullptr)
            {
                state->takeWaiting();   // their connections close unanswered
                return;
            }
            if (! walk->runSlice())
                return namespaceAnswerContinue (owner, state, walk);   // behind what waits now
            namespaceAnswerWriteText (state, std::move (walk->doc));
        });
    }
}

bool RemoteNamespaceAnswers::asksForWholeNamespace (const HTTPServerRequest& request)
{
    return request.path.length() <= 1 && ! request.queryString.contains ("HOST_INFO");
}

void RemoteNamespaceAnswers::setFields (const HTTPServerRequest& request, StringPairArray& fields, int64 numBytes,
                                        const String& contentType, const String& disposition)
{
    fields.set ("Content-Length", String (numBytes));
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

std::weak_ptr<const std::string> RemoteNamespaceAnswers::getLastBody()
{
    auto state = namespaceAnswerState();
    const ScopedLock sl (state->lock);
    return state->lastBody;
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
            state->takeWaiting();
            return;
        }
        auto walk = std::make_shared<NamespaceTreeWalk> (*engine);
        if (walk->runSlice())
            namespaceAnswerWriteText (state, std::move (walk->doc));
        else
            namespaceAnswerContinue (owner, state, walk);
    });
}

} // namespace juce
