/*
 * Checks the OSC interface over real UDP sockets, using liblo's command line tools as an
 * independent peer and an in-process sink that records what arrives. Incoming messages are
 * followed through the log and through mappings, outgoing ones from a feedback report or a direct
 * send to the sink's lines. Sending is asynchronous, so the tests wait for a number of messages
 * and then compare the whole sequence. To prove that something was not sent or logged, they let a
 * later message through and check what came before it.
 */
#include <gtest/gtest.h>
#include "OSCTestPeers.h"
#include "Source/Definitions/Actions/RecordingAction.h"
#include "helpers/LogCapture.h"
#include <juce_ondrelui/manager/ui/BaseItemUI.h>
#include "helpers/ObjectModelFixtures.h"
#include "helpers/ProcessRunner.h"
#include "UI/InputPanel.h"
#include "helpers/OscSend.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    // An upper limit for waits. A wait ends as soon as its condition holds, so the full time is
    // spent only on a failure.
    constexpr int bound = 10000;

    // Searches the directories of PATH in order, so the first match wins, and falls back to
    // /usr/bin if PATH is not set. If nothing is found the result is an empty File, for which
    // existsAsFile is false.
    File findTool (const String& name)
    {
        for (auto& dir : StringArray::fromTokens (SystemStats::getEnvironmentVariable ("PATH", "/usr/bin"), ":", ""))
            if (File (dir).getChildFile (name).existsAsFile())
                return File (dir).getChildFile (name);
        return {};
    }

    bool oscsend (int port, StringArray args)
    {
        return oscSend (port, args, bound);
    }

    // The source's column and row keep their defaults, so callers that need others set them on the
    // returned feedback, which belongs to the interface's list.
    OSCFeedback* addFeedback (OSCInterface* osc, int sourceType, const String& address)
    {
        auto* f = osc->feedbackManager.addItem (nullptr, var(), false);
        f->source.sourceType->setValueWithData (sourceType);
        f->address->setValue (address);
        return f;
    }
}

TEST_F (OSCInterfaceTest, LogsWhatLibloSendsInArrivalOrder)
{
    ASSERT_TRUE (findTool ("oscsend").existsAsFile()) << "liblo-tools missing";
    // Must exist before the interface is added, or the line about the receiving port would be
    // missed.
    LogCapture log;
    auto* osc = addOSC (freePort());
    ASSERT_TRUE (osc->isReceiving());
    EXPECT_TRUE (log.anyLineContains ("Now receiving on port : " + String (osc->localPort->intValue())));
    osc->logIncomingData->setValue (true);

    struct Case { StringArray args; const char* line; };
    const Case cases[] = {
        { { "/fader/1", "fi", "0.5", "2" },     "/fader/1 : 0.5 2" },   // liblo takes the types as one word
        { { "/flags", "TF" },                   "/flags : True False" },
        { { "/bare" },                          "/bare :" },
        { { "/text", "s", "hello world" },      "/text : hello world" },
        { { "/trailing/", "i", "7" },           "/trailing : 7" },    // read without its trailing slash
    };

    for (auto& c : cases)
    {
        ASSERT_TRUE (oscsend (osc->localPort->intValue(), c.args)) << c.line;
        // Waiting for each line before the next send keeps the messages apart, as each comes from
        // a process of its own.
        EXPECT_TRUE (waitFor ([&] { return log.anyLineContains (c.line); }, bound)) << c.line << "\n" << joined (log.getLines());
    }

    // A bundle's messages come one by one, in bundle order.
    MemoryBlock bundle;
    // Both messages travel in one datagram, so the network cannot reorder them and the order in
    // the log is the interface's own doing.
    ASSERT_TRUE (OSCCodec::encodeBundle ({ OSCMessageData ("/b/first", { OSCArg::fromInt (1) }),
                                           OSCMessageData ("/b/second", { OSCArg::fromInt (2) }) }, bundle));
    DatagramSocket socket;
    ASSERT_GT (socket.write ("127.0.0.1", osc->localPort->intValue(), bundle.getData(), (int) bundle.getSize()), 0);
    ASSERT_TRUE (waitFor ([&] { return log.anyLineContains ("/b/second : 2"); }, bound));
    const auto lines = log.getLines();
    int first = -1, second = -1;
    for (int i = 0; i < lines.size(); ++i)
    {
        if (lines[i].contains ("/b/first : 1")) first = i;
        if (lines[i].contains ("/b/second : 2")) second = i;
    }
    // The -1 start values make a missing first line fail too, instead of passing as earlier.
    EXPECT_TRUE (first >= 0 && first < second);

    // Off: nothing more is logged. A mapping on "/quiet" tells when the message has
    // been handled, so logging goes back on only after it.
    osc->logIncomingData->setValue (false);
    auto* quiet = osc->mappingManager.addItem (nullptr, var(), false);
    quiet->address->setValue ("/quiet");
    auto* handled = static_cast<RecordingAction*> (quiet->actionManager.addItem (new RecordingAction(), var(), false));
    ASSERT_TRUE (oscsend (osc->localPort->intValue(), { "/quiet", "i", "1" }));
    ASSERT_TRUE (waitFor ([&] { return ! handled->getCalls().empty(); }, bound));
    osc->logIncomingData->setValue (true);
    ASSERT_TRUE (oscsend (osc->localPort->intValue(), { "/loud", "i", "1" }));
    // Once the later message is in the log, a line for the earlier one would be there as well, so
    // its absence can be checked without a further wait.
    ASSERT_TRUE (waitFor ([&] { return log.anyLineContains ("/loud : 1"); }, bound));
    EXPECT_FALSE (log.anyLineContains ("/quiet"));
}

TEST_F (OSCInterfaceTest, ATakenPortWarnsAndAFreeOneClearsTheWarning)
{
    LogCapture log;
    auto* osc = addOSC (freePort());

    DatagramSocket holder;
    // Port 0 lets the system pick a free port, which the socket then holds until the end of the
    // test.
    ASSERT_TRUE (holder.bindToPort (0));
    const int taken = holder.getBoundPort();

    // The new port is tried within setValue, so the result can be read on the next line.
    osc->localPort->setValue (taken);
    EXPECT_FALSE (osc->isReceiving());
    EXPECT_EQ (osc->localPort->getWarningText(), "Error binding port " + String (taken));
    EXPECT_TRUE (log.anyLineContains ("Error binding port " + String (taken)));

    // The interface's row shows it as its warning icon; the log has it once.
    BaseItemUI<Interface> row (osc);
    row.setBounds (0, 0, 300, 24);
    auto* icon = row.warningUI.get();
    ASSERT_NE (icon, nullptr);
    // The icon follows the warning through the message loop, unlike the warning text, which is set
    // at once.
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return icon->isVisible(); }));
    EXPECT_TRUE (osc->getWarningText ("*").contains ("Error binding port " + String (taken)));
    int bindingLines = 0;
    for (auto& line : log.getLines())
        bindingLines += line.contains ("Error binding port " + String (taken)) ? 1 : 0;
    EXPECT_EQ (bindingLines, 1);

    const int free = freePort();
    osc->localPort->setValue (free);
    EXPECT_TRUE (osc->isReceiving());
    EXPECT_TRUE (osc->localPort->getWarningText().isEmpty());
    EXPECT_TRUE (log.anyLineContains ("Now receiving on port : " + String (free)));
    EXPECT_TRUE (lumivar::test::pumpUntil ([&] { return ! icon->isVisible(); }));

    // Switching reception off releases the port.
    osc->receiveCC.enabled->setValue (false);
    EXPECT_FALSE (osc->isReceiving());
    // The port parameter is disabled together with its section.
    EXPECT_FALSE (osc->localPort->enabled);
    DatagramSocket again;
    // Binding the same port again succeeds only if the interface has really closed its socket.
    EXPECT_TRUE (again.bindToPort (free));
}

TEST_F (OSCInterfaceTest, ANewInterfaceHasOneOutputToPort13001)
{
    // Created through the factory with no data, so what is checked is the default setup of a new
    // interface.
    auto* osc = dynamic_cast<OSCInterface*> (manager->addItem (manager->factory.createByType ("OSC"), var(), false));
    osc->localPort->setValue (freePort());
    ASSERT_EQ (osc->outputManager->items.size(), 1);
    EXPECT_EQ (osc->outputManager->items[0]->remotePort->intValue(), 13001);

    // Saved and loaded back, it has exactly the saved outputs.
    auto* second = osc->outputManager->addItem (nullptr, var(), false);
    second->remotePort->setValue (14000);
    const var data = osc->getJSONData();

    ScopedMainEngine engine;
    // The flag must be up before the constructor runs: it keeps the default output from being
    // added, so the list is left to the saved data.
    engine.engine.isLoadingFile = true;
    std::unique_ptr<OSCInterface> loaded (new OSCInterface());
    EXPECT_EQ (loaded->outputManager->items.size(), 0);
    loaded->loadJSONData (data);
    engine.engine.isLoadingFile = false;
    ASSERT_EQ (loaded->outputManager->items.size(), 2);
    EXPECT_EQ (loaded->outputManager->items[1]->remotePort->intValue(), 14000);
    EXPECT_TRUE (loaded->outputManager->items[1]->isSenderConnected());
    // This interface is not in the manager, so the test has to prepare it for removal before the
    // pointer deletes it.
    loaded->prepareForRemoval();
}

TEST_F (OSCInterfaceTest, GrandMasterFeedbackRemappedReachesOscdump)
{
    const File oscdump = findTool ("oscdump");
    ASSERT_TRUE (oscdump.existsAsFile()) << "liblo-tools missing";
    const int dumpPort = freePort();
    ProcessRunner dump;
    // The option -L makes oscdump flush line by line. Into a pipe its output would otherwise sit
    // in a buffer and the wait below would not see it.
    ASSERT_TRUE (dump.start ({ oscdump.getFullPathName(), "-L", String (dumpPort) }));

    auto* osc = addOSC (dumpPort);
    auto* f = addFeedback (osc, FeedbackSource::grandMaster, "/gm");
    // Maps 0 to 1 onto 10 to 20, so a fader at 0.25 gives 10 + 0.25 * 10 = 12.5.
    f->outputRange->setPoint (10.0f, 20.0f);

    auto* panel = InputPanel::getInstance();
    // oscdump may not listen yet: move the fader until its line shows, with a bound.
    bool seen = false;
    for (int attempt = 0; attempt < 100 && ! seen; ++attempt)
    {
        // Alternating between two values makes each attempt a change. The expected line comes from
        // the even attempts, as 0.5 would give 15.
        panel->grandMaster->setValue (attempt % 2 == 0 ? 0.25f : 0.5f);
        seen = dump.waitForOutput ("/gm f 12.5", 100);
    }
    // The panel is a shared instance that outlives this test, so the grand master is put back to
    // full.
    panel->grandMaster->setValue (1.0f);
    EXPECT_TRUE (seen) << dump.getOutput();
    EXPECT_FALSE (dump.getOutput().contains ("/gm f 0.25")) << "not remapped";
}

TEST_F (OSCInterfaceTest, FeedbacksAnswerTheirKeyInListOrder)
{
    OSCSink sink;
    auto* osc = addOSC (sink.port());
    auto* a = addFeedback (osc, FeedbackSource::virtualFader, "/a");
    auto* b = addFeedback (osc, FeedbackSource::virtualFader, "/b");
    a->source.sourceCol->setValue (5);
    b->source.sourceCol->setValue (5);
    auto* text = addFeedback (osc, FeedbackSource::virtualButton, "/label");
    // Kind 1 makes this feedback send texts, which is why the number reported for its button
    // further down is ignored.
    text->valueKind->setValueWithData (1);
    text->source.sourceCol->setValue (3);
    text->source.sourceRow->setValue (2);
    // Both listen to column 5 like the first two, so a message from either would show up right
    // after /b.
    addFeedback (osc, FeedbackSource::virtualFader, "   ")->source.sourceCol->setValue (5);
    addFeedback (osc, FeedbackSource::virtualFader, "noslash")->source.sourceCol->setValue (5);
    addFeedback (osc, FeedbackSource::midiLock, "/lock");

    manager->feedback ("/virtfader/0/5", 0.5, {});         // /a then /b; the blank and slash-less ones send nothing
    manager->feedback ("/virtbutton/0/3/2", 1, {});        // a state code: the text feedback ignores it
    manager->feedback ("/virtbutton/0/3/2", "GO", {});
    manager->feedback ("/virtfader/2/5", 0.7, {});         // page 2 is not page 0
    manager->feedback ("/midilock", 1, {});                // no element reports it, but the key is a key
    // Four are due: /a, /b, /label and /lock. Waiting here makes sure that they were sent with the
    // old table before it changes.
    ASSERT_TRUE (sink.waitForCount (4));

    // Column 5 -> 6: the change rebuilds the table at once.
    a->source.sourceCol->setValue (6);
    manager->feedback ("/virtfader/0/5", 0.1, {});
    manager->feedback ("/virtfader/0/6", 0.2, {});
    // Removing one of two that share a key leaves the other.
    osc->feedbackManager.removeItem (b, false);
    manager->feedback ("/virtfader/0/6", 0.3, {});
    ASSERT_TRUE (sink.waitForCount (7));

    // One output drains in order, so anything sent wrongly shows up here.
    EXPECT_EQ (sink.lines().joinIntoString ("|"), "/a f0.5|/b f0.5|/label sGO|/lock f1|/b f0.1|/a f0.2|/a f0.3");
}

TEST_F (OSCInterfaceTest, InternalFeedbacksSendChangesOnly)
{
    OSCSink sink;
    auto* osc = addOSC (sink.port());
    osc->sendInternalFeedbacks->setValue (true);

    manager->feedback ("/encoder/1", 0.5, {});
    manager->feedback ("/encoder/1", 0.5, {});       // unchanged: not again
    manager->feedback ("/encoder/1", "Dimmer", {});  // a text goes under /name
    manager->feedback ("/encoder/1", "Dimmer", {});
    manager->feedback ("/encoder/2", var(), {});     // void: never
    manager->feedback ("/blackout", true, {});       // typed booleans
    manager->feedback ("/encoder/1", 0.75, {});
    // Seven reports give four messages. The last report is one that sends, so when it has arrived
    // the earlier ones have been dealt with.
    ASSERT_TRUE (sink.waitForCount (4));
    EXPECT_EQ (sink.lines().joinIntoString ("|"), "/encoder/1 f0.5|/encoder/1/name sDimmer|/blackout TTrue|/encoder/1 f0.75");
}

TEST_F (OSCInterfaceTest, OutputsSectionOffOrDisabledInterfaceSendsNothing)
{
    OSCSink sink, direct;
    auto* osc = addOSC (sink.port());
    auto* out = osc->outputManager->items[0];
    ASSERT_TRUE (out->isSenderConnected());

    // Switching the section off disconnects its outputs at once without touching their own enabled
    // state, and switching it on connects them again.
    osc->outputManager->enabled->setValue (false);
    EXPECT_TRUE (out->isForceDisabled());
    EXPECT_FALSE (out->isSenderConnected());
    // Must be dropped, not kept for later: a queued message would reach the sink ahead of /last.
    osc->sendOSC (OSCMessageData ("/while/off"));
    osc->outputManager->enabled->setValue (true);
    EXPECT_TRUE (out->isSenderConnected());

    osc->enabled->setValue (false);
    osc->sendOSC (OSCMessageData ("/interface/off"));
    osc->enabled->setValue (true);

    // A given host and port bypass the outputs.
    osc->sendOSC (OSCMessageData ("/direct"), "127.0.0.1", direct.port());
    // Serves as the marker. The output sends in order, so anything that slipped through while
    // switched off would stand before it, and waiting for one message is enough.
    osc->sendOSC (OSCMessageData ("/last"));
    ASSERT_TRUE (sink.waitForCount (1));
    ASSERT_TRUE (direct.waitForCount (1));
    EXPECT_EQ (sink.lines().joinIntoString ("|"), "/last");
    EXPECT_EQ (direct.lines().joinIntoString ("|"), "/direct");
}
