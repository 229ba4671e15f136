/*
 * Sends the same three channel values through an Art-Net and an sACN device, collects the
 * datagrams on two loopback receivers and checks them in two stages. First the Art-Net bytes, the
 * frame rate and the number of ArtSyncs are checked directly. Then the datagrams are written to a
 * capture, Art-Net first and sACN after, and tshark's reading of them is checked row by row.
 * Without tshark the second stage is skipped, after the first has run.
 */
#include "ArtnetTestFixture.h"
#include "Common/DMX/device/DMXSACNDevice.h"
#include "PcapFile.h"
#include "Tshark.h"

using namespace lumivar::test;
using juce::String;
using juce::StringArray;

// One Art-Net and one sACN device run at their own rates, with the engine's
// ArtSync step after each cycle; what reaches two real receivers on loopback
// goes into a capture that Wireshark's dissectors read.
TEST_F (ArtnetTest, FirstLightReachesRealReceiversAsValidArtnetAndE131)
{
    LoopbackReceiver artnetNode, sacnNode;

    auto artnet = makeDevice (&artnetNode, false);
    artnet->outputUniverse->setValue (1);
    artnet->sendArtSync->setValue (true);
    auto secondOnSameNode = makeDevice (&artnetNode, false);
    secondOnSameNode->outputUniverse->setValue (2);
    secondOnSameNode->sendArtSync->setValue (true);
    // It still asks for ArtSync to the same node, so sendArtSyncsForCycle has two devices to merge
    // into one target.
    secondOnSameNode->outputCC->enabled->setValue (false); // only its ArtSync counts here

    auto sacn = std::make_unique<DMXSACNDevice>();
    sacn->multicast->setValue (false);
    sacn->remotePort->setValue (sacnNode.getPort());
    sacn->universe->setValue (7);
    // Called after the settings, so that sending starts with the chosen host, port and universe
    // and not with multicast.
    sacn->finishConstruction();

    // The patched values, as the engine writes them.
    for (auto* device : { (DMXDevice*) artnet.get(), (DMXDevice*) sacn.get() })
    {
        // 40 per second means one frame every 25 ms.
        device->targetRate->setValue (40);
        device->setChannelValue (1, 255);
        device->setChannelValue (100, 128);
        device->setChannelValue (512, 0x42);
    }
    artnet->alwaysSend->setValue (true);
    // Discards what was sent during the set-up, so the counts below cover only the time from t0.
    artnetNode.receiveFor (30);

    const auto t0 = juce::Time::getMillisecondCounterHiRes();
    // Three engine cycles, each followed by the ArtSync step.
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        EXPECT_EQ (DMXArtNetDevice::sendArtSyncsForCycle(), 1) << "one target, one ArtSync";
        juce::Thread::sleep (100);
    }

    const auto toArtnet = artnetNode.receiveFor (200);
    const double elapsed = juce::Time::getMillisecondCounterHiRes() - t0;
    // These datagrams have waited in the receiver's socket since the values were set, so a short
    // time is enough to collect them.
    const auto toSacn = sacnNode.receiveFor (50);
    artnet->alwaysSend->setValue (false);
    sacn->alwaysSend->setValue (false);

    const auto traffic = sortArtnetTraffic (toArtnet);
    EXPECT_TRUE (traffic.others.empty()) << traffic.others.size() << " unexpected datagrams";
    for (auto* d : traffic.artDmx)
    {
        // Byte 14 is the low byte of the universe and the channel data starts at 18: channel 100
        // is at 18 + 99 and channel 512 at 18 + 511 = 529.
        EXPECT_EQ ((*d)[14], 0x01);
        EXPECT_EQ ((*d)[18], 255);
        EXPECT_EQ ((*d)[18 + 99], 128);
        EXPECT_EQ ((*d)[529], 0x42);
    }
    const int artDmx = (int) traffic.artDmx.size(), artSync = traffic.artSync;
    // Frames keep coming, never more than 40 per second; a busy machine may
    // let through fewer.
    EXPECT_GE (artDmx, 1);
    // For 500 ms this allows 500 / 25 + 3 = 23 frames; the 3 leaves room for frames at the edges
    // of the measured time.
    EXPECT_LE (artDmx, (int) (elapsed / 25.0) + 3);
    EXPECT_EQ (artSync, 3);
    // Fatal, because the last row is read as an sACN packet at the end.
    ASSERT_FALSE (toSacn.empty()) << "sACN sent once per change";

    const auto tshark = findTshark();
    if (! tshark.existsAsFile())
        GTEST_SKIP() << "tshark is not installed";

    PcapFile pcap;
    // The capture gets the standard ports, not those the system picked, since tshark chooses its
    // dissector by port.
    for (auto& d : toArtnet)
        pcap.addUdp (d.data(), (int) d.size(), 6454, 6454);
    for (auto& d : toSacn)
        pcap.addUdp (d.data(), (int) d.size(), 50000, 5568);

    juce::TemporaryFile capture (".pcap");
    ASSERT_TRUE (pcap.writeTo (capture.getFile()));

    const StringArray fields { "frame.protocols", "_ws.malformed", "_ws.expert.severity",
                               "artnet.header.opcode", "artnet.output.universe", "artnet.output.length",
                               "acn.dmx.universe", "acn.dmx.priority", "acn.dmx.source_name", "acn.dmx.data" };
    const auto rows = dissect (tshark, capture.getFile(), fields);
    // One row per datagram is what lets a row number tell the protocol: rows below toArtnet.size()
    // are Art-Net, the rest sACN. A different count would also make the indexes below invalid.
    ASSERT_EQ (rows.size(), toArtnet.size() + toSacn.size());

    const auto field = [&] (size_t row, const char* name) { return rows[row][fields.indexOf (name)]; };

    for (size_t row = 0; row < rows.size(); ++row)
    {
        SCOPED_TRACE (testing::Message() << "frame " << row + 1 << ": " << rows[row].joinIntoString ("|").substring (0, 300));
        EXPECT_EQ (field (row, "_ws.malformed"), "");
        // An empty severity means the dissector had no remark on the frame, not even a mild one.
        EXPECT_EQ (field (row, "_ws.expert.severity"), "");

        if (row < toArtnet.size())
        {
            EXPECT_TRUE (field (row, "frame.protocols").contains ("artnet"));
            const auto opCode = field (row, "artnet.header.opcode");
            EXPECT_TRUE (opCode == "0x5000" || opCode == "0x5200") << opCode;
            if (opCode == "0x5000")
            {
                EXPECT_EQ (field (row, "artnet.output.universe"), "1");
                EXPECT_EQ (field (row, "artnet.output.length"), "512");
            }
        }
        else
        {
            EXPECT_TRUE (field (row, "frame.protocols").contains ("acn"));
            EXPECT_EQ (field (row, "acn.dmx.universe"), "7");
            EXPECT_EQ (field (row, "acn.dmx.priority"), "100");
            EXPECT_EQ (field (row, "acn.dmx.source_name"), "Lumivar");
        }
    }

    // The last sACN packet was sent after the third value was set, so it holds them all: 255 shows
    // as FF in channel 1, and the dump ends with 42 for channel 512.
    const auto levels = field (rows.size() - 1, "acn.dmx.data");
    EXPECT_TRUE (levels.contains ("001-020: FF ")) << levels;
    EXPECT_TRUE (levels.trimEnd().endsWith (".. 42")) << levels;
}
