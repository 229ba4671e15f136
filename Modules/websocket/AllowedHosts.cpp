/*
 * Decides whether a request names this machine or a name the user allows. One list for the whole
 * process holds both kinds; it is built outside the lock, swapped in under it, and read on first
 * use when no one has set it yet. The Host is brought to the form of the list (lower case, no
 * port, no brackets) before it is looked up.
 */
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/helpers/NetworkText.h>
#include "AllowedHosts.h"

namespace juce
{

namespace
{
    struct AllowedHostNames
    {
        CriticalSection lock;   // a leaf
        String extra;
        StringArray names;      // lower case, without port
        bool read = false;
    };

    AllowedHostNames& allowedHostNames()
    {
        static AllowedHostNames state;
        return state;
    }

    StringArray allowedHostsOfThisMachine (const String& extra)
    {
        StringArray names { "localhost", "127.0.0.1", "::1" };
        const auto computer = SystemStats::getComputerName().toLowerCase();
        if (computer.isNotEmpty())
            names.addArray ({ computer, computer + ".local" });
        names.addArray (OSCHelpers::getLocalIPs());
        Array<IPAddress> v6;
        IPAddress::findAllAddresses (v6, true);
        for (auto& a : v6)
            names.add (a.toString().toLowerCase());
        for (auto& e : StringArray::fromTokens (extra, ",", ""))
            names.add (e.trim().toLowerCase());
        // A stray comma ("a,,b") would otherwise put an empty name in the list, and a Host header
        // without a value would match it.
        names.removeEmptyStrings();
        names.removeDuplicates (false);
        return names;
    }
}

void AllowedHosts::setExtraNames (const String& commaSeparated)
{
    // Read outside the lock: the machine's addresses take a system call.
    auto names = allowedHostsOfThisMachine (commaSeparated);
    auto& state = allowedHostNames();
    const ScopedLock sl (state.lock);
    state.extra = commaSeparated;
    state.names = std::move (names);
    state.read = true;
}

void AllowedHosts::refresh()
{
    String extra;
    {
        auto& state = allowedHostNames();
        const ScopedLock sl (state.lock);
        extra = state.extra;
    }
    setExtraNames (extra);
}

bool AllowedHosts::isAllowedHost (const HTTPServerRequest& request)
{
    if (! request.hasHeader ("Host"))
        return true;
    auto host = request.getHeader ("Host").trim().toLowerCase();
    // "[::1]:8080" becomes "::1" and "Localhost:8080" becomes "localhost". The brackets are looked
    // at first, as an IPv6 address has colons of its own.
    host = host.startsWithChar ('[') ? host.substring (1).upToFirstOccurrenceOf ("]", false, false)
                                     : host.upToFirstOccurrenceOf (":", false, false);
    // "localhost." is the same host, written as a fully qualified name.
    if (host.endsWithChar ('.'))
        host = host.dropLastCharacters (1);

    auto& state = allowedHostNames();
    bool read = false;
    {
        const ScopedLock sl (state.lock);
        read = state.read;
    }
    // The flag is copied and the lock released first, so that the system call in refresh does not
    // run under it.
    if (! read)
        refresh();   // before any server set the names up
    const ScopedLock sl (state.lock);
    return state.names.contains (host);
}

String AllowedHosts::whyRefused (const HTTPServerRequest& request, bool checkOrigin)
{
    if (! isAllowedHost (request))
        return "naming the host " + escapedForLogLine (request.getHeader ("Host"), 100);
    if (checkOrigin && SimpleWebSocketServerBase::isCrossOrigin (request))
        return "with the foreign Origin " + escapedForLogLine (request.getHeader ("Origin"), 100);
    return {};
}

} // namespace juce
