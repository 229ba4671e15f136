/*
 * Opens the engine's parameters to other programs through OSC over UDP and through an HTTP and
 * WebSocket server on the same port number. Incoming messages pass a RemoteMessageQueue and end in
 * processMessage, processCommand or processTextChanges, which act on the engine's tree. The other
 * way, engine callbacks find the connections that listen to a controllable and send them its
 * value, and a manual sender can mirror it to one fixed target. Server callbacks may come on the
 * server's thread, so the server pointer, the listening maps and the known value addresses have
 * locks, and work on the tree is posted.
 */
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (OSCRemoteControl)

namespace
{
    const String fileSource ("OSCRemoteControl");

    // Written over several lines with up to 15 decimal places, so a double loses very little on
    // its way to a client.
    String toJSON (const var& v)    { return JSON::toString (v, false, 15); }

    // The new object has no owner until the returned var takes it by reference count. A name given
    // twice keeps its last value.
    var makeObject (std::initializer_list<std::pair<const char*, var>> members)
    {
        auto* o = new DynamicObject();
        for (auto& [k, v] : members)
            o->setProperty (k, v);
        return var (o);
    }

    // The envelope of text messages in both directions: {"COMMAND": "PATH_ADDED", "DATA": "/a"}.
    // processCommand reads the same two members.
    var commandMessage (const String& command, const var& data)
    {
        return makeObject ({ { "COMMAND", command }, { "DATA", data } });
    }

    // Cuts at the last colon, so "host:5000" gives "host" and colons inside the host part survive.
    // An id without a colon comes back whole.
    String hostPartOf (const String& connectionId)
    {
        return connectionId.upToLastOccurrenceOf (":", false, false);
    }

    // One entry of the recent and autosave lists. RESTORE compares a client's file with the "path"
    // written here, so its form must stay the same in both places.
    var fileEntry (const File& f)
    {
        return makeObject ({ { "name", f.getFileName() }, { "path", f.getFullPathName() },
                             { "modificationTime", f.getLastModificationTime().toISO8601 (true) } });
    }

    /** messageToString with what came from the network escaped and cut:
        one line for the address and one per argument, as there. */
    String remoteLoggedMessage (const OSCMessageData& m)
    {
        String s = escapedForLogLine (m.address);
        for (auto& a : m.args)
            s << "\n" << escapedForLogLine (OSCHelpers::getStringArg (a));
        return s;
    }

    /** The address of LISTEN and IGNORE. */
    String listenAddressOf (const var& data)
    {
        // Three shapes are read: "/a", ["/a", true] and {"address": "/a", "sendFeedback": true}.
        // The second element and the second member are left to processCommand. Whatever else comes
        // gives an empty address, on which the command ends without effect.
        if (data.isString())
            return data.toString();
        if (data.isArray() && data.size() > 0)
            return data[0].toString();
        if (data.getDynamicObject() != nullptr && data.hasProperty ("address"))
            return data["address"].toString();
        return {};
    }
}

// A one-shot delay between a failed server start and the next attempt. serverInitError starts it;
// its callback comes on the message thread, where setupServer has to run.
class OSCRemoteControl::RetryTimer : public Timer
{
public:
    explicit RetryTimer (OSCRemoteControl& o) : owner (o) {}
    void timerCallback() override
    {
        // Stopped before the attempt, so one failure leads to one retry. If the start fails again,
        // serverInitError arms it again.
        stopTimer();
        owner.setupServer();
    }
    // Not owned: the owner holds this timer and destroys it before anything else in its
    // destructor.
    OSCRemoteControl& owner;
};

OSCRemoteControl::OSCRemoteControl()
    : EnablingControllableContainer ("OSC Remote Control", true)
{
    saveAndLoadRecursiveData = true;
    // setupServer stops this timer without testing for null, so it must exist before a change of
    // switch or port can lead there.
    retryTimer = std::make_unique<RetryTimer> (*this);
    // Off until the user turns it on; the switch's default stays on.
    enabled->setValue (false);

    // While this is still null, onOwnParameterChanged returns after its base call, so setting the
    // switch above binds nothing.
    localPort = new IntParameter ("Local Port", "Local port to connect to for global control over the application", 42000, 1, 65535);
    addControllable (localPort);
    logIncoming = addBoolParameter ("Log Incoming", "If checked, this will log incoming messages", false);
    logOutgoing = addBoolParameter ("Log Outgoing", "If checked, this will log outgoing messages", false);
    sendUpdateOnListen = addBoolParameter ("Send update on listen", "Sends feedback with the current controllable value when a client sends a LISTEN command", false);
    sendLogFeedback = addBoolParameter ("Send Log Feedback", "If checked, this will send log messages to connected clients", false);
    // Copied into the server when that is made. A running server does not see a later change,
    // which is why onOwnParameterChanged replaces it.
    maxConnections = new IntParameter ("Max Connections", "HTTP and WebSocket connections at once; more are refused", 64, 1, 4096);
    addControllable (maxConnections);
    allowedHosts = new StringParameter ("Allowed Hosts", "Host names besides this machine's own that clients may use to reach it, separated by commas", "");
    addControllable (allowedHosts);
    // The names live in AllowedHosts, not in this object: they are set here, set again on each
    // change and emptied by the destructor.
    AllowedHosts::setExtraNames (allowedHosts->stringValue());

    // Both callbacks hold a bare this, so the receiver has to be disconnected before this object
    // goes; the destructor does so early.
    receiver.onMessage = [this] (const OSCMessageData& m) { receivedFromUDP (m); };
    receiver.onFormatError = [this] (const MemoryBlock& bytes, const String& why) { formatErrors.report (bytes.getData(), bytes.getSize(), why); };

    manualAddress = new StringParameter ("Address", "Address to send to", "127.0.0.1");
    manualSendCC.addControllable (manualAddress);
    manualPort = new IntParameter ("Port", "Port to send to", 42001, 1, 65535);
    manualSendCC.addControllable (manualPort);
    manualSendCC.enabled->setDefaultValue (false);
    // The container is a member and is handed over by address. The destructor takes it out of the
    // children again before the member itself is destroyed.
    addChildContainer (&manualSendCC);
}

OSCRemoteControl::~OSCRemoteControl()
{
    // First of all, so no retry can start a new server while this object is being taken down.
    retryTimer.reset();
    receiver.disconnect();

    std::unique_ptr<SimpleWebSocketServer> old;
    {
        // The same hand-over as in setupServer: senders find a null pointer from here on, and the
        // old server is stopped with the lock released.
        const ScopedLock sl (serverAccessLock);
        old = std::move (server);
    }
    if (old != nullptr)
        old->stop();
    old.reset();

    // Each flag tells whether this object is registered at that source. The source may be gone
    // already at shutdown, hence the null tests and the getters that do not create a new instance.
    if (listeningToEngine && Engine::mainEngine != nullptr)
        Engine::mainEngine->removeControllableContainerListener (this);
    if (listeningToWarnings)
        if (auto* r = WarningReporter::getInstanceWithoutCreating())
            r->removeAsyncWarningReporterListener (this);
    if (listeningToLog)
        if (auto* l = CustomLogger::getInstanceWithoutCreating())
            l->removeLogListener (this);

    removeChildContainer (&manualSendCC);
    // Its names go with the setting that held them.
    AllowedHosts::setExtraNames ({});
}

//==============================================================================
void OSCRemoteControl::addRemoteControlListener (RemoteControlListener* l)
{
    const ScopedLock sl (listenersLock);
    // The list holds plain pointers, so a listener must remove itself before it is destroyed.
    // Adding it twice still leaves one entry and one call per message.
    remoteControlListeners.addIfNotAlreadyThere (l);
}

void OSCRemoteControl::removeRemoteControlListener (RemoteControlListener* l)
{
    const ScopedLock sl (listenersLock);
    remoteControlListeners.removeFirstMatchingValue (l);
}

void OSCRemoteControl::callListeners (std::function<void (RemoteControlListener&)> fn)
{
    // Held during all the calls: another thread that adds or removes a listener waits until the
    // last one returns, so a listener cannot vanish while it is being called. Listeners should
    // therefore be quick and not wait for such a thread.
    const ScopedLock sl (listenersLock);
    for (auto* l : remoteControlListeners)
        fn (*l);
}

//==============================================================================
void OSCRemoteControl::onOwnParameterChanged (Parameter* p)
{
    // The base class handles the change first, whichever parameter it is, even while this object
    // is still being built.
    EnablingControllableContainer::onOwnParameterChanged (p);
    if (localPort == nullptr)
        return;   // still being built: nothing to bind yet

    // Both the UDP receiver and the web server use the port and the switch, so either change
    // rebuilds both through setupReceiver.
    if (p == enabled || p == localPort)
    {
        // Restored preferences bind once, with all their values: not first
        // on the default port and then again on the saved one.
        if (isCurrentlyLoadingData)
            setupPendingAfterLoad = true;
        else
            setupReceiver();
    }
    else if (p == allowedHosts)
    {
        AllowedHosts::setExtraNames (allowedHosts->stringValue());
    }
    else if (p == maxConnections)
    {
        // The limit is fixed when a server is made, so a change means a new server, which also
        // ends the connections of the old one. Without a server there is nothing to replace, and
        // the next start reads the value.
        if (! isCurrentlyLoadingData && hasServer())
            setupServer();
    }
    else if (p == sendLogFeedback)
    {
        if (auto* l = CustomLogger::getInstanceWithoutCreating())
        {
            // The flag keeps the logger from getting this listener twice, or being asked to remove
            // one it does not have. It changes only when a logger exists, so it keeps telling the
            // real registration.
            if (sendLogFeedback->boolValue() && ! listeningToLog)
                l->addLogListener (this);
            else if (! sendLogFeedback->boolValue() && listeningToLog)
                l->removeLogListener (this);
            listeningToLog = sendLogFeedback->boolValue();
        }
    }
}

void OSCRemoteControl::afterLoad()
{
    EnablingControllableContainer::afterLoad();
    // The mark is cleared as it is read, so a later load that changes neither switch nor port does
    // not bind again. A load that sets both leaves one mark and causes one bind here.
    if (std::exchange (setupPendingAfterLoad, false))
        setupReceiver();
}

void OSCRemoteControl::onDescendantControllableChanged (ControllableContainer* cc, Controllable* c)
{
    EnablingControllableContainer::onDescendantControllableChanged (cc, c);
    // Only the manual section matters here. A null port means the constructor has not finished
    // that section yet.
    if (cc != &manualSendCC || manualPort == nullptr)
        return;

    // A change of address, port or switch all end the same way: drop the connection, then make a
    // new one from the current values if the section is on.
    manualSender.disconnect();
    updateEngineListener();
    if (manualSendCC.enabled->boolValue())
    {
        manualSender.connect (manualAddress->stringValue(), manualPort->intValue());
        updateEngineListener();
    }
}

void OSCRemoteControl::setupReceiver()
{
    // UDP comes first: the web server is started after the UDP port has been bound, on the same
    // number. The old receiver is dropped before that, so the same port can be bound again.
    receiver.disconnect();
    // Cleared before updateEngineListener reads it, so feedback stops while nothing is bound,
    // unless manual sending still needs it.
    receiverConnected = false;
    updateEngineListener();

    if (enabled->boolValue())
    {
        auto port = localPort->intValue();
        if (receiver.connect (port))
        {
            // Set before the second updateEngineListener call, which tests it to decide whether to
            // listen to the engine.
            receiverConnected = true;
            setupServer();
            updateEngineListener();
            NLOG (niceName, "Now receiving on port : " + String (port));
        }
        else
        {
            NLOGERROR (niceName, "Error binding port " + String (port));
        }

        String ips = "Local IPs:";
        for (auto& ip : OSCHelpers::getLocalIPs())
            ips << "\n > " << ip;
        NLOG (niceName, ips);
    }
    else
    {
        // With the switch off, setupServer takes down the old server and returns without making
        // another.
        setupServer();
        updateEngineListener();
    }
}

void OSCRemoteControl::setupServer()
{
    jassert (MessageManager::existsAndIsCurrentThread());
    // This start replaces a retry that may still be waiting, which would otherwise tear down the
    // server made here a few seconds later.
    retryTimer->stopTimer();

    std::unique_ptr<SimpleWebSocketServer> old;
    {
        // Only the pointer changes hands under the lock. From here until the new server is stored,
        // sendText and sendOSCQueryFeedback find null and send nothing.
        const ScopedLock sl (serverAccessLock);
        old = std::move (server);
    }
    // Stopped outside the lock: the server thread reads the pointer while it ends.
    if (old != nullptr)
        old->stop();
    old.reset();

    if (! enabled->boolValue())
        return;

    // The machine's addresses may have changed since the last start.
    AllowedHosts::refresh();
    auto fresh = std::make_unique<SimpleWebSocketServer>();
    // Handlers are registered before start, since requests and connections can come in as soon as
    // the port is bound.
    fresh->addHTTPRequestHandler (this);
    fresh->addWebSocketListener (this);
    // The port can be bound again at once after the program ends.
    fresh->reuseAddress = true;
    fresh->maxConnections = maxConnections->intValue();
    // Ownership moves into the member just below; this pointer lets start run without holding the
    // lock. It stays valid because the server is replaced on the message thread only, where this
    // method is running.
    auto* raw = fresh.get();
    {
        const ScopedLock sl (serverAccessLock);
        server = std::move (fresh);
    }
    // Started after it was stored in the member, so serverInitSuccess finds it when it asks
    // getServerPort for the bound port.
    raw->start (localPort->intValue(), {}, {});
}

// True as soon as a server object exists, even when its port is not bound yet or the bind has
// failed and a retry is waiting.
bool OSCRemoteControl::hasServer() const
{
    const ScopedLock sl (serverAccessLock);
    return server != nullptr;
}

// 0 when there is no server. Taking the lock here is why nothing may stop the server while holding
// it: the server's thread calls this too.
int OSCRemoteControl::getServerPort() const
{
    const ScopedLock sl (serverAccessLock);
    return server != nullptr ? server->getBoundPort() : 0;
}

void OSCRemoteControl::updateEngineListener()
{
    // Registrations are dropped first and then made again if needed, so the method can be called
    // at any time and as often as one likes without registering twice. The flags fall to false
    // even if the engine or the reporter is gone.
    if (listeningToEngine && Engine::mainEngine != nullptr)
        Engine::mainEngine->removeControllableContainerListener (this);
    listeningToEngine = false;
    if (listeningToWarnings)
        if (auto* r = WarningReporter::getInstanceWithoutCreating())
            r->removeAsyncWarningReporterListener (this);
    listeningToWarnings = false;

    // Feedback needs the main switch plus somewhere to send it. With the UDP port taken but manual
    // sending on, the engine is still listened to; with the main switch off it is not, whatever
    // the manual section says.
    if (enabled->boolValue() && (receiverConnected || manualSendCC.enabled->boolValue()))
    {
        if (Engine::mainEngine != nullptr)
        {
            Engine::mainEngine->addControllableContainerListener (this);
            listeningToEngine = true;
        }
        if (auto* r = WarningReporter::getInstanceWithoutCreating())
        {
            r->addAsyncWarningReporterListener (this);
            listeningToWarnings = true;
        }
    }
}

//==============================================================================
void OSCRemoteControl::postToMessageThread (std::function<void (OSCRemoteControl&)> fn)
{
    // The weak reference is to the base class, hence the cast back inside the job. A job that runs
    // after this object is gone finds null and does nothing.
    WeakReference<ControllableContainer> ref (this);
    MessageManager::callAsync ([ref, fn = std::move (fn)]
    {
        auto* self = dynamic_cast<OSCRemoteControl*> (ref.get());
        if (self == nullptr)
            return;
        // The job is dropped, not put off, when the engine is loading or clearing at the time it
        // runs. Work that must survive a load has to be posted another way, as serverInitError
        // does.
        if (auto* engine = Engine::mainEngine)
            if (engine->isLoadingFile || engine->isClearing)
                return;
        fn (*self);
    });
}

void OSCRemoteControl::receivedFromUDP (const OSCMessageData& m)
{
    if (! enabled->boolValue())
        return;
    if (logIncoming->boolValue())
        NLOG (niceName, "Received : " + remoteLoggedMessage (m));

    // UDP has no connection, so the source id is empty. setNoFeedbackSource then goes by the
    // sender address kept in the message.
    queueMessage (udpQueue, m, {});
}

void OSCRemoteControl::queueMessage (RemoteMessageQueue& queue, const OSCMessageData& m, const String& sourceId)
{
    // The message and id are copied into the job, since the caller's own may be gone when it runs.
    // The weight is worked out now, on the calling thread.
    WeakReference<ControllableContainer> ref (this);
    queue.post ([ref, m, sourceId]
    {
        auto* self = dynamic_cast<OSCRemoteControl*> (ref.get());
        // The switch is tested again, because it may have been turned off while the message was
        // waiting.
        if (self == nullptr || ! self->enabled->boolValue())
            return;
        if (engineIsLoadingOrClearing())
        {
            // The tree is being replaced: what addresses held may change.
            const ScopedLock sl (self->valueAddressLock);
            self->valueAddresses.clear();
            return;
        }
        self->processMessage (m, sourceId);
    }, weightOf (m, sourceId));
}

namespace
{
    /** The special addresses that replace the whole project: only the last of them counts. */
    bool remoteReplacesProject (const String& address)
    {
        return address == "/openFile" || address == "/loadFile" || address == "/newFile";
    }
}

// Decides how the queue treats a message before it is handled: messages with the same key may
// stand for one another, an empty key keeps each one, and the cost says how heavy it is. It may
// run on a network thread, so it reads the address set under its lock and the weigher through an
// atomic, and leaves the tree alone.
RemoteMessageQueue::Weight OSCRemoteControl::weightOf (const OSCMessageData& m, const String& sourceId) const
{
    // The key holds no source id, so a /newFile from one client and an /openFile from another
    // share it within a queue.
    if (remoteReplacesProject (m.address))
        return { "project", RemoteMessageQueue::heavyCost };
    // Each save counts, since two may name different files: no key, but the same heavy cost.
    if (m.address == "/saveFile")
        return { {}, RemoteMessageQueue::heavyCost };

    // An address joins the set once a message for it has reached a parameter. So the first "/a
    // 0.1" gets no key here, and a later "/a 0.2" and "/a 0.3" from one source share the key made
    // of that source and "/a". A message without arguments carries no value and is not merged this
    // way.
    if (! m.isEmpty())
    {
        const ScopedLock sl (valueAddressLock);
        if (valueAddresses.count (m.address) > 0)
            return { sourceId + " " + m.address, 1 };
    }

    RemoteMessageQueue::Weight w;
    // For the remaining messages a weigher, if one is set, chooses key and cost; without one the
    // default weight stands.
    if (auto weigher = listenerWeigher.load())
        w = weigher (m);
    // The source id goes in front, so messages of two clients do not replace one another. An empty
    // key must stay empty, or messages that each count would be merged.
    if (w.coalesceKey.isNotEmpty())
        w.coalesceKey = sourceId + " " + w.coalesceKey;
    return w;
}

void OSCRemoteControl::noteValueAddress (const OSCMessageData& m, Controllable* c)
{
    // Only a plain address of a parameter: a trigger's messages each count,
    // and a pattern may reach other things than the one found.
    if (dynamic_cast<Parameter*> (c) == nullptr || m.address.containsAnyOf ("*?[]{}"))
        return;
    const ScopedLock sl (valueAddressLock);
    // The set has a limit. Addresses beyond it work as before, only without being merged, and
    // queueMessage empties the set when a load or clear is under way.
    if (valueAddresses.size() < maxValueAddresses)
        valueAddresses.insert (m.address);
}

void OSCRemoteControl::processMessage (const OSCMessageData& m, const String& sourceId)
{
    jassert (MessageManager::existsAndIsCurrentThread());

    // The order decides who gets a message: special addresses, then a controllable found at the
    // address, then attributes and resets, then a parent container, and last the listeners.
    if (handleSpecialAddress (m))
        return;

    if (auto* c = OSCHelpers::findControllableForMessage (m))
    {
        noteValueAddress (m, c);
        // Marked before the value is set, because the feedback caused by setting it asks
        // getFeedbackConnections who must not get an echo.
        setNoFeedbackSource (c, sourceId, m.senderAddress);
        // Handling the message can delete the controllable, so the bare pointer is not used again
        // unless this reference still holds.
        WeakReference<Controllable> ref (c);
        // The parent may treat the message in its own way. The value is set directly only when
        // there is no parent or it declines.
        auto* parent = c->parentContainer.get();
        if (parent == nullptr || ! parent->handleRemoteMessageForChild (c, m, sourceId))
            OSCHelpers::setControllableValueFromMessage (c, m);
        if (ref != nullptr)
            clearNoFeedbackSource (c);
        return;
    }

    auto* engine = Engine::mainEngine;
    // Example: "/a/b/attributes/enabled" with one argument sets the attribute "enabled" of "/a/b".
    if (engine != nullptr && m.address.contains ("/attributes/"))
    {
        StringArray parts;
        // The marker becomes a space and the address is split there: "/a/b enabled" gives two
        // parts. A second marker or a space in the address gives more than two, and the message is
        // then not taken as an attribute.
        parts.addTokens (m.address.replace ("/attributes/", " "), " ", "\"");
        parts.removeEmptyStrings();
        if (parts.size() == 2 && m.size() > 0)
        {
            if (auto* c = engine->getControllableForAddress (parts[0], true))
            {
                setNoFeedbackSource (c, sourceId, m.senderAddress);
                WeakReference<Controllable> ref (c);
                c->setAttribute (parts[1], OSCHelpers::argumentToVar (m[0]));
                if (ref != nullptr)
                    clearNoFeedbackSource (c);
            }
        }
    }
    else if (engine != nullptr && m.address.endsWith ("/resetValue"))
    {
        // "/resetValue" has 11 characters, so "/a/b/resetValue" leaves "/a/b". If nothing or no
        // parameter is found there, the cast gives null and nothing is reset.
        if (auto* p = dynamic_cast<Parameter*> (engine->getControllableForAddress (m.address.dropLastCharacters (11), true)))
            p->resetValueUndoable();
    }

    // The attribute and reset branches do not return, so their messages come by here as well. A
    // container that handles the message ends the search.
    if (auto* p = OSCHelpers::getParentContainerForAddress (engine, m.address))
        if (p->handleRemoteMessage (m, sourceId))
            return;

    // Listeners see what neither a controllable nor a container has taken.
    callListeners ([&] (RemoteControlListener& l) { l.processMessage (m, sourceId); });
}

// True means the address is one of the special ones and goes no further, even when the action
// failed or could not run, for instance without an engine.
bool OSCRemoteControl::handleSpecialAddress (const OSCMessageData& m)
{
    auto* engine = Engine::mainEngine;
    const auto& a = m.address;

    if (a == "/openFile")
    {
        openFileFromRemote (m);
        return true;
    }

    if (a == "/loadFile")
    {
        loadFileFromRemote (m);
        return true;
    }

    if (a == "/newFile")
    {
        if (engine != nullptr)
            engine->createNewSession();
        return true;
    }

    if (a == "/saveFile")
    {
        saveFileFromRemote (m);
        return true;
    }

    if (a == "/closeApp")
    {
        if (auto* app = JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
        return true;
    }

    // All three act on whether the main window is minimised: /maximize clears that state, the
    // other two set it.
    if (a == "/toTray" || a == "/minimize" || a == "/maximize")
    {
        // Headless runs have no window to act on: logged, nothing else.
        if (WindowRequests::mayOpen (niceName, "the main window (" + a + ")"))
            if (auto* window = OndrelApplication::getMainWindow())
                window->setMinimised (a != "/maximize");
        return true;
    }

    if (a == "/syncAll")
    {
        // Goes to the manual target only. WebSocket clients get values by listening.
        sendAllManualFeedback();
        return true;
    }

    return false;
}

void OSCRemoteControl::openFileFromRemote (const OSCMessageData& m)
{
    // The argument is a path. Each refusal is logged and returns before the engine is touched.
    if (m.isEmpty())
        { NLOGWARNING (fileSource, "Cannot open file, no argument provided"); return; }
    if (m[0].tag != 's')
        { NLOGWARNING (fileSource, "Cannot open file, argument #0 is not a string"); return; }

    // An absolute path is taken as it is, a relative one starts at the working directory.
    auto f = File::getCurrentWorkingDirectory().getChildFile (m[0].stringValue);
    // An empty path would give the working directory itself, which exists, so it needs a test of
    // its own.
    if (m[0].stringValue.isEmpty() || ! f.exists())
        { NLOGWARNING (fileSource, "File doesn't exist : " + escapedForLogLine (f.getFullPathName())); return; }

    // Checked before anything is cleared: a file that is no project keeps the show.
    var data;
    // Filled from the same read as data, so that the engine gets both without opening the file
    // again.
    String text;
    if (auto r = readRemoteProjectFile (f, data, maxRemoteProjectBytes, &text); r.failed())
        { NLOGERROR (fileSource, "Cannot open " + escapedForLogLine (f.getFullPathName()) + " : " + r.getErrorMessage()); return; }

    // Expressions are code: only a project the user opened before may bring them.
    if (holdsExpressions (data) && ! isRecentFile (f))
    {
        NLOGWARNING (fileSource, "Not opened from remote control: " + escapedForLogLine (f.getFullPathName())
                                     + " holds expressions and is not a recent file");
        return;
    }

    // The bytes checked are the bytes loaded: the file is not read again.
    if (auto* engine = Engine::mainEngine)
        engine->loadDocumentFromRemote (f, data, text);
}

void OSCRemoteControl::loadFileFromRemote (const OSCMessageData& m)
{
    // Unlike /openFile, the argument is the project's JSON text itself, not a path.
    if (m.isEmpty())
        { NLOGWARNING (fileSource, "Cannot load file, no argument provided"); return; }
    if (m[0].tag != 's')
        { NLOGWARNING (fileSource, "Cannot load file, argument #0 is not a string"); return; }

    var data;
    // Valid JSON is not enough: a list or a plain number parses too, but only an object can be a
    // project.
    if (SafeJSON::parse (m[0].stringValue, data).failed() || data.getDynamicObject() == nullptr)
        { NLOGWARNING (fileSource, "Cannot load file, argument #0 is not a valid JSON object"); return; }
    if (auto r = checkRemoteProjectData (data); r.failed())
        { NLOGERROR (fileSource, "Cannot load file : " + r.getErrorMessage()); return; }

    if (auto* engine = Engine::mainEngine)
    {
        // /openFile refuses expressions from a file that is not recent; here there is no file to
        // look up, so they are taken out and the rest is loaded.
        stripExpressions (data);
        engine->checkAndLoadData (data, nullptr);
        // The loaded project has no file of its own. A later /saveFile without a name then goes to
        // the default file and not over the project that was open before.
        engine->setFile ({});
    }
}

// The messages complete a sentence begun by the callers, such as "Cannot load file : it is not a
// project (no metaData)", so they start in lower case.
Result OSCRemoteControl::checkRemoteProjectData (const var& data)
{
    if (data.getDynamicObject() == nullptr)
        return Result::fail ("it is not a project (no JSON object)");
    if (data["metaData"].getDynamicObject() == nullptr)
        return Result::fail ("it is not a project (no metaData)");
    // Without an engine there is no version rule to ask, and the data passes on its shape alone.
    if (auto* engine = Engine::mainEngine; engine != nullptr && ! engine->isFileVersionCompatible (data["metaData"]))
        return Result::fail ("its version is missing or no longer supported");
    return Result::ok();
}

Result OSCRemoteControl::readRemoteProjectFile (const File& file, var& data, int64 sizeLimit, String* text)
{
    // Emptied at the start and filled at the very end, so after a failure data is void and never
    // half a project. text is left untouched then.
    data = var();
    // One descriptor for the test and the read, opened without waiting: a
    // FIFO or a device swapped in meanwhile is refused, not waited on.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // fstat asks about the open descriptor and not the path, so the answer is about the very file
    // that will be read.
    struct stat info {};
    if (fd < 0 || ::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        if (fd >= 0)
            ::close (fd);
        return Result::fail ("it is not a regular file");
    }
    // Refuses a file that is already too large before any of it is read.
    if ((int64) info.st_size > sizeLimit)
    {
        ::close (fd);
        return Result::fail ("it is larger than " + File::descriptionOfSizeInBytes (sizeLimit));
    }

    // One pass, bounded also when the file grows while it is read.
    MemoryBlock bytes;
    char buffer[65536];
    bool failed = false;
    // The loop ends in one of three ways: end of file, a read error, or more bytes than allowed.
    // The descriptor is closed once behind it for all three.
    for (;;)
    {
        const auto got = ::read (fd, buffer, sizeof (buffer));
        // A read broken off by a signal has returned no data and is simply tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            failed = got < 0;
            break;
        }
        bytes.append (buffer, (size_t) got);
        // With a limit of 100000 and full reads, the first 65536 bytes pass and the second read
        // makes 131072, which ends the loop. At most one buffer beyond the limit is ever held.
        if ((int64) bytes.getSize() > sizeLimit)
            break;
    }
    ::close (fd);
    if (failed)
        return Result::fail ("it cannot be read");
    // Tells a file cut off at the limit from one that ended by itself, so a shortened project is
    // refused and not parsed.
    if ((int64) bytes.getSize() > sizeLimit)
        return Result::fail ("it is larger than " + File::descriptionOfSizeInBytes (sizeLimit));

    // Read as the engine reads a project file.
    auto content = String::createStringFromData (bytes.getData(), (int) bytes.getSize());
    var parsed;
    if (auto r = SafeJSON::parse (content, parsed); r.failed())
        return Result::fail ("it is not valid JSON (" + r.getErrorMessage() + ")");
    if (auto r = checkRemoteProjectData (parsed); r.failed())
        return r;
    // Reached only after the size, JSON and project checks have passed.
    data = parsed;
    if (text != nullptr)
        *text = std::move (content);
    return Result::ok();
}

namespace
{
    /** Why a name from the network cannot name a project file; empty when it can. The
        file's own name (after the last "/") must not be empty or dots only, which
        make a hidden file (".vesk", "..vesk") or none, and no character may be a
        control character (a line feed, a tab), which no listing shows as typed. */
    String whyNotARemoteSaveName (const String& name)
    {
        // Walks by character and not by byte, as a name may hold any Unicode text.
        for (auto p = name.getCharPointer(); ! p.isEmpty();)
            if (isControlCharacter (p.getAndAdvance()))
                return "the name holds a control character";
        // "shows/a" leaves "a" and passes; "shows/", "shows/.." and "..." leave nothing and are
        // refused. A name such as ".a" still passes.
        if (name.fromLastOccurrenceOf ("/", false, false).removeCharacters (".").isEmpty())
            return "the name is empty or only dots";
        return {};
    }
}

void OSCRemoteControl::saveFileFromRemote (const OSCMessageData& m)
{
    auto* engine = Engine::mainEngine;
    if (engine == nullptr)
        return;

    // Remote saves go to a folder named after the application inside the user's documents, unless
    // the open project's own file is the target.
    auto folder = File::getSpecialLocation (File::userDocumentsDirectory)
                      .getChildFile (JUCEApplicationBase::getInstance() != nullptr
                                         ? JUCEApplicationBase::getInstance()->getApplicationName()
                                         : String ("Lumivar"));
    File target;

    // Three targets in this order: the name given, the file of the open project, or "default" in
    // the application's folder.
    if (m.size() > 0 && m[0].tag == 's')
    {
        if (const auto why = whyNotARemoteSaveName (m[0].stringValue); why.isNotEmpty())
        {
            NLOGWARNING (fileSource, "Cannot save file, " + why + ": \"" + escapedForLogLine (m[0].stringValue, 100) + "\"");
            return;
        }
        // The extension is added to whatever was sent: "show" becomes "show" plus the engine's
        // extension.
        auto candidate = folder.getChildFile (m[0].stringValue + engine->fileExtension);
        // Slashes are allowed, so "a/show" makes a subfolder, but "../show" or an absolute path
        // resolves to a place outside the folder and is refused here.
        if (! candidate.isAChildOf (folder))
        {
            NLOGWARNING (fileSource, "Cannot save file, the name leads out of " + folder.getFullPathName());
            return;
        }
        target = candidate;
    }
    else if (engine->getFile().existsAsFile() || engine->getFile() != File())
    {
        target = engine->getFile();
    }
    else
    {
        target = folder.getChildFile ("default" + engine->fileExtension);
    }

    const bool named = m.size() > 0 && m[0].tag == 's';
    // An existing file is replaced in one case only: no name was sent and the target is the open
    // project's own file. Otherwise a numbered name beside it is used, even when the name sent is
    // that of the open project.
    if ((named || target != engine->getFile()) && target.exists())
        target = target.getParentDirectory().getNonexistentChildFile (target.getFileNameWithoutExtension(),
                                                                      target.getFileExtension(), true);

    // Creates the missing folders on the way, including those from slashes in the name. Done after
    // the target is final.
    auto created = target.getParentDirectory().createDirectory();
    if (created.failed())
    {
        NLOGERROR (fileSource, "Cannot save file : " + created.getErrorMessage());
        return;
    }

    auto result = engine->saveDocumentData (target);
    if (result.wasOk())
    {
        // The engine changes its file and loses its unsaved mark after a successful write only; a
        // failed save leaves both as they were.
        engine->setFile (target);
        engine->setChangedFlag (false);
        NLOG (fileSource, "File saved.");
    }
    else
    {
        NLOGERROR (fileSource, "Cannot save file : " + result.getErrorMessage());
    }
}

namespace
{
    // Either sign is enough: a stored "expression", even when another mode is in use, or the
    // expression mode without a text. Searching and stripping share this test, so they agree on
    // what counts.
    bool remoteIsExpressionNode (const DynamicObject& o)
    {
        return o.hasProperty ("expression")
            || (o.hasProperty ("controlMode") && (int) o.getProperty ("controlMode") == (int) Parameter::EXPRESSION);
    }
}

// Looks through objects and lists at any depth and stops at the first match. Plain values hold
// nothing to look into.
bool OSCRemoteControl::holdsExpressions (const var& data)
{
    if (auto* o = data.getDynamicObject())
    {
        if (remoteIsExpressionNode (*o))
            return true;
        for (auto& p : o->getProperties())
            if (holdsExpressions (p.value))
                return true;
    }
    else if (auto* arr = data.getArray())
    {
        for (auto& e : *arr)
            if (holdsExpressions (e))
                return true;
    }
    return false;
}

// Reads the stored list each time, from the same preference as getRecentFilesData. Without an
// engine or preferences no file counts as recent, so openFileFromRemote then refuses projects with
// expressions.
bool OSCRemoteControl::isRecentFile (const File& file)
{
    auto* engine = Engine::mainEngine;
    auto* prefs = engine != nullptr ? engine->getPreferences() : nullptr;
    if (prefs == nullptr)
        return false;

    RecentlyOpenedFilesList list;
    list.restoreFromString (prefs->getValue ("recentFiles"));
    for (int i = 0; i < list.getNumFiles(); ++i)
        if (list.getFile (i) == file)
            return true;
    return false;
}

// Changes the data in place. Copies of a var share their object, so the change shows through every
// other var that holds the same one. Returns whether anything was removed.
bool OSCRemoteControl::stripExpressions (var& data)
{
    bool stripped = false;
    std::function<void (var&)> walk = [&] (var& v)
    {
        if (auto* o = v.getDynamicObject())
        {
            // An object with an expression and a "controlMode" keeps all its other members and
            // comes out manual. Its children are still walked afterwards, as expressions can be
            // nested.
            if (remoteIsExpressionNode (*o))
            {
                o->removeProperty ("expression");
                // The mode is changed where one is stored but not added where there is none.
                if (o->hasProperty ("controlMode"))
                    o->setProperty ("controlMode", (int) Parameter::MANUAL);
                stripped = true;
            }
            auto& props = o->getProperties();
            // Pointers into the set are needed so that the nested values themselves change. The
            // walk adds and removes nothing at this level, so the index stays right.
            for (int i = 0; i < props.size(); ++i)
                walk (*props.getVarPointerAt (i));
        }
        else if (auto* arr = v.getArray())
        {
            for (auto& e : *arr)
                walk (e);
        }
    };
    walk (data);

    // One line for the whole data, however many expressions it held.
    if (stripped)
        NLOGWARNING (fileSource, "Remote data came with expressions: they were removed and their parameters set manual");
    return stripped;
}

//==============================================================================
void OSCRemoteControl::setNoFeedbackSource (Controllable* c, const String& sourceId, const String& senderAddress)
{
    const ScopedLock sl (feedbackLock);
    // A WebSocket message names its connection. That one is noted as the source, and nothing needs
    // to be looked up.
    if (sourceId.isNotEmpty())
    {
        noFeedbackMap[c] = sourceId;
        return;
    }
    // An unknown sender excludes nobody; a known one only its own connection.
    if (senderAddress.isEmpty())
        return;
    // UDP gives only a host, so it is matched against the connections: sender "host" finds
    // "host:5000". The first match in the map's order is noted and the search ends, as one
    // controllable has one excluded connection.
    for (auto& [id, list] : listenedControllables)
        if (hostPartOf (id) == senderAddress)
        {
            noFeedbackMap[c] = id;
            return;
        }
}

// Called as soon as the remote change has been applied. Otherwise the connection would go on
// missing changes made by others.
void OSCRemoteControl::clearNoFeedbackSource (Controllable* c)
{
    const ScopedLock sl (feedbackLock);
    noFeedbackMap.erase (c);
}

// An empty excludedId leaves out nobody. The ids are copied, so the lock is free again before
// anything is sent.
StringArray OSCRemoteControl::getListeningConnections (Controllable* c, const String& excludedId)
{
    const ScopedLock sl (feedbackLock);
    StringArray ids;
    for (auto& [id, list] : listenedControllables)
        if (id != excludedId && list.contains (c))
            ids.add (id);
    return ids;
}

// False when there is no engine at all; callers that need one test for it themselves.
bool OSCRemoteControl::engineIsLoadingOrClearing()
{
    auto* engine = Engine::mainEngine;
    return engine != nullptr && (engine->isClearing || engine->isLoadingFile);
}

StringArray OSCRemoteControl::getFeedbackConnections (Controllable* c)
{
    // The connection whose own change this is gets no echo of it.
    String excluded;
    {
        const ScopedLock sl (feedbackLock);
        // The lookup uses find and not the index operator, which would add an entry for each
        // controllable that changes.
        auto it = noFeedbackMap.find (c);
        if (it != noFeedbackMap.end())
            excluded = it->second;
    }
    return getListeningConnections (c, excluded);
}

void OSCRemoteControl::controllableFeedbackUpdate (ControllableContainer* cc, Controllable* c)
{
    EnablingControllableContainer::controllableFeedbackUpdate (cc, c);

    // A load changes values by the hundreds and clearing deletes what they belong to, so no
    // feedback is sent meanwhile.
    if (engineIsLoadingOrClearing())
        return;

    // Two separate ways out: clients get the value only if they listen to this controllable, while
    // the manual target gets it whether anyone listens or not.
    auto ids = getFeedbackConnections (c);
    if (! ids.isEmpty())
        sendOSCQueryFeedback (OSCHelpers::getMessageForControllable (c), ids);
    sendManualFeedbackForControllable (c);
}

void OSCRemoteControl::controllableStateUpdate (ControllableContainer*, Controllable* c)
{
    if (engineIsLoadingOrClearing())
        return;

    auto ids = getFeedbackConnections (c);
    if (ids.isEmpty())
        return;
    // Sent as "/a/attributes/enabled" with a boolean, the same form processMessage accepts from a
    // client. The manual target does not get it.
    OSCMessageData m (c->getControlAddress() + "/attributes/enabled");
    m.add (OSCArg::fromBool (c->enabled));
    sendOSCQueryFeedback (m, ids);
}

void OSCRemoteControl::sendOSCQueryFeedback (const OSCMessageData& message, const StringArray& ids)
{
    // Encoded once and sent to all ids. The lock is held until the last one, so the server cannot
    // be taken away halfway through.
    MemoryBlock bytes;
    {
        const ScopedLock sl (serverAccessLock);
        if (server == nullptr || ! OSCCodec::encode (message, bytes))
            return;
        for (auto& id : ids)
            server->sendTo (bytes, id);
    }
    // Logged with the lock released, since a log line may itself go out to clients through
    // newMessage and sendText.
    if (logOutgoing->boolValue())
        NLOG (niceName, "Sent to OSCQuery : " + OSCHelpers::messageToString (message));
}

void OSCRemoteControl::sendManualFeedbackForControllable (Controllable* c)
{
    // Controllables hidden from remote control are left out here, for single changes and for
    // /syncAll alike.
    if (c == nullptr || ! manualSendCC.enabled->boolValue() || c->hideInRemoteControl)
        return;
    auto m = OSCHelpers::getMessageForControllable (c);
    manualSender.send (m);
    if (logOutgoing->boolValue())
        NLOG (niceName, "Sent to manual OSC  : " + OSCHelpers::messageToString (m));
}

void OSCRemoteControl::sendAllManualFeedback()
{
    if (! manualSendCC.enabled->boolValue() || Engine::mainEngine == nullptr)
        return;
    // Walks the whole tree, children included, and sends one message per controllable through the
    // same filter as a single change.
    for (auto& c : Engine::mainEngine->getAllControllables (true))
        if (c != nullptr)
            sendManualFeedbackForControllable (c.get());
}

void OSCRemoteControl::sendText (const var& object)
{
    {
        // Nobody to tell (the usual case while a show is built): no text is written.
        const ScopedLock sl (serverAccessLock);
        if (server == nullptr)
            return;
    }

    // Written without the lock, as a large object takes time and others want to send. The server
    // may be gone or replaced by then, hence the second test.
    auto text = toJSON (object);
    const ScopedLock sl (serverAccessLock);
    if (server != nullptr)
        server->send (text);
}

// These notices go through sendText and are not filtered by what a connection listens to.
void OSCRemoteControl::sendPathAddedFeedback (const String& address)    { sendText (commandMessage ("PATH_ADDED", address)); }
void OSCRemoteControl::sendPathRemovedFeedback (const String& address)  { sendText (commandMessage ("PATH_REMOVED", address)); }
void OSCRemoteControl::sendPathChangedFeedback (const String& address)  { sendText (commandMessage ("PATH_CHANGED", address)); }

void OSCRemoteControl::sendPathRenamedFeedback (const String& oldAddress, const String& newAddress)
{
    // Gives {"COMMAND": "PATH_RENAMED", "DATA": {"OLD": "/a", "NEW": "/b"}}, with full addresses
    // on both sides.
    sendText (commandMessage ("PATH_RENAMED", makeObject ({ { "OLD", oldAddress }, { "NEW", newAddress } })));
}

void OSCRemoteControl::sendWarningFeedback (const String& source, const String& id, const String& message)
{
    sendText (commandMessage ("WARNING", makeObject ({ { "source", source }, { "id", id }, { "message", message } })));
}

void OSCRemoteControl::sendLogLineFeedback (const String& type, const String& source, const String& message)
{
    sendText (commandMessage ("LOG", makeObject ({ { "type", type }, { "source", source }, { "message", message } })));
}

void OSCRemoteControl::newMessage (const CustomLogger::LogEvent& e)
{
    if (auto* engine = Engine::mainEngine)
        if (engine->isLoadingFile)
            return;
    // The setting is read again here, so an entry that still arrives after it was turned off is
    // not sent.
    if (sendLogFeedback->boolValue())
        sendLogLineFeedback (e.type, e.source, e.content);
}

void OSCRemoteControl::newMessage (const WarningReporter::WarningReporterEvent& e)
{
    if (auto* engine = Engine::mainEngine)
        if (engine->isLoadingFile)
            return;
    // A client can place a warning only by its address, so warnings without one are not sent.
    if (e.address.isNotEmpty())
        sendWarningFeedback (e.address, e.id, e.message);
}

//==============================================================================
void OSCRemoteControl::serverInitSuccess()
{
    // Server thread: the port is read there, the log is thread-safe.
    NLOG (fileSource, "Server started on port " + String (getServerPort()));
    // Takes back the warning serverInitError may have set under the same "server" key; with no
    // such warning there is nothing to take back.
    postToMessageThread ([] (OSCRemoteControl& self) { self.clearWarningText ("server"); });
}

void OSCRemoteControl::serverInitError (const String&)
{
    // Read now, so the warning names the port as it was when the start failed, not as it may be
    // when the job runs.
    auto port = localPort->intValue();
    WeakReference<ControllableContainer> ref (this);
    // Not through postToMessageThread: a retry must not be lost to a load.
    MessageManager::callAsync ([ref, port]
    {
        auto* self = dynamic_cast<OSCRemoteControl*> (ref.get());
        if (self == nullptr || ! self->enabled->boolValue())
            return;
        // The retry cycle: warn, wait 5000 ms, let the timer call setupServer, which ends here
        // again or in serverInitSuccess. Turning the switch off meanwhile ends it, as the test
        // above then returns.
        self->setWarningText ("Error starting server on port " + String (port) + ", trying again every 5 seconds..", "server", true);
        self->retryTimer->startTimer (5000);
    });
}

void OSCRemoteControl::connectionOpened (const String& id)
{
    NLOG (niceName, "Got a connection from " + id);
    {
        const ScopedLock sl (feedbackLock);
        // Every open connection has an entry, even if it listens to nothing: setNoFeedbackSource
        // searches these ids to match a UDP sender to its connection.
        listenedControllables[id] = {};
    }
    // Listeners and the warnings' owners belong to the message thread, so this part is posted.
    // Warnings that already stand are sent now, because a new client has missed the moment they
    // were set.
    postToMessageThread ([id] (OSCRemoteControl& self)
    {
        self.callListeners ([&] (RemoteControlListener& l) { l.clientConnected (id); });
        if (auto* reporter = WarningReporter::getInstanceWithoutCreating())
            for (auto* target : reporter->getTargets())
            {
                // A warning's target is either a controllable or a container, and each gives its
                // own address. Any other kind has none to send and is passed over.
                String address;
                if (auto* c = dynamic_cast<Controllable*> (target))
                    address = c->getControlAddress();
                else if (auto* cc = dynamic_cast<ControllableContainer*> (target))
                    address = cc->getControlAddress();
                else
                    continue;
                for (auto& [warningId, text] : target->getWarnings())
                    self.sendWarningFeedback (address, warningId, text);
            }
    });
}

void OSCRemoteControl::connectionClosed (const String& id, int status, const String& reason)
{
    NLOG (niceName, "Connection close from " + id + " : " + String (status) + " (" + reason + ")");
    // A close, an error and a lost connection differ in what is logged; all three end in
    // forgetConnection.
    forgetConnection (id, reason);
}

void OSCRemoteControl::connectionError (const String& id, int, const String& message)
{
    NLOGERROR (niceName, "Connection error from " + id + " : " + message);
    forgetConnection (id, message);
}

void OSCRemoteControl::connectionLost (const String& id, int, const String& message)
{
    NLOG (niceName, "Connection error from " + id + " : " + message);
    forgetConnection (id, message);
}

void OSCRemoteControl::forgetConnection (const String& id, const String& why)
{
    {
        // The entry goes at once, so no more feedback is gathered for this id, while the listeners
        // are told later on the message thread. Erasing an id that is already gone does nothing.
        const ScopedLock sl (feedbackLock);
        listenedControllables.erase (id);
    }
    postToMessageThread ([id, why] (OSCRemoteControl& self)
    {
        self.callListeners ([&] (RemoteControlListener& l) { l.clientDisconnected (id, why); });
    });
}

void OSCRemoteControl::dataReceived (const String& id, const MemoryBlock& data)
{
    // Binary data is an OSC message, as over UDP, and takes the same way through queueMessage.
    // Text goes to messageReceived instead.
    OSCMessageData m;
    auto result = OSCCodec::decodeMessage (data.getData(), data.getSize(), m);
    if (result.failed())
    {
        formatErrors.report (data.getData(), data.getSize(), result.getErrorMessage());
        return;
    }
    if (logIncoming->boolValue())
        NLOG (niceName, "Received : " + remoteLoggedMessage (m));
    // The connection's id goes along as the source, so that connection gets no echo, and its
    // messages are merged only with its own.
    queueMessage (webSocketQueue, m, id);
}

void OSCRemoteControl::messageReceived (const String& id, const String& message)
{
    var parsed;
    if (auto r = SafeJSON::parse (message, parsed); r.failed() || parsed.getDynamicObject() == nullptr)
    {
        // Broken JSON is logged when incoming logging is on. Valid JSON that is not an object is
        // dropped without a line.
        if (r.failed() && logIncoming->boolValue())
            NLOGWARNING (niceName, "Received text that is no JSON object from " + id + " : " + r.getErrorMessage());
        return;
    }

    // A command that loads, saves or restores weighs as such; a set of
    // changes as many messages as it holds.
    const auto command = parsed["COMMAND"].toString();
    // {"COMMAND": "UNDO"} costs 1, a LOAD the heavy cost, and {"/a": 1, "/b": 2} costs 2.
    const int cost = parsed.hasProperty ("COMMAND")
                         ? (command == "LOAD" || command == "SAVE" || command == "RESTORE" ? RemoteMessageQueue::heavyCost : 1)
                         : parsed.getDynamicObject()->getProperties().size();

    WeakReference<ControllableContainer> ref (this);
    // The empty key means text messages are not merged: each command or set of changes counts. The
    // weak reference and the loading test are read when the job runs, not now.
    webSocketQueue.post ([ref, id, parsed]
    {
        auto* self = dynamic_cast<OSCRemoteControl*> (ref.get());
        if (self == nullptr || engineIsLoadingOrClearing())
            return;
        if (parsed.hasProperty ("COMMAND"))
            self->processCommand (id, parsed);
        else
            self->processTextChanges (id, parsed);
    }, RemoteMessageQueue::Weight { {}, cost });
}

void OSCRemoteControl::processTextChanges (const String&, const var& object)
{
    auto* engine = Engine::mainEngine;
    if (engine == nullptr)
        return;

    // Each member is one change, tried in this order: an address, "undoable:" plus an address,
    // "undoables:" plus a name for the step, and an address with "/attributes/". A member that
    // fits none is skipped and the rest go on.
    for (auto& member : object.getDynamicObject()->getProperties())
    {
        auto name = member.name.toString();
        auto value = member.value;

        if (auto* c = engine->getControllableForAddress (name, true))
        {
            // A trigger fires whatever value came with it. A parameter takes the value only if
            // RemoteValueCheck accepts it.
            if (auto* t = dynamic_cast<Trigger*> (c))
                t->trigger();
            else if (auto* p = dynamic_cast<Parameter*> (c); p != nullptr && RemoteValueCheck::accepts (*p, value, niceName))
                p->setValue (value, false, false, true);
            continue;
        }

        // An undoable pair sets the new value now and the old one on undo: both must fit.
        auto pairFits = [this] (const Parameter& p, const var& pair)
        {
            return RemoteValueCheck::accepts (p, pair[0], niceName) && RemoteValueCheck::accepts (p, pair[1], niceName);
        };

        // Example: "undoable:/a": [5, 2] sets 5 now and goes back to 2 on undo. Any other shape
        // falls through to the tests below.
        if (name.startsWith ("undoable:") && value.isArray() && value.size() == 2)
        {
            if (auto* p = dynamic_cast<Parameter*> (engine->getControllableForAddress (name.fromFirstOccurrenceOf (":", false, false), true)))
                if (pairFits (*p, value))
                    p->setValueUndoable (value[0], value[1]);
            continue;
        }

        if (name.startsWith ("undoables:") && value.getDynamicObject() != nullptr)
        {
            // Example: "undoables:Move": {"/a": [1, 0], "/b": [2, 0]} makes one undo step "Move"
            // for both. With the last argument true, setValueUndoable hands back the action, so
            // they can be performed together. Pairs that do not fit are left out and the others
            // still count.
            Array<UndoableAction*> actions;
            for (auto& pair : value.getDynamicObject()->getProperties())
                if (pair.value.isArray() && pair.value.size() == 2)
                    if (auto* p = dynamic_cast<Parameter*> (engine->getControllableForAddress (pair.name.toString(), true)))
                        if (pairFits (*p, pair.value))
                            if (auto* action = p->setValueUndoable (pair.value[0], pair.value[1], true))
                                actions.add (action);
            auto stepName = name.fromFirstOccurrenceOf (":", false, false);
            // Counts the actions really gathered: two good pairs and one refused give "Set 2
            // values from remote".
            if (stepName.isEmpty())
                stepName = "Set " + String (actions.size()) + " values from remote";
            // With no usable pair there is no step, so the undo history gets no empty entry.
            if (! actions.isEmpty())
                UndoMaster::getInstance()->performActions (stepName, actions);
            continue;
        }

        // The marker must occur exactly once, which first and last index being equal shows;
        // otherwise address and attribute could not be told apart. This way is undoable, unlike
        // the same change sent as an OSC message.
        if (name.indexOf ("/attributes/") >= 0 && name.indexOf ("/attributes/") == name.lastIndexOf ("/attributes/"))
        {
            auto address = name.upToFirstOccurrenceOf ("/attributes/", false, false);
            auto attribute = name.fromFirstOccurrenceOf ("/attributes/", false, false);
            if (auto* c = engine->getControllableForAddress (address, true))
                c->setUndoableAttribute (attribute, value);
        }
    }
}

void OSCRemoteControl::processCommand (const String& id, const var& object)
{
    auto* engine = Engine::mainEngine;
    if (engine == nullptr)
        return;

    auto command = object["COMMAND"].toString();
    auto data = object["DATA"];
    // A missing address or "/" means the engine itself; other addresses are looked up and may give
    // null. Commands for which a missing address must not mean the whole project do not use it.
    auto containerAt = [engine] (const var& address) -> ControllableContainer*
    {
        auto a = address.isVoid() ? String ("/") : address.toString();
        if (a == "/")
            return engine;
        return engine->getContainerForAddress (a, true);
    };

    if (command == "LISTEN" || command == "IGNORE")
    {
        auto address = listenAddressOf (data);
        // LISTEN and IGNORE work on a single controllable, not on a container. An empty or unknown
        // address ends the command without an answer.
        auto* c = address.isNotEmpty() ? engine->getControllableForAddress (address, true) : nullptr;
        if (c == nullptr)
            return;

        if (command == "IGNORE")
        {
            const ScopedLock sl (feedbackLock);
            // Looked up with find, so ignoring something does not create an entry for an unknown
            // connection.
            auto it = listenedControllables.find (id);
            if (it != listenedControllables.end())
                it->second.removeAllInstancesOf (c);
            return;
        }

        {
            const ScopedLock sl (feedbackLock);
            // Listening twice to the same controllable keeps one entry, so its changes are sent
            // once.
            listenedControllables[id].addIfNotAlreadyThere (c);
        }

        // The setting is the default and the command can override it: ["/a", false] sends nothing
        // now, {"address": "/a", "sendFeedback": true} sends the value at once. Only the
        // connection that asked gets it.
        bool sendNow = sendUpdateOnListen->boolValue();
        if (data.isArray() && data.size() >= 2)
            sendNow = (bool) data[1];
        else if (data.getDynamicObject() != nullptr && data.hasProperty ("sendFeedback"))
            sendNow = (bool) data["sendFeedback"];
        if (sendNow)
            sendOSCQueryFeedback (OSCHelpers::getMessageForControllable (c), StringArray (id));
        return;
    }

    if (command == "UNDO")  { UndoMaster::getInstance()->undo(); return; }
    if (command == "REDO")  { UndoMaster::getInstance()->redo(); return; }

    if (command == "LOG")
    {
        // With a "type" the message is logged at that level, an unknown type as a plain line.
        // Anything else is logged as its text. The text is escaped either way, so one message
        // cannot look like several log lines.
        if (data.getDynamicObject() != nullptr && data.hasProperty ("type"))
        {
            auto type = data["type"].toString();
            auto text = escapedForLogLine (data["message"].toString());
            if (type == "warning")      NLOGWARNING (niceName, text);
            else if (type == "error")   NLOGERROR (niceName, text);
            else                        NLOG (niceName, text);
        }
        else
        {
            NLOG (niceName, escapedForLogLine (data.toString()));
        }
        return;
    }

    if (command == "ADD")
    {
        if (auto* cc = containerAt (data["address"]))
        {
            auto item = data;
            // A new item's lists, as a LOAD's: in their saved form or not at all.
            if (auto* list = dynamic_cast<BaseManagerCore*> (cc))
                if (const auto r = LoadCheck::asNewItem (*list, item); r.failed())
                {
                    NLOGWARNING (list->niceName, "Not added: " + r.getErrorMessage());
                    return;
                }
            // Done for lists and for other containers alike, after the check and before the
            // container sees the data.
            stripExpressions (item);
            cc->acceptDataDrop (item);
        }
        return;
    }

    if (command == "REMOVE")
    {
        // Not looked up through containerAt, which would take a missing address for the engine and
        // so aim this at the whole project.
        if (data.hasProperty ("address"))
            if (auto* cc = engine->getContainerForAddress (data["address"].toString(), true))
                cc->remove();
        return;
    }

    if (command == "RENAME")
    {
        if (data.hasProperty ("address"))
            if (auto* cc = engine->getContainerForAddress (data["address"].toString(), true))
                cc->setUndoableNiceName (data["name"].toString());
        return;
    }

    if (command == "MOVE")
    {
        auto* item = engine->getContainerForAddress (data["address"].toString(), true);
        auto* parent = engine->getContainerForAddress (data["parent"].toString(), true);
        if (item == nullptr || parent == nullptr)
            return;
        // -1 stands for no wanted position. In a parent with children a, b, c, "before" naming b
        // gives 1 and an empty "before" gives 3, the end.
        int index = -1;
        bool hasBefore = data.hasProperty ("before");
        if (hasBefore)
        {
            auto before = data["before"].toString();
            if (before.isEmpty())
                index = parent->controllableContainers.size();
            else
            {
                auto* b = engine->getContainerForAddress (before, true);
                // A "before" that is unknown, or is not a direct child of the new parent, cancels
                // the move; otherwise -1 would be read as no position given.
                index = b != nullptr ? parent->controllableContainers.indexOf (b) : -1;
                if (index < 0)
                    return;
            }
        }
        // Clients are told only if the move was accepted and a position was asked for.
        if (parent->acceptDroppedItem (item, true, index) && hasBefore)
            sendPathChangedFeedback (parent->getControlAddress());
        return;
    }

    if (command == "LOAD")
    {
        // Cut to 200 and escaped, because it is only used in log lines. The lookup below uses the
        // address as it was sent.
        const auto address = escapedForLogLine (data["address"].isVoid() ? String ("/") : data["address"].toString(), 200);
        auto* cc = containerAt (data["address"]);
        if (cc == nullptr)
        {
            NLOGWARNING (niceName, "LOAD refused: there is nothing at " + address);
            return;
        }
        // "data" is a string holding JSON, not a nested object, so it is parsed a second time
        // here. The text form of a nested object would not be taken.
        var parsed;
        const auto read = SafeJSON::parse (data["data"].toString(), parsed);
        if (parsed.getDynamicObject() == nullptr)
        {
            NLOGWARNING (niceName, "LOAD of " + address + " refused: its data is not a JSON object"
                                       + (read.failed() ? " (" + read.getErrorMessage() + ")" : String()));
            return;
        }

        // The load is posted as a later job, and the container may be deleted before it runs; the
        // weak reference then turns null and nothing is loaded.
        WeakReference<ControllableContainer> target (cc);
        postToMessageThread ([target, parsed, address] (OSCRemoteControl& self) mutable
        {
            auto* c = target.get();
            if (c == nullptr)
                return;
            // The whole data is checked before the load clears anything: a refusal changes nothing.
            if (const auto r = LoadCheck::intoContainer (*c, parsed); r.failed())
            {
                // The one reason with wording of its own is recognised by comparing the text, so
                // the constant and the check's message must stay the same.
                if (r.getErrorMessage() == LoadCheck::listNotInSavedForm)
                    NLOGWARNING (self.niceName, "LOAD of " + address + " refused, nothing was changed");
                else
                    NLOGWARNING (self.niceName, "LOAD of " + address + " refused: " + r.getErrorMessage());
                return;
            }
            // After the check, so it judged the data as it was sent, and before the load, so no
            // expression reaches the container. The lambda is mutable because this changes its
            // captured copy.
            stripExpressions (parsed);
            c->loadJSONDataDefault (parsed);
        });
        return;
    }

    if (command == "SAVE")
    {
        if (auto* cc = containerAt (data["address"]))
        {
            // The engine writes the full project, other containers their own data. If no object
            // comes back, there is no reply.
            auto saved = cc == engine ? engine->getJSONData() : cc->getJSONDataDefault();
            if (saved.getDynamicObject() == nullptr)
                return;
            // Written before the lock is taken, as a project can be large. The address is sent
            // back as it came, so the client can match the reply to its request, and the reply
            // goes to that connection only.
            auto reply = toJSON (commandMessage ("SAVE", makeObject ({ { "address", data["address"] }, { "data", saved } })));
            const ScopedLock sl (serverAccessLock);
            if (server != nullptr)
                server->sendTo (reply, id);
        }
        return;
    }

    if (command == "RESTORE")
    {
        // A missing "declined" reads as false and goes on to the restore. Declining removes the
        // autosaves and loads the project's file again.
        if ((bool) data["declined"])
        {
            postToMessageThread ([] (OSCRemoteControl&)
            {
                if (auto* e = Engine::mainEngine)
                {
                    Engine::closeRestoreAutosavePrompts();
                    e->cleanUpAutosaves();
                    e->loadDocumentNoCheck (e->getFile());
                }
            });
            return;
        }

        // Only the project's own autosaves, as "/autosaveFiles" lists them.
        auto path = data["file"].toString();
        // The list is made anew, and the path must equal one of its entries exactly. Without a
        // project file it holds no array, so nothing is found and the restore is refused.
        auto list = getAutosaveFilesData()["autosaveFiles"];
        bool listed = false;
        if (auto* arr = list.getArray())
            for (auto& entry : *arr)
                listed = listed || entry["path"].toString() == path;
        // Existence is tested too, as an entry may have been deleted after it was listed.
        if (path.isEmpty() || ! listed || ! File (path).existsAsFile())
        {
            if (path.isNotEmpty() && ! listed)
                NLOGWARNING (fileSource, "Refused to restore " + path + ": it is not an autosave of this project");
            return;
        }
        // The path is copied into the job; the project's file is asked for only when the job runs.
        postToMessageThread ([path] (OSCRemoteControl&)
        {
            if (auto* e = Engine::mainEngine)
            {
                Engine::closeRestoreAutosavePrompts();
                e->restoreAutosave (e->getFile(), File (path));
            }
        });
    }
}

//==============================================================================
bool OSCRemoteControl::acceptWebSocketUpgrade (const SimpleWebSocketServerBase::Request& request)
{
    // An empty reason means accepted. Connections have to pass the strict form of the test, the
    // one handleHTTPRequest uses for the file lists only.
    const auto why = AllowedHosts::whyRefused (request, true);
    if (why.isEmpty())
        return true;
    NLOGWARNING (niceName, "Refused a WebSocket connection from " + request.remoteAddress + " " + why);
    return false;
}

bool OSCRemoteControl::handleHTTPRequest (std::shared_ptr<SimpleWebSocketServerBase::Response> response,
                                          std::shared_ptr<SimpleWebSocketServerBase::Request> request)
{
    // The three file lists are refused to other sites' pages; the rest is
    // sent them without "Access-Control-Allow-Origin", which their browser then keeps from them.
    const bool isDocument = ! request->queryString.contains ("HOST_INFO")
                            && (request->path == "/sessionFile" || request->path == "/recentFiles" || request->path == "/autosaveFiles");
    if (const auto why = AllowedHosts::whyRefused (*request, isDocument); why.isNotEmpty())
    {
        NLOGWARNING (niceName, "Refused " + escapedForLogLine (request->path, 100) + " to " + request->remoteAddress + " " + why);
        // A complete answer in raw form: the length of 0 tells the client that no body follows.
        response->write (std::string ("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"));
        return true;
    }

    WeakReference<ControllableContainer> ref (this);
    // Requests for the whole namespace are answered by RemoteNamespaceAnswers; it gets the weak
    // reference, so it can tell when this object is gone.
    if (RemoteNamespaceAnswers::asksForWholeNamespace (*request))
    {
        RemoteNamespaceAnswers::answer (ref, response, request);
        return true;
    }

    // Built on the message thread, which owns the tree; the response goes
    // back to the server when the job lets go of it, so the server thread
    // never waits. Dropped unanswered (connection closed) if this is gone.
    MessageManager::callAsync ([ref, response, request]
    {
        auto* self = dynamic_cast<OSCRemoteControl*> (ref.get());
        if (self == nullptr)
            return;
        // Filled by buildHTTPAnswer along with the body, as the length field has to match it.
        StringPairArray fields;
        auto body = self->buildHTTPAnswer (*request, fields);
        response->writeResponse (200, "OK", fields, body);
    });
    return true;
}

// Returns the body and fills the header fields. It reads the engine's tree and so belongs on the
// message thread. An address at which nothing is found leaves doc void, which is written as JSON
// null.
String OSCRemoteControl::buildHTTPAnswer (const HTTPServerRequest& request, StringPairArray& fields)
{
    var doc;
    String contentType = "application/json";
    String disposition;
    auto* engine = Engine::mainEngine;

    // HOST_INFO is tested before the paths, as in handleHTTPRequest, which does not count such a
    // request as one for a file list. The two orders must agree, or a file list could go out under
    // the milder test.
    if (request.queryString.contains ("HOST_INFO"))
        doc = getHostInfo();
    else if (request.path == "/sessionFile")
    {
        // Sent as a download: the type and the disposition make a browser save it under the
        // project's file name, or "sessionFile.json" while the project has none.
        doc = engine != nullptr ? engine->getJSONData() : var();
        contentType = "force-download";
        auto f = engine != nullptr ? engine->getFile() : File();
        disposition = "attachment; filename=\"" + (f != File() ? f.getFileName() : String ("sessionFile.json")) + "\"";
    }
    else if (request.path == "/recentFiles")
        doc = getRecentFilesData();
    else if (request.path == "/autosaveFiles")
        doc = getAutosaveFilesData();
    else if (engine != nullptr)
    {
        // An empty path or "/" stands for the engine itself. For a longer one containers are
        // searched before controllables.
        if (request.path.length() <= 1)
            doc = engine->getOSCQueryData();
        else if (auto* cc = engine->getContainerForAddress (request.path, true))
            doc = cc->getOSCQueryData();
        else if (auto* c = engine->getControllableForAddress (request.path, true))
            doc = c->getOSCQueryData();
    }

    // The length is counted in UTF-8 bytes, not characters: an accented letter takes more than
    // one, and a client told too small a length would cut the JSON short.
    auto text = toJSON (doc);
    RemoteNamespaceAnswers::setFields (request, fields, (int64) text.getNumBytesAsUTF8(), contentType, disposition);
    return text;
}

var OSCRemoteControl::getHostInfo()
{
    auto* engine = Engine::mainEngine;
    // These objects are made as bare pointers and owned once they are wrapped in a var further
    // down, so nothing may return in between.
    auto* extensions = new DynamicObject();
    for (auto [name, on] : std::initializer_list<std::pair<const char*, bool>> {
             { "ACCESS", true }, { "CLIPMODE", false }, { "CRITICAL", false }, { "RANGE", true }, { "TAGS", false },
             { "TYPE", true }, { "UNIT", false }, { "VALUE", true }, { "LISTEN", true }, { "PATH_ADDED", true },
             { "PATH_REMOVED", true }, { "PATH_RENAMED", true }, { "PATH_CHANGED", false } })
        extensions->setProperty (name, on);

    auto file = engine != nullptr ? engine->getFile() : File();
    auto version = Engine::getRunningVersion();
    auto* meta = new DynamicObject();
    meta->setProperty ("os", SystemStats::getOperatingSystemName());
    meta->setProperty ("version", Engine::getRunningVersionText());
    // Packs the version into one number that can be compared: 1.2.3 gives 65536 + 512 + 3 = 66051.
    // The order holds as long as minor and patch stay below 256.
    meta->setProperty ("versionNumber", version.major * 65536 + version.minor * 256 + version.patch);
    meta->setProperty ("fileName", file != File() ? file.getFileName() : String());
    meta->setProperty ("filePath", file != File() ? file.getFullPathName() : String());
    meta->setProperty ("fileModificationTime", file.getLastModificationTime().toISO8601 (true));
    meta->setProperty ("sessionModificationTime", file.getLastModificationTime().toISO8601 (true));

    auto appName = JUCEApplicationBase::getInstance() != nullptr ? JUCEApplicationBase::getInstance()->getApplicationName()
                                                                 : String ("Lumivar");
    auto* info = new DynamicObject();
    info->setProperty ("EXTENSIONS", var (extensions));
    info->setProperty ("NAME", appName + " - " + (engine != nullptr ? engine->getDocumentTitle() : String ("New unsaved session")));
    info->setProperty ("OSC_PORT", localPort->intValue());
    info->setProperty ("OSC_TRANSPORT", "UDP");
    info->setProperty ("METADATA", var (meta));
    return var (info);
}

var OSCRemoteControl::getRecentFilesData()
{
    Array<var> entries;
    if (auto* engine = Engine::mainEngine)
        if (auto* prefs = engine->getPreferences())
        {
            RecentlyOpenedFilesList list;
            list.restoreFromString (prefs->getValue ("recentFiles"));
            // At most ten entries, or fewer when the list is shorter. Without an engine or
            // preferences the answer holds an empty list.
            for (int i = 0; i < jmin (10, list.getNumFiles()); ++i)
                entries.add (fileEntry (list.getFile (i)));
        }
    return makeObject ({ { "recentFiles", entries } });
}

var OSCRemoteControl::getAutosaveFilesData()
{
    auto* engine = Engine::mainEngine;
    // Without a named project file there is no autosave folder to look in. The member is still
    // there but void, which RESTORE reads as nothing listed.
    if (engine == nullptr || engine->getFile().getFileNameWithoutExtension().isEmpty())
        return makeObject ({ { "autosaveFiles", var() } });

    auto folder = engine->getAutosaveFolder (engine->getFile());
    // Made if it is missing, so asking for the list may create an empty folder.
    folder.createDirectory();
    auto files = folder.findChildFiles (File::findFiles, false, "*" + engine->fileExtension);
    // Newest first by modification time, so a client can offer the first entry as the latest
    // autosave.
    std::sort (files.begin(), files.end(), [] (const File& a, const File& b)
               { return a.getLastModificationTime() > b.getLastModificationTime(); });
    Array<var> entries;
    for (auto& f : files)
        entries.add (fileEntry (f));
    return makeObject ({ { "autosaveFiles", entries } });
}

} // namespace juce
