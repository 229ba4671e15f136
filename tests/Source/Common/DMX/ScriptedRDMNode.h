#pragma once

#include "Source/Common/DMX/device/ArtnetBytes.h"

#include <functional>
#include <map>
#include <optional>

namespace lumivar::test
{

using UID = std::array<juce::uint8, 6>;

/** One E1.20 request as a node reads it out of an ArtRdm. */
struct RdmRequest
{
    int net = 0, address = 0;
    UID destination {}, source {};
    juce::uint8 transaction = 0, portId = 0, commandClass = 0;
    int pid = 0;
    Bytes data;
    bool checksumOk = false;
    int senderPort = 0;
};

inline juce::uint16 rdmChecksum (const juce::uint8* m, size_t n)
{
    unsigned sum = 0xCC;
    for (size_t i = 0; i < n; ++i)
        sum += m[i];
    return (juce::uint16) sum;
}

/** The reply a responder sends to a request: ArtRdm header, E1.20 message
    with the roles of the UIDs swapped and a correct checksum. Tests break
    what they need afterwards. */
inline Bytes rdmReply (const RdmRequest& r, juce::uint8 responseType, const Bytes& pd, int pid = -1, int commandClass = -1)
{
    Bytes b = artnetDatagram (0x8300, { 0x00, 0x0E, 0x01 }, 24);
    b[21] = (juce::uint8) r.net;
    b[23] = (juce::uint8) r.address;
    const int p = pid >= 0 ? pid : r.pid;
    b.push_back (0x01);
    b.push_back ((juce::uint8) (24 + pd.size()));
    b.insert (b.end(), r.source.begin(), r.source.end());
    b.insert (b.end(), r.destination.begin(), r.destination.end());
    b.push_back (r.transaction);
    b.push_back (responseType);
    b.push_back (0);
    b.push_back (0);
    b.push_back (0);
    b.push_back ((juce::uint8) (commandClass >= 0 ? commandClass : r.commandClass + 1));
    b.push_back ((juce::uint8) (p >> 8));
    b.push_back ((juce::uint8) p);
    b.push_back ((juce::uint8) pd.size());
    b.insert (b.end(), pd.begin(), pd.end());
    const auto sum = rdmChecksum (b.data() + 24, b.size() - 24);
    b.push_back ((juce::uint8) (sum >> 8));
    b.push_back ((juce::uint8) sum);
    return b;
}

/** After a test changed a reply's bytes: its checksum made right again. */
inline void fixRdmChecksum (Bytes& b)
{
    const size_t end = b.size() - 2;
    const auto sum = rdmChecksum (b.data() + 24, end - 24);
    b[end] = (juce::uint8) (sum >> 8);
    b[end + 1] = (juce::uint8) sum;
}

inline Bytes todData (int net, int address, const std::vector<UID>& uids)
{
    Bytes b = artnetDatagram (0x8100, { 0x00, 0x0E, 0x01 }, 28);
    b[21] = (juce::uint8) net;
    b[22] = 0x00;   // TodFull
    b[23] = (juce::uint8) address;
    b[24] = (juce::uint8) uids.size();
    b[25] = 0;
    b[26] = 0;
    b[27] = (juce::uint8) uids.size();
    for (auto& u : uids)
        b.insert (b.end(), u.begin(), u.end());
    return b;
}

/** An Art-Net node with RDM responders behind it, on a UDP socket of its own
    on a loopback address: it answers ArtTodRequest with its table and ArtRdm
    GETs and SETs from its responders' parameters, unless the test's script
    answers first. It works only when served, on the test's thread, so a
    test decides exactly what reaches the controller and when. */
class ScriptedRDMNode
{
public:
    struct Responder
    {
        UID uid {};
        std::map<int, Bytes> values;                 // GET without data
        std::map<int, std::map<int, Bytes>> series;  // GET with one data byte: PID, then index
    };

    explicit ScriptedRDMNode (const juce::String& address = "127.0.0.1", int port = 0)
    {
        socket.bindToPort (port, address);
    }

    int getPort() const { return socket.getBoundPort(); }

    int net = 0, portAddress = 0;
    std::vector<Responder> responders;
    bool answerTodRequests = true;
    /** Extra UIDs the table lists (twice the same one, say). */
    std::vector<UID> extraTableEntries;

    /** Answers first when it returns replies (none: stay silent). */
    std::function<std::optional<std::vector<Bytes>> (const RdmRequest&)> script;

    //==============================================================================
    std::vector<Bytes> received;         // every datagram but ArtDmx, in order
    std::vector<RdmRequest> requests;    // the ArtRdm among them
    int todControls = 0, todRequests = 0;
    int senderPort = 0;                  // where the controller's socket is

    /** Reads the next `expected` datagrams that are not ArtDmx (each within
        a generous bound) and answers them; returns the replies sent. */
    int serve (int expected)
    {
        int replies = 0;
        Bytes d;
        for (int got = 0; got < expected;)
        {
            int port = 0;
            if (! receive (d, 10000, port))
                break;
            if (isArtDmx (d))
                continue;

            ++got;
            senderPort = port;
            received.push_back (d);
            replies += answer (d, port);
        }
        return replies;
    }

    /** Handles the next datagram that is not ArtDmx if one comes within the
        time: true then, with the replies it sent added to replies. */
    bool serveOne (int timeoutMs, int& replies)
    {
        Bytes d;
        int port = 0;
        while (receive (d, timeoutMs, port))
        {
            if (isArtDmx (d))
                continue;
            senderPort = port;
            received.push_back (d);
            replies += answer (d, port);
            return true;
        }
        return false;
    }

    int sendToController (const Bytes& b)
    {
        return socket.write ("127.0.0.1", senderPort, b.data(), (int) b.size()) == (int) b.size() ? 1 : 0;
    }

    static RdmRequest parse (const Bytes& d)
    {
        RdmRequest r;
        if (d.size() < 24 + 25)
            return r;
        r.net = d[21];
        r.address = d[23];
        const auto* m = d.data() + 24;
        std::copy (m + 2, m + 8, r.destination.begin());
        std::copy (m + 8, m + 14, r.source.begin());
        r.transaction = m[14];
        r.portId = m[15];
        r.commandClass = m[19];
        r.pid = (m[20] << 8) | m[21];
        const int pdl = m[22];
        if ((size_t) (24 + 23 + pdl + 2) > d.size())
            return r;
        r.data.assign (m + 23, m + 23 + pdl);
        const auto sum = rdmChecksum (m, (size_t) (23 + pdl));
        r.checksumOk = m[1] == 24 + pdl && ((m[23 + pdl] << 8) | m[24 + pdl]) == sum;
        return r;
    }

private:
    bool receive (Bytes& d, int timeoutMs, int& port)
    {
        if (socket.waitUntilReady (true, timeoutMs) != 1)
            return false;
        d.assign (2048, 0);
        juce::String sender;
        const int n = socket.read (d.data(), (int) d.size(), false, sender, port);
        if (n <= 0)
            return false;
        d.resize ((size_t) n);
        return true;
    }

    int send (const Bytes& b, int port)
    {
        return socket.write ("127.0.0.1", port, b.data(), (int) b.size()) == (int) b.size() ? 1 : 0;
    }

    int answer (const Bytes& d, int port)
    {
        const int op = d.size() >= 10 ? d[8] | (d[9] << 8) : 0;
        if (op == 0x8200)
        {
            ++todControls;
            return 0;
        }
        if (op == 0x8000)
        {
            ++todRequests;
            if (! answerTodRequests)
                return 0;
            std::vector<UID> uids;
            for (auto& r : responders)
                uids.push_back (r.uid);
            uids.insert (uids.end(), extraTableEntries.begin(), extraTableEntries.end());
            return send (todData (net, portAddress, uids), port);
        }
        if (op != 0x8300)
            return 0;

        const auto r = parse (d);
        requests.push_back (r);

        if (script)
            if (auto scripted = script (r))
            {
                int n = 0;
                for (auto& b : *scripted)
                    n += send (b, port);
                return n;
            }

        for (auto& responder : responders)
        {
            if (responder.uid != r.destination)
                continue;

            if (r.commandClass == 0x30)
            {
                responder.values[r.pid] = r.data;
                return send (rdmReply (r, 0, {}), port);
            }

            if (r.data.size() == 1)
            {
                auto s = responder.series.find (r.pid);
                if (s != responder.series.end() && s->second.count (r.data[0]) > 0)
                    return send (rdmReply (r, 0, s->second[r.data[0]]), port);
            }
            else if (auto v = responder.values.find (r.pid); v != responder.values.end())
            {
                return send (rdmReply (r, 0, v->second), port);
            }
            return send (rdmReply (r, 2, { 0x00, 0x00 }), port);  // NR_UNKNOWN_PID
        }
        return 0;
    }

    juce::DatagramSocket socket { false };
};

} // namespace lumivar::test
