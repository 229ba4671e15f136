#pragma once

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace lumivar::test
{

/** Many WebSocket clients of one server, from local addresses of the test's
    choice (other loopback addresses play other machines), on one thread of
    their own. Each shakes hands, then either stays silent (reads nothing, so
    answers no ping) or reads, answering the server's pings as a browser
    does. */
class WebSocketCrowd
{
public:
    using tcp = boost::asio::ip::tcp;
    enum class Manner { silent, answering };

    /** Shakes hands for perAddress clients from each address in turn; the
        refused ones (503, a closed connection) are counted, not kept. */
    WebSocketCrowd (int port, const std::vector<std::string>& addresses, int perAddress, Manner manner)
    {
        for (auto& address : addresses)
            for (int i = 0; i < perAddress; ++i)
                join (port, address);

        if (manner == Manner::answering)
            for (auto& c : clients)
                readOn (c);
        thread = std::thread ([this] { ioc.run(); });
    }

    ~WebSocketCrowd()
    {
        work.reset();
        ioc.stop();
        thread.join();
    }

    int connected() const   { return (int) clients.size(); }
    int refused() const     { return refusedCount; }
    /** Answering clients whose connection is still open. */
    int stillOpen() const   { return connected() - ended.load(); }
    /** The server's pings the answering clients have seen (and answered). */
    int pings() const       { return pingsSeen.load(); }

private:
    using Stream = boost::beast::websocket::stream<tcp::socket>;
    struct Client
    {
        explicit Client (boost::asio::io_context& io) : ws (io) {}
        Stream ws;
        boost::beast::flat_buffer buffer;
    };

    void join (int port, const std::string& address)
    {
        auto c = std::make_shared<Client> (ioc);
        try
        {
            auto& s = c->ws.next_layer();
            s.open (tcp::v4());
            s.bind (tcp::endpoint (boost::asio::ip::make_address (address), 0));
            s.connect (tcp::endpoint (boost::asio::ip::make_address ("127.0.0.1"), (unsigned short) port));
            c->ws.handshake ("127.0.0.1:" + std::to_string (port), "/");
            c->ws.control_callback ([this] (boost::beast::websocket::frame_type kind, boost::beast::string_view)
            {
                if (kind == boost::beast::websocket::frame_type::ping)
                    ++pingsSeen;
            });
            clients.push_back (c);
        }
        catch (const boost::system::system_error&)
        {
            ++refusedCount;
        }
    }

    void readOn (const std::shared_ptr<Client>& c)
    {
        c->ws.async_read (c->buffer, [this, c] (boost::beast::error_code ec, size_t)
        {
            if (ec)
            {
                ++ended;
                return;
            }
            c->buffer.consume (c->buffer.size());
            readOn (c);
        });
    }

    boost::asio::io_context ioc;
    std::unique_ptr<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work
        = std::make_unique<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> (ioc.get_executor());
    std::vector<std::shared_ptr<Client>> clients;
    int refusedCount = 0;
    std::atomic<int> ended { 0 };
    std::atomic<int> pingsSeen { 0 };
    std::thread thread;
};

} // namespace lumivar::test
