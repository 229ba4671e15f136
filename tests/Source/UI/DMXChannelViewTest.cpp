/*
 * Checks a DMXChannelView without a window: its layout, chooser, selection and cell menu, and how
 * it takes hold of an interface and lets it go. The tests steer the view through the engine's
 * dmxTesterInterface setting or through the chooser, then read the result from the cells, the
 * interface's output and its channelTestingMode flag. Channel numbers start at 1 and cell indices
 * at 0, so channel 12 is cells[11]. Where the view follows by timer or message, a test pumps the
 * message loop before it looks.
 */
#include "Source/LVEngineFixture.h"
#include "UI/DMXChannelView.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "Definitions/Fixture/FixtureManager.h"

using namespace juce;
using namespace lumivar::test;

namespace
{

// Puts an OSC interface between the two DMX ones, so that an index in the whole list differs from
// a count of DMX interfaces. If these three are the whole list, b has index 2 although it is the
// second DMX interface.
struct DMXTesterTest : public ConsoleEngineTest
{
    void SetUp() override
    {
        ConsoleEngineTest::SetUp();
        interfaces = InterfaceManager::getInstance();
        a = addDMX ("Universe A");
        interfaces->addItem (new OSCInterface(), var(), false);
        b = addDMX ("Universe B");
    }

    DMXInterface* addDMX (const String& name)
    {
        auto* d = dynamic_cast<DMXInterface*> (interfaces->addItem (new DMXInterface(), var(), false));
        d->setNiceName (name);
        return d;
    }

    InterfaceManager* interfaces = nullptr;
    DMXInterface* a = nullptr;
    DMXInterface* b = nullptr;
};

} // namespace

// The layout at a wide and a narrow size: a header of min(H, 20), the
// chooser and the slider in it, then 16 cells a row of (W - 6) / 16.
TEST_F (DMXTesterTest, CellsAndHeaderFollowTheWidth)
{
    DMXChannelView view;
    engine.dmxTesterInterface->setTargetContainer (a);
    // The slider exists only while an interface is watched, so the target is set first and the
    // pointer is checked before the lines below use it.
    ASSERT_NE (view.testingValueSlider, nullptr);
    EXPECT_TRUE (view.testingValueSlider->useCustomFGColor);
    EXPECT_EQ (view.testingValueSlider->customFGColor, Colour::fromFloatRGBA (0, 127.0f / 255.0f, 0, 1));

    struct Case { int w, h, s; Rectangle<int> chooser, slider; };
    // At 406 wide a cell is (406 - 6) / 16 = 25, so cell 511, in column 15 of row 31, starts at
    // 375, 775 and the area is 32 × 25 = 800 high. At 100 wide, 94 / 16 truncates to 5, and a
    // height of 12 goes wholly to the header, which leaves the viewport 0 high.
    for (auto c : { Case { 406, 300, 25, { 2, 2, 146, 16 }, { 159, 1, 148, 18 } },
                    Case { 100, 12, 5, { 2, 2, 96, 8 }, { 101, 1, 0, 10 } } })
    {
        SCOPED_TRACE (c.w);
        view.setSize (c.w, c.h);
        EXPECT_EQ (view.interfaceChooser.getBounds(), c.chooser);
        EXPECT_EQ (view.testingValueSlider->getBounds(), c.slider);
        EXPECT_EQ (view.cells[0]->getBounds(), Rectangle<int> (0, 0, c.s, c.s));
        EXPECT_EQ (view.cells[17]->getBounds(), Rectangle<int> (c.s, c.s, c.s, c.s));
        EXPECT_EQ (view.cells[511]->getBounds(), Rectangle<int> (15 * c.s, 31 * c.s, c.s, c.s));
        EXPECT_EQ (view.cellArea.getBounds(), Rectangle<int> (0, 0, c.w - 10, 32 * c.s));
        EXPECT_EQ (view.viewport.getBounds(), Rectangle<int> (0, std::min (c.h, 20), c.w, c.h - std::min (c.h, 20)));
    }
}

// An Alt-drag moves one value per cell height; the pixels round half to even.
TEST (DMXTesterDrag, ValueRisesOnePerCellHeightDraggedUp)
{
    struct Case { float atDown, dragDown; int h; float expected; };
    // The result is atDown minus the rounded pixels over h, held to 0..1: -12.5 rounds to -12 and
    // gives 12 / 25 = 0.48, -13.5 rounds to -14 and gives 0.56, and 0.9 + 100 / 25 stops at 1. A
    // height of 0 returns the starting value instead of dividing.
    for (auto c : { Case { 0, -12, 24, 0.5f }, Case { 0, -12.5f, 25, 0.48f }, Case { 0, -13.5f, 25, 0.56f },
                    Case { 0.9f, -100, 25, 1 }, Case { 0.5f, 12, 24, 0 }, Case { 0.25f, 0, 24, 0.25f },
                    Case { 0.7f, 30, 0, 0.7f } })
        EXPECT_FLOAT_EQ (DMXChannelItem::dragValue (c.atDown, c.dragDown, c.h), c.expected) << c.dragDown << " / " << c.h;
}

// The chooser lists the DMX interfaces by their index in the whole list, and
// follows the setting both ways.
TEST_F (DMXTesterTest, ChooserAndSettingFollowEachOther)
{
    DMXChannelView view;
    auto& box = view.interfaceChooser;
    EXPECT_EQ (box.getTextWhenNothingSelected(), "Select a DMX interface");
    EXPECT_EQ (box.getTextWhenNoChoicesAvailable(), "No DMX Interface");
    // An item's ID is its list index plus 1, because 0 is what a ComboBox reports when nothing is
    // selected; the entry for no interface takes -1.
    const int ia = interfaces->items.indexOf (a), ib = interfaces->items.indexOf (b);
    ASSERT_EQ (box.getNumItems(), 3);
    EXPECT_EQ (box.getItemText (0), "No DMX Interface selected");
    EXPECT_EQ (box.getItemId (0), -1);
    EXPECT_EQ (box.getItemText (1), "Universe A");
    EXPECT_EQ (box.getItemId (1), ia + 1);
    EXPECT_EQ (box.getItemText (2), "Universe B");
    EXPECT_EQ (box.getItemId (2), ib + 1);
    EXPECT_EQ (box.getSelectedId(), 0);

    // The synchronous notification runs the chooser's handler inside this call, so the setting can
    // be read on the next line without pumping messages.
    box.setSelectedId (ib + 1, sendNotificationSync);
    EXPECT_EQ (engine.dmxTesterInterface->targetContainer.get(), b);
    EXPECT_EQ (view.getInterface(), b);
    EXPECT_TRUE (b->channelTestingMode->boolValue());

    // Changing the setting must also switch testing off on the interface being left, or b would
    // stay in test mode with no view on it.
    engine.dmxTesterInterface->setTargetContainer (a);
    EXPECT_EQ (view.getInterface(), a);
    EXPECT_EQ (box.getSelectedId(), ia + 1);
    EXPECT_FALSE (b->channelTestingMode->boolValue());
    EXPECT_TRUE (a->channelTestingMode->boolValue());
    EXPECT_FLOAT_EQ (view.getTestingValue(), 1.0f);
    a->channelTestingFlashValue->setValue (0.25f);
    EXPECT_FLOAT_EQ (view.getTestingValue(), 0.25f);
}

// Two testers on one interface: closing one leaves the interface testing.
TEST_F (DMXTesterTest, TestingStaysOnWhileAnyTesterWatches)
{
    engine.dmxTesterInterface->setTargetContainer (a);
    auto first = std::make_unique<DMXChannelView>();
    auto second = std::make_unique<DMXChannelView>();
    ASSERT_EQ (first->getInterface(), a);
    ASSERT_EQ (second->getInterface(), a);
    EXPECT_TRUE (DMXChannelView::isWatched (a));

    first.reset();
    EXPECT_TRUE (a->channelTestingMode->boolValue());
    second.reset();
    EXPECT_FALSE (a->channelTestingMode->boolValue());
    EXPECT_FALSE (DMXChannelView::isWatched (a));
}

// Only the watched interface's removal drops it; the cells then read 0.
TEST_F (DMXTesterTest, RemovingAnotherInterfaceKeepsTheWatchedOne)
{
    DMXChannelView view;
    engine.dmxTesterInterface->setTargetContainer (a);
    // Channel 7 is cells[6]; reading the output now gives that cell a non-zero value, so the 0
    // expected at the end shows a real reset.
    a->sendDMXValue (7, 200);
    view.refreshFromOutput();

    interfaces->removeItem (b, false);
    pumpMessagesFor (120);
    EXPECT_EQ (view.getInterface(), a);
    EXPECT_EQ (view.interfaceChooser.getNumItems(), 2);
    EXPECT_EQ (view.interfaceChooser.getText(), "Universe A");

    interfaces->removeItem (a, false);
    pumpMessagesFor (120);
    EXPECT_EQ (view.getInterface(), nullptr);
    EXPECT_EQ (view.testingValueSlider, nullptr);
    EXPECT_FLOAT_EQ (view.cells[6]->value, 0.0f);
    EXPECT_EQ (view.interfaceChooser.getNumItems(), 1);
    EXPECT_EQ (view.interfaceChooser.getSelectedId(), 0);
}

// The cells show the interface's output, written by anyone (here straight to
// the interface, as the engine does), once the refresh reads it; a click's
// value is v × 255 truncated.
TEST_F (DMXTesterTest, CellsShowTheLiveOutputAndSendTruncatedValues)
{
    DMXChannelView view;
    engine.dmxTesterInterface->setTargetContainer (a);
    a->sendDMXValue (12, 51);
    EXPECT_TRUE (pumpUntil ([&] { return view.cells[11]->value == 51.0f / 255.0f; }, 2000)) << "the timer reads it";

    a->channelTestingFlashValue->setValue (0.5f);
    // The range is in cell indices with both ends included, so 2 to 4 is channels 3 to 5, and 0.5
    // × 255 = 127.5 is sent as 127.
    view.selectRange (2, 4);
    for (int ch : { 3, 4, 5 })
        EXPECT_EQ (a->getOutputValue (ch), 127) << ch;
    // The ends may come in either order and lie outside the grid: 3 to -5 becomes cells 0 to 3,
    // which are channels 1 to 4, and channel 5 keeps its value.
    view.deselectRange (3, -5);
    for (int ch : { 1, 2, 3, 4 })
        EXPECT_EQ (a->getOutputValue (ch), 0) << ch;
    EXPECT_EQ (a->getOutputValue (5), 127);
    view.clearSelection();
    EXPECT_EQ (a->getOutputValue (5), 0);
    EXPECT_TRUE (view.selection.isEmpty());
}

// The engine's clear lets the tester go (the interfaces go with the
// project), the setting's later choice brings it back.
TEST_F (DMXTesterTest, ClearingTheProjectDetachesTheTester)
{
    DMXChannelView view;
    engine.dmxTesterInterface->setTargetContainer (a);
    ASSERT_EQ (view.getInterface(), a);
    engine.clear();
    pumpMessagesFor (50);
    EXPECT_EQ (view.getInterface(), nullptr);
    auto* c = addDMX ("Universe C");
    engine.dmxTesterInterface->setTargetContainer (c);
    EXPECT_EQ (view.getInterface(), c);
}

// "Add fixture patch" and "Replace fixture patch" on a cell: each one undo
// step, the replaced patches coming back with their places.
TEST_F (DMXTesterTest, PatchEntriesOfTheCellMenuUndoInOneStep)
{
    DMXChannelView view;
    engine.dmxTesterInterface->setTargetContainer (a);
    auto* fixture = FixtureManager::getInstance()->addItem (nullptr, var(), false);
    for (int address : { 100, 200 })
    {
        auto* p = fixture->patchs.addItem (nullptr, var(), false);
        p->targetInterface->setTargetContainer (b);
        p->address->setValue (address);
    }
    // Lists the patches in their stored order, so a patch that comes back at another place changes
    // the string.
    auto addresses = [&]
    {
        StringArray list;
        for (auto* p : fixture->patchs.items)
        {
            auto* target = p->targetInterface->targetContainer.get();
            list.add ((target != nullptr ? target->niceName : String ("none")) + "@" + String (p->address->intValue()));
        }
        return list.joinIntoString (" ");
    };
    // Builds the menu for channel 9 anew on each call and runs the entry's action directly, with
    // no menu on screen.
    auto run = [&] (const String& sub)
    {
        const auto menu = view.createCellMenu (9);
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == sub)
                for (PopupMenu::MenuItemIterator e (*it.getItem().subMenu); e.next();)
                    if (e.getItem().text == fixture->niceName)
                        e.getItem().action();
    };
    auto* um = UndoMaster::getInstance();

    run ("Add fixture patch");
    EXPECT_EQ (addresses(), "Universe B@100 Universe B@200 Universe A@9");
    ASSERT_TRUE (um->undo());
    EXPECT_EQ (addresses(), "Universe B@100 Universe B@200");

    run ("Replace fixture patch");
    EXPECT_EQ (addresses(), "Universe A@9");
    ASSERT_TRUE (um->undo());
    EXPECT_EQ (addresses(), "Universe B@100 Universe B@200") << "the clear and the new patch are one step";
    ASSERT_TRUE (um->redo());
    EXPECT_EQ (addresses(), "Universe A@9");
}
