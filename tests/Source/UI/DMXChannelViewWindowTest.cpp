/*
 * Plays mouse and key input into a DMX tester in a window and checks what comes out at the far
 * end: bytes of ArtDmx frames on a loopback socket, pixels of the cells, and the saved project. A
 * click goes from the cell to the selection, then to the interface's output and through its
 * Art-Net device to the node, where wireShows reads it. The expected array holds the whole
 * universe and is carried from step to step, so a check also covers the channels that should not
 * change. Results can lag behind the input, so many checks poll while messages run.
 */
#include "Source/LVEngineFixture.h"
#include "Source/Common/DMX/device/LoopbackReceiver.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "UI/DMXChannelView.h"
#include "UI/DMXChannelItem.h"
#include "helpers/ScreenGrab.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Common/DMX/device/ArtnetSocket.h"
#include "Common/DMX/device/DMXArtNetDevice.h"

#include <array>

using namespace juce;
using namespace lumivar::test;

namespace
{

/** The project's first universe on Art-Net to a loopback node, and a tester
    in a window watching it. Cells are 24 px (W = 6 + 16 × 24), so half a cell
    is a whole number of pixels. */
struct DMXTesterWindowTest : public ConsoleEngineTest
{
    void SetUp() override
    {
        ConsoleEngineTest::SetUp();
        // The socket gets a free port before the universe is switched to Art-Net, so the test
        // doesn't need the standard Art-Net port, which another program may hold.
        ArtnetSocket::getInstance()->setArtnetPort (freePort());
        ArtnetSocket::getInstance()->setPollReplyHost ("127.0.0.1");
        startNewProject();

        for (auto* i : InterfaceManager::getInstance()->items)
            if (auto* d = dynamic_cast<DMXInterface*> (i); d != nullptr && universe == nullptr)
                universe = d;
        ASSERT_NE (universe, nullptr);
        universe->dmxType->setValueWithKey ("Art-Net");
        auto* artnet = dynamic_cast<DMXArtNetDevice*> (universe->getCurrentDMXDevice());
        ASSERT_NE (artnet, nullptr);
        artnet->remoteHost->setValue ("127.0.0.1");
        artnet->remotePort->setValue (node.getPort());

        view = std::make_unique<DMXChannelView>();
        window.addAndMakeVisible (*view);
        view->setBounds (0, 0, cellWidth * 16 + 6, 400);
        engine.dmxTesterInterface->setTargetContainer (universe);
        ASSERT_EQ (view->getInterface(), universe);
    }

    void TearDown() override
    {
        // The view watches the universe and the engine's setting, so it goes before the base tears
        // the engine down.
        view.reset();
        ConsoleEngineTest::TearDown();
    }

    // Takes a channel number from 1 and returns a point in window coordinates, so the header and
    // the scroll position are already counted in.
    Point<int> centreOf (int channel)
    {
        auto* cell = view->cells[channel - 1];
        return window.getLocalPoint (cell, cell->getLocalBounds().getCentre());
    }

    /** Waits for an ArtDmx frame holding exactly the expected universe. */
    ::testing::AssertionResult wireShows (const std::array<uint8, 513>& expected)
    {
        Bytes d, last;
        const auto end = Time::getMillisecondCounter() + 5000;
        while (Time::getMillisecondCounter() < end)
        {
            // Messages must run between reads, since work queued on this thread waits for them.
            // Frames from before the last input may still arrive, so a mismatch is only remembered
            // and the loop goes on until a match or until 5 seconds have passed.
            pumpMessagesFor (1);
            if (! node.receive (d, 20) || ! isArtDmx (d))
                continue;
            last = d;
            // Index 0 of expected is unused, so that an index is a channel number. The data of an
            // ArtDmx frame begins at byte 18, which puts channel 1 at d[18] and channel n at byte
            // 17 + n.
            if (std::equal (expected.begin() + 1, expected.end(), d.begin() + 18))
                return ::testing::AssertionSuccess();
        }
        String got;
        for (int ch = 1; ch <= 512 && ! last.empty(); ++ch)
            if (last[(size_t) (17 + ch)] != 0)
                got << ch << "=" << (int) last[(size_t) (17 + ch)] << " ";
        return ::testing::AssertionFailure() << "last frame: " << got;
    }

    static constexpr int cellWidth = 24;
    LoopbackReceiver node;
    DMXInterface* universe = nullptr;
    TestWindow window { cellWidth * 16 + 6, 400 };
    std::unique_ptr<DMXChannelView> view;
};

using Mods = ModifierKeys;
const Mods left (Mods::leftButtonModifier);

} // namespace

// Plain, Shift, Alt-drag, Ctrl and the arrows, each read back from the wire.
TEST_F (DMXTesterWindowTest, ClicksAndArrowsSendTheTestingValueOnArtNet)
{
    std::array<uint8, 513> expected {};
    EXPECT_TRUE (universe->channelTestingMode->boolValue());

    window.click (centreOf (10));
    expected[10] = 255;
    EXPECT_TRUE (wireShows (expected)) << "plain click on 10";

    window.click (centreOf (11));
    expected[10] = 0;
    expected[11] = 255;
    EXPECT_TRUE (wireShows (expected)) << "plain click on 11 clears 10";

    window.click (centreOf (20), left.withFlags (Mods::shiftModifier));
    for (int ch = 11; ch <= 20; ++ch)
        expected[(size_t) ch] = 255;
    EXPECT_TRUE (wireShows (expected)) << "Shift-click on 20 from 11";

    // Half a 24 px cell is 12 px up: 12 / 24 = 0.5, and 0.5 × 255 is truncated to 127. Channels 11
    // to 20 stay at 255, so the Alt-drag doesn't clear what was selected.
    window.drag (centreOf (30), centreOf (30) - Point<int> (0, cellWidth / 2), left.withFlags (Mods::altModifier));
    expected[30] = 127;
    EXPECT_TRUE (wireShows (expected)) << "Alt-drag up half a cell";
    // The cell settles on 127 / 255, about 0.498, and not on the dragged 0.5, because the refresh
    // takes its value from the output.
    EXPECT_TRUE (pumpUntil ([&] { return view->cells[29]->value == 127.0f / 255.0f; }, 2000)) << "the cell reads the output back";

    // The range ends at 20 and channel 30 keeps its 127, so the Alt-drag on 30 didn't move the end
    // that Shift counts from.
    window.click (centreOf (15), left.withFlags (Mods::shiftModifier));
    for (int ch = 15; ch <= 20; ++ch)
        expected[(size_t) ch] = 0;
    EXPECT_TRUE (wireShows (expected)) << "Shift-click on the selected 15 deselects 15 to 20 (the cursor's range)";

    window.click (centreOf (5), left.withFlags (Mods::ctrlModifier));
    expected[5] = 255;
    EXPECT_TRUE (wireShows (expected)) << "Ctrl adds 5, the rest stays";
    window.click (centreOf (5), left.withFlags (Mods::ctrlModifier));
    expected[5] = 0;
    EXPECT_TRUE (wireShows (expected)) << "Ctrl again gives back the value before";

    // Without a drag there is no value to send. The output is read directly, since a frame from
    // before the click would look the same.
    window.click (centreOf (40), left.withFlags (Mods::altModifier));
    EXPECT_TRUE (view->cells[39]->selected);
    EXPECT_TRUE (view->selection.contains (view->cells[39]));
    EXPECT_EQ (universe->getOutputValue (40), 0) << "Alt selects without a value";

    // Channel 40 is selected too, but its output is already 0, so only 11 to 14 and 30 fall to 0
    // in the frame.
    window.click (centreOf (50));
    for (int ch : { 11, 12, 13, 14, 30 })
        expected[(size_t) ch] = 0;
    expected[50] = 255;
    EXPECT_TRUE (wireShows (expected)) << "a plain click clears every earlier cell";

    // Calls the handler directly, so the test doesn't depend on keyboard focus. A false result
    // tells JUCE that the key wasn't used up and may go to other handlers.
    auto press = [&] (int key, Mods mods = {})
    {
        EXPECT_FALSE (view->keyPressed (KeyPress (key, mods, 0), view.get())) << "the key goes on";
    };
    press (KeyPress::rightKey);
    expected[50] = 0;
    expected[51] = 255;
    EXPECT_TRUE (wireShows (expected)) << "Right moves to 51";
    press (KeyPress::rightKey, Mods::shiftModifier);
    expected[52] = 255;
    EXPECT_TRUE (wireShows (expected)) << "Shift+Right extends to 52";
    press (KeyPress::leftKey);
    expected[52] = 0;
    EXPECT_TRUE (wireShows (expected)) << "Left back to 51 alone";
}

// Without an interface a click selects and shows the testing value 1, sends
// nothing, and the right button opens no menu.
TEST_F (DMXTesterWindowTest, WithoutAnInterfaceAClickOnlySelects)
{
    window.click (centreOf (3));
    std::array<uint8, 513> expected {};
    expected[3] = 255;
    ASSERT_TRUE (wireShows (expected));

    view->interfaceChooser.setSelectedId (-1, sendNotificationSync);
    EXPECT_EQ (view->getInterface(), nullptr);
    EXPECT_EQ (engine.dmxTesterInterface->targetContainer.get(), nullptr) << "the choice goes to the setting";
    EXPECT_FALSE (universe->channelTestingMode->boolValue());
    // The universe goes on sending after the view has let go, so without the zeroing channel 3
    // would stay at 255 on the wire.
    expected[3] = 0;
    EXPECT_TRUE (wireShows (expected)) << "letting go zeroes the selection first";

    window.click (centreOf (8));
    EXPECT_TRUE (view->cells[7]->selected);
    EXPECT_FLOAT_EQ (view->cells[7]->value, 1.0f);
    EXPECT_EQ (universe->getOutputValue (8), 0);

    window.click (centreOf (8), Mods::rightButtonModifier);
    // A menu may open only once messages run, so it gets time to appear; dismissAllActiveMenus
    // returns true if one was open.
    pumpMessagesFor (50);
    EXPECT_FALSE (PopupMenu::dismissAllActiveMenus());
}

// The cell menu: one "Create fixture" entry per type, the fixture lists for
// the patch entries; creating on cell 5 patches the new fixture there in one
// undo step, the cell paints patched, and the saved project holds the patch.
TEST_F (DMXTesterWindowTest, CellMenuCreatesAFixturePatchedAtTheCell)
{
    // The view is now wider than the 390 px window, but the cell of channel 5 covers x 200 to 250
    // and can still be clicked.
    view->setBounds (0, 0, 16 * 50 + 6, 400);   // 50 px cells: room to read the background
    auto* types = FixtureTypeManager::getInstance();
    auto* fixtures = FixtureManager::getInstance();
    FixtureType* channelType = nullptr;
    for (auto* t : types->items)
        if (t->niceName == "Channel")
            channelType = t;
    // The project may lack this type, and the menu offers the types it finds, so one is added when
    // needed.
    if (channelType == nullptr)
    {
        channelType = types->addItem (nullptr, var(), false);
        channelType->setNiceName ("Channel");
    }
    const int fixturesBefore = fixtures->items.size();

    window.click (centreOf (5), Mods::rightButtonModifier);
    EXPECT_TRUE (pumpUntil ([] { return PopupMenu::dismissAllActiveMenus(); })) << "the right button opens the menu";

    auto entriesOf = [] (const PopupMenu& menu, const String& sub)
    {
        StringArray names;
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == sub && it.getItem().subMenu != nullptr)
                for (PopupMenu::MenuItemIterator s (*it.getItem().subMenu); s.next();)
                    names.add (s.getItem().text);
        return names;
    };
    auto actionOf = [] (const PopupMenu& menu, const String& sub, const String& entry) -> std::function<void()>
    {
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == sub && it.getItem().subMenu != nullptr)
                for (PopupMenu::MenuItemIterator s (*it.getItem().subMenu); s.next();)
                    if (s.getItem().text == entry)
                        return s.getItem().action;
        return {};
    };

    auto menu = view->createCellMenu (5);
    StringArray subs;
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        subs.add (it.getItem().text);
    EXPECT_EQ (subs, (StringArray { "Create fixture", "Add fixture patch", "Replace fixture patch" }));
    StringArray typeNames, fixtureNames;
    for (auto* t : types->items)
        typeNames.add (t->niceName);
    for (auto* f : fixtures->items)
        fixtureNames.add (f->niceName);
    EXPECT_EQ (entriesOf (menu, "Create fixture"), typeNames);
    EXPECT_EQ (entriesOf (menu, "Add fixture patch"), fixtureNames);
    EXPECT_EQ (entriesOf (menu, "Replace fixture patch"), fixtureNames);

    auto create = actionOf (menu, "Create fixture", "Channel");
    // Calling an empty std::function would throw, so a missing entry must stop the test here.
    ASSERT_TRUE (create != nullptr);
    create();
    ASSERT_EQ (fixtures->items.size(), fixturesBefore + 1);
    auto* fixture = fixtures->items.getLast();
    ASSERT_EQ (fixture->patchs.items.size(), 1);
    auto* patch = fixture->patchs.items[0];
    EXPECT_EQ (patch->targetInterface->targetContainer.get(), universe);
    EXPECT_EQ (patch->address->intValue(), 5);
    EXPECT_EQ (fixture->devTypeParam->targetContainer.get(), channelType);
    // The table is indexed by channel number and may be refreshed some time after the patch is
    // made, so it is polled.
    EXPECT_TRUE (pumpUntil ([&] { return universe->channelToFixturePatch[5] == patch; }));

    auto* cell = view->cells[4];
    // Moves the pointer to the window's lower left corner, so that hover drawing on the cell can't
    // colour the sample.
    window.move ({ 1, 399 });
    cell->repaint();
    const Image shot = cell->createComponentSnapshot (cell->getLocalBounds(), false, 1.0f);
    // The sample lies 5 px from the right edge at half height, x 45 and y 25 in a 50 px cell, away
    // from the centred number. The patched grey is about 70.8 of 255 and the unpatched one about
    // 24.3, so a tolerance of 1.5 can't confuse them.
    const auto grey = shot.getPixelAt (cell->getWidth() - 5, cell->getHeight() / 2);
    EXPECT_NEAR (grey.getRed(), 0.2777778 * 255, 1.5) << "the patched grey";
    EXPECT_EQ (grey.getRed(), grey.getBlue());
    const auto unpatched = view->cells[5]->createComponentSnapshot (cell->getLocalBounds(), false, 1.0f)
                               .getPixelAt (cell->getWidth() - 5, cell->getHeight() / 2);
    EXPECT_NEAR (unpatched.getRed(), 0.0952381 * 255, 1.5);

    // The name is copied because loading replaces the project's objects; the test doesn't use
    // universe again after loadDocument.
    const String universeName = universe->niceName;
    const File f = folder.getChildFile ("tester.vesk");
    // The file is written while the patch exists and testing is on. The undo below takes the patch
    // out of memory only, so finding it after the load proves that it came from the file.
    ASSERT_TRUE (engine.saveDocument (f).wasOk());
    const String saved = f.loadFileAsString();
    EXPECT_FALSE (saved.contains ("Channel Testing Mode")) << "the test mode is never saved";

    ASSERT_TRUE (UndoMaster::getInstance()->undo());
    EXPECT_EQ (fixtures->items.size(), fixturesBefore) << "one undo takes the whole creation back";
    EXPECT_TRUE (pumpUntil ([&] { return universe->channelToFixturePatch[5] == nullptr; }));

    ASSERT_TRUE (engine.loadDocument (f).wasOk());
    pumpMessagesFor (50);
    ASSERT_EQ (fixtures->items.size(), fixturesBefore + 1);
    auto* loaded = fixtures->items.getLast()->patchs.items.getFirst();
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->address->intValue(), 5);
    auto* loadedUniverse = dynamic_cast<DMXInterface*> (loaded->targetInterface->targetContainer.get());
    ASSERT_NE (loadedUniverse, nullptr);
    EXPECT_EQ (loadedUniverse->niceName, universeName);
    EXPECT_EQ (view->getInterface(), loadedUniverse) << "the loaded setting brings the tester back";
    EXPECT_TRUE (loadedUniverse->channelTestingMode->boolValue());
}

// At the default layout's 30 px cells, a patched cell's first channel holds
// three texts: the fixture's ID, the channel number and the channel type's
// name. Each has a band of its own, and what each band says fits it.
TEST_F (DMXTesterWindowTest, ThirtyPixelCellsKeepTheFixtureIdNumberAndTypeApart)
{
    view->setBounds (0, 0, 16 * 30 + 6, 400);
    auto* type = FixtureTypeManager::getInstance()->addItem (nullptr, var(), false);
    for (int i = 0; i < 2; ++i)
    {
        auto* channel = type->chansManager.addItem (nullptr, var(), false);
        channel->channelType->setTargetContainer (ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Dimmer", "Intensity"));
    }
    type->chansManager.numberChannels();
    auto* fixture = FixtureManager::getInstance()->addItem (nullptr, var(), false);
    fixture->devTypeParam->setTargetContainer (type);
    fixture->id->setValue (128);
    auto* patch = fixture->patchs.addItem (nullptr, var(), false);
    patch->targetInterface->setTargetContainer (universe);
    patch->address->setValue (100);
    ASSERT_TRUE (pumpUntil ([&] { return universe->channelToFixturePatch[100] == patch; }));

    auto* cell = view->cells[99];
    ASSERT_EQ (cell->getWidth(), 30);
    ASSERT_EQ (cell->getHeight(), 30);
    // The screen follows the patch made while the tester watches: the cell
    // turns the patched grey without being pointed at.
    EXPECT_TRUE (pumpUntil ([&]
    {
        // Reads real screen pixels, because a snapshot would paint the cell afresh and hide a
        // missing repaint. Channel 100 is in row 6, at y 200 to 230 with the header counted, so it
        // is in view without scrolling. An invalid image counts as not yet, and 0.2777778 × 255
        // rounds to 71, so 69 to 73 pass.
        const auto shown = grabScreenArea (cell->getScreenBounds());
        return shown.isValid() && std::abs (shown.getPixelAt (4, 15).getRed() - (int) std::lround (0.2777778 * 255)) <= 2;
    }, 10000)) << "the cell still shows no patch";
    const auto places = cell->getTextPlaces (true, true);
    const auto inner = cell->getLocalBounds().toFloat();
    for (auto r : { places.fixture, places.number, places.type })
    {
        EXPECT_FALSE (r.isEmpty());
        EXPECT_TRUE (inner.contains (r)) << r.toString();
    }
    EXPECT_FALSE (places.fixture.intersects (places.number)) << places.fixture.toString() << " / " << places.number.toString();
    EXPECT_FALSE (places.type.intersects (places.number)) << places.type.toString() << " / " << places.number.toString();
    EXPECT_FALSE (places.fixture.intersects (places.type));
    EXPECT_LE (places.numberFont, places.number.getHeight());
    EXPECT_LE (places.labelFont, places.fixture.getHeight());
    EXPECT_GE (places.labelFont, 8.0f) << "still readable";
    EXPECT_LE (Font (places.numberFont).getStringWidthFloat ("100"), places.number.getWidth());
    EXPECT_LE (Font (places.labelFont).getStringWidthFloat ("128"), places.fixture.getWidth());

    // The cell draws in those bands: its picture has three separate runs of
    // text rows (ID, number, type), with no text row joining two of them.
    const auto picture = cell->createComponentSnapshot (cell->getLocalBounds(), false, 1.0f);
    // A row counts as text if one pixel is brighter than 0.55, well above the patched grey of
    // 0.28; 3 px at each side are left out so that edge drawing doesn't count. A run is counted at
    // its first row, so two bands with no dark row between them would give 2 and not 3.
    int runs = 0;
    bool inRun = false;
    for (int y = 0; y < picture.getHeight(); ++y)
    {
        bool text = false;
        for (int x = 3; x < picture.getWidth() - 3; ++x)
            text = text || picture.getPixelAt (x, y).getBrightness() > 0.55f;
        runs += text && ! inRun ? 1 : 0;
        inRun = text;
    }
    EXPECT_EQ (runs, 3);
    // A cell without a patch keeps its number alone in the middle.
    EXPECT_EQ (view->cells[199]->getTextPlaces (false, false).number, view->cells[199]->getLocalBounds().toFloat());
}
