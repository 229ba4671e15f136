#pragma once

#include <juce_core/juce_core.h>

namespace juce
{

/** One HTTP request as the server parsed it. */
struct HTTPServerRequest
{
    String method;
    String path;            // without the query string, not percent-decoded
    String queryString;     // the text after the first '?', without it
    String httpVersion;     // "1.1" or "1.0"
    StringPairArray headers { true };   // names compared ignoring case
    std::string body;
    String remoteAddress;
    int remotePort = 0;

    String getHeader (const String& name) const     { return headers.getValue (name, {}); }
    bool hasHeader (const String& name) const       { return headers.containsKey (name); }
};

} // namespace juce
