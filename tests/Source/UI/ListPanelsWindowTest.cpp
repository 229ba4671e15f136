/*
 * Drives the console's list panels in a test window, opened through "View" > "Lists", and checks
 * their texts, menus, item views, row order, search and background colours. One walk, a template
 * over the panel type, runs for eleven panels from a table; the other tests each study one panel.
 * Clicks, menus and view changes take effect through the message loop, so an action is mostly
 * followed by pumpUntil on the state it should lead to. The managers, settings and remote control
 * are singletons shared between tests, so tests clear or restore what they change.
 */
#include <thread>

#include "Source/LVEngineFixture.h"
#include "Source/UI/ListsMenuWindow.h"
#include "helpers/MessageLoop.h"
#include "helpers/FreePort.h"
#include "Definitions/Interface/InterfaceManagerUI.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterface.h"
#include "Definitions/Interface/interfaces/dmx/DMXInterfaceUI.h"
#include "Definitions/Interface/interfaces/osc/OSCInterface.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "Definitions/ChannelFamily/ChannelFamilyManagerUI.h"
#include "Definitions/FixtureType/FixtureTypeManagerUI.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Fixture/FixtureManagerUI.h"
#include "Definitions/Group/GroupManagerUI.h"
#include "Definitions/Preset/PresetManagerUI.h"
#include "Definitions/TimingPreset/TimingPresetManagerUI.h"
#include "Definitions/CurvePreset/CurvePresetManagerUI.h"
#include "Definitions/Cuelist/CuelistManagerUI.h"
#include "Definitions/Programmer/ProgrammerManagerUI.h"
#include "Definitions/Effect/EffectManagerUI.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::ListsMenuWindow;
using lumivar::test::listPanelDrawsInItsMiddle;
using lumivar::test::pumpUntil;

namespace
{
    /** A press and release of the given button at p (in the component), sent
        through the component's own window, wherever the panel floats. */
    void listPanelsTestClick (Component& c, Point<int> p, ModifierKeys mods)
    {
        auto* peer = c.getPeer();
        // ASSERT_NE needs a function returning void, and a failure leaves this helper alone: the
        // caller goes on and fails at its own next wait.
        ASSERT_NE (peer, nullptr);
        // The peer takes positions in its top-level component, not in c. With c at (20, 30) in the
        // window, p (150, 200) becomes (170, 230).
        const auto pos = peer->getComponent().getLocalPoint (&c, p).toFloat();
        const auto time = Time::currentTimeMillis();
        // The static modifiers start without a mouse button, so the press below is a change from
        // up to down.
        ModifierKeys::currentModifiers = mods.withoutMouseButtons();
        peer->handleMouseEvent (MouseInputSource::InputSourceType::mouse, pos, mods,
                                MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation, time);
        // The same position without the button flags is the release; coming 10 ms after the press,
        // it completes a click.
        peer->handleMouseEvent (MouseInputSource::InputSourceType::mouse, pos, mods.withoutMouseButtons(),
                                MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation, time + 10);
        // This state is shared by the whole process, so it must not reach the next click or test.
        ModifierKeys::currentModifiers = {};
    }

    // Walks the children depth first and appends to items without clearing it, so the entries keep
    // the order of the child components.
    void listPanelsTestCollectMenuItems (Component& c, Array<Component*>& items)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* h = child->getAccessibilityHandler(); h != nullptr && h->getRole() == AccessibilityRole::menuItem)
                items.add (child);
            listPanelsTestCollectMenuItems (*child, items);
        }
    }

    /** The entries of the pop-up menu on screen, by their accessible items. */
    Array<Component*> listPanelsTestOpenMenuItems()
    {
        // The array does not own the components. They go with their menu, so the pointers must not
        // be used once it has closed. No open menu gives an empty array.
        Array<Component*> items;
        auto& desktop = Desktop::getInstance();
        // A pop-up menu is a desktop window of its own, not a child of the panel, so the search
        // goes over the desktop's components.
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->isShowing())
                if (auto* h = c->getAccessibilityHandler(); h != nullptr && h->getRole() == AccessibilityRole::popupMenu)
                    listPanelsTestCollectMenuItems (*c, items);
        return items;
    }

    // Takes items found by listPanelsTestCollectMenuItems: that keeps only components with an
    // accessibility handler, so none is checked for here.
    StringArray listPanelsTestTitles (const Array<Component*>& items)
    {
        StringArray titles;
        for (auto* c : items)
            titles.add (c->getAccessibilityHandler()->getTitle());
        return titles;
    }

    // What one panel is expected to show. The table fills it by position, so the order of the
    // members matters.
    struct ListPanelsTestCase
    {
        // Both the entry's text under "Lists" and the panel's contentName.
        String name;
        StringArray menu;        // what a right click in the empty list offers
        // Empty when the panel draws nothing in an empty list, as for "Interfaces".
        String emptyText;
        bool searchField;
        bool enableToggle;
        bool renameByDoubleClick;
    };

    /** Opens the panel from "View" > "Lists" on an empty list, then walks it
        through its first item: chosen from the right-click menu, one undo step,
        its view's header, and its removal through the remove button. */
    template <class Panel>
    void listPanelsTestCheck (ListsMenuWindow& w, const ListPanelsTestCase& c)
    {
        // The same lines run for every panel, so the trace tells which one a failure belongs to.
        SCOPED_TRACE (c.name.toStdString());
        const int entry = w.listsEntry (c.name);
        // listsEntry returns 0 for a missing entry.
        ASSERT_GT (entry, 0);
        // The 2 is the index of the "View" menu, as in listsEntry.
        w.content.menuItemSelected (entry, 2);

        Panel* panel = nullptr;
        // The lambda sets panel on each poll, so it is not null once the assertion has passed.
        ASSERT_TRUE (pumpUntil ([&] { return (panel = w.openContent<Panel>()) != nullptr && panel->isShowing(); }));
        // Items left in the shared manager would hide the empty-list text and upset the counts
        // below.
        panel->manager->clear();
        ASSERT_TRUE (pumpUntil ([&] { return panel->getItemViewsCopy().isEmpty(); }));
        // The height settles which pixels listPanelDrawsInItsMiddle reads: with 400 the middle is
        // 200, so rows 190 to 210.
        panel->setSize (jmax (300, panel->getWidth()), 400);

        EXPECT_EQ (panel->contentName, c.name);
        EXPECT_EQ (panel->emptyText, c.emptyText);
        EXPECT_EQ (panel->searchField != nullptr, c.searchField);
        if (panel->searchField != nullptr)
        {
            EXPECT_TRUE (panel->searchField->isShowing());
        }
        // Works both ways: a panel without a text must show nothing but its background there.
        EXPECT_EQ (listPanelDrawsInItsMiddle (*panel), c.emptyText.isNotEmpty()) << "the empty-list text";

        // A right click on the empty list offers the kind's entries.
        listPanelsTestClick (*panel, panel->getLocalBounds().getCentre(), ModifierKeys::rightButtonModifier);
        Array<Component*> items;
        // Each poll collects the items anew, so the array holds those of the menu now open.
        ASSERT_TRUE (pumpUntil ([&] { return ! (items = listPanelsTestOpenMenuItems()).isEmpty(); }));
        EXPECT_EQ (listPanelsTestTitles (items), c.menu);

        // Choosing the first adds one item, undone in one step.
        items.getFirst()->getAccessibilityHandler()->getActions().invoke (AccessibilityActionType::press);
        ASSERT_TRUE (pumpUntil ([&] { return panel->manager->getNumItems() == 1 && panel->getItemViewsCopy().size() == 1; }));
        // A true result says only that something was undone; the empty list waited for next shows
        // that it was the adding.
        ASSERT_TRUE (UndoMaster::getInstance()->undo());
        ASSERT_TRUE (pumpUntil ([&] { return panel->manager->getNumItems() == 0 && panel->getItemViewsCopy().isEmpty(); }));

        // The add button opens the factory's menu where the kind has one, else adds one item at once.
        panel->addItemButton->triggerClick();
        // The number of menu entries decides the case: "Interfaces" has three (DMX, OSC, MIDI) and
        // gets a menu, the other panels have one and add at once.
        if (c.menu.size() > 1)
        {
            ASSERT_TRUE (pumpUntil ([&] { return ! (items = listPanelsTestOpenMenuItems()).isEmpty(); }));
            EXPECT_EQ (listPanelsTestTitles (items), c.menu);
            PopupMenu::dismissAllActiveMenus();
            ASSERT_TRUE (pumpUntil ([&] { return listPanelsTestOpenMenuItems().isEmpty(); }));
            // The menu's callback comes after it closed: looked at once it ran.
            ASSERT_TRUE (lumivar::test::drainMessages());
            EXPECT_EQ (panel->manager->getNumItems(), 0);
            // The dismissed menu added nothing, so an item is added here: both branches end with
            // one item for the checks that follow.
            panel->manager->addItem (nullptr, var(), false);
        }
        else
        {
            // Looked at once the item's view stands and what the click posted has run.
            ASSERT_TRUE (pumpUntil ([&] { return panel->manager->getNumItems() == 1; }));
            ASSERT_TRUE (pumpUntil ([&] { return panel->getItemViewsCopy().size() == 1; }));
            ASSERT_TRUE (lumivar::test::drainMessages());
            EXPECT_TRUE (listPanelsTestOpenMenuItems().isEmpty());
        }
        // Waits for the animation too, so that the snapshot finds the view at its final place and
        // size.
        ASSERT_TRUE (pumpUntil ([&] { return panel->getItemViewsCopy().size() == 1 && ! panel->itemAnimator.isAnimating(); }));
        // Needs the single item view to end above the pixel rows read in the middle of the panel.
        EXPECT_FALSE (listPanelDrawsInItsMiddle (*panel)) << "no empty-list text beside an item";

        // The view's header.
        auto* view = panel->getItemViewsCopy().getFirst();
        auto* item = panel->manager->getItemAt (0);
        EXPECT_EQ (view->itemLabel.getText(), item->niceName);
        EXPECT_EQ (view->enableButton != nullptr, c.enableToggle);
        EXPECT_EQ (view->itemLabel.isEditableOnDoubleClick(), c.renameByDoubleClick);
        EXPECT_TRUE (view->cornerResizer == nullptr && view->edgeResizer == nullptr) << "no resize handle";
        ASSERT_NE (view->removeButton, nullptr);

        // The remove button asks first; removing the last item brings the text back.
        ItemRemovalConfirmation::Question asked;
        // Takes the place of the question on screen: it records what was asked and answers yes
        // within the same call.
        ItemRemovalConfirmation::setAsker ([&] (const ItemRemovalConfirmation::Question& q, std::function<void (bool)> answer)
        {
            asked = q;
            answer (true);
        });
        // Copied now, because the item is gone by the time the question's title is checked.
        const String name = item->niceName;
        view->removeButton->triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return panel->manager->getNumItems() == 0 && panel->getItemViewsCopy().isEmpty(); }));
        ItemRemovalConfirmation::setAsker ({});
        // Also shows that the question was asked at all, since asked is filled only by the asker.
        EXPECT_EQ (asked.title, "Delete " + name);
        panel->repaint();
        EXPECT_EQ (listPanelDrawsInItsMiddle (*panel), c.emptyText.isNotEmpty()) << "the empty-list text again";
    }

    // A table cannot hold a type, so each row carries a pointer to the check made for its panel
    // class; these functions all share one signature.
    struct ListPanelsTestRow
    {
        ListPanelsTestCase c;
        void (*check) (ListsMenuWindow&, const ListPanelsTestCase&);
    };

    /** The window of the console with confirmations asked for removals. */
    struct ListPanelsTestWindow : ListsMenuWindow
    {
        ListPanelsTestWindow()
        {
            // The setting belongs to the shared GlobalSettings, so its value is kept here and put
            // back by the destructor.
            auto* gs = GlobalSettings::getInstance();
            askBefore = gs->askBeforeRemovingItems->boolValue();
            gs->askBeforeRemovingItems->setValue (true);
        }

        ~ListPanelsTestWindow()
        {
            GlobalSettings::getInstance()->askBeforeRemovingItems->setValue (askBefore);
            // A check that stopped early can leave its menu open, and listPanelsTestOpenMenuItems
            // would find it in the next test.
            PopupMenu::dismissAllActiveMenus();
        }

        bool askBefore = false;
    };
}

// One window serves all rows, as openContent finds a panel by its class. A failed ASSERT ends only
// its own row's check; the loop goes on with the next.
TEST_F (ConsoleEngineTest, EveryListPanelShowsItsTextsMenuAndItemHeader)
{
    // The three flags are search field, enable toggle and rename by double click: "Fixtures" with
    // true, false, false has only the search field.
    const std::vector<ListPanelsTestRow> rows {
        { { "Interfaces", { "DMX", "OSC", "MIDI" }, "", false, true, true },
          &listPanelsTestCheck<InterfaceManagerUI> },
        { { "Channels config", { "Add new channel Family" },
            "Create here families of channels and channels you wanna use in the software.", false, false, true },
          &listPanelsTestCheck<ChannelFamilyManagerUI> },
        { { "Fixture Types", { "Add new Fixture type" }, "Set here what kind of Fixtures you wanna use.", false, false, true },
          &listPanelsTestCheck<FixtureTypeManagerUI> },
        { { "Fixtures", { "Add new Fixture" },
            "It's time to bring your Fixtures type to life, add new Fixtures here, set their type and patch them to begin to play with them",
            true, false, false },
          &listPanelsTestCheck<FixtureManagerUI> },
        { { "Groups", { "Add new Group" }, "Groups are re-usable selections of SubFixtures.", false, false, false },
          &listPanelsTestCheck<GroupManagerUI> },
        { { "Presets", { "Add new preset" }, "Create here your beautiful presets.", false, false, false },
          &listPanelsTestCheck<PresetManagerUI> },
        { { "Timing Presets", { "Add new TimingPreset" }, "Store here your beautiful delays and fade combination", false, false, false },
          &listPanelsTestCheck<TimingPresetManagerUI> },
        { { "Curve Presets", { "Add new CurvePreset" }, "Draw here curves you wanna use often", false, false, false },
          &listPanelsTestCheck<CurvePresetManagerUI> },
        { { "Cuelists", { "Add new Cuelist" }, "Add cuelists here", false, true, false },
          &listPanelsTestCheck<CuelistManagerUI> },
        { { "Programmers", { "Add new programmer" },
            "Programmers allow yo to have a direct control to data, and you can record their content in various targets (groups, presets, cuelists...)",
            false, true, false },
          &listPanelsTestCheck<ProgrammerManagerUI> },
        { { "Effects", { "Add new Effect" }, "Effects allows you add a curve to a value to change it over time", false, false, false },
          &listPanelsTestCheck<EffectManagerUI> },
    };

    ListPanelsTestWindow w;
    for (auto& row : rows)
        row.check (w, row.c);
}

namespace
{
    // Opens a panel for the tests that look at just one. It returns a value, so it cannot use
    // ASSERT; callers check for null, which means that no panel of this class opened.
    template <class Panel>
    Panel* listPanelsTestShow (ListsMenuWindow& w, const String& name)
    {
        w.content.menuItemSelected (w.listsEntry (name), 2);
        Panel* panel = nullptr;
        pumpUntil ([&] { return (panel = w.openContent<Panel>()) != nullptr && panel->isShowing(); });
        if (panel != nullptr)
            panel->setSize (jmax (300, panel->getWidth()), 400);
        return panel;
    }

    /** The names of the rows shown, top to bottom. */
    StringArray listPanelsTestShownNames (FixtureManagerUI& panel)
    {
        StringArray names;
        // Hidden views are left out, so a searched list gives just its matches, in the order of
        // the view array.
        for (auto* v : panel.getItemViewsCopy())
            if (v->isVisible())
                names.add (v->itemLabel.getText());
        return names;
    }
}

// The rows must follow the ID as a number and the search must cover the whole nice name, made of
// ID and user name, such as "5 - Wash".
TEST_F (ConsoleEngineTest, FixturesListInIdOrderAndFindByNiceName)
{
    ListsMenuWindow w;
    auto* fixtures = FixtureManager::getInstance();
    auto* panel = listPanelsTestShow<FixtureManagerUI> (w, "Fixtures");
    ASSERT_NE (panel, nullptr);

    // Added as 5, 2, 9 so that the order of adding differs from the expected 2, 5, 9.
    for (auto [id, name] : { std::pair { 5, "Wash" }, std::pair { 2, "Beam" }, std::pair { 9, "Spot" } })
    {
        auto* f = fixtures->addItem (nullptr, var(), false);
        // Set after the adding, so the list has to sort again when an ID changes, not only when an
        // item comes in.
        f->id->setValue (id);
        f->userName->setValue (name);
    }
    EXPECT_TRUE (pumpUntil ([&] { return listPanelsTestShownNames (*panel) == StringArray { "2 - Beam", "5 - Wash", "9 - Spot" }; }))
        << listPanelsTestShownNames (*panel).joinIntoString (", ");

    // A renumbering moves the row at once.
    fixtures->getItemAt (0)->id->setValue (12);
    // The first item was "2 - Beam". As 12 it goes behind 9; compared as text, "12" would have
    // come before "5".
    EXPECT_TRUE (pumpUntil ([&] { return listPanelsTestShownNames (*panel) == StringArray { "5 - Wash", "9 - Spot", "12 - Beam" }; }))
        << listPanelsTestShownNames (*panel).joinIntoString (", ");

    // The search keeps the rows whose nice name holds the text, ignoring case.
    const std::pair<const char*, StringArray> searches[] {
        { "12", { "12 - Beam" } },
        { "SPOT", { "9 - Spot" } },
        { "a", { "5 - Wash", "12 - Beam" } },
        { "zz", {} },
        { "", { "5 - Wash", "9 - Spot", "12 - Beam" } },
    };
    // The searches run one after the other in the same field: "12" matches by the ID, "a" finds
    // Wash and Beam but not Spot, and the empty text must bring back the rows that "zz" hid.
    for (auto& [text, shown] : searches)
    {
        // The true sends the text-change message, which setting the text in code can otherwise
        // leave out.
        panel->searchField->setText (text, true);
        EXPECT_TRUE (pumpUntil ([&] { return listPanelsTestShownNames (*panel) == shown; }))
            << text << ": " << listPanelsTestShownNames (*panel).joinIntoString (", ");
    }
    // The fixture manager outlives the test, so its three fixtures are removed.
    fixtures->clear();
}

namespace
{
    // Expected row background of a DMX interface while its channelTestingMode is on; the grey
    // below is the default of every interface row.
    const Colour listPanelsTestPink { 0xFFB64B81 };
    const Colour listPanelsTestGrey { 0xFF363636 };

    // Null both when the item has no view and when its view is of another class; the test waits on
    // the first case.
    DMXInterfaceUI* listPanelsTestDMXView (InterfaceManagerUI& panel, DMXInterface* dmx)
    {
        return dynamic_cast<DMXInterfaceUI*> (panel.getUIForItem (dmx));
    }
}

TEST_F (ConsoleEngineTest, InterfacesShowTheirOwnViewsAndTheDMXTestingColour)
{
    EXPECT_EQ (DMXInterfaceUI::channelTestingBackground(), listPanelsTestPink);
    // The same pink from fractions: 0.71428573 comes to 182 (B6), 0.29411766 to 75 (4B) and
    // 0.5042017 to 129 (81).
    EXPECT_EQ (DMXInterfaceUI::channelTestingBackground(), Colour::fromFloatRGBA (0.71428573f, 0.29411766f, 0.5042017f, 1.0f));

    auto* interfaces = InterfaceManager::getInstance();
    // The view counts of 2 and 4 below hold only from an empty list.
    interfaces->clear();
    auto* dmx = dynamic_cast<DMXInterface*> (interfaces->addItem (new DMXInterface(), var(), false));
    auto* osc = interfaces->addItem (new OSCInterface(), var(), false);
    ASSERT_NE (dmx, nullptr);

    // Opened after the first two interfaces exist, so their views are made with the panel; the
    // next two test views added to an open one.
    ListsMenuWindow w;
    auto* panel = listPanelsTestShow<InterfaceManagerUI> (w, "Interfaces");
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->addItemLabel, "Add Item");
    ASSERT_EQ (panel->getItemViewsCopy().size(), 2);

    // Each interface's own view, also for one added after the panel opened.
    auto* midi = interfaces->addItem (new MIDIInterface(), var(), false);
    // A second DMX interface shows later that the colour follows each interface by itself.
    auto* dmx2 = dynamic_cast<DMXInterface*> (interfaces->addItem (new DMXInterface(), var(), false));
    ASSERT_TRUE (pumpUntil ([&] { return panel->getItemViewsCopy().size() == 4; }));
    EXPECT_NE (listPanelsTestDMXView (*panel, dmx), nullptr);
    EXPECT_NE (listPanelsTestDMXView (*panel, dmx2), nullptr);
    for (auto* plain : { osc, midi })
    {
        auto* view = panel->getUIForItem (plain);
        ASSERT_NE (view, nullptr);
        // OSC and MIDI must not get the DMX view, the only one here that changes its colour.
        EXPECT_EQ (dynamic_cast<DMXInterfaceUI*> (view), nullptr) << plain->niceName;
        EXPECT_EQ (view->backgroundColour, listPanelsTestGrey);
    }
    for (auto* view : panel->getItemViewsCopy())
        EXPECT_TRUE (view->cornerResizer == nullptr && view->edgeResizer == nullptr);

    auto* view = listPanelsTestDMXView (*panel, dmx);
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->backgroundColour, listPanelsTestGrey);

    // On the message thread, on and off; off is the default, not an earlier colour.
    view->backgroundColour = Colours::green;
    // The green set above plays the earlier colour: a view that saved and restored its colour
    // would return to green and miss the wait for grey.
    dmx->channelTestingMode->setValue (true);
    EXPECT_TRUE (pumpUntil ([&] { return view->backgroundColour == listPanelsTestPink; }));
    EXPECT_EQ (listPanelsTestDMXView (*panel, dmx2)->backgroundColour, listPanelsTestGrey) << "only its own interface's";
    dmx->logIncomingData->setValue (true);
    dmx->dmxType->setNext();
    // That nothing changes cannot be waited for, since pumpUntil would pass at once on the old
    // colour. The queued messages are run first, then the colour is checked once.
    lumivar::test::drainMessages();
    EXPECT_EQ (view->backgroundColour, listPanelsTestPink) << "other parameters leave it";
    dmx->channelTestingMode->setValue (false);
    EXPECT_TRUE (pumpUntil ([&] { return view->backgroundColour == listPanelsTestGrey; }));
    dmx->logIncomingData->setValue (false);
    lumivar::test::drainMessages();
    EXPECT_EQ (view->backgroundColour, listPanelsTestGrey);

    // From a worker thread, through the item's queued events.
    std::thread ([dmx] { dmx->channelTestingMode->setValue (true); }).join();
    // join() held the message thread until the worker had set the value, so the queued event is
    // delivered during this wait.
    EXPECT_TRUE (pumpUntil ([&] { return view->backgroundColour == listPanelsTestPink; }));
    std::thread ([dmx] { dmx->channelTestingMode->setValue (false); }).join();
    EXPECT_TRUE (pumpUntil ([&] { return view->backgroundColour == listPanelsTestGrey; }));

    // A view made while testing is on shows it at once: a new panel, and a new interface.
    dmx->channelTestingMode->setValue (true);
    {
        // Nothing is pumped between making this panel and reading the colour, so the view must
        // take it from the parameter while being built.
        InterfaceManagerUI another ("Interfaces");
        auto* v = listPanelsTestDMXView (another, dmx);
        ASSERT_NE (v, nullptr);
        EXPECT_EQ (v->backgroundColour, listPanelsTestPink);
    }
    auto* testing = new DMXInterface();
    testing->channelTestingMode->setValue (true);
    interfaces->addItem (testing, var(), false);
    // The mode was switched on before the interface joined the manager, so no later change can
    // colour the view. Only its appearance is waited for; the colour must be right by then.
    ASSERT_TRUE (pumpUntil ([&] { return listPanelsTestDMXView (*panel, testing) != nullptr; }));
    EXPECT_EQ (listPanelsTestDMXView (*panel, testing)->backgroundColour, listPanelsTestPink);

    dmx->channelTestingMode->setValue (false);
    EXPECT_TRUE (pumpUntil ([&] { return view->backgroundColour == listPanelsTestGrey; }));
    interfaces->clear();
}

// The DMX tester's switch, set and reset over the remote control, colours the
// interface's row; the other rows keep the default grey.
TEST_F (ConsoleEngineTest, ChannelTestingModeOverRemoteControlColoursTheDMXRow)
{
    auto* interfaces = InterfaceManager::getInstance();
    interfaces->clear();
    auto* dmx = dynamic_cast<DMXInterface*> (interfaces->addItem (new DMXInterface(), var(), false));
    auto* osc = interfaces->addItem (new OSCInterface(), var(), false);
    ASSERT_NE (dmx, nullptr);

    ListsMenuWindow w;
    auto* panel = listPanelsTestShow<InterfaceManagerUI> (w, "Interfaces");
    ASSERT_NE (panel, nullptr);
    auto* view = listPanelsTestDMXView (*panel, dmx);
    auto* other = panel->getUIForItem (osc);
    ASSERT_TRUE (view != nullptr && other != nullptr);

    auto* remote = OSCRemoteControl::getInstance();
    // A port found at run time does not clash with one already in use; 0 or less means that none
    // was found.
    const int port = lumivar::test::freePort();
    ASSERT_GT (port, 0);
    remote->localPort->setValue (port);
    remote->enabled->setValue (true);
    // A UDP message sent before the receiver listens is lost without an error, so the port must be
    // open before the first send.
    ASSERT_TRUE (pumpUntil ([&] { return remote->getReceiverPort() == port; }, 10000));

    OSCUDPSender sender;
    ASSERT_TRUE (sender.connect ("127.0.0.1", port));
    // Asked from the parameter, so the test does not depend on how the address is built from the
    // interface's name.
    const String address = dmx->channelTestingMode->getControlAddress();
    // The switch is a bool; the integer 1 turns it on.
    ASSERT_TRUE (sender.send (OSCMessageData (address, { OSCArg::fromInt (1) })));
    EXPECT_TRUE (pumpUntil ([&] { return view->backgroundColour == listPanelsTestPink; }, 10000)) << address;
    EXPECT_EQ (other->backgroundColour, listPanelsTestGrey);

    ASSERT_TRUE (sender.send (OSCMessageData (address + "/resetValue")));
    // The other row was just checked to be grey, so matching it means the default colour is back.
    EXPECT_TRUE (pumpUntil ([&] { return view->backgroundColour == other->backgroundColour; }, 10000));
    EXPECT_FALSE (dmx->channelTestingMode->boolValue());

    // The remote control is shared by all tests and would otherwise go on listening on this port.
    remote->enabled->setValue (false);
    interfaces->clear();
}

// The project is started before the window opens, so the views are there with the panel and can be
// read without a wait. The comparison covers the order of the seven names too.
TEST_F (ConsoleEngineTest, ChannelsConfigOfANewProjectListsTheBuiltInFamilies)
{
    startNewProject();
    ListsMenuWindow w;
    auto* panel = listPanelsTestShow<ChannelFamilyManagerUI> (w, "Channels config");
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->searchField, nullptr);

    StringArray names;
    for (auto* v : panel->getItemViewsCopy())
        names.add (v->itemLabel.getText());
    // The parentheses around StringArray are needed: the preprocessor would split the macro's
    // arguments at the commas, as braces do not protect them.
    EXPECT_EQ (names, (StringArray { "Dimmer", "Color", "Position", "Focus", "Gobo", "Beam", "Control" }));
}
