/*
 * Wraps avahi's asynchronous client in calls that block for a bounded time. connect() builds a
 * Session, whose threaded poll runs avahi's callbacks; announce() and discover() start work under
 * the poll lock, release it, then wait on an event the callbacks signal. callLock serialises
 * callers on one object, while the poll lock guards the Session fields shared with avahi's thread.
 * Where both are taken, callLock comes first.
 */
#include "ZeroconfService.h"
#include <juce_ondrelui/juce_ondrelui.h>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>

#include <atomic>
#include <map>
#include <set>

using namespace juce;

namespace
{
    const String zeroconfServiceLogSource ("Zeroconf");
    // Shared by all ZeroconfService objects, hence atomic: their calls hold different callLocks.
    std::atomic<bool> noDaemonWarned { false };

    /** Avahi's poll lock for the scope: its thread runs no callback meanwhile. */
    struct PollLock
    {
        // Releasing in the destructor lets announce() return from the middle of a locked block.
        explicit PollLock (AvahiThreadedPoll* p) : poll (p)  { avahi_threaded_poll_lock (poll); }
        ~PollLock()                                          { avahi_threaded_poll_unlock (poll); }
        AvahiThreadedPoll* poll;
    };
}

/** What lives on avahi's side. The callbacks write only the fields below,
    under avahi's poll lock (their thread holds it while they run). */
struct ZeroconfService::Session
{
    AvahiThreadedPoll* poll = nullptr;
    AvahiClient* client = nullptr;
    AvahiEntryGroup* group = nullptr;
    // Atomic because isConnected() and connect() read it without the poll lock.
    std::atomic<bool> clientFailed { false };

    std::atomic<int> groupState { AVAHI_ENTRY_GROUP_UNCOMMITED };
    WaitableEvent groupChanged;

    std::map<String, Instance> found;     // by name
    std::set<AvahiServiceResolver*> resolvers;   // started, not yet answered
    // Mirrors resolvers.size(), so discover() can watch the count without taking the poll lock.
    std::atomic<int> pendingResolvers { 0 };
    WaitableEvent resolverDone;

    ~Session()
    {
        // The order matters: once the thread has stopped no callback can run, so the client is
        // freed without the lock. The poll goes last because the client is built on it.
        if (poll != nullptr)
            avahi_threaded_poll_stop (poll);
        if (client != nullptr)
            avahi_client_free (client);   // frees the group and every browser with it
        if (poll != nullptr)
            avahi_threaded_poll_free (poll);
    }

    // Avahi also calls this from within avahi_client_new, before the client member is assigned, so
    // it must not use that member.
    static void clientCallback (AvahiClient*, AvahiClientState state, void* user)
    {
        if (state == AVAHI_CLIENT_FAILURE)
            static_cast<Session*> (user)->clientFailed = true;
    }

    static void groupCallback (AvahiEntryGroup*, AvahiEntryGroupState state, void* user)
    {
        auto* s = static_cast<Session*> (user);
        s->groupState = (int) state;
        // Signalled after the state is stored, so a woken announce() reads the new state.
        s->groupChanged.signal();
    }

    // Runs once per resolver, since the resolver is freed at the end whether it found something or
    // failed. A failure adds no instance but still counts as an answer, so discover() does not
    // wait for it any longer.
    static void resolveCallback (AvahiServiceResolver* r, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                                 const char* name, const char*, const char*, const char* host,
                                 const AvahiAddress* address, uint16_t port, AvahiStringList* txt,
                                 AvahiLookupResultFlags, void* user)
    {
        auto* s = static_cast<Session*> (user);
        if (event == AVAHI_RESOLVER_FOUND && name != nullptr)
        {
            Instance i;
            i.name = String::fromUTF8 (name);
            // Avahi may give a fully qualified name: "desk.local." is kept as "desk.local".
            i.host = String::fromUTF8 (host != nullptr ? host : "").trimCharactersAtEnd (".");
            char text[AVAHI_ADDRESS_STR_MAX] = {};
            if (address != nullptr)
                avahi_address_snprint (text, sizeof (text), address);
            i.ip = String (text);
            i.port = (int) port;
            for (auto* t = txt; t != nullptr; t = avahi_string_list_get_next (t))
            {
                char* key = nullptr;
                char* value = nullptr;
                // A TXT entry without "=" comes back with a null value and is kept as a key with
                // empty text. Avahi allocates both strings, so they go back through avahi_free.
                if (avahi_string_list_get_pair (t, &key, &value, nullptr) == 0)
                {
                    i.keys.set (String::fromUTF8 (key), String::fromUTF8 (value != nullptr ? value : ""));
                    avahi_free (key);
                    avahi_free (value);
                }
            }
            // The same name seen on another interface overwrites the earlier entry: the last
            // answer wins.
            s->found[i.name] = i;
        }

        // Must come before the free: discover() frees whatever is still in the set, and would
        // otherwise free this one twice.
        if (s->resolvers.erase (r) > 0)
            s->pendingResolvers = (int) s->resolvers.size();
        avahi_service_resolver_free (r);
        s->resolverDone.signal();
    }

    static void browseCallback (AvahiServiceBrowser* b, AvahiIfIndex iface, AvahiProtocol protocol, AvahiBrowserEvent event,
                                const char* name, const char* type, const char* domain, AvahiLookupResultFlags, void* user)
    {
        auto* s = static_cast<Session*> (user);
        if (event != AVAHI_BROWSER_NEW)
            return;

        // A resolver that could not be created is not counted, so nobody waits for it.
        if (auto* r = avahi_service_resolver_new (avahi_service_browser_get_client (b), iface, protocol, name, type, domain,
                                                  AVAHI_PROTO_INET, (AvahiLookupFlags) 0, resolveCallback, s))
        {
            // The resolver cannot answer before it is in the set, because its callback runs on
            // this same thread.
            s->resolvers.insert (r);
            s->pendingResolvers = (int) s->resolvers.size();
        }
    }
};

ZeroconfService::ZeroconfService (const String& type) : serviceType (type) {}

ZeroconfService::~ZeroconfService()
{
    const ScopedLock sl (callLock);
    session.reset();
}

void ZeroconfService::resetNoDaemonWarningForTests()    { noDaemonWarned = false; }

// Makes no attempt to connect. It waits for a running announce() or discover(), which with the
// default times can take over a second.
bool ZeroconfService::isConnected() const
{
    const ScopedLock sl (callLock);
    return session != nullptr && ! session->clientFailed;
}

// Call with callLock held. Only a fully started Session is stored; on an early return the local
// one cleans up whatever part was built.
bool ZeroconfService::connect()
{
    // A daemon that went away is looked for again: it may be back.
    if (session != nullptr && ! session->clientFailed)
        return true;
    // A group on the old client goes with it, and only announce() makes a new one.
    session.reset();

    auto s = std::make_unique<Session>();
    s->poll = avahi_threaded_poll_new();
    if (s->poll == nullptr)
        return false;

    int error = 0;
    // The poll thread is not running yet, so no poll lock is needed here.
    s->client = avahi_client_new (avahi_threaded_poll_get (s->poll), (AvahiClientFlags) 0, Session::clientCallback, s.get(), &error);
    if (s->client == nullptr)
    {
        // exchange lets one caller log even if several objects fail at the same moment.
        if (! noDaemonWarned.exchange (true))
            NLOGWARNING (zeroconfServiceLogSource, "No zeroconf daemon (" << avahi_strerror (error) << ") : services are neither announced nor found");
        return false;
    }

    if (avahi_threaded_poll_start (s->poll) < 0)
        return false;

    // Only the pointer moves; the Session keeps its address, which avahi holds as the callbacks'
    // user data.
    session = std::move (s);
    return true;
}

bool ZeroconfService::announce (const String& instanceName, int port)
{
    const ScopedLock sl (callLock);
    // The range check comes before the cast to uint16_t, which would turn 65537 into port 1.
    if (instanceName.isEmpty() || port <= 0 || port > 65535 || ! connect())
        return false;

    auto& s = *session;
    {
        const PollLock pl (s.poll);
        if (s.group == nullptr)
            s.group = avahi_entry_group_new (s.client, Session::groupCallback, &s);
        if (s.group == nullptr)
            return false;

        // Drops the previous instance but keeps the group for reuse. The state is set back under
        // the same lock, so an ESTABLISHED left from the last announcement cannot be taken for
        // this one's.
        avahi_entry_group_reset (s.group);
        s.groupState = AVAHI_ENTRY_GROUP_UNCOMMITED;
        s.groupChanged.reset();

        const int added = avahi_entry_group_add_service (s.group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, (AvahiPublishFlags) 0,
                                                         instanceName.toRawUTF8(), serviceType.toRawUTF8(), nullptr, nullptr,
                                                         (uint16_t) port, nullptr);
        if (added < 0 || avahi_entry_group_commit (s.group) < 0)
        {
            // With added at 0 or above it was the commit that failed, and its error is read from
            // the client.
            NLOGWARNING (zeroconfServiceLogSource, "Could not announce " << instanceName << " : " << avahi_strerror (added < 0 ? added : avahi_client_errno (s.client)));
            avahi_entry_group_reset (s.group);
            return false;
        }
    }

    // Established, or refused (a name another host holds): bounded.
    for (int waited = 0; waited < 5000; waited += 50)
    {
        const int state = s.groupState.load();
        if (state == AVAHI_ENTRY_GROUP_ESTABLISHED)
            return true;
        if (state == AVAHI_ENTRY_GROUP_COLLISION || state == AVAHI_ENTRY_GROUP_FAILURE || s.clientFailed)
        {
            NLOGWARNING (zeroconfServiceLogSource, "Could not announce " << instanceName << (state == AVAHI_ENTRY_GROUP_COLLISION ? " : the name is taken" : ""));
            // callLock is re-entrant, so withdraw() may take it again on this thread.
            withdraw();
            return false;
        }
        // clientCallback does not signal this event; a lost daemon is noticed when the 50 ms run
        // out.
        s.groupChanged.wait (50);
    }

    NLOGWARNING (zeroconfServiceLogSource, "Could not announce " << instanceName << " : the daemon did not answer");
    withdraw();
    return false;
}

// The emptied group stays allocated, and the next announce() fills it again.
void ZeroconfService::withdraw()
{
    const ScopedLock sl (callLock);
    if (session == nullptr || session->group == nullptr)
        return;

    const PollLock pl (session->poll);
    avahi_entry_group_reset (session->group);
    session->groupState = AVAHI_ENTRY_GROUP_UNCOMMITED;
}

Array<ZeroconfService::Instance> ZeroconfService::discover (int browseMs, int resolveMs)
{
    const ScopedLock sl (callLock);
    Array<Instance> result;
    if (! connect())
        return result;

    auto& s = *session;
    AvahiServiceBrowser* browser = nullptr;
    {
        const PollLock pl (s.poll);
        // Results of an earlier call are dropped, so the list holds only what answered during this
        // one.
        s.found.clear();
        browser = avahi_service_browser_new (s.client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, serviceType.toRawUTF8(), nullptr,
                                             (AvahiLookupFlags) 0, Session::browseCallback, &s);
    }
    if (browser == nullptr)
        return result;

    // Sleeps unlocked so that browseCallback can start resolvers meanwhile. Freeing the browser
    // afterwards keeps new ones from being added during the wait below.
    Thread::sleep (browseMs);
    {
        const PollLock pl (s.poll);
        avahi_service_browser_free (browser);   // resolvers started go on
    }

    // Ends early once every resolver has answered. With the default 1000 ms there are at most 50
    // turns of up to 20 ms.
    for (int waited = 0; waited < resolveMs && s.pendingResolvers.load() > 0; waited += 20)
        s.resolverDone.wait (20);

    // What has not answered by now is given up: no callback outlives the call.
    const PollLock pl (s.poll);
    for (auto* r : s.resolvers)
        avahi_service_resolver_free (r);
    s.resolvers.clear();
    s.pendingResolvers = 0;
    // The map is keyed by name, so the result comes out in name order.
    for (auto& entry : s.found)
        result.add (entry.second);
    return result;
}
