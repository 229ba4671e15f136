/*
 * Runs the HTTP and WebSocket server that shows a project's dashboards to web clients and takes
 * their input back. start() picks the folder to serve and opens the port; an opened connection
 * gets a Session with a token, which the client repeats in its /data and /fileData queries so that
 * HTTP requests are judged by the passwords that session has unlocked. Incoming messages are
 * parsed on arrival, queued, and sorted by processMessage() into unlocks, dashboard changes and
 * control input. Connection events and HTTP answers reach the manager through post(), on the
 * message thread. serverLock guards the server pointer and sessionLock the session map; where both
 * are held, serverLock comes first.
 */
#include "DashboardServer.h"
#include "DashboardExposure.h"
#include "DashboardImageFiles.h"
#include "DashboardWebFiles.h"
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace juce
{

namespace
{
    const String dashboardServerLogSource = "DashboardManager";

    var dashboardServerObject (std::initializer_list<std::pair<const char*, var>> properties)
    {
        var v (new DynamicObject());
        for (auto& [name, value] : properties)
            v.getDynamicObject()->setProperty (name, value);
        return v;
    }

    /** The two parameters a query may carry ("token", "controlAddress",
        names compared ignoring case), each its first occurrence,
        percent-decoded; read in one pass, whatever else a client puts in. */
    struct DashboardServerQuery
    {
        String token, controlAddress;
        // Kept apart from the values because an empty value still counts as given:
        // "controlAddress=" passes the missing-argument test in handleHTTPRequest() and is then
        // looked up as an empty address.
        bool hasToken = false, hasControlAddress = false;
    };

    DashboardServerQuery dashboardServerQuery (const String& queryString)
    {
        // The plus signs must become spaces before the percent escapes are decoded, or an escaped
        // plus would be lost too: "a+b%2Bc" gives "a b+c".
        auto decode = [] (std::string_view text)
        {
            return URL::removeEscapeChars (String (std::string (text)).replaceCharacter ('+', ' '));
        };

        DashboardServerQuery result;
        const auto text = queryString.toStdString();
        const std::string_view all (text);
        // Since start moves one past each separator, it ends at size + 1. Reaching size itself is
        // still valid: "a=1&" has size 4, and the last round reads an empty pair at 4 whose name
        // matches nothing.
        for (size_t start = 0; start <= all.size();)
        {
            auto end = all.find ('&', start);
            if (end == std::string_view::npos)
                end = all.size();
            const auto pair = all.substr (start, end - start);
            start = end + 1;

            // Without an equals sign the whole pair is the name and the value is empty, so a bare
            // "token" counts as a token that was given but is empty.
            const auto equals = pair.find ('=');
            const auto name = decode (pair.substr (0, equals)).toLowerCase();
            const auto value = equals == std::string_view::npos ? std::string_view() : pair.substr (equals + 1);
            // The flag is only exchanged once the name has matched, and it yields its old value,
            // so the first occurrence wins: "token=a&token=b" gives "a".
            if (name == "token" && ! std::exchange (result.hasToken, true))
                result.token = decode (value);
            else if (name == "controladdress" && ! std::exchange (result.hasControlAddress, true))
                result.controlAddress = decode (value);
        }
        return result;
    }

    StringPairArray dashboardServerFields (const String& contentType, const std::string& body)
    {
        StringPairArray fields;
        fields.set ("Content-Type", contentType);
        // Counts the bytes of the UTF-8 body, not its characters: a lone "é" is 2. A character
        // count would make clients cut off the end of a non-ASCII answer.
        fields.set ("Content-Length", String ((int64) body.size()));
        fields.set ("Accept-range", "bytes");
        fields.set ("Access-Control-Allow-Origin", "*");
        return fields;
    }

    void dashboardServerAnswer (HTTPServerResponse& response, int status, const String& reason,
                                const String& contentType, const String& text)
    {
        const auto body = text.toStdString();
        response.writeResponse (status, reason, dashboardServerFields (contentType, body), body.data(), body.size());
    }
}

DashboardServer::DashboardServer (DashboardManager& m)
    : webFolder (File::getSpecialLocation (File::userDocumentsDirectory)
                     .getChildFile ((JUCEApplicationBase::getInstance() != nullptr ? JUCEApplicationBase::getInstance()->getApplicationName()
                                                                                   : String ("Lumivar"))
                                    + "/dashboard")),
      manager (m)
{
    // Here, not in the list above: the weak-reference master is the last member made.
    selfRef = this;
}

DashboardServer::~DashboardServer()
{
    // The server goes first, while the members its callbacks use still exist. The engine is only
    // left if a start was still waiting for a load to end, and it may already be gone at shutdown.
    stopServer();
    if (listeningToEngine && Engine::mainEngine != nullptr)
        Engine::mainEngine->removeEngineListener (this);
}

//==============================================================================
void DashboardServer::post (std::function<void (DashboardServer&)> fn)
{
    // Copies the weak reference made in the constructor, so a server thread never has to create
    // one from the object itself. A job that runs after this object is deleted does nothing.
    MessageManager::callAsync ([ref = selfRef, fn = std::move (fn)]
    {
        if (auto* self = ref.get())
            fn (*self);
    });
}

void DashboardServer::setup()
{
    if (! MessageManager::getInstance()->isThisTheMessageThread())
    {
        // A server thread must never restart the server it runs on.
        post ([] (DashboardServer& self) { self.setup(); });
        return;
    }
    start (false);
}

void DashboardServer::endLoadFile()
{
    // The engine's loading flag is still set here.
    if (auto* engine = Engine::mainEngine)
        engine->removeEngineListener (this);
    listeningToEngine = false;
    start (true);
}

// Replaces any running server with a new one, unless the engine is clearing, a load is under way
// or the project has the server switched off. During a load the start is put off to endLoadFile(),
// which passes afterLoad as true; the loading flag is still set at that point, and heeding it
// would put the start off again.
void DashboardServer::start (bool afterLoad)
{
    stopServer();
    manager.connectedClients->setValue (0);

    auto* engine = Engine::mainEngine;
    if (engine != nullptr && engine->isClearing)
        return;

    if (! afterLoad && (manager.isCurrentlyLoadingData || (engine != nullptr && engine->isLoadingFile)))
    {
        // setup() can be called several times during one load; the flag keeps this registered once
        // and tells the destructor whether there is anything to undo.
        if (engine != nullptr && ! listeningToEngine)
        {
            engine->addEngineListener (this);
            listeningToEngine = true;
        }
        return;
    }

    auto* settings = ProjectSettings::getInstanceWithoutCreating();
    if (settings == nullptr || ! settings->enableServer->boolValue())
    {
        NLOG (dashboardServerLogSource, "Dashboard server is not running");
        return;
    }

    const int port = settings->serverPort->intValue();
    // The machine's addresses may have changed since the last start.
    AllowedHosts::refresh();
    auto s = std::make_unique<SimpleWebSocketServer>();
    // A restart binds again while the last server's closed connections linger in TIME_WAIT.
    s->reuseAddress = true;
    s->addHTTPRequestHandler (this);
    s->rootFolder = chooseServedFolder();
    s->addWebSocketListener (this);
    // Set before the start because both outcome callbacks report it, the failure one having no
    // bound port to ask for.
    startedPort = port;

    // The server is stored in the member before it starts, so that serverInitSuccess() finds it
    // through getBoundPort(). The raw pointer stays usable after the move, and starting through it
    // keeps serverLock free for the callbacks.
    auto* started = s.get();
    {
        const ScopedLock sl (serverLock);
        server = std::move (s);
    }
    // Logged by serverInitSuccess or serverInitError once the port is bound, or not.
    started->start (port, {}, {});
}

void DashboardServer::stopServer()
{
    // The pointer is taken out under the lock but stopped outside it. A callback on a server
    // thread may be waiting for serverLock, and stopping while holding it could leave both waiting
    // for each other.
    std::unique_ptr<SimpleWebSocketServer> old;
    {
        const ScopedLock sl (serverLock);
        old = std::move (server);
    }
    if (old != nullptr)
        old->stop();
    old.reset();

    // Cleared only after the old server is gone, so that its connections cannot add messages or
    // sessions behind this. Tokens and unlocked passwords therefore do not outlive a restart.
    messageQueue.clear();
    const ScopedLock sl (sessionLock);
    sessions.clear();
}

// A "dashboard" folder beside the project file wins as soon as it exists, whatever it contains.
// Otherwise the shared web folder is used and filled first if it has no index.html; it is returned
// even when that installation fails.
File DashboardServer::chooseServedFolder()
{
    if (auto* engine = Engine::mainEngine)
    {
        auto projectFile = engine->getFile();
        if (projectFile != File() && ! projectFile.isDirectory())
        {
            auto local = projectFile.getParentDirectory().getChildFile ("dashboard");
            if (local.isDirectory())
            {
                NLOG (dashboardServerLogSource, "Found local dashboard in project's folder, using this one.");
                return local;
            }
        }
    }

    if (! webFolder.getChildFile ("index.html").existsAsFile())
        installWebFiles();
    return webFolder;
}

Result DashboardServer::installWebFiles()
{
    auto result = DashboardWebFiles::install (webFolder);
    if (result.wasOk())
        NLOG (dashboardServerLogSource, "You got a new dashboard my friend !");
    else
        NLOGERROR (dashboardServerLogSource, "Dashboard files could not be installed : " + result.getErrorMessage());
    return result;
}

bool DashboardServer::isRunning() const
{
    const ScopedLock sl (serverLock);
    return server != nullptr && server->isServerConnected();
}

// Gives 0 when there is no server, which serverInitSuccess() takes as the sign to report the
// requested port instead.
int DashboardServer::getBoundPort() const
{
    const ScopedLock sl (serverLock);
    return server != nullptr ? server->getBoundPort() : 0;
}

int DashboardServer::getNumSessions() const
{
    const ScopedLock sl (sessionLock);
    return (int) sessions.size();
}

// The sessions are counted when the job runs, not when it is posted, so several quick openings and
// closings all settle on the current number.
void DashboardServer::updateConnectedClients()
{
    post ([] (DashboardServer& self)
    {
        self.manager.connectedClients->setValue (self.getNumSessions());
    });
}

//==============================================================================
void DashboardServer::serverInitSuccess()
{
    auto port = getBoundPort();
    StringArray lines { "Dashboard server is running on port " + String (port != 0 ? port : startedPort.load()) + " on IPs :" };
    for (auto& ip : IPAddress::getAllAddresses())
        if (ip.toString().startsWith ("192.168"))
            lines.add (ip.toString());
    NLOG (dashboardServerLogSource, lines.joinIntoString ("\n"));
    post ([] (DashboardServer& self) { self.manager.clearWarningText ("server"); });
}

void DashboardServer::serverInitError (const String& message)
{
    const auto text = "Dashboard server could not start on port " + String (startedPort.load()) + " : " + message;
    NLOGERROR (dashboardServerLogSource, text);
    // The "server" key is the one serverInitSuccess() clears, so the warning goes away with the
    // next start that succeeds.
    post ([text] (DashboardServer& self) { self.manager.setWarningText (text, "server", false); });
}

void DashboardServer::connectionOpened (const String& id)
{
    NLOG (dashboardServerLogSource, "New browser connection to the Dashboard from " + id);
    Session s;
    s.token = newToken();
    {
        // The session has to be in the map before its token is sent, since the client may use the
        // token in an HTTP query at once.
        const ScopedLock sl (sessionLock);
        sessions[id] = s;
    }
    sendTo (id, dashboardServerObject ({ { "token", s.token } }));
    updateConnectedClients();
}

void DashboardServer::connectionClosed (const String& id, int, const String&)
{
    NLOG (dashboardServerLogSource, "Connection to the Dashboard closed by " + id);
    {
        const ScopedLock sl (sessionLock);
        sessions.erase (id);
    }
    updateConnectedClients();
}

void DashboardServer::connectionError (const String& id, int, const String&)
{
    {
        // Erasing an id that is no longer there does nothing, so an error and a close for the same
        // connection can arrive in either order.
        const ScopedLock sl (sessionLock);
        sessions.erase (id);
    }
    updateConnectedClients();
}

void DashboardServer::messageReceived (const String& id, const String& text)
{
    var message;
    // Depth-limited: JUCE's parser recurses per level and a client chooses the depth.
    if (SafeJSON::parse (text, message).failed() || ! message.isObject())
        return;

    WeakReference<DashboardServer> ref (selfRef);
    // The loading state is tested when the job runs, not on arrival. Messages whose turn comes
    // while a project loads or clears are dropped rather than kept, because the tree they address
    // is being replaced.
    messageQueue.post ([ref, id, message]
    {
        auto* self = ref.get();
        if (self == nullptr)
            return;
        if (auto* engine = Engine::mainEngine)
            if (engine->isLoadingFile || engine->isClearing)
                return;
        self->processMessage (id, message);
    });
}

//==============================================================================
DashboardServer::Digest DashboardServer::digestOf (const String& text)
{
    Digest d {};
    const auto utf8 = text.toStdString();
    SHA256 (reinterpret_cast<const unsigned char*> (utf8.data()), utf8.size(), d.data());
    return d;
}

// Compares in a time that does not depend on where the digests first differ, so response times
// tell nothing about how much of a guess was right.
bool DashboardServer::sameDigest (const Digest& a, const Digest& b)
{
    return CRYPTO_memcmp (a.data(), b.data(), a.size()) == 0;
}

String DashboardServer::newToken()
{
    unsigned char bytes[16] {};
    if (RAND_bytes (bytes, (int) sizeof (bytes)) != 1)
    {
        // No entropy: a token nobody can guess cannot be made; one nobody can match is.
        return String::toHexString (bytes, 0) + Uuid().toDashedString();
    }
    // A group size of 0 leaves out the spaces JUCE would put between bytes, so 16 bytes become 32
    // hex digits that need no escaping in a query.
    return String::toHexString (bytes, (int) sizeof (bytes), 0);
}

String DashboardServer::projectPassword()
{
    auto* settings = ProjectSettings::getInstanceWithoutCreating();
    return settings != nullptr ? settings->password->stringValue() : String();
}

// An empty password means no lock at all, not a lock that an empty guess opens. Callers read the
// missing value as open to everyone.
std::optional<DashboardServer::Digest> DashboardServer::lockOf (const String& password)
{
    if (password.isEmpty())
        return std::nullopt;
    return digestOf (password);
}

std::optional<DashboardServer::Digest> DashboardServer::lockOf (const Dashboard* d)
{
    return lockOf (const_cast<Dashboard*> (d)->password->stringValue());
}

// The flag alone is not enough: the digest given at unlock must still equal the current lock.
// After the password changes from "a" to "b", a session unlocked with "a" is closed again without
// anyone resetting it. A null session passes only if there is no lock.
bool DashboardServer::projectIsOpenFor (const Session* s, const std::optional<Digest>& lock)
{
    return ! lock.has_value() || (s != nullptr && s->projectUnlocked && sameDigest (s->projectDigest, *lock));
}

bool DashboardServer::dashboardIsOpenFor (const Session* s, const Dashboard* d, const std::optional<Digest>& lock)
{
    if (! lock.has_value())
        return true;
    if (s == nullptr)
        return false;
    // The map holds the digest each dashboard was unlocked with, so a changed dashboard password
    // shuts out earlier unlocks just as the project's does.
    auto it = s->unlockedDashboards.find (d);
    return it != s->unlockedDashboards.end() && sameDigest (it->second, *lock);
}

// Finds the WebSocket session an HTTP request belongs to and returns a copy. Callers must test id,
// which is empty when nothing matched; the returned session is then just a default one.
DashboardServer::Session DashboardServer::findSessionOfToken (const String& token, String& id) const
{
    if (token.isNotEmpty())
    {
        const ScopedLock sl (sessionLock);
        for (auto& [sessionId, s] : sessions)
            if (s.token.length() == token.length()
                && CRYPTO_memcmp (s.token.toRawUTF8(), token.toRawUTF8(), (size_t) token.getNumBytesAsUTF8()) == 0)
            {
                id = sessionId;
                return s;
            }
    }
    id = {};
    return {};
}

// Hands out a copy so that callers can work without holding sessionLock. Changes to the copy do
// not reach the map, which is why processUnlock() looks the session up again to write to it.
bool DashboardServer::findSession (const String& id, Session& copy) const
{
    const ScopedLock sl (sessionLock);
    auto it = sessions.find (id);
    if (it == sessions.end())
        return false;
    copy = it->second;
    return true;
}

//==============================================================================
bool DashboardServer::acceptWebSocketUpgrade (const SimpleWebSocketServerBase::Request& request)
{
    const auto why = AllowedHosts::whyRefused (request, true);
    if (why.isEmpty())
        return true;
    NLOGWARNING (dashboardServerLogSource, "Refused a dashboard connection from " + request.remoteAddress + " " + why);
    return false;
}

// Returning true means the request is dealt with, now or by a job that still holds the response;
// false lets the server go on to its own files. /data and /fileData pass the host check, then the
// project's password, before anything is read from the tree.
bool DashboardServer::handleHTTPRequest (std::shared_ptr<Response> response, std::shared_ptr<Request> request)
{
    const bool isData = request->path == "/data";
    const bool isFileData = request->path == "/fileData";

    // A foreign Host gets nothing from this server, the web client's files
    // included; the tree's data goes to no other site's page either.
    if (const auto why = AllowedHosts::whyRefused (*request, isData || isFileData); why.isNotEmpty())
    {
        NLOGWARNING (dashboardServerLogSource, "Refused " + escapedForLogLine (request->path, 100) + " to " + request->remoteAddress + " " + why);
        response->write (std::string ("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"));
        return true;
    }

    if (! isData && ! isFileData)
        return false;   // the web client's files

    const auto query = dashboardServerQuery (request->queryString);
    String sessionId;
    // A missing or unknown token is not an error in itself: the request counts as coming from no
    // session, which gets through only when the project has no password.
    const auto session = findSessionOfToken (query.token, sessionId);
    if (! projectIsOpenFor (sessionId.isNotEmpty() ? &session : nullptr, lockOf (projectPassword())))
    {
        const auto appName = JUCEApplicationBase::getInstance() != nullptr ? JUCEApplicationBase::getInstance()->getApplicationName()
                                                                           : String ("Lumivar");
        dashboardServerAnswer (*response, 401, "Unauthorized", "application/json",
                               JSON::toString (dashboardServerObject ({ { "dataType", "locked" }, { "appName", appName } }), true, 15));
        return true;
    }

    if (isFileData && ! query.hasControlAddress)
    {
        dashboardServerAnswer (*response, 200, "OK", "text/html", "Missing controlAddress argument in query");
        return true;
    }

    // Built on the message thread, which owns the tree; the answer goes when
    // the job lets go of the response. Unanswered (closed) if this is gone.
    const auto controlAddress = query.controlAddress;
    // Only the session's id goes with the job. The answer looks the session up again, so a
    // connection closed or a dashboard unlocked in the meantime counts as it stands then.
    post ([response, sessionId, isData, controlAddress] (DashboardServer& self)
    {
        if (isData)
            self.answerData (response, sessionId);
        else
            self.answerFileData (response, sessionId, controlAddress);
    });
    return true;
}

// Turns the manager's data into what one client may see: passwords are taken out and replaced by a
// "locked" flag, and dashboards still locked for this session lose their contents. A null session
// sees each dashboard that has a password as locked.
var DashboardServer::getClientData (const Session* s)
{
    var data = manager.getServerData();
    auto* o = data.getDynamicObject();
    const bool projectLocked = o->hasProperty ("password");
    o->removeProperty ("password");
    // Can be a plain false because handleHTTPRequest() has already answered 401 to clients the
    // project is locked for.
    if (projectLocked)
        o->setProperty ("locked", false);

    if (auto* list = data["items"].getArray())
    {
        // Data and dashboards are paired by index, so getServerData() and getItemsArray() must
        // list the items in the same order; otherwise the lock of one dashboard would be applied
        // to another.
        auto dashboards = manager.getItemsArray();
        for (int i = 0; i < list->size() && i < dashboards.size(); ++i)
        {
            auto* d = list->getReference (i).getDynamicObject();
            if (d == nullptr || ! d->hasProperty ("password"))
                continue;
            // Rebuilt in order: "locked" takes the password's place.
            NamedValueSet kept;
            for (auto& p : d->getProperties())
                if (p.name == Identifier ("password"))
                    kept.set ("locked", ! dashboardIsOpenFor (s, dashboards[i], lockOf (dashboards[i])));
                else
                    kept.set (p.name, p.value);
            d->clear();
            for (auto& p : kept)
                d->setProperty (p.name, p.value);
            // The entry itself stays in the list, so the client still learns that the dashboard
            // exists and can ask for its password.
            if ((bool) d->getProperty ("locked"))
            {
                d->removeProperty ("items");
                d->removeProperty ("bgImage");
                d->removeProperty ("bgImageScale");
                d->removeProperty ("bgImageAlpha");
            }
        }
    }

    o->setProperty ("tabs", dashboardServerObject ({
        { "bgColor", manager.tabsBGColor->getValue() },
        { "labelColor", manager.tabsLabelColor->getValue() },
        { "borderColor", manager.tabsBorderColor->getValue() },
        { "borderWidth", manager.tabsBorderWidth->floatValue() },
        { "bgColorSelected", manager.tabsSelectedBGColor->getValue() },
        { "labelColorSelected", manager.tabsSelectedLabelColor->getValue() },
        { "borderColorSelected", manager.tabsSelectedBorderColor->getValue() },
        { "borderWidthSelected", manager.tabsSelectedBorderWidth->floatValue() } }));
    return data;
}

void DashboardServer::answerData (std::shared_ptr<Response> response, const String& sessionId)
{
    Session s;
    const bool known = sessionId.isNotEmpty() && findSession (sessionId, s);
    const auto text = JSON::toString (getClientData (known ? &s : nullptr), true, 15);
    dashboardServerAnswer (*response, 200, "OK", "application/json", text);
}

// Answers 404 alike for an unknown address, a parameter that is not a file, one not exposed to
// this session and an empty one, so the reply does not tell which it was. The checks run here;
// only the disk read moves to another thread.
void DashboardServer::answerFileData (std::shared_ptr<Response> response, const String& sessionId, const String& controlAddress)
{
    Session s;
    const bool known = sessionId.isNotEmpty() && findSession (sessionId, s);
    auto* engine = Engine::mainEngine;
    auto* f = engine != nullptr ? dynamic_cast<FileParameter*> (engine->getControllableForAddress (controlAddress, true)) : nullptr;

    if (f != nullptr)
    {
        DashboardExposure exposure (manager, [&] (Dashboard* d) { return dashboardIsOpenFor (known ? &s : nullptr, d, lockOf (d)); });
        if (! exposure.servesFile (f))
            f = nullptr;
    }
    if (f == nullptr || f->stringValue().isEmpty())
    {
        dashboardServerAnswer (*response, 404, "Not Found", "text/plain", "Not Found");
        return;
    }

    // The disk is read on a thread of its own: a FIFO or a slow disk must not hold the program.
    auto source = DashboardImageFiles::where (*f);
    // Read here so that the thread works on copies only: the parameter belongs to the tree and may
    // be deleted while the disk is being read.
    const auto address = f->getControlAddress();
    const bool launched = Thread::launch ([source, address, response, ref = selfRef]
    {
        MemoryBlock bytes;
        if (const auto read = DashboardImageFiles::read (source, bytes); read.failed())
        {
            // Goes back to the message thread because the set of warned files has no lock of its
            // own.
            MessageManager::callAsync ([ref, file = source.file, address, why = read.getErrorMessage()]
            {
                if (auto* self = ref.get())
                    self->warnNotServed (file, address, why);
            });
            dashboardServerAnswer (*response, 404, "Not Found", "text/plain", "Not Found");
            return;
        }
        SimpleWebSocketServer::answerWithFile (source.file.getFileExtension(), bytes, response);
    });
    // When the launch fails the job never runs, so the response is answered here instead and still
    // only once.
    if (! launched)
        dashboardServerAnswer (*response, 503, "Service Unavailable", "text/plain", "Service Unavailable");
}

void DashboardServer::warnNotServed (const File& file, const String& address, const String& why)
{
    // Once per file: a client asking again and again does not fill the log.
    if (warnedFiles.size() >= maxWarnedFiles || ! warnedFiles.insert (file.getFullPathName()).second)
        return;
    NLOGWARNING (dashboardServerLogSource, "Not serving " + escapedForLogLine (file.getFullPathName(), 200) + " (" + address
                                               + ") to the web clients: " + why);
}

//==============================================================================
void DashboardServer::processMessage (const String& id, const var& message)
{
    Session s;
    if (! findSession (id, s))
        return;

    // Unlocking has to come before the project check, or a locked project could never be opened.
    // One message does one thing: with both "unlock" and "setDashboard" in it, only the unlock is
    // handled.
    if (message.hasProperty ("unlock"))
        return processUnlock (id, message);
    if (! projectIsOpenFor (&s, lockOf (projectPassword())))
        return;
    if (message.hasProperty ("setDashboard"))
        return processSetDashboard (id, message);
    processControl (id, s, message);
}

// Checks a password for the project, or for one dashboard if the message names it, and stores its
// digest in the session. The order matters: the address's waiting time is tested before the guess,
// so a guess made too early is neither compared nor counted.
void DashboardServer::processUnlock (const String& id, const var& message)
{
    const bool forDashboard = message.hasProperty ("dashboard");
    const auto dashboardId = message["dashboard"].toString();
    const auto projectLock = lockOf (projectPassword());

    // The lock asked for: the project's, or the dashboard's (the project's first).
    const Dashboard* dashboard = nullptr;
    std::optional<Digest> lock = projectLock;
    if (forDashboard)
    {
        dashboard = manager.getItemWithName (dashboardId);
        if (dashboard == nullptr)
            return;
        lock = lockOf (dashboard);
    }

    auto answer = dashboardServerObject ({ { "unlocked", false } });
    if (forDashboard)
        answer.getDynamicObject()->setProperty ("dashboard", dashboardId);

    // Guesses are counted per address: a new connection does not start over.
    const auto address = addressOf (id);
    if (lock.has_value())
    {
        if (const auto wait = passwordThrottle.getWait (address); wait > 0)
        {
            // Rounds up to whole seconds so that a short wait is not sent as 0: 1 ms gives 1, and
            // 1500 ms gives 2499 / 1000 = 2.
            answer.getDynamicObject()->setProperty ("retryAfter", (int) ((wait + 999) / 1000));
            sendTo (id, answer);
            return;
        }
    }

    const auto given = digestOf (message["unlock"].toString());
    // Without a lock any text unlocks. Its digest is stored all the same, but it opens a password
    // set later only if the two match.
    const bool unlocked = ! lock.has_value() || sameDigest (given, *lock);

    bool closeIt = false;
    {
        const ScopedLock sl (sessionLock);
        // The session is searched again because the connection may have closed since
        // processMessage() copied it, and because the unlock must be written to the map's own
        // entry.
        auto it = sessions.find (id);
        if (it == sessions.end())
            return;
        auto& s = it->second;
        // A dashboard's password is not even judged while the project is locked for this session;
        // the request ends without an answer.
        if (forDashboard && ! projectIsOpenFor (&s, projectLock))
            return;

        // Counts wrong guesses over the whole connection, as a right one does not reset it. With a
        // limit of 3, the third wrong guess closes it. The closing waits until sessionLock is
        // released and the answer is sent.
        if (! unlocked)
            closeIt = ++s.wrongPasswords >= maxWrongPasswords;
        else if (dashboard != nullptr)
            s.unlockedDashboards[dashboard] = given;
        else
        {
            s.projectUnlocked = true;
            s.projectDigest = given;
        }
    }
    if (lock.has_value())
    {
        if (unlocked)
            passwordThrottle.recordRight (address);
        else
            passwordThrottle.recordWrong (address);
    }

    answer.getDynamicObject()->setProperty ("unlocked", unlocked);
    sendTo (id, answer);

    if (closeIt)
    {
        NLOGWARNING (dashboardServerLogSource, "Wrong dashboard password from " + id);
        const ScopedLock sl (serverLock);
        // 1008 is the WebSocket close code for a policy violation.
        if (server != nullptr)
            server->closeConnection (id, 1008, "Wrong password");
    }
}

// Drops the port from a connection id, so "host:50312" gives "host" and reconnecting from another
// port keeps the same count. Cutting at the last colon leaves the colons inside an IPv6 address
// alone.
String DashboardServer::addressOf (const String& connectionId)
{
    return connectionId.upToLastOccurrenceOf (":", false, false);
}

void DashboardServer::processSetDashboard (const String& id, const var& message)
{
    auto* d = manager.getItemWithName (message["setDashboard"].toString(), true);
    if (d == nullptr)
        return;
    // A message that leaves these flags out changes the dashboard both in the web clients and in
    // the program.
    const bool inClients = message.getProperty ("setInClients", true);
    const bool inNative = message.getProperty ("setInNative", true);
    manager.setCurrentDashboard (d, inClients, inNative, StringArray { id });
}

void DashboardServer::processControl (const String&, const Session& s, const var& message)
{
    const auto address = message["controlAddress"].toString();
    auto* engine = Engine::mainEngine;
    if (address.isEmpty() || engine == nullptr)
        return;

    auto* c = engine->getControllableForAddress (address, true);
    if (c == nullptr)
        return;

    // An address that resolves is not enough: the control must also be exposed by a dashboard open
    // to this session, or a client could drive any parameter in the project by its address.
    DashboardExposure exposure (manager, [&s] (Dashboard* d) { return dashboardIsOpenFor (&s, d, lockOf (d)); });
    if (! exposure.acceptsControl (c))
        return;

    // A trigger fires without needing a value. A parameter is set only if the message has a
    // "value" that RemoteValueCheck accepts for it; anything else is ignored without a reply.
    if (auto* t = dynamic_cast<Trigger*> (c))
        t->trigger (true);
    else if (auto* p = dynamic_cast<Parameter*> (c); p != nullptr && message.hasProperty ("value")
                                                     && RemoteValueCheck::accepts (*p, message["value"], dashboardServerLogSource))
        p->setValue (message["value"], false, false, true);
}

//==============================================================================
void DashboardServer::sendTo (const String& id, const var& message)
{
    // The text is made before the lock is taken, so a large message does not hold up the other
    // users of the server pointer.
    const auto text = JSON::toString (message, false, 15);
    const ScopedLock sl (serverLock);
    if (server != nullptr)
        server->sendTo (text, id);
}

// Lists the sessions that must not get a message: those the project is locked for and, if source
// is given, those that dashboard is locked for. A null source has no lock, so then only the
// project's password counts.
StringArray DashboardServer::getClosedSessionIds (const Dashboard* source)
{
    // Read before the leaf lock: a parameter's value takes its own.
    const auto projectLock = lockOf (projectPassword());
    const auto sourceLock = source != nullptr ? lockOf (source) : std::nullopt;

    StringArray ids;
    const ScopedLock sl (sessionLock);
    for (auto& [id, s] : sessions)
        if (! projectIsOpenFor (&s, projectLock) || ! dashboardIsOpenFor (&s, source, sourceLock))
            ids.add (id);
    return ids;
}

void DashboardServer::sendToClients (const var& message, const StringArray& excludedIds)
{
    // With no source dashboard, the message reaches sessions that have not unlocked a particular
    // dashboard, so it should carry nothing that belongs to one.
    sendToClients (message, excludedIds, nullptr);
}

void DashboardServer::sendToClients (const var& message, const StringArray& excludedIds, const Dashboard* source)
{
    {
        // An early way out that saves building the text when nobody is connected. The lock is
        // released before the passwords are read, as a parameter's value takes its own lock.
        const ScopedLock sl (serverLock);
        if (server == nullptr || getNumSessions() == 0)
            return;
    }

    auto excluded = getClosedSessionIds (source);
    excluded.addArray (excludedIds);
    const auto text = JSON::toString (message, false, 15);
    const ScopedLock sl (serverLock);
    // Tested again because the server may have been stopped or replaced while the list and the
    // text were being made.
    if (server != nullptr)
        server->sendExclude (text, excluded);
}

} // namespace juce
