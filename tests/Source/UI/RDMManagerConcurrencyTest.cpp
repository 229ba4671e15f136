/*
 * Runs the RDM panel against a scripted node, on simulated time, and checks its table, menus, SET
 * requests and status texts. Nothing happens by itself: a test moves the clock, ticks the panel
 * and then has the node answer exactly the packets that step sent. The usual order is an output,
 * openPanel(), then scanAndRead(), after which row 0 is the one device. Panel calls that would
 * normally follow a dialog or popup are made directly, with the menu's result numbers or a typed
 * text, so the outcome can be read from the fixtures, the undo history and the node's request log.
 */
#include "Source/Common/DMX/RDMControllerFixture.h"
#include "UI/RDMManager.h"
#include "Common/DMX/RDMCatalogue.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "helpers/MenuDescription.h"

using namespace juce;
using namespace lumivar::test;

namespace
{

const UID rdmPanelUid { 0x12, 0x34, 0x00, 0x00, 0x00, 0x01 };

/** The RDM panel over the controller of the controller's tests, ticked on
    their clock by hand (its own timer stopped), with a scripted node on
    loopback whose one device sits at DMX address 101. */
struct RDMPanelTest : public RDMControllerTest
{
    void SetUp() override
    {
        RDMControllerTest::SetUp();
        fixtures = FixtureManager::getInstance();
        // Starts from an empty list, because the menu's result numbers count fixtures by their
        // position.
        fixtures->clear();
        node.responders = { makeFixture (rdmPanelUid) };
    }

    void TearDown() override
    {
        // The panel was built on *controller, so it goes before the base class tears its side
        // down. The undo history is cleared only if it exists, so that cleaning up does not create
        // it.
        panel.reset();
        fixtures->clear();
        if (auto* um = UndoMaster::getInstanceWithoutCreating())
            um->clearUndoHistory();
        RDMControllerTest::TearDown();
    }

    void openPanel()
    {
        // Replaces the controller with a new one, so outputs are best added before this call; a
        // test that adds one later has to call updateArtnetOutputs() itself.
        controller = std::make_unique<RDMController>();
        panel = std::make_unique<RDMManager> (*controller);
        panel->stopTimer();
        // The lambda reads the test's clock at each call, so moving that one variable moves the
        // panel's time too.
        panel->clock = [this] { return clock; };
    }

    /** "Scan all RDM", then the panel's ticks until the device is read. */
    void scanAndRead()
    {
        // The difference in the sent count tells serve() how many packets this click produced and
        // the node has to handle.
        const int before = controller->getNumPacketsSent();
        panel->scanButton.onClick();
        serve (controller->getNumPacketsSent() - before);
        const double end = clock + 20000;
        // Ticks at least once, then goes on until a device is known and no request is queued or in
        // flight. The limit is 20 s of simulated time; running out of it reports nothing here, so
        // callers assert the row count afterwards.
        do
            tickPanel();
        while ((controller->getNumDevices() == 0 || controller->isRequestInFlight() || controller->getNumQueuedRequests() > 0)
               && clock < end);
    }

    void tickPanel()
    {
        // The clock moves first, so the tick sees the new time; the packets it sends are answered
        // before the next tick.
        clock += RDMController::tickIntervalMs;
        const int before = controller->getNumPacketsSent();
        panel->tick();
        serve (controller->getNumPacketsSent() - before);
    }

    Fixture* addFixture (const String& name, int patches)
    {
        auto* f = fixtures->addItem (nullptr, var(), false);
        f->userName->setValue (name);
        for (int i = 0; i < patches; ++i)
            f->patchs.addItem (nullptr, var(), false);
        return f;
    }

    String fixtureCell() const      { return panel->getCellText (0, RDMController::fixtureColumn); }
    String status() const           { return panel->statusLabel.getText(); }

    ScriptedRDMNode node;
    FixtureManager* fixtures = nullptr;
    std::unique_ptr<RDMManager> panel;
    // Written as UTF-8 bytes and wrapped in CharPointer_UTF8, since a JUCE String made from a
    // plain char pointer expects ASCII.
    const String dash { CharPointer_UTF8 ("\xe2\x80\x94") };
};

} // namespace

// A scan lists the device; its columns as the table's, "Fixture LV" by a
// patch at the device's address, and "Use for LV fixture" as one undo step.
TEST_F (RDMPanelTest, ScanListsTheDeviceAndUseForLVFixturePatchesIt)
{
    auto* output = addOutput (node);
    auto* front = addFixture ("Front", 0);
    auto* back = addFixture ("Back", 2);
    // Neither patch matches the device at 101: the first has address 7 and no interface, the
    // second address 300. "Fixture LV" therefore starts out as a dash.
    back->patchs.items[0]->address->setValue (7);
    back->patchs.items[0]->targetInterface->setTargetContainer (nullptr);
    back->patchs.items[1]->address->setValue (300);
    openPanel();
    EXPECT_EQ (status(), "Ready");
    panel->setSize (600, 300);
    // For 600 x 300 the label ends at 144 + 452 = 596 and the table at 4 + 592 = 596 across and 36
    // + 260 = 296 down, leaving a margin of 4 at the right and bottom.
    EXPECT_EQ (panel->scanButton.getBounds(), Rectangle<int> (6, 6, 136, 24));
    EXPECT_EQ (panel->statusLabel.getBounds(), Rectangle<int> (144, 4, 452, 28));
    EXPECT_EQ (panel->table.getBounds(), Rectangle<int> (4, 36, 592, 260));

    scanAndRead();
    ASSERT_EQ (panel->getNumRows(), 1);
    EXPECT_EQ (panel->getCellText (0, RDMController::uidColumn), "1234:00000001");
    EXPECT_EQ (panel->getCellText (0, RDMController::interfaceColumn), output->niceName);
    EXPECT_EQ (panel->getCellText (0, RDMController::menuColumn), "...");
    EXPECT_EQ (panel->getCellText (1, RDMController::uidColumn), "") << "no such row";
    EXPECT_EQ (controller->getDevice (0)->dmxAddress, 101);
    EXPECT_TRUE (status().startsWith ("1 devices / 1 Art-Net outputs | 0 requests remaining")) << status();

    auto& header = panel->table.getHeader();
    // Flattens the visible columns to "id:name:width" in display order, so one string comparison
    // covers order, titles and widths.
    StringArray columns;
    for (int i = 0; i < header.getNumColumns (true); ++i)
    {
        const int id = header.getColumnIdOfIndex (i, true);
        columns.add (String (id) + ":" + header.getColumnName (id) + ":" + String (header.getColumnWidth (id)));
    }
    EXPECT_EQ (columns.joinIntoString (" ").upToFirstOccurrenceOf (" 1129:", false, false),
               "1:UID:115 2:Fixture LV:145 5:Interface:145 6:Universe:105 3:Node IP:120");
    // A PID column's ID is firstPIDColumn plus the PID: 0x00F0 is 240 and gives 1240, 0x0082 is
    // 130 and gives 1130.
    EXPECT_TRUE (columns.joinIntoString (" ").contains ("1129:Manufacturer:150 1128:Model:150 1130:Label:150 1240:DMX address:150"));
    EXPECT_EQ (columns[columns.size() - 1], "4:...:44");
    // Six fixed columns: the five before the PID columns and the menu column, which stays last.
    EXPECT_EQ (header.getNumColumns (true), 6 + controller->getPIDColumns().size());

    // "Fixture LV": "—", then the first patch on the device's interface at its address.
    EXPECT_EQ (fixtureCell(), dash);
    // Both the interface and the address have to match. No tick comes between a change and the
    // reading, so the cell text follows the patch at once.
    back->patchs.items[1]->targetInterface->setTargetContainer (output);
    back->patchs.items[1]->address->setValue (101);
    EXPECT_EQ (fixtureCell(), String (back->id->intValue()) + " Back");
    back->patchs.items[1]->address->setValue (102);
    EXPECT_EQ (fixtureCell(), dash);

    const String f1 = String (front->id->intValue()), f2 = String (back->id->intValue());
    // The number after each colon is the menu result. Fixtures count from 1000 by list position,
    // so 1000 is Front, 1001 is Back and 1002 has no fixture.
    EXPECT_EQ (describe (panel->createDeviceMenu (0)),
               "Identify / Flash:1 Refresh parameters:2 Use for LV fixture[" + f1 + " - Front:1000 " + f2 + " - Back:1001]");

    // A fixture without a patch gets one: the whole assignment undoes in one step.
    panel->handleDeviceMenuResult (0, 1000);
    ASSERT_EQ (front->patchs.items.size(), 1);
    EXPECT_EQ (front->patchs.items[0]->targetInterface->targetContainer.get(), output);
    EXPECT_EQ (front->patchs.items[0]->address->intValue(), 101);
    EXPECT_EQ (fixtureCell(), f1 + " Front") << "the assigned text wins";
    ASSERT_TRUE (UndoMaster::getInstance()->undo());
    EXPECT_EQ (front->patchs.items.size(), 0);

    // With patches: only the first moves, and one undo gives its old place back.
    panel->handleDeviceMenuResult (0, 1001);
    EXPECT_EQ (back->patchs.items[0]->targetInterface->targetContainer.get(), output);
    EXPECT_EQ (back->patchs.items[0]->address->intValue(), 101);
    EXPECT_EQ (back->patchs.items[1]->address->intValue(), 102);
    // One step brings back both values of the moved patch: no interface and address 7.
    ASSERT_TRUE (UndoMaster::getInstance()->undo());
    EXPECT_EQ (back->patchs.items[0]->targetInterface->targetContainer.get(), nullptr);
    EXPECT_EQ (back->patchs.items[0]->address->intValue(), 7);

    panel->handleDeviceMenuResult (0, 1002);   // no such fixture
    panel->handleDeviceMenuResult (3, 1000);   // no such row
    EXPECT_EQ (front->patchs.items.size(), 0);
}

// "Use for LV fixture" waits for a fixture and a read DMX address.
TEST_F (RDMPanelTest, UseForLVFixtureIsDisabledWithoutFixtureOrAddress)
{
    addOutput (node);
    // The address could come from its own PID or from DEVICE_INFO, so the first is removed and
    // both bytes of the second are set to zero.
    node.responders[0].values.erase (0x00F0);
    node.responders[0].values[0x0060][14] = 0;   // DEVICE_INFO's start address: none
    node.responders[0].values[0x0060][15] = 0;
    openPanel();
    scanAndRead();
    ASSERT_EQ (panel->getNumRows(), 1);

    // Builds the menu anew and reads the item's state. A missing item counts as enabled, so the
    // EXPECT_FALSE checks cannot pass just because the entry is gone.
    auto subMenuEnabled = [&]
    {
        const auto menu = panel->createDeviceMenu (0);
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == "Use for LV fixture")
                return it.getItem().isEnabled;
        return true;
    };
    EXPECT_FALSE (subMenuEnabled()) << "no fixture";
    auto* f = addFixture ("Spot", 0);
    ASSERT_EQ (controller->getDevice (0)->dmxAddress, 0);
    EXPECT_FALSE (subMenuEnabled()) << "no DMX address";
    // Calls the assignment directly, past the disabled menu entry: with address 0 it must still
    // add no patch.
    panel->assignToFixture (0, 0);
    EXPECT_EQ (f->patchs.items.size(), 0);
    controller->getDevice (0)->dmxAddress = 12;
    EXPECT_TRUE (subMenuEnabled());
}

// A SET from a cell: only settable PID columns, their encodings, and nothing
// sent for an unchanged or invalid text.
TEST_F (RDMPanelTest, SetFromACellQueuesTheEncodedValue)
{
    addOutput (node);
    openPanel();
    scanAndRead();
    ASSERT_EQ (panel->getNumRows(), 1);

    // Fixed columns, a read-only PID and a row past the end give no request at all, so there is
    // nothing to edit or send.
    EXPECT_FALSE (panel->makeSetRequest (0, RDMController::uidColumn).has_value());
    EXPECT_FALSE (panel->makeSetRequest (0, RDMController::nodeIPColumn).has_value());
    EXPECT_FALSE (panel->makeSetRequest (0, RDMController::firstPIDColumn + 0x0080).has_value()) << "Model is read only";
    EXPECT_FALSE (panel->makeSetRequest (1, RDMController::firstPIDColumn + 0x0082).has_value()) << "no such row";

    struct Case { int pid; const char* typed; std::optional<Bytes> sent; };
    // The order matters: the fourth case relies on the first having set the label. Numbers are
    // encoded to the PID's width, high byte first: 200 becomes 00 C8 for the address, while
    // personality 3 is a single byte.
    const Case cases[] {
        { 0x0082, "Rear", Bytes { 'R', 'e', 'a', 'r' } },
        { 0x00F0, "200", Bytes { 0x00, 0xC8 } },
        { 0x00E0, "3", Bytes { 0x03 } },
        { 0x0082, "Rear", std::nullopt },         // unchanged: the cell reads "Rear" now
        { 0x00F0, "", std::nullopt },
        { 0x00F0, "600", std::nullopt },          // out of range
        { 0x00E0, "9", std::nullopt },            // past the personality count
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (String::toHexString (c.pid) + " " + c.typed);
        const int column = RDMController::firstPIDColumn + c.pid;
        // Made again for each case, as the request holds the text the cell showed at that moment,
        // against which a typed text counts as unchanged.
        const auto request = panel->makeSetRequest (0, column);
        ASSERT_TRUE (request.has_value());
        EXPECT_EQ (request->shownText, panel->getCellText (0, column));
        const auto before = node.requests.size();
        EXPECT_EQ (panel->sendSetValue (*request, c.typed), c.sent.has_value());
        // Runs the queue dry before the node's log is looked at, so a request sent by mistake
        // would show up too.
        while (controller->getNumQueuedRequests() > 0 || controller->isRequestInFlight())
            tickPanel();
        if (c.sent.has_value())
        {
            ASSERT_GT (node.requests.size(), before);
            // Index "before" is the first request to arrive after the send. More may follow it,
            // hence the ASSERT_GT above rather than an exact count.
            EXPECT_EQ (node.requests[before].commandClass, 0x30);
            EXPECT_EQ (node.requests[before].pid, c.pid);
            EXPECT_EQ (node.requests[before].data, *c.sent);
        }
        else
        {
            EXPECT_EQ (node.requests.size(), before);
        }
    }
}

// A menu answered after the panel closed does nothing.
TEST_F (RDMPanelTest, AnswersAfterThePanelClosedDoNothing)
{
    addOutput (node);
    auto* f = addFixture ("Wash", 0);
    openPanel();
    scanAndRead();
    ASSERT_EQ (panel->getNumRows(), 1);

    // The callback is made while the panel lives and called after it is gone, so it has to notice
    // that by itself. 1000 would patch the fixture and 1 would identify the device; neither may
    // leave a trace.
    auto menuAnswer = panel->makeDeviceMenuCallback (0);
    panel.reset();

    menuAnswer (1000);
    menuAnswer (1);
    EXPECT_EQ (f->patchs.items.size(), 0);
    EXPECT_EQ (controller->getNumQueuedRequests(), 0);
}

// The status line through a scan: outputs or none, discovering, nothing found.
TEST_F (RDMPanelTest, StatusTextsFollowTheScan)
{
    // No output exists yet, so the scan stops at once with its own message.
    openPanel();
    panel->scanButton.onClick();
    EXPECT_EQ (status(), "No enabled Art-Net outputs");

    node.responders.clear();
    addOutput (node);
    // The controller was made before this output was added and has to be told to look again.
    controller->updateArtnetOutputs();
    const int before = controller->getNumPacketsSent();
    panel->scanButton.onClick();
    serve (controller->getNumPacketsSent() - before);
    EXPECT_EQ (status(), "Discovering on 1 Art-Net outputs...");

    // Stops about 100 ms short of the end of discovery; the last tick may pass this mark by less
    // than one interval. The ten ticks after the check carry the clock over the end, and with no
    // responders the result is empty.
    const double end = clock + RDMController::discoveryMs - 100;
    while (clock < end)
        tickPanel();
    EXPECT_EQ (status(), "Discovering on 1 Art-Net outputs...") << "the window is still open";
    for (int i = 0; i < 10; ++i)
        tickPanel();
    EXPECT_EQ (status(), "No RDM devices returned");
}
