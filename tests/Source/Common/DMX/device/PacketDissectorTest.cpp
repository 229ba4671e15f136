/*
 * Builds four Art-Net packets and one sACN packet, wraps them as UDP frames in a capture file, and
 * has tshark decode it so that its reading can be compared with the values put in. Frames come
 * back as rows in the order they were added: 0 ArtDmx, 1 ArtSync, 2 ArtPoll, 3 ArtPollReply, 4
 * sACN. The checks index by that order, so a packet added in between shifts the ones after it.
 * Without tshark on the PATH the test is skipped.
 */
#include <gtest/gtest.h>

#include "Common/DMX/device/ArtDmxPacket.h"
#include "Common/DMX/device/ArtPollPacket.h"
#include "Common/DMX/device/ArtPollReplyPacket.h"
#include "Common/DMX/device/ArtSyncPacket.h"
#include "Common/DMX/device/SACNPacket.h"
#include "PcapFile.h"
#include "Tshark.h"

using juce::File;
using juce::String;
using juce::StringArray;
using lumivar::test::findTshark;
using lumivar::test::dissect;

TEST (PacketDissector, WiresharkDecodesOurArtnetAndSACNPackets)
{
    const auto tshark = findTshark();
    if (! tshark.existsAsFile())
        GTEST_SKIP() << "tshark is not installed";

    ArtDmxPacket dmx;
    // Sequence 7, then net, subnet and universe, which the dissector joins into one number: 1 *
    // 256 + 2 * 16 + 3 = 291.
    dmx.prepare (7, 1, 2, 3);
    dmx.setChannel (1, 255);
    dmx.setChannel (512, 0x42);

    ArtPollReplyPacket reply;
    reply.setIPAddress (juce::IPAddress ("127.0.0.1"));

    SACNPacket sacn;
    // Initialising puts priority and sequence back to their defaults, so it comes before the
    // setters.
    ASSERT_EQ (sacn.initE131Packet (300), 0);
    e131::CID cid;
    // Gives 0x00, 0x11, 0x22 up to 0xFF: sixteen different bytes, so a swapped or shifted one
    // shows in the decoded CID.
    for (size_t i = 0; i < cid.size(); ++i)
        cid[i] = (juce::uint8) (0x10 * (i % 16) + i);
    sacn.setCID (cid);
    sacn.setSourceName ("Lumivar");
    sacn.setPriority (150);
    sacn.setChannel (1, 255);
    sacn.setChannel (512, 0x42);
    sacn.advanceSequence();

    lumivar::test::PcapFile pcap;
    pcap.addUdp (dmx.getData(), dmx.getSize(), 6454, 6454);
    // The temporary packets last until the end of the statement, which is enough because addUdp
    // copies the payload into the capture.
    pcap.addUdp (ArtSyncPacket().getData(), ArtSyncPacket::getSize(), 6454, 6454);
    pcap.addUdp (ArtPollPacket().getData(), ArtPollPacket::getSize(), 6454, 6454);
    pcap.addUdp (reply.getData(), reply.getSize(), 6454, 6454);
    pcap.addUdp (sacn.getData(), sacn.getSize(), 50000, 5568);

    juce::TemporaryFile capture (".pcap");
    ASSERT_TRUE (pcap.writeTo (capture.getFile()));

    const StringArray fields { "frame.protocols", "_ws.malformed", "_ws.expert.severity", "artnet.excess_bytes",
                               "artnet.header.id", "artnet.header.opcode", "artnet.header.protver",
                               "artnet.output.sequence", "artnet.output.physical", "artnet.output.universe", "artnet.output.length",
                               "artnet.poll_reply.ip_address", "artnet.poll_reply.port_nr", "artnet.poll_reply.oem",
                               "artnet.poll_reply.status", "artnet.poll_reply.short_name", "artnet.poll_reply.long_name",
                               "artnet.poll_reply.node_report",
                               "acn.packet_identifier", "acn.cid", "acn.dmx.source_name", "acn.dmx.priority",
                               "acn.dmx.seq_number", "acn.dmx.universe", "acn.dmx.count", "acn.dmx.start_code2",
                               "acn.dmx.data" };
    const auto rows = dissect (tshark, capture.getFile(), fields);
    // Rows are indexed unchecked from here on, and dissect returns none when tshark does not
    // start, so a wrong count ends the test.
    ASSERT_EQ (rows.size(), 5u);

    // The name must be one of the requested fields: for another, indexOf gives -1 and the lookup
    // an empty string, which the checks for an empty field would accept.
    const auto field = [&] (size_t frame, const char* name) { return rows[frame][fields.indexOf (name)]; };

    for (size_t frame = 0; frame < rows.size(); ++frame)
    {
        SCOPED_TRACE (testing::Message() << "frame " << frame + 1 << ": " << rows[frame].joinIntoString ("|").substring (0, 400));
        EXPECT_EQ (field (frame, "_ws.malformed"), "");
        EXPECT_EQ (field (frame, "_ws.expert.severity"), "");
        EXPECT_EQ (field (frame, "artnet.excess_bytes"), "");
        EXPECT_TRUE (field (frame, "frame.protocols").contains (frame < 4 ? "artnet" : "acn"));
    }

    EXPECT_EQ (field (0, "artnet.header.id"), "Art-Net");
    EXPECT_EQ (field (0, "artnet.header.opcode"), "0x5000");
    EXPECT_EQ (field (0, "artnet.header.protver"), "14");
    EXPECT_EQ (field (0, "artnet.output.sequence"), "7");
    EXPECT_EQ (field (0, "artnet.output.physical"), "0");
    EXPECT_EQ (field (0, "artnet.output.universe"), "291"); // net 1, subnet 2, universe 3
    EXPECT_EQ (field (0, "artnet.output.length"), "512");

    EXPECT_EQ (field (1, "artnet.header.opcode"), "0x5200");
    EXPECT_EQ (field (1, "artnet.header.protver"), "14");
    EXPECT_EQ (field (2, "artnet.header.opcode"), "0x2000");
    EXPECT_EQ (field (2, "artnet.header.protver"), "14");

    EXPECT_EQ (field (3, "artnet.header.opcode"), "0x2100");
    EXPECT_EQ (field (3, "artnet.poll_reply.ip_address"), "127.0.0.1");
    EXPECT_EQ (field (3, "artnet.poll_reply.port_nr"), "6454");
    EXPECT_EQ (field (3, "artnet.poll_reply.oem"), "0x1212");
    EXPECT_EQ (field (3, "artnet.poll_reply.status"), "0xd0");
    EXPECT_EQ (field (3, "artnet.poll_reply.short_name"), "Lumivar");
    EXPECT_EQ (field (3, "artnet.poll_reply.long_name"), "Lumivar");
    EXPECT_EQ (field (3, "artnet.poll_reply.node_report"), "Everything is shinefect");

    EXPECT_EQ (field (4, "acn.packet_identifier"), "ASC-E1.17");
    EXPECT_EQ (field (4, "acn.cid"), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ (field (4, "acn.dmx.source_name"), "Lumivar");
    EXPECT_EQ (field (4, "acn.dmx.priority"), "150");
    EXPECT_EQ (field (4, "acn.dmx.seq_number"), "1");
    EXPECT_EQ (field (4, "acn.dmx.universe"), "300");
    // The start code counts as a value: 1 + 512 channels = 513.
    EXPECT_EQ (field (4, "acn.dmx.count"), "513");
    EXPECT_EQ (field (4, "acn.dmx.start_code2"), "0");

    // The dissector shows the levels as rows of hex, blanks for zero.
    const auto levels = field (4, "acn.dmx.data");
    // Channel 1 was set to 255, the FF that opens the first row; channel 512 was set to 0x42, the
    // value that closes the last.
    EXPECT_TRUE (levels.contains ("001-020: FF .. ")) << levels;
    EXPECT_TRUE (levels.trimEnd().endsWith (".. 42")) << levels;
}
