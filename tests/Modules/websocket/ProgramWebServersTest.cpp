#include "Modules/juce_ondrelui/dashboard/DashboardServerFixtures.h"
#include "helpers/RawExchange.h"
#include "helpers/WebSocketCrowd.h"

using namespace juce;
using namespace lumivar::test;

// The program's two servers, the dashboards' and the remote control's
// (OSCQuery), as they are set up for the user, against clients from outside.
namespace
{
    /** One of the two servers, and what its owner asks of it. */
    struct ProgramServer
    {
        const char* name;
        int port;
        String path;
    };

    struct ProgramWebServersTest : public ::testing::Test
    {
        void SetUp() override
        {
            ASSERT_TRUE (world.start());
            remote = OSCRemoteControl::getInstance();
            ASSERT_NE (remote, nullptr);
            remotePort = freePort();
            ASSERT_GT (remotePort, 0);
            remote->localPort->setValue (remotePort);
            remote->enabled->setValue (true);
            ASSERT_TRUE (pumpUntil ([this] { return remote->getServerPort() == remotePort; }, dashboardServerBound));
        }

        void TearDown() override
        {
            if (auto* r = OSCRemoteControl::getInstanceWithoutCreating())
                r->enabled->setValue (false);
        }

        std::vector<ProgramServer> servers() const
        {
            return { { "dashboards", world.port, "/data" }, { "remote control", remotePort, "/?HOST_INFO" } };
        }

        DashboardServerWorld world;
        OSCRemoteControl* remote = nullptr;
        int remotePort = 0;
    };

    /** A GET from this machine, answered within boundMs or not at all. */
    String programServerGet (const ProgramServer& s, int boundMs)
    {
        const auto request = "GET " + s.path + " HTTP/1.1\r\nHost: 127.0.0.1:" + String (s.port) + "\r\nConnection: close\r\n\r\n";
        return dashboardWhilePumping ([&] { return rawExchange (s.port, request, {}, boundMs); });
    }
}

// Four machines with sixteen silent WebSockets on each server leave the
// owner's tools their answers.
TEST_F (ProgramWebServersTest, IdleWebSocketsFromFourAddressesLeaveAFifthItsAnswers)
{
    const std::vector<std::string> others { "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5" };
    std::vector<std::unique_ptr<WebSocketCrowd>> crowds;
    for (auto& s : servers())
    {
        crowds.push_back (std::make_unique<WebSocketCrowd> (s.port, others, 16, WebSocketCrowd::Manner::silent));
        EXPECT_GE (crowds.back()->connected(), 3 * 16) << s.name;
    }

    // A starved server answers 503 at once; the bound only ends a hung wait.
    for (auto& s : servers())
    {
        const auto answer = programServerGet (s, dashboardServerBound);
        EXPECT_TRUE (answer.startsWith ("HTTP/1.1 200 OK")) << s.name << ": " << answer.substring (0, 200);
    }
}

// A message of up to 1,000,000 bytes is taken, and the connection goes on;
// one byte more ends it with close 1009.
TEST_F (ProgramWebServersTest, AMessageOverAMillionBytesEndsTheConnectionWith1009)
{
    // A JSON text that neither server acts on.
    auto text = [] (int bytes) { return "\"" + String::repeatedString ("x", bytes - 2) + "\""; };
    for (auto& s : servers())
    {
        SCOPED_TRACE (s.name);
        WebSocketTestClient taken (s.port);
        taken.sendText (text (1000000));
        EXPECT_TRUE (dashboardWhilePumping ([&] { return taken.pingAnswered (dashboardServerBound); }));

        WebSocketTestClient refused (s.port);
        refused.sendText (text (1000001));
        const auto closed = dashboardWhilePumping ([&]
        {
            for (;;)
            {
                boost::beast::flat_buffer buffer;
                if (const auto ec = refused.read (buffer, dashboardServerBound))
                    return refused.closedByServer (ec);
            }
        });
        EXPECT_TRUE (closed);
        EXPECT_EQ (refused.closeCode(), 1009);
    }
}
