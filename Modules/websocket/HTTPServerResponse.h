#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace juce
{

/** The answer to one HTTP request, written whole by its handler (status
    line, header fields, empty line, body), so every byte on the wire is
    ours. It is sent when the last holder releases it, from any thread: a
    handler may keep it and answer later from another thread.

    A large body that many answers send (the whole namespace, to every
    client waiting for it) is handed over shared and immutable: each answer
    holds a reference to it, never a copy, until its client has taken it. */
class HTTPServerResponse
{
public:
    /** The bytes written, then the shared body (null when there is none). */
    using Delivery = std::function<void (std::string&& bytes, std::shared_ptr<const std::string> sharedBody)>;

    explicit HTTPServerResponse (Delivery d) : delivery (std::move (d)) {}
    ~HTTPServerResponse()
    {
        if (delivery)
            delivery (std::move (buffer), std::move (sharedBody));
    }

    void write (const void* data, size_t size)      { jassert (sharedBody == nullptr); buffer.append (static_cast<const char*> (data), size); }
    void write (const std::string& text)            { jassert (sharedBody == nullptr); buffer += text; }
    void write (const String& text)                 { jassert (sharedBody == nullptr); buffer += text.toStdString(); }

    /** Writes "HTTP/1.1 <status> <reason>", the fields in the given order,
        "Content-Length" unless a field gives it, and the body. */
    void writeResponse (int status, const String& reason, const StringPairArray& fields, const void* body, size_t bodySize);
    void writeResponse (int status, const String& reason, const StringPairArray& fields, const String& body);
    /** The same with a body that stays shared; nothing is written after it. */
    void writeResponse (int status, const String& reason, const StringPairArray& fields, std::shared_ptr<const std::string> body);

    /** What was written, without a shared body. */
    const std::string& getBytes() const             { return buffer; }
    const std::shared_ptr<const std::string>& getSharedBody() const  { return sharedBody; }

private:
    void writeHead (int status, const String& reason, const StringPairArray& fields, size_t bodySize);

    std::string buffer;
    std::shared_ptr<const std::string> sharedBody;
    Delivery delivery;

    JUCE_DECLARE_NON_COPYABLE (HTTPServerResponse)
};

} // namespace juce
