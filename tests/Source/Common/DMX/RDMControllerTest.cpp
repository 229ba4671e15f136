/*
 * Runs an RDMController on an injected clock against scripted nodes on loopback, and checks the
 * datagrams it sends, when they leave, and the texts its cells show. The usual path is scan(),
 * steps past 650 ms until the table request leaves, one more tick that takes in the table and
 * sends the first read, then stepUntilIdle() for the rest. A node's script may answer a request
 * itself; nullopt leaves the answer to the responder's stored values, and an empty vector means
 * silence. Ticks are 50 ms apart, which is why times can be compared exactly.
 */
#include "RDMControllerFixture.h"
#include "Source/Common/DMX/device/PcapFile.h"
#include "Source/Common/DMX/device/Tshark.h"

using namespace lumivar::test;
using juce::String;
using juce::uint8;

namespace
{
    // The two UIDs differ in their last byte alone, so a mix-up of devices shows as 1234:00000001
    // against 1234:00000002.
    const UID uidA { 0x12, 0x34, 0x00, 0x00, 0x00, 0x01 };
    const UID uidB { 0x12, 0x34, 0x00, 0x00, 0x00, 0x02 };

    std::vector<int> pidsOf (const std::vector<RdmRequest>& requests)
    {
        std::vector<int> pids;
        for (auto& r : requests)
            pids.push_back (r.pid);
        return pids;
    }

    // In the order the controller sends them, since tests compare whole sequences. 0x0201 and
    // 0x00E1 are absent because they are follow-ups: how many are sent depends on the sensor and
    // personality counts in earlier replies.
    const std::vector<int> tenReads { 0x0050, 0x0060, 0x0080, 0x0081, 0x0082, 0x00C0, 0x00E0, 0x00F0, 0x0400, 0x0401 };
}

// The whole path: flush, timed table requests, one row per reported UID, the
// ten reads and their follow-ups one request at a time, the cells as texts,
// and "Force src port" held only while the controller works.
TEST_F (RDMControllerTest, DiscoversDevicesAndReadsEveryParameterOneRequestAtATime)
{
    ScriptedRDMNode node;
    // Net 1 and port address 0x23 keep the three parts of the address distinct: the high digit is
    // subnet 2, the low digit universe 3, shown below as "1 / 2 / 3".
    node.net = 1;
    node.portAddress = 0x23;
    node.responders = { makeFixture (uidA), makeFixture (uidB) };
    node.extraTableEntries = { uidA };   // listed twice: still one row
    auto* output = addOutput (node);

    scan();
    EXPECT_TRUE (artnet (output)->forceSrcPort->boolValue());
    EXPECT_EQ (controller->getStatusText(), String ("Discovering on 1 Art-Net outputs..."));
    ASSERT_EQ (node.received.size(), 1u);
    // An ArtTodControl packet: opcode 0x8200 low byte first, protocol version 14, nine zero bytes,
    // then Net 1 at index 21, the flush command 1 at 22 and the port address at 23.
    const Bytes flush { 'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x82, 0x00, 0x0E,
                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x01, 0x23 };
    EXPECT_EQ (node.received[0], flush);

    const double start = clock;
    // The tick at exactly 650 ms must still send nothing; the next one, at 700 ms, does.
    stepUntil (start + 650);
    EXPECT_EQ (node.todRequests, 0) << "no table request in the first 650 ms";
    step();
    ASSERT_EQ (node.todRequests, 1);
    const Bytes& todRequest = node.received.back();
    // 24 header bytes and a fixed list of 32 addresses, of which AdCount says one is used.
    ASSERT_EQ (todRequest.size(), 56u);
    EXPECT_EQ (todRequest[9], 0x80);
    EXPECT_EQ (todRequest[21], 1);      // Net
    EXPECT_EQ (todRequest[22], 0x00);   // TodFull
    EXPECT_EQ (todRequest[23], 1);      // AdCount
    EXPECT_EQ (todRequest[24], 0x23);

    ASSERT_TRUE (stepUntilIdle());
    ASSERT_EQ (controller->getNumDevices(), 2);

    // Follow-ups go behind everything already queued: ten reads for each device first, then one
    // sensor and five personality descriptions for each. That makes 32 requests.
    std::vector<int> expected = tenReads;
    expected.insert (expected.end(), tenReads.begin(), tenReads.end());
    for (int device = 0; device < 2; ++device)
        for (int pid : { 0x0201, 0x00E1, 0x00E1, 0x00E1, 0x00E1, 0x00E1 })
            expected.push_back (pid);
    EXPECT_EQ (pidsOf (node.requests), expected);

    for (size_t i = 0; i < node.requests.size(); ++i)
    {
        auto& r = node.requests[i];
        SCOPED_TRACE (testing::Message() << "request " << i);
        EXPECT_TRUE (r.checksumOk);
        // Requests 0-9 and 20-25 go to the first device, 10-19 and 26-31 to the second.
        EXPECT_EQ (r.destination, i < 10 || (i >= 20 && i < 26) ? uidA : uidB);
        EXPECT_EQ (r.source, controller->getSourceUID());
        EXPECT_EQ (r.commandClass, 0x20);
        EXPECT_EQ (r.portId, 0x01);
        EXPECT_EQ (r.net, 1);
        EXPECT_EQ (r.address, 0x23);
        EXPECT_EQ ((int) r.transaction, (int) i + 1) << "a new transaction per request";
        if (i > 0)
        {
            EXPECT_GT (requestTimes[i], requestTimes[i - 1]) << "one request per tick, each after the last reply";
        }
    }
    EXPECT_EQ (controller->getSourceUID()[0], 0x7F);
    EXPECT_EQ (controller->getSourceUID()[1], 0xF0);

    for (int row = 0; row < 2; ++row)
    {
        EXPECT_EQ (controller->getCellText (row, RDMController::uidColumn), row == 0 ? String ("1234:00000001") : String ("1234:00000002"));
        EXPECT_EQ (controller->getCellText (row, RDMController::nodeIPColumn), String ("127.0.0.1"));
        EXPECT_EQ (controller->getCellText (row, RDMController::universeColumn), String ("1 / 2 / 3"));
        EXPECT_EQ (controller->getCellText (row, RDMController::interfaceColumn), output->niceName);
        EXPECT_EQ (cell (row, 0x0060), String ("Model 4 | 16 ch | Mode 2/5 | Addr 101 | Sensors 1"));
        EXPECT_EQ (cell (row, 0x0201), String ("#0: -12"));
        EXPECT_EQ (cell (row, 0x0080), String ("Model 4"));
        EXPECT_EQ (cell (row, 0x0081), String ("Lumi Labs"));
        EXPECT_EQ (cell (row, 0x0082), String ("Front"));
        EXPECT_EQ (cell (row, 0x00E0), String ("2 / 5"));
        EXPECT_EQ (cell (row, 0x00E1), String ("1: Mode1; 2: Mode2; 3: Mode3; 4: Mode4; 5: Mode5"));
        EXPECT_EQ (cell (row, 0x00F0), String ("101"));
        EXPECT_EQ (cell (row, 0x0400), String ("256"));
        EXPECT_EQ (cell (row, 0x0401), String ("42"));
        // The four bytes of the supported list hold two PIDs. Both are default columns already, so
        // the list adds none here.
        EXPECT_EQ (cell (row, 0x0050), String ("2 PIDs"));
        EXPECT_EQ (controller->getDevice (row)->dmxAddress, 101);
        EXPECT_EQ (controller->getDevice (row)->personalityCount, 5);
    }

    auto columns = RDMController::getDefaultPIDColumns();
    columns.addArray ({ 0x0201, 0x00E1 });
    EXPECT_EQ (controller->getPIDColumns(), columns) << "PIDs read beyond the defaults gain columns, in order";
    // Idle means no request queued or in flight; discovery itself goes on until its 30 s are over,
    // hence the trailing "Discovering...".
    EXPECT_EQ (controller->getStatusText(), String ("2 devices / 1 Art-Net outputs | 0 requests remaining | Discovering..."));

    // The table is asked for every 1600 ms (the first tick past it) until 30 s.
    stepUntil (start + 31000);
    EXPECT_FALSE (controller->isDiscovering());
    ASSERT_GE (todRequestTimes.size(), 2u);
    EXPECT_EQ (todRequestTimes.front() - start, 700.0);
    for (size_t i = 1; i < todRequestTimes.size(); ++i)
        EXPECT_EQ (todRequestTimes[i] - todRequestTimes[i - 1], 1650.0) << i;
    // Requests leave at 700 + n * 1650 ms. The last is at 28750, as the next would fall at 30400,
    // beyond the limit. The second bound shows that asking did not stop an interval too early.
    EXPECT_LE (todRequestTimes.back() - start, 30000.0);
    EXPECT_GT (todRequestTimes.back() - start, 30000.0 - 1650.0);
    EXPECT_EQ (controller->getNumDevices(), 2) << "tables repeated add no rows";
    EXPECT_EQ (node.requests.size(), expected.size()) << "nor reads";
    EXPECT_FALSE (artnet (output)->forceSrcPort->boolValue()) << "restored once idle";
    EXPECT_EQ (controller->getStatusText(), String ("2 devices / 1 Art-Net outputs | 0 requests remaining"));
}

// A reply that does not answer the request in flight is dropped: the request
// goes again after 700 ms with its transaction number, and its cell shows
// "Timeout" after a second 700 ms. Broken replies are also logged once.
TEST_F (RDMControllerTest, RepliesThatDoNotMatchAreIgnoredUntilTheRequestTimesOut)
{
    // The impostor is not added to the fixture's nodes, so serve() never reads from it; it is used
    // for sending alone.
    ScriptedRDMNode node, impostor ("127.0.0.2");
    node.responders = { makeFixture (uidA) };
    addOutput (node);

    struct Case { const char* what; std::function<void (Bytes&)> change; bool fromImpostor; bool logged; };
    // The RDM message starts at byte 24 with its sub-start code. Counted from there, byte 7 ends
    // the destination UID, 13 ends the source UID, 14 is the transaction, 19 the command class and
    // 21 the low byte of the PID. Net and port address, at 21 and 23, lie in the Art-Net header.
    const Case cases[] = {
        { "wrong checksum",         [] (Bytes& b) { b.back() ^= 0x01; },          false, true },
        { "wrong transaction",      [] (Bytes& b) { b[24 + 14] ^= 0x40; },        false, false },
        { "wrong source UID",       [] (Bytes& b) { b[24 + 13] ^= 0x01; },        false, false },
        { "wrong destination UID",  [] (Bytes& b) { b[24 + 7] ^= 0x01; },         false, false },
        { "wrong Net",              [] (Bytes& b) { b[21] = 5; },                 false, false },
        { "wrong port address",     [] (Bytes& b) { b[23] = 0x11; },              false, false },
        { "wrong PID",              [] (Bytes& b) { b[24 + 21] ^= 0x01; },        false, false },
        { "SET response to a GET",  [] (Bytes& b) { b[24 + 19] = 0x31; },         false, false },
        { "from another address",   [] (Bytes&) {},                               true,  false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LogCapture log;
        node.script = [&] (const RdmRequest& r) -> std::optional<std::vector<Bytes>>
        {
            if (r.pid != 0x0050)
                return std::nullopt;
            // The second argument is the response type: 0 acknowledges, 1 is ACK_TIMER and 2 is
            // NACK.
            auto reply = rdmReply (r, 0, { 0x00, 0x60 });
            c.change (reply);
            // Without a fresh checksum, an altered field would be turned away for its checksum and
            // the case would not test the field it names.
            if (! c.logged)
                fixRdmChecksum (reply);
            if (! c.fromImpostor)
                return std::vector<Bytes> { reply };
            // This reply bypasses the node, so serve() does not count it. That is why the test
            // waits for it separately after the first send and after the resend.
            impostor.sendToController (reply);
            return std::vector<Bytes>();
        };
        impostor.senderPort = artnetPort;

        // The previous case ended with reads still queued. Starting discovery has to drop them, or
        // the count of one request below would not hold.
        scan();
        stepUntil (clock + 700);                           // table asked for
        step();                                            // table read, the first read leaves
        ASSERT_EQ (controller->getNumDevices(), 1);
        ASSERT_EQ (node.requests.size(), 1u);
        if (c.fromImpostor)
            waitForReplies (1);
        const double sent = clock;

        // At exactly 700 ms after sending the request is not yet late; the tick at 750 ms sends it
        // again.
        stepUntil (sent + 700);
        EXPECT_EQ (node.requests.size(), 1u) << "no resend within 700 ms";
        step();
        ASSERT_EQ (node.requests.size(), 2u);
        EXPECT_EQ (node.requests[1].transaction, node.requests[0].transaction) << "resent unchanged";
        if (c.fromImpostor)
            waitForReplies (1);

        stepUntil (clock + 700);
        // The second wait has the same edge: the cell stays empty at 700 ms and gets its text one
        // tick later.
        EXPECT_EQ (cell (0, 0x0050), String());
        step();
        EXPECT_EQ (cell (0, 0x0050), String ("Timeout"));
        EXPECT_EQ (log.anyLineContains ("Malformed ArtRdm"), c.logged);
        // Two sends of 0x0050 and, in the same tick as the time-out, the first send of 0x0060.
        ASSERT_EQ (node.requests.size(), 3u);
        EXPECT_EQ (node.requests[2].pid, 0x0060) << "the next request follows";
        // Compared with the first transaction rather than a fixed number, so the check does not
        // depend on how many requests earlier cases used. The cast keeps it true when the byte
        // wraps from 255 to 0.
        EXPECT_EQ (node.requests[2].transaction, (uint8) (node.requests[0].transaction + 1));
    }
}

// ACK_TIMER: the request becomes a poll of the queued message, sent when the
// estimate says (at least 100 ms), with a transaction of its own; the queued
// answer lands under the PID asked for.
TEST_F (RDMControllerTest, AckTimerPollsTheQueuedMessageWhenEstimated)
{
    ScriptedRDMNode node;
    node.responders = { makeFixture (uidA) };
    addOutput (node);

    struct Case { uint8 estimate; double delay; };
    // The estimate counts tenths of a second: 5 gives 500 ms and 12 gives 1200 ms. 0 is raised to
    // the minimum of 100 ms. The 1200 ms case also outlasts the 700 ms time-out.
    for (auto c : { Case { 0, 100.0 }, Case { 5, 500.0 }, Case { 12, 1200.0 } })
    {
        SCOPED_TRACE (testing::Message() << "estimate " << (int) c.estimate);
        node.script = [&] (const RdmRequest& r) -> std::optional<std::vector<Bytes>>
        {
            if (r.pid == 0x0050)
                return std::vector<Bytes> { rdmReply (r, 1, { 0x00, c.estimate }) };
            // The answer to the poll carries PID 0x0050 and command class 0x21, a GET response, so
            // it can be matched to the read that was put off.
            if (r.pid == 0x0020)
                return std::vector<Bytes> { rdmReply (r, 0, { 0x00, 0xA0 }, 0x0050, 0x21) };
            return std::nullopt;
        };

        scan();
        stepUntil (clock + 700);
        step();
        ASSERT_EQ (node.requests.size(), 1u);
        const double handled = clock + RDMController::tickIntervalMs;   // the tick that reads the ACK_TIMER

        // The delays are whole ticks, so one millisecond less stops the clock a tick before the
        // poll is due.
        stepUntil (handled + c.delay - 1);
        EXPECT_EQ (node.requests.size(), 1u) << "no poll before the estimate, and no time-out while it waits";
        stepUntil (handled + c.delay);
        ASSERT_EQ (node.requests.size(), 2u);
        EXPECT_EQ (requestTimes[1] - handled, c.delay);
        const auto& poll = node.requests[1];
        EXPECT_EQ (poll.pid, 0x0020);
        EXPECT_EQ (poll.commandClass, 0x20);
        EXPECT_EQ (poll.data, Bytes { 0x01 });
        EXPECT_EQ (poll.transaction, (uint8) (node.requests[0].transaction + 1));

        step();
        // The two data bytes are the single PID 0x00A0, which is no default column and therefore
        // gains one.
        EXPECT_EQ (cell (0, 0x0050), String ("1 PIDs"));
        EXPECT_EQ (cell (0, 0x0020), String()) << "nothing stored under the poll";
        EXPECT_TRUE (controller->getPIDColumns().contains (0x00A0));
    }
}

// How polling ends: eight ACK_TIMERs are followed, the ninth gives up; an
// ACK_TIMER without an estimate gives up at once; an unanswered poll times
// out under the PID that was asked for; queued answers for something else
// are polled past until eight polls.
TEST_F (RDMControllerTest, QueuedMessagePollingEndsWithTheTextOfItsCause)
{
    ScriptedRDMNode node;
    node.responders = { makeFixture (uidA) };
    addOutput (node);

    struct Case
    {
        const char* what;
        std::function<std::optional<std::vector<Bytes>> (const RdmRequest&)> poll;   // answer to each 0x0020
        // Data of the ACK_TIMER that answers the first 0x0060. An estimate needs two bytes, so a
        // single byte counts as none.
        Bytes firstTimer;
        const char* text;
        // Counts the 0x0060 request and its polls together, resends included.
        size_t requestsForTheRead;
    };
    // In the first case 9 is the read and eight polls: the read's own ACK_TIMER is the first and
    // the eighth poll brings the ninth. In the unanswered case 3 is the read, one poll and its
    // resend.
    const Case cases[] = {
        { "ACK_TIMER each time", [] (const RdmRequest& r) { return std::vector<Bytes> { rdmReply (r, 1, { 0x00, 0x00 }) }; },
          { 0x00, 0x00 }, "ACK_TIMER timeout", 9 },
        { "ACK_TIMER without estimate", {}, { 0x01 }, "ACK_TIMER timeout", 1 },
        { "poll unanswered", [] (const RdmRequest&) { return std::vector<Bytes>(); },
          { 0x00, 0x00 }, "Timeout", 3 },
        { "status messages instead", [] (const RdmRequest& r) { return std::vector<Bytes> { rdmReply (r, 0, {}, 0x0030, 0x21) }; },
          { 0x00, 0x00 }, "Queued response timeout", 8 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        node.script = [&] (const RdmRequest& r) -> std::optional<std::vector<Bytes>>
        {
            if (r.pid == 0x0060)
                return std::vector<Bytes> { rdmReply (r, 1, c.firstTimer) };
            // One case leaves poll empty, and calling an empty std::function throws. That case
            // relies on the controller giving up without sending a poll.
            if (r.pid == 0x0020)
                return c.poll (r);
            return std::nullopt;
        };

        scan();
        stepUntil (clock + 700);
        // The limit is in milliseconds of the injected clock, so the long waits between polls cost
        // little real time.
        ASSERT_TRUE (stepUntilIdle (60000));

        size_t forTheRead = 0;
        for (auto& r : node.requests)
            forTheRead += r.pid == 0x0060 || r.pid == 0x0020 ? 1 : 0;
        EXPECT_EQ (forTheRead, c.requestsForTheRead);
        EXPECT_EQ (cell (0, 0x0060), String (c.text));
        EXPECT_EQ (cell (0, 0x0020), String());
        EXPECT_EQ (cell (0, 0x0080), String ("Model 4")) << "the reads after it go on";
    }
}

// NACK texts, SET acknowledgements read back, identify, and which requests
// are queued once.
TEST_F (RDMControllerTest, NacksSetsAndIdentify)
{
    ScriptedRDMNode node;
    node.responders = { makeFixture (uidA) };
    addOutput (node);
    node.script = [] (const RdmRequest& r) -> std::optional<std::vector<Bytes>>
    {
        if (r.pid == 0x0080)
            return std::vector<Bytes> { rdmReply (r, 2, { 0x00, 0x06 }) };
        // Only the SET is refused; a GET of the address still falls through to the stored 101.
        if (r.pid == 0x00F0 && r.commandClass == 0x30)
            return std::vector<Bytes> { rdmReply (r, 2, { 0x00, 0x06 }) };
        // The SET is acknowledged without data, and the GET reports 1, so it is the read-back that
        // marks the device as identifying.
        if (r.pid == 0x1000)
            return std::vector<Bytes> { rdmReply (r, 0, r.commandClass == 0x30 ? Bytes() : Bytes { 0x01 }) };
        return std::nullopt;
    };

    scan();
    stepUntil (clock + 700);
    ASSERT_TRUE (stepUntilIdle());
    EXPECT_EQ (cell (0, 0x0080), String ("NACK 0x6"));

    // Requests from discovery stay in the node's list, so this index marks where the new ones
    // begin.
    const auto before = node.requests.size();
    controller->queueRequest (0, 0x0082, true, RDMCatalogue::encodeSetValue (0x0082, "Rear", "Front", 0).value());
    controller->queueRequest (0, 0x0082, true, RDMCatalogue::encodeSetValue (0x0082, "Rear", "Front", 0).value());
    controller->queueRequest (0, 0x00A0, false, {});
    controller->queueRequest (0, 0x00A0, false, {});
    controller->queueRequest (0, 0x00F0, true, RDMCatalogue::encodeSetValue (0x00F0, "200", "101", 0).value());
    controller->queueIdentify (0);
    controller->queueRequest (5, 0x0082, true, {});   // no such row
    // Two label SETs, one GET of 0x00A0, the address SET and the identify make 5. The repeated GET
    // and the request for row 5 add nothing.
    EXPECT_EQ (controller->getNumQueuedRequests(), 5) << "a SET always, a GET without data once";
    ASSERT_TRUE (stepUntilIdle());

    const auto all = pidsOf (node.requests);
    const std::vector<int> sent (all.begin() + (long) before, all.end());
    // Each acknowledged SET is read back; a refused one is not.
    const std::vector<int> expected { 0x0082, 0x0082, 0x00A0, 0x00F0, 0x1000, 0x0082, 0x0082, 0x1000 };
    // Read-backs join the end of the queue, one for each acknowledged SET, so 0x0082 is read twice
    // in a row after the identify.
    EXPECT_EQ (sent, expected);
    EXPECT_EQ (node.requests[before].data, (Bytes { 'R', 'e', 'a', 'r' }));
    EXPECT_EQ (cell (0, 0x0082), String ("Rear"));
    EXPECT_EQ (cell (0, 0x00F0), String ("101")) << "a refused SET leaves the cell";
    // The fixture holds no value for 0x00A0 and the script does not handle it, so the node refuses
    // the read with reason 0.
    EXPECT_EQ (cell (0, 0x00A0), String ("NACK 0x0"));
    EXPECT_TRUE (controller->getDevice (0)->identifying);
    EXPECT_EQ (cell (0, 0x1000), String ("1"));

    // Identify toggles: the device is marked as identifying by now, so this call sends 0.
    controller->queueIdentify (0);
    ASSERT_TRUE (stepUntilIdle());
    // The last request is the read-back, so the SET is the one before it.
    EXPECT_EQ (node.requests[node.requests.size() - 2].data, Bytes { 0x00 }) << "the second identify stops it";
}

// SUPPORTED_PARAMETERS gives columns to every PID listed and reads only the
// ones worth reading; series are capped at 16 and start afresh on refresh.
TEST_F (RDMControllerTest, SupportedParametersAndSeries)
{
    ScriptedRDMNode node;
    auto fixture = makeFixture (uidA);
    // Three PIDs of two bytes each: 0x0001, 0x0120 and 0x00A0. None is a default column, so each
    // adds one, in this order.
    fixture.values[0x0050] = { 0x00, 0x01, 0x01, 0x20, 0x00, 0xA0 };
    fixture.values[0x00A0] = { 0x2A };
    // Personality 1 of 20. Device info still says 5, so the 16 description reads expected below
    // show that the count of this later reply is the one used.
    fixture.values[0x00E0] = { 0x01, 20 };
    for (int k = 1; k <= 20; ++k)
        fixture.series[0x00E1][k] = { (uint8) k, 0x00, 0x01, (uint8) ('A' + k - 1) };
    // Byte 18, the last of the device info, is the sensor count that decides how many 0x0201 reads
    // follow.
    fixture.values[0x0060][18] = 3;
    for (int k = 0; k < 3; ++k)
        fixture.series[0x0201][k] = { (uint8) k, 0x00, (uint8) (10 * k) };
    // The list holds a copy, so later changes must go through node.responders[0]; changing the
    // local fixture would have no effect.
    node.responders = { fixture };
    addOutput (node);

    scan();
    stepUntil (clock + 700);
    ASSERT_TRUE (stepUntilIdle());

    auto columns = controller->getPIDColumns();
    // Ten defaults, three from the supported list, and the two follow-up PIDs 0x0201 and 0x00E1.
    EXPECT_EQ (columns.size(), 10 + 3 + 2);
    EXPECT_EQ (columns[10], 0x0001);
    EXPECT_EQ (columns[11], 0x0120);
    EXPECT_EQ (columns[12], 0x00A0);
    EXPECT_EQ (cell (0, 0x0050), String ("3 PIDs"));
    EXPECT_EQ (cell (0, 0x00A0), String ("2A"));

    // Indexed by PID. 0x2000 entries leave room for 0x1000, the highest PID these tests use.
    int reads[0x2000] = {};
    for (auto& r : node.requests)
        ++reads[r.pid];
    EXPECT_EQ (reads[0x0001], 0);
    EXPECT_EQ (reads[0x0120], 0);
    EXPECT_EQ (reads[0x00A0], 1);
    EXPECT_EQ (reads[0x00E1], 16) << "at most 16 personality descriptions";
    EXPECT_EQ (reads[0x0201], 3) << "one read per sensor";

    String sixteen;
    // Builds "1: A; 2: B; ... 16: P", so descriptions 17 to 20 must be missing from the cell.
    for (int k = 1; k <= 16; ++k)
        sixteen << (k > 1 ? "; " : "") << k << ": " << String::charToString ((juce::juce_wchar) ('A' + k - 1));
    EXPECT_EQ (cell (0, 0x00E1), sixteen);
    EXPECT_EQ (cell (0, 0x0201), String ("#0: 0; #1: 10; #2: 20"));

    controller->refreshParameters (0);
    ASSERT_TRUE (stepUntilIdle());
    EXPECT_EQ (cell (0, 0x00E1), sixteen) << "read afresh, not appended to";
    EXPECT_EQ (cell (0, 0x0201), String ("#0: 0; #1: 10; #2: 20"));

    // A device without sensors asks for none.
    node.responders[0].values[0x0060][18] = 0;
    // A refresh does not empty the node's request list as scan() does, so the reads are checked
    // from this index on.
    const auto before = node.requests.size();
    controller->refreshParameters (0);
    ASSERT_TRUE (stepUntilIdle());
    for (auto i = before; i < node.requests.size(); ++i)
        EXPECT_NE (node.requests[i].pid, 0x0201);
    // The cell held three readings before. Refreshing has to clear it, as no new sensor reply
    // would overwrite the old text.
    EXPECT_EQ (cell (0, 0x0201), String());

    // Twenty sensors: sixteen are read.
    node.responders[0].values[0x0060][18] = 20;
    for (int k = 0; k < 20; ++k)
        node.responders[0].series[0x0201][k] = { (uint8) k, 0x00, 0x01 };
    const auto beforeSensors = node.requests.size();
    controller->refreshParameters (0);
    ASSERT_TRUE (stepUntilIdle());
    int sensorReads = 0;
    for (auto i = beforeSensors; i < node.requests.size(); ++i)
        sensorReads += node.requests[i].pid == 0x0201 ? 1 : 0;
    EXPECT_EQ (sensorReads, 16);
}

// The first table request leaves on the first tick past 650 ms whatever the
// clock's origin: "never sent" is not the time 0.
TEST_F (RDMControllerTest, DiscoveryTimingDoesNotDependOnTheClocksOrigin)
{
    ScriptedRDMNode node;
    addOutput (node);

    for (double origin : { 0.0, 100.0, 1.0e6 })
    {
        SCOPED_TRACE (origin);
        // One controller serves all three origins, and from the first to the second the clock goes
        // back from 700 to 100. Starting discovery must therefore forget earlier send times.
        clock = origin;
        scan();
        stepUntil (origin + 650);
        EXPECT_TRUE (todRequestTimes.empty());
        step();
        ASSERT_EQ (todRequestTimes.size(), 1u);
        EXPECT_EQ (todRequestTimes[0], origin + 700);
    }
}

// The same UID behind two nodes is two rows; a node that is not any
// output's host belongs to an output that broadcasts on its port address.
TEST_F (RDMControllerTest, SameUIDFromTwoNodesGivesTwoRows)
{
    // The second output "broadcasts" to 127.0.0.255, a plain loopback address
    // here, where a listener takes its table requests; its node answers
    // from 127.0.0.2 on the same port.
    ScriptedRDMNode first, listener ("127.0.0.255");
    // It shares the listener's port because requests for a device go to the address its table came
    // from, at the output's port.
    ScriptedRDMNode second ("127.0.0.2", listener.getPort());
    first.responders = { makeFixture (uidA) };
    second.responders = { makeFixture (uidA) };
    // The listener takes in the table requests but stays silent, so the table for this output
    // comes from the second node alone.
    listener.answerTodRequests = false;
    addOutput (first);
    auto* broadcastOutput = addOutput (listener, "127.0.0.255");
    // Registered by hand, since addOutput() would make it an output's host. Without this serve()
    // would not read its requests and would count them as lost.
    nodes.add (&second);

    scan();
    stepUntil (clock + 700);
    ASSERT_EQ (first.todRequests, 1);
    ASSERT_EQ (listener.todRequests, 1);
    second.senderPort = artnetPort;
    second.sendToController (todData (0, 0, { uidA }));
    // Both tables are still waiting: no tick has run since the first node answered, so its table
    // and the one just sent make 2.
    waitForReplies (2);
    ASSERT_TRUE (stepUntilIdle());

    ASSERT_EQ (controller->getNumDevices(), 2);
    EXPECT_EQ (controller->getCellText (0, RDMController::nodeIPColumn), String ("127.0.0.1"));
    EXPECT_EQ (controller->getCellText (1, RDMController::nodeIPColumn), String ("127.0.0.2"));
    EXPECT_EQ (controller->getCellText (1, RDMController::interfaceColumn), broadcastOutput->niceName);
    // The second row gets a full set of reads of its own; a UID known from another node saves
    // none.
    EXPECT_EQ (first.requests.size(), second.requests.size());
    EXPECT_EQ (cell (1, 0x0060), String ("Model 4 | 16 ch | Mode 2/5 | Addr 101 | Sensors 1"));

    // A table from an address no output knows, on a port address no output
    // broadcasts to, is nobody's.
    second.sendToController (todData (3, 0x11, { uidB }));
    waitForReplies (1);
    step();
    // uidB is new, so a table wrongly accepted would show as a third row.
    EXPECT_EQ (controller->getNumDevices(), 2);
}

// Any change of the outputs resets everything on the next tick, and the
// controller lets go of "Force src port".
TEST_F (RDMControllerTest, DisablingAnOutputClearsDevicesAndRequests)
{
    ScriptedRDMNode node;
    node.responders = { makeFixture (uidA) };
    auto* output = addOutput (node);

    scan();
    stepUntil (clock + 700);
    // This tick takes in the table and sends the first read. The next takes the answer and sends
    // another, which leaves reads queued when the output is disabled.
    step();
    step();
    ASSERT_EQ (controller->getNumDevices(), 1);
    ASSERT_GT (controller->getNumQueuedRequests(), 0);
    ASSERT_TRUE (artnet (output)->forceSrcPort->boolValue());

    output->enabled->setValue (false);
    // A single tick must notice the change; no new scan is needed to clear the rows.
    step();
    EXPECT_EQ (controller->getNumDevices(), 0);
    EXPECT_EQ (controller->getNumQueuedRequests(), 0);
    EXPECT_FALSE (controller->isRequestInFlight());
    EXPECT_EQ (controller->getStatusText(), String ("Ready"));
    EXPECT_FALSE (artnet (output)->forceSrcPort->boolValue());
    EXPECT_TRUE (controller->getArtnetOutputs().isEmpty());

    scan();
    EXPECT_EQ (controller->getStatusText(), String ("No enabled Art-Net outputs"));

    output->enabled->setValue (true);
    scan();
    stepUntil (clock + 31000);
    EXPECT_GT (controller->getNumDevices(), 0);
    // From here the node's tables are empty. The new scan must also drop the device found before,
    // or the final status could not report that none was returned.
    node.responders.clear();
    scan();
    stepUntil (clock + 29000);
    EXPECT_EQ (controller->getStatusText(), String ("Discovering on 1 Art-Net outputs..."));
    // This reaches 30100 ms, just past the end of discovery. Empty tables before that do not count
    // as a result, so at 29 s the status still says discovering.
    stepUntil (clock + 1100);
    EXPECT_EQ (controller->getStatusText(), String ("No RDM devices returned"));
}

// Broken ArtRdm and ArtTodData from a node reach the controller through the
// real socket: each kind is logged, none does harm, and a good table after
// them still works.
TEST_F (RDMControllerTest, MalformedPacketsAreLoggedAndLoseNothing)
{
    ScriptedRDMNode node;
    node.responders = { makeFixture (uidA) };
    // With the node silent, the only packets reaching the controller are those sent below, and the
    // counts awaited stay exact.
    node.answerTodRequests = false;
    addOutput (node);
    LogCapture log;

    scan();
    node.senderPort = artnetPort;

    // A request made up by hand, from which a well-formed reply is built. Each ArtRdm case then
    // spoils one thing in a copy of it.
    RdmRequest asked;
    asked.source = controller->getSourceUID();
    asked.destination = uidA;
    asked.pid = 0x0050;
    asked.commandClass = 0x20;
    const Bytes good = rdmReply (asked, 0, { 0x00, 0x60 });

    // Both helpers take the packet by value, so the good one stays intact for the next case.
    auto cut = [] (Bytes b, size_t n) { b.resize (n); return b; };
    auto with = [] (Bytes b, size_t at, uint8 v) { b[at] = v; return b; };

    struct Case { const char* what; Bytes packet; bool reachesController; const char* logged; };
    // Offsets into the packets: 25 is the RDM length byte and 24 + 22 its parameter data length.
    // In ArtTodData, 22 is the command response, where 0xFF is TodNak, and 27 is the number of
    // UIDs that follow.
    const Case cases[] = {
        { "ArtRdm of 11 bytes",            cut (good, 11),               false, nullptr },
        { "ArtRdm of 12 bytes",            cut (good, 12),               true,  "Malformed ArtRdm" },
        { "ArtRdm of 48 bytes",            cut (good, 48),               true,  "Malformed ArtRdm" },
        { "message cut before checksum",   cut (good, good.size() - 1),  true,  "Malformed ArtRdm" },
        { "length byte too large",         with (good, 25, 200),         true,  "Malformed ArtRdm" },
        { "length byte too small",         with (good, 25, 3),           true,  "Malformed ArtRdm" },
        { "PDL beyond the datagram",       with (good, 24 + 22, 250),    true,  "Malformed ArtRdm" },
        { "sub-start code 0x02",           with (good, 24, 0x02),        true,  "Malformed ArtRdm" },
        { "bad checksum",                  with (good, good.size() - 2, 0x00), true, "Malformed ArtRdm" },
        { "ArtTodData of 20 bytes",        cut (todData (0, 0, { uidA }), 20), true, "Malformed ArtTodData" },
        { "ArtTodData listing 5, holding 1", with (todData (0, 0, { uidA }), 27, 5), true, "Malformed ArtTodData" },
        { "ArtTodData with UidCount 255",  with (todData (0, 0, {}), 27, 255), true, "Malformed ArtTodData" },
        { "TodNak is no table",            with (todData (0, 0, { uidA }), 22, 0xFF), true, nullptr },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_EQ (node.sendToController (c.packet), 1);
        // The 11-byte packet never reaches the controller's queue, so waiting for it would run
        // into the time-out and fail.
        if (c.reachesController)
            waitForReplies (1);
        step();
        EXPECT_EQ (controller->getNumDevices(), 0);
        if (c.logged != nullptr)
        {
            EXPECT_TRUE (log.anyLineContains (c.logged)) << log.getLines().joinIntoString ("\n");
        }
    }
    // Beyond the common prefix, the log must give the cause, and these two texts stand for
    // different causes.
    EXPECT_TRUE (log.anyLineContains ("bad checksum"));
    EXPECT_TRUE (log.anyLineContains ("shorter than its header"));

    node.sendToController (todData (0, 0, { uidA }));
    waitForReplies (1);
    ASSERT_TRUE (stepUntilIdle());
    EXPECT_EQ (controller->getNumDevices(), 1);
    EXPECT_EQ (cell (0, 0x0080), String ("Model 4"));
}

// Feeds packets straight into the static entry point, without outputs or sockets. The queue behind
// it is bounded, so a flood of tables between two ticks cannot grow it without limit: of 300
// packets, 256 are kept and 44 dropped.
TEST_F (RDMControllerTest, HandOverKeepsAtMost256Packets)
{
    controller = std::make_unique<RDMController>();
    const Bytes tod = todData (0, 0, { uidA });
    const Bytes dmx = artDmx (0, 0, 512);

    RDMController::artnetPacketReceived (dmx.data(), (int) dmx.size(), "127.0.0.1");
    EXPECT_EQ (controller->getNumWaitingPackets(), 0) << "only ArtTodData and ArtRdm are taken";

    for (int i = 0; i < 300; ++i)
        RDMController::artnetPacketReceived (tod.data(), (int) tod.size(), "127.0.0.1");
    EXPECT_EQ (controller->getNumWaitingPackets(), 256);

    controller->tick (clock);
    // One tick empties the whole queue, not a packet at a time.
    EXPECT_EQ (controller->getNumWaitingPackets(), 0);

    // Only the newest controller is handed packets; none once it is gone.
    auto second = std::make_unique<RDMController>();
    RDMController::artnetPacketReceived (tod.data(), (int) tod.size(), "127.0.0.1");
    EXPECT_EQ (second->getNumWaitingPackets(), 1);
    EXPECT_EQ (controller->getNumWaitingPackets(), 0);
    // The older controller does not take over again when the newer one is destroyed, so the next
    // packet reaches neither.
    second.reset();
    RDMController::artnetPacketReceived (tod.data(), (int) tod.size(), "127.0.0.1");
    EXPECT_EQ (controller->getNumWaitingPackets(), 0);
}

// Wireshark's Art-Net and RDM dissectors read what both sides sent.
TEST_F (RDMControllerTest, TsharkReadsTheRDMTrafficAsValid)
{
    // An outside program does the checking, so the test is skipped rather than failed on a machine
    // without it.
    const auto tshark = findTshark();
    if (! tshark.existsAsFile())
        GTEST_SKIP() << "tshark is not installed";

    ScriptedRDMNode node;
    node.responders = { makeFixture (uidA) };
    std::vector<Bytes> replies;
    node.script = [&] (const RdmRequest& r) -> std::optional<std::vector<Bytes>>
    {
        if (r.pid != 0x00F0)
            return std::nullopt;
        // Keeps a copy of each reply, because node.received records just what the node read. Only
        // replies for 0x00F0 pass through here, so the capture holds no others.
        replies.push_back (rdmReply (r, 0, r.commandClass == 0x30 ? Bytes() : Bytes { 0x00, 0x65 }));
        return std::vector<Bytes> { replies.back() };
    };
    addOutput (node);
    controller = std::make_unique<RDMController>();
    scan();
    stepUntil (clock + 700);
    ASSERT_TRUE (stepUntilIdle());
    controller->queueRequest (0, 0x00F0, true, RDMCatalogue::encodeSetValue (0x00F0, "300", "101", 0).value());
    ASSERT_TRUE (stepUntilIdle());

    PcapFile pcap;
    // Port 6454 is written whatever port the node listened on, since the dissector recognises
    // Art-Net by it. Received packets go first, which the checks below rely on: row 0 is the
    // flush, and rows below node.received.size() come from the controller.
    for (auto& d : node.received)
        pcap.addUdp (d.data(), (int) d.size(), 6454, 6454);
    for (auto& d : replies)
        pcap.addUdp (d.data(), (int) d.size(), 6454, 6454);
    juce::TemporaryFile capture (".pcap");
    ASSERT_TRUE (pcap.writeTo (capture.getFile()));

    // A first field that is never empty: the helper trims the output.
    const juce::StringArray fields { "frame.number", "_ws.malformed", "_ws.expert.severity", "artnet.header.opcode",
                                     "artnet.tod_control.command", "artnet.tod_request.address",
                                     "rdm.cc", "rdm.pid", "rdm.pdl", "rdm.checksum.status", "rdm.dst", "rdm.src",
                                     "rdm.pd.dmx_start_address" };
    const auto rows = dissect (tshark, capture.getFile(), fields);
    // One row for each datagram, asserted because field() indexes rows by these positions.
    ASSERT_EQ (rows.size(), node.received.size() + replies.size());
    // The name has to be one listed in fields; indexOf gives -1 for anything else.
    const auto field = [&] (size_t row, const char* name) { return rows[row][fields.indexOf (name)]; };

    int rdmFrames = 0, setFrames = 0;
    for (size_t row = 0; row < rows.size(); ++row)
    {
        SCOPED_TRACE (testing::Message() << "frame " << row + 1 << ": " << rows[row].joinIntoString ("|"));
        EXPECT_EQ (field (row, "_ws.malformed"), "");
        const auto op = field (row, "artnet.header.opcode");
        if (row == 0)
        {
            EXPECT_EQ (op, "0x8200");
        }
        if (op == "0x8000")
        {
            EXPECT_EQ (field (row, "artnet.tod_request.address"), "00");
        }
        // 0x8300 is ArtRdm; the remaining checks read RDM fields, which other packets do not have.
        if (op != "0x8300")
            continue;
        ++rdmFrames;
        EXPECT_EQ (field (row, "rdm.checksum.status"), "1") << "verified good";
        if (row < node.received.size())
        {
            // 7FF0 is the start of the controller's source UID. Replies carry the fixture's UID as
            // source and are left out by the row test.
            EXPECT_TRUE (field (row, "rdm.src").startsWithIgnoreCase ("7ff0")) << field (row, "rdm.src");
        }
        if (field (row, "rdm.cc") == "0x30")
        {
            ++setFrames;
            EXPECT_EQ (field (row, "rdm.pid"), "0x00f0");
            // The dissector decodes the two data bytes on its own, so 300 confirms their order
            // independently of the controller's own code.
            EXPECT_EQ (field (row, "rdm.pd.dmx_start_address"), "300");
        }
    }
    // Ten reads, one sensor, five personality descriptions and the SET make 17. The read-back and
    // the kept replies come on top.
    EXPECT_GE (rdmFrames, 17);
    // The acknowledgement has command class 0x31, so the request is the only frame counted.
    EXPECT_EQ (setFrames, 1);
}
