#include "HTTPServerResponse.h"

namespace juce
{

void HTTPServerResponse::writeResponse (int status, const String& reason, const StringPairArray& fields, const void* body, size_t bodySize)
{
    String head = "HTTP/1.1 " + String (status) + " " + reason + "\r\n";
    bool hasLength = false;
    for (int i = 0; i < fields.size(); ++i)
    {
        auto name = fields.getAllKeys()[i];
        hasLength = hasLength || name.equalsIgnoreCase ("Content-Length");
        head << name << ": " << fields.getAllValues()[i] << "\r\n";
    }
    if (! hasLength)
        head << "Content-Length: " << String ((int64) bodySize) << "\r\n";
    head << "\r\n";
    write (head);
    if (bodySize > 0)
        write (body, bodySize);
}

void HTTPServerResponse::writeResponse (int status, const String& reason, const StringPairArray& fields, const String& body)
{
    auto utf8 = body.toStdString();
    writeResponse (status, reason, fields, utf8.data(), utf8.size());
}

} // namespace juce
