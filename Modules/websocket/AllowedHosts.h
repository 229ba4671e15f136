#pragma once

#include "HTTPServerRequest.h"

namespace juce
{

/** The Host and Origin rules of the program's web servers, the remote
    control's and the dashboards' alike.

    A page of another site whose name its DNS turns into this machine's
    address (DNS rebinding) reaches us naming that site as the Host, so only
    requests naming this machine (its addresses, "localhost", its host name,
    with ".local" too) or a name the user allows are taken. A page of another
    site that talks to us directly sends its own Origin. A request without
    Host or Origin is no browser's (curl, a console app) and passes.

    The names are the machine's, so they are kept once for the process. The
    user's own come from the remote control's "Allowed Hosts" (a preference of
    this machine, never of a project). Any thread. */
class AllowedHosts
{
public:
    /** Sets the user's names (comma separated) and reads the machine's again. */
    static void setExtraNames (const String& commaSeparated);
    /** Reads the machine's names again (its addresses may have changed since). */
    static void refresh();

    /** True when the request names no Host, or one of the names. */
    static bool isAllowedHost (const HTTPServerRequest& request);

    /** Empty when the request may be served; otherwise the end of a log line
        saying why not ("naming the host X", "with the foreign Origin X").
        The Origin is looked at only with checkOrigin. */
    static String whyRefused (const HTTPServerRequest& request, bool checkOrigin);

private:
    AllowedHosts() = delete;
};

} // namespace juce
