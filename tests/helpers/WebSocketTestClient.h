#pragma once

#include <juce_core/juce_core.h>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <atomic>
#include <chrono>
#include <future>

namespace lumivar::test
{

/** A blocking WebSocket client (Beast) for tests of our servers, bound to
    a local address of the test's choice. Every read ends within its bound:
    a read that gets nothing in time is cut off by shutting the socket. */
class WebSocketTestClient
{
public:
    using tcp = boost::asio::ip::tcp;

    /** Connects and shakes hands; throws boost::system::system_error when
        the server refuses. An empty origin sends none. */
    WebSocketTestClient (int port, const std::string& origin = {}, const std::string& fromAddress = "127.0.0.1",
                         const std::string& path = "/")
    {
        auto& s = ws.next_layer();
        s.open (tcp::v4());
        s.bind (tcp::endpoint (boost::asio::ip::make_address (fromAddress), 0));
        s.connect (tcp::endpoint (boost::asio::ip::make_address ("127.0.0.1"), (unsigned short) port));
        if (! origin.empty())
            ws.set_option (boost::beast::websocket::stream_base::decorator (
                [origin] (boost::beast::websocket::request_type& r) { r.set ("Origin", origin); }));
        ws.handshake ("127.0.0.1:" + std::to_string (port), path);
        // Beast answers pings by itself while it reads; this counts them.
        ws.control_callback ([this] (boost::beast::websocket::frame_type kind, boost::beast::string_view)
        {
            if (kind == boost::beast::websocket::frame_type::ping)
                ++pingsSeen;
            else if (kind == boost::beast::websocket::frame_type::pong && ! ponged.exchange (true))
            {
                boost::beast::error_code ignored;
                ws.next_layer().shutdown (tcp::socket::shutdown_both, ignored);
            }
        });
    }

    /** "address:port" as the server names this connection. */
    juce::String id() const
    {
        auto ep = ws.next_layer().local_endpoint();
        return juce::String (ep.address().to_string()) + ":" + juce::String ((int) ep.port());
    }

    void sendText (const juce::String& text)
    {
        ws.text (true);
        ws.write (boost::asio::buffer (text.toStdString()));
    }

    void sendBinary (const void* data, size_t size)
    {
        ws.binary (true);
        ws.write (boost::asio::buffer (data, size));
    }

    /** One message; an error (closed, cut off after timeoutMs) otherwise. */
    boost::beast::error_code read (boost::beast::flat_buffer& buffer, int timeoutMs = 10000)
    {
        auto done = std::async (std::launch::async, [this, &buffer]
        {
            boost::beast::error_code ec;
            ws.read (buffer, ec);
            return ec;
        });
        if (done.wait_for (std::chrono::milliseconds (timeoutMs)) != std::future_status::ready)
        {
            boost::beast::error_code ignored;
            ws.next_layer().shutdown (tcp::socket::shutdown_both, ignored);
        }
        return done.get();
    }

    /** True when the server's close frame arrived: a clean close, or one whose
        TCP teardown the server cut short after its close bound (a busy machine
        may answer late). */
    bool closedByServer (const boost::beast::error_code& ec) const
    {
        return ec == boost::beast::websocket::error::closed || ws.reason().code != boost::beast::websocket::close_code::none;
    }

    /** Pings and reads until the pong comes or the bound ends; the
        connection ends either way. */
    bool pingAnswered (int timeoutMs = 10000)
    {
        boost::beast::error_code ec;
        ws.ping ({}, ec);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        while (! ec && ! ponged && std::chrono::steady_clock::now() < end)
        {
            boost::beast::flat_buffer buffer;
            ec = read (buffer, (int) std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count() + 1);
        }
        return ponged;
    }

    /** Ends the TCP connection without a close handshake: a FIN, or a reset. */
    void drop (bool reset = false)
    {
        boost::beast::error_code ignored;
        if (reset)
            ws.next_layer().set_option (boost::asio::socket_base::linger (true, 0), ignored);
        ws.next_layer().close (ignored);
    }

    /** The server's pings seen while reading. */
    int pings() const                               { return pingsSeen.load(); }

    bool gotText() const                            { return ws.got_text(); }
    int closeCode() const                           { return (int) ws.reason().code; }
    std::string closeReason() const                 { return std::string (ws.reason().reason.data(), ws.reason().reason.size()); }

private:
    boost::asio::io_context ioc;
    boost::beast::websocket::stream<tcp::socket> ws { ioc };
    std::atomic<int> pingsSeen { 0 };
    std::atomic<bool> ponged { false };
};

} // namespace lumivar::test
