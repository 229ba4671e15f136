#include "Source/LVEngineFixture.h"
#include "ScriptedRDMNode.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "helpers/ProcessRunner.h"

#include <thread>
#include "helpers/TestPaths.h"

using namespace lumivar::test;
using juce::String;

namespace
{
    const UID spotUID { 0x12, 0x34, 0xAB, 0xCD, 0x00, 0x01 };
    const UID washUID { 0x12, 0x34, 0xAB, 0xCD, 0x00, 0x02 };

    // Fills a responder with raw parameter data, numbers high byte first. A read without data is
    // answered from values, one with a single index byte from series. The report expected at the
    // end of the test is decoded from these bytes, so change both together.
    ScriptedRDMNode::Responder responder (UID uid, juce::uint8 model)
    {
        ScriptedRDMNode::Responder r;
        r.uid = uid;
        r.values[0x0050] = { 0x00, 0x60 };
        // Bytes 10 and 11 give 0x0010, 16 channels; then come mode 2 of 5, 0x0065 for address 101,
        // and the sensor count in the last byte.
        r.values[0x0060] = { 0x01, 0x00, 0x00, model, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00,
                             0x00, 0x10, 0x02, 0x05, 0x00, 0x65, 0x00, 0x00, 0x01 };
        r.values[0x0080] = { 'S', 'p', 'o', 't' };
        r.values[0x0081] = { 'L', 'u', 'm', 'i' };
        r.values[0x0082] = { 'S', 'L', ' ', '1', 0 };
        r.values[0x00C0] = { '2', '.', '0' };
        r.values[0x00E0] = { 0x02, 0x05 };
        r.values[0x00F0] = { 0x00, 0x65 };
        r.values[0x0400] = { 0x00, 0x00, 0x00, 0x07 };
        r.values[0x0401] = { 0x00, 0x00, 0x00, 0x03 };
        // After the sensor index 0, 0xFFF4 read as a signed 16-bit number is -12, printed as "#0:
        // -12".
        r.series[0x0201][0] = { 0x00, 0xFF, 0xF4 };
        for (int k = 1; k <= 5; ++k)
            r.series[0x00E1][k] = { (juce::uint8) k, 0x00, 0x10, 'M', (juce::uint8) ('0' + k) };
        return r;
    }
}

// The test driver loads a saved show whose Art-Net output points at a
// scripted node on loopback, scans on the real clock and prints the table.
TEST_F (ConsoleEngineTest, RDMScanOfTheTestDriverPrintsTheNodesDevices)
{
    ScriptedRDMNode node;
    node.responders = { responder (spotUID, 4), responder (washUID, 9) };

    startNewProject();
    auto interfaces = InterfaceManager::getInstance()->getDMXInterfaces();
    ASSERT_EQ (interfaces.size(), 1);
    auto* device = dynamic_cast<DMXArtNetDevice*> (interfaces[0]->getCurrentDMXDevice());
    ASSERT_NE (device, nullptr);
    device->remotePort->setValue (node.getPort());
    device->alwaysSend->setValue (false);
    const auto show = folder.getChildFile ("show.vesk");
    ASSERT_TRUE (engine.saveDocument (show).wasOk());

    // The node answers on its own thread while the driver runs.
    std::atomic<bool> done { false };
    std::thread serving ([&]
    {
        int replies = 0;
        // Without traffic serveOne gives up after 50 ms, so the loop notices done soon after it is
        // set.
        while (! done)
            node.serveOne (50, replies);
    });

    ProcessRunner driver;
    // A failed start becomes exit code -1 rather than an assertion here: returning before the join
    // would destroy a joinable std::thread, which terminates the whole test program.
    const bool started = driver.start ({ LUMIVAR_TEST_DRIVER_PATH, "--artnet-port", String (freePort()),
                                         "--load", show.getFullPathName(), "--rdm-scan", "8" });
    const int exitCode = started ? driver.waitForExit (60000) : -1;
    done = true;
    serving.join();

    const String output = driver.getOutput();
    ASSERT_EQ (exitCode, 0) << output;
    juce::var report;
    // The last line that begins with a brace wins; without one, report stays void and the checks
    // on it fail.
    for (auto& l : juce::StringArray::fromLines (output))
        if (l.startsWith ("{"))
            report = juce::JSON::parse (l);

    // The flush, then the timed table requests, then the reads one at a time.
    ASSERT_GE (node.received.size(), 2u);
    EXPECT_EQ (node.received[0].size(), 24u);
    EXPECT_EQ (node.received[0][9], 0x82);
    EXPECT_GE (node.todRequests, 1);
    // Grouped by destination, so the order of reads is checked per device even if the two devices'
    // requests interleave.
    std::map<UID, std::vector<int>> readsByUID;
    for (auto& r : node.requests)
    {
        EXPECT_TRUE (r.checksumOk);
        readsByUID[r.destination].push_back (r.pid);
    }
    const std::vector<int> tenReads { 0x0050, 0x0060, 0x0080, 0x0081, 0x0082, 0x00C0, 0x00E0, 0x00F0, 0x0400, 0x0401 };
    for (auto& uid : { spotUID, washUID })
    {
        auto& reads = readsByUID[uid];
        // Asserted before ten elements are taken from the front; reads with an index byte, such as
        // 0x00E1, may follow those ten.
        ASSERT_GE (reads.size(), tenReads.size()) << output;
        EXPECT_EQ (std::vector<int> (reads.begin(), reads.begin() + 10), tenReads);
    }

    EXPECT_EQ (report["outputs"], juce::var (1)) << output;
    const auto* rows = report["devices"].getArray();
    ASSERT_NE (rows, nullptr) << output;
    ASSERT_EQ (rows->size(), 2) << output;
    const auto& spot = (*rows)[0];
    const auto& wash = (*rows)[1];
    EXPECT_EQ (spot["UID"], juce::var ("1234:ABCD0001"));
    EXPECT_EQ (wash["UID"], juce::var ("1234:ABCD0002"));
    EXPECT_EQ (spot["Node IP"], juce::var ("127.0.0.1"));
    EXPECT_EQ (spot["Interface"], juce::var ("DMX Universe 1"));
    EXPECT_EQ (spot["Universe"], juce::var ("0 / 0 / 0"));
    EXPECT_EQ (spot["Device info"], juce::var ("Model 4 | 16 ch | Mode 2/5 | Addr 101 | Sensors 1"));
    EXPECT_EQ (wash["Device info"], juce::var ("Model 9 | 16 ch | Mode 2/5 | Addr 101 | Sensors 1"));
    EXPECT_EQ (spot["Sensor value"], juce::var ("#0: -12"));
    EXPECT_EQ (spot["Label"], juce::var ("SL 1"));
    EXPECT_EQ (spot["Personality"], juce::var ("2 / 5"));
    EXPECT_EQ (spot["Personality list"], juce::var ("1: M1; 2: M2; 3: M3; 4: M4; 5: M5"));
    EXPECT_EQ (spot["DMX address"], juce::var ("101"));
    EXPECT_EQ (spot["Lamp hours"], juce::var ("3"));
    EXPECT_EQ (spot["Supported PIDs"], juce::var ("1 PIDs"));
}
