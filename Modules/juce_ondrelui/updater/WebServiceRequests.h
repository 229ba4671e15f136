#pragma once

namespace juce
{

/** The request and answer forms of the maker's web services. Addresses are
    settings; an empty address means the service is off and nothing is sent. */
class WebServiceRequests
{
public:
    //==============================================================================
    // Update information: GET, no cache, 2000 ms to connect.
    static constexpr int updateInfoTimeoutMs = 2000;
    static URL::InputStreamOptions updateInfoOptions (int* statusCode);

    /** A status 200 answer holding an object with "testing", "stableversion"
        and "betaversion" (each with "version" and "changelog"), "archives" and
        "winExtension". */
    static bool isValidUpdateInfo (int statusCode, const var& answer);

    //==============================================================================
    // Installer download: the folder address + prefix-win-x64-version.extension.
    static String installerFileName (const String& prefix, const String& version, const String& extension);
    static URL installerURL (const String& downloadFolder, const String& prefix, const String& version, const String& extension);
    static constexpr int64 minimumInstallerSize = 1000000;

    //==============================================================================
    // Crash report: a form POST, no cache, 5000 ms to connect.
    struct CrashReportFields
    {
        String username, os, version, message, email;
        bool beta = false;
        File dumpFile, traceFile, sessionFile;
    };

    static constexpr int crashReportTimeoutMs = 5000;
    /** The form with only the files that exist. */
    static URL crashReportURL (const String& address, const CrashReportFields& fields);
    static URL::InputStreamOptions crashReportOptions (int* statusCode);

    enum class CrashAnswer { accepted, refused, unrecognised };
    /** "error" anywhere means refused, then "ok" means accepted. */
    static CrashAnswer interpretCrashAnswer (int statusCode, const String& text);

    //==============================================================================
    // Online file conversion: POST of the project JSON on one line.
    static String conversionHeaders();
    static String conversionBody (const var& data);
    /** The answer text; empty when the address is empty or nothing answered. */
    static String postConversion (const String& address, const var& data);
};

} // namespace juce
