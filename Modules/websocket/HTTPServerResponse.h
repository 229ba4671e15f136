#pragma once

#include <juce_core/juce_core.h>

namespace juce
{

/** The answer to one HTTP request, written whole by its handler (status
    line, header fields, empty line, body), so every byte on the wire is
    ours. It is sent when the last holder releases it, from any thread: a
    handler may keep it and answer later from another thread. */
class HTTPServerResponse
{
public:
    using Delivery = std::function<void (std::string&& bytes)>;

    explicit HTTPServerResponse (Delivery d) : delivery (std::move (d)) {}
    ~HTTPServerResponse()
    {
        if (delivery)
            delivery (std::move (buffer));
    }

    void write (const void* data, size_t size)      { buffer.append (static_cast<const char*> (data), size); }
    void write (const std::string& text)            { buffer += text; }
    void write (const String& text)                 { buffer += text.toStdString(); }

    /** Writes "HTTP/1.1 <status> <reason>", the fields in the given order,
        "Content-Length" unless a field gives it, and the body. */
    void writeResponse (int status, const String& reason, const StringPairArray& fields, const void* body, size_t bodySize);
    void writeResponse (int status, const String& reason, const StringPairArray& fields, const String& body);

    const std::string& getBytes() const             { return buffer; }

private:
    std::string buffer;
    Delivery delivery;

    JUCE_DECLARE_NON_COPYABLE (HTTPServerResponse)
};

} // namespace juce
