/*
 * Builds the bytes of an answer in the buffer: the head first, then the body, unless that is
 * shared and only kept by reference until delivery.
 */
#include "HTTPServerResponse.h"

namespace juce
{

void HTTPServerResponse::writeHead (int status, const String& reason, const StringPairArray& fields, size_t bodySize)
{
    String head = "HTTP/1.1 " + String (status) + " " + reason + "\r\n";
    // A length the caller gives, in whatever case, wins: a second one could contradict it.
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
}

void HTTPServerResponse::writeResponse (int status, const String& reason, const StringPairArray& fields, const void* body, size_t bodySize)
{
    writeHead (status, reason, fields, bodySize);
    if (bodySize > 0)
        write (body, bodySize);
}

void HTTPServerResponse::writeResponse (int status, const String& reason, const StringPairArray& fields, const String& body)
{
    // The length counts UTF-8 bytes, not characters: "é" is one character and two bytes.
    auto utf8 = body.toStdString();
    writeResponse (status, reason, fields, utf8.data(), utf8.size());
}

void HTTPServerResponse::writeResponse (int status, const String& reason, const StringPairArray& fields, std::shared_ptr<const std::string> body)
{
    writeHead (status, reason, fields, body != nullptr ? body->size() : 0);
    // Set only after the head is written, as write asserts that there is no shared body yet.
    if (body != nullptr && ! body->empty())
        sharedBody = std::move (body);
}

} // namespace juce
