namespace juce
{

URL::InputStreamOptions WebServiceRequests::updateInfoOptions (int* statusCode)
{
    return URL::InputStreamOptions (URL::ParameterHandling::inAddress)
               .withExtraHeaders ("Cache-Control: no-cache")
               .withConnectionTimeoutMs (updateInfoTimeoutMs)
               .withStatusCode (statusCode);
}

bool WebServiceRequests::isValidUpdateInfo (int statusCode, const var& answer)
{
    if (statusCode != 200 || ! answer.isObject())
        return false;

    for (auto* key : { "testing", "archives", "winExtension" })
        if (! answer.hasProperty (key))
            return false;

    for (auto* channel : { "stableversion", "betaversion" })
    {
        const var c = answer[channel];
        if (! c.isObject() || ! c.hasProperty ("version") || ! c.hasProperty ("changelog"))
            return false;
    }
    return true;
}

String WebServiceRequests::installerFileName (const String& prefix, const String& version, const String& extension)
{
    return prefix + "-" + "win-x64" + "-" + version + "." + extension;
}

URL WebServiceRequests::installerURL (const String& downloadFolder, const String& prefix, const String& version, const String& extension)
{
    if (downloadFolder.isEmpty())
        return {};
    return URL (downloadFolder + installerFileName (prefix, version, extension));
}

URL WebServiceRequests::crashReportURL (const String& address, const CrashReportFields& f)
{
    if (address.isEmpty())
        return {};

    URL url = URL (address).withParameter ("username", f.username)
                           .withParameter ("os", f.os)
                           .withParameter ("version", f.version)
                           .withParameter ("message", f.message)
                           .withParameter ("email", f.email)
                           .withParameter ("branch", f.beta ? "beta" : "stable");

    const std::pair<const char*, File> files[] = { { "dumpFile", f.dumpFile }, { "traceFile", f.traceFile }, { "sessionFile", f.sessionFile } };
    for (auto& [field, file] : files)
        if (file.existsAsFile())
            url = url.withFileToUpload (field, file, "application/octet-stream");

    return url;
}

URL::InputStreamOptions WebServiceRequests::crashReportOptions (int* statusCode)
{
    return URL::InputStreamOptions (URL::ParameterHandling::inPostData)
               .withExtraHeaders ("Cache-Control: no-cache")
               .withConnectionTimeoutMs (crashReportTimeoutMs)
               .withStatusCode (statusCode);
}

WebServiceRequests::CrashAnswer WebServiceRequests::interpretCrashAnswer (int statusCode, const String& text)
{
    if (statusCode != 200)
        return CrashAnswer::unrecognised;
    if (text.contains ("error"))
        return CrashAnswer::refused;
    if (text.contains ("ok"))
        return CrashAnswer::accepted;
    return CrashAnswer::unrecognised;
}

String WebServiceRequests::conversionHeaders()
{
    return StringArray { "Content-Type : application/json", "Accept : application/json", "User-Agent : " + String ("Lumivar") + "/1.0" }
               .joinIntoString ("\r\n");
}

String WebServiceRequests::conversionBody (const var& data)
{
    return JSON::toString (data, true, 15);
}

String WebServiceRequests::postConversion (const String& address, const var& data)
{
    if (address.isEmpty())
        return {};

    const URL url = URL (address).withPOSTData (conversionBody (data));
    auto stream = url.createInputStream (URL::InputStreamOptions (URL::ParameterHandling::inPostData)
                                             .withExtraHeaders (conversionHeaders()));
    return stream != nullptr ? stream->readEntireStreamAsString() : String();
}

} // namespace juce
