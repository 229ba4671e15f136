#include "Source/LVEngineFixture.h"
#include "Source/UI/ListsMenuWindow.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "helpers/X11Tools.h"
#include "helpers/ScreenGrab.h"
#include <juce_ondrelui/dashboard/ui/DashboardManagerView.h>
#include <juce_ondrelui/dashboard/ui/DashboardParameterItemUI.h>
#include <juce_ondrelui/dashboard/ui/DashboardCommentItemUI.h>
#include <juce_ondrelui/dashboard/ui/DashboardGroupItemUI.h>

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::ListsMenuWindow;
using lumivar::test::pumpUntil;
using lumivar::test::runTool;

// Item views on the console's dashboard panel under Xvfb; the mouse and the keys come from xdotool.
namespace
{
    /** The framework's commands with their default keys, as the main window offers them. */
    struct DashboardItemViewsCommands : public ApplicationCommandTarget
    {
        DashboardItemViewsCommands()
        {
            manager.registerAllCommandsForTarget (this);
            manager.setFirstCommandTarget (this);
        }

        ApplicationCommandTarget* getNextCommandTarget() override                 { return nullptr; }
        void getAllCommands (Array<CommandID>& c) override                        { OndrelMainComponentCommands::getAllCommands (c); }
        void getCommandInfo (CommandID id, ApplicationCommandInfo& i) override    { OndrelMainComponentCommands::getCommandInfo (id, i); }
        bool perform (const InvocationInfo& info) override                        { return OndrelMainComponentCommands::perform (info); }

        bool press (const KeyPress& key, Component& origin)     { return manager.getKeyMappings()->keyPressed (key, &origin); }

        ApplicationCommandManager manager;
    };

    struct DashboardItemViewsWindow : ListsMenuWindow
    {
        /** "View" > "Ondrel Tools" > "Dashboard", with one dashboard shown on it. */
        DashboardItemManagerUI* openCanvas (Dashboard*& dashboard)
        {
            const PopupMenu view = content.getMenuForIndex (2, "View");
            int id = 0;
            for (PopupMenu::MenuItemIterator it (view); it.next();)
                if (it.getItem().text == "Ondrel Tools" && it.getItem().subMenu != nullptr)
                    for (PopupMenu::MenuItemIterator sub (*it.getItem().subMenu); sub.next();)
                        if (sub.getItem().text == "Dashboard")
                            id = sub.getItem().itemID;
            if (id == 0)
                return nullptr;

            content.menuItemSelected (id, 2);
            DashboardManagerView* panel = nullptr;
            if (! pumpUntil ([&] { return (panel = openContent<DashboardManagerView>()) != nullptr && panel->isShowing(); }))
                return nullptr;

            dashboard = DashboardManager::getInstance()->addItem (nullptr, var(), false);
            if (! pumpUntil ([&] { return panel->getCurrentDashboard() == dashboard && panel->currentCanvas != nullptr; }))
                return nullptr;
            return panel->currentCanvas.get();
        }

        /** The item's view once it shows on the canvas. */
        template <class ViewType>
        static ViewType* showingView (DashboardItemManagerUI& canvas, DashboardItem* item)
        {
            ViewType* view = nullptr;
            pumpUntil ([&] { view = dynamic_cast<ViewType*> (canvas.getUIForItem (item)); return view != nullptr && view->isShowing(); });
            return view;
        }

        static void moveTo (Point<int> screen)
        {
            runTool ({ "xdotool", "mousemove", String (screen.x), String (screen.y) });
        }

        /** A press at `from`, moves in steps (each handled before the next), the release at `to`. */
        static void dragAlong (Point<int> from, Point<int> to)
        {
            moveTo (from);
            lumivar::test::pumpMessagesFor (30);
            runTool ({ "xdotool", "mousedown", "1" });
            for (int step = 1; step <= 12; ++step)
            {
                moveTo (from + (to - from) * step / 12);
                lumivar::test::pumpMessagesFor (30);
            }
            runTool ({ "xdotool", "mouseup", "1" });
        }

        static void keys (const String& combo)     { runTool ({ "xdotool", "key", "--clearmodifiers", combo }); }

        /** What the screen shows of a component: a grab of the X display. */
        static Image screenOf (Component& c)     { return lumivar::test::grabScreenArea (c.getScreenBounds()); }

        static bool hasPixel (const Image& image, Colour colour)
        {
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (image.getPixelAt (x, y).withAlpha (1.0f) == colour)
                        return true;
            return false;
        }
    };
}

TEST_F (ConsoleEngineTest, DashboardItemViewsARotaryFloatTurnsInUseModeUnlessReadOnly)
{
    DashboardItemViewsWindow w;
    Dashboard* dashboard = nullptr;
    auto* canvas = w.openCanvas (dashboard);
    ASSERT_NE (canvas, nullptr);
    auto* dm = DashboardManager::getInstance();
    dm->editMode->setValue (false);

    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    cuelist->htpLevel->setValue (0.5);
    auto* item = dynamic_cast<DashboardParameterItem*> (cuelist->htpLevel->makeDashboardItem());
    ASSERT_NE (item, nullptr);
    item->style->setValueWithData ((int) DashboardParameterItem::rotarySlider);
    item->viewUIPosition->setPoint (-100.0f, -100.0f);
    item->viewUISize->setPoint (160.0f, 160.0f);
    dashboard->itemManager.addItem (item, var(), false);
    auto* view = DashboardItemViewsWindow::showingView<DashboardParameterItemUI> (*canvas, item);
    ASSERT_NE (view, nullptr);
    auto* rotary = dynamic_cast<FloatSliderUI*> (view->targetWidget.get());
    ASSERT_NE (rotary, nullptr);
    ASSERT_EQ (rotary->orientation, FloatSliderUI::ROTARY);

    // Up and to the right turns it up, and the release keeps the value in the cuelist.
    const auto centre = view->getScreenBounds().getCentre();
    DashboardItemViewsWindow::dragAlong (centre, centre + Point<int> (40, -40));
    // Once the mouse is seen beside the item, the drag before it was handled (X keeps their order).
    const auto beside = view->getScreenBounds().getBottomRight() + Point<int> (40, 40);
    auto movedAway = [&]
    {
        DashboardItemViewsWindow::moveTo (beside);
        return pumpUntil ([&]
        {
            auto* under = Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
            return under != nullptr && under != view && ! view->isParentOf (under);
        });
    };
    ASSERT_TRUE (movedAway());
    const double turned = cuelist->htpLevel->floatValue();
    EXPECT_GT (turned, 0.5);
    EXPECT_TRUE (UndoMaster::getInstance()->canUndo());

    // "Read Only": the same drag changes nothing.
    item->readOnly->setValue (true);
    ASSERT_TRUE (pumpUntil ([&] { return rotary->forceFeedbackOnly; }));
    DashboardItemViewsWindow::dragAlong (centre, centre + Point<int> (40, -40));
    ASSERT_TRUE (movedAway());
    EXPECT_EQ (cuelist->htpLevel->floatValue(), turned);
}

TEST_F (ConsoleEngineTest, DashboardItemViewsADeletedTargetIsShownMissingAndCtrlZBringsItBack)
{
    DashboardItemViewsWindow w;
    Dashboard* dashboard = nullptr;
    auto* canvas = w.openCanvas (dashboard);
    ASSERT_NE (canvas, nullptr);
    DashboardManager::getInstance()->editMode->setValue (false);
    auto* cuelists = CuelistManager::getInstance();
    const Colour missing ((uint8) 180, (uint8) 50, (uint8) 33);
    DashboardItemViewsCommands commands;

    // The target the item was made on, and one the user pointed it at later:
    // deleted, the view waits under that target's address, and the other
    // cuelist does not take its place.
    for (const bool retargeted : { false, true })
    {
        SCOPED_TRACE (retargeted ? "re-targeted" : "as made");
        auto* first = cuelists->addItem (nullptr, var(), false);
        auto* second = cuelists->addItem (nullptr, var(), false);
        auto* item = dynamic_cast<DashboardParameterItem*> (first->htpLevel->makeDashboardItem());
        ASSERT_NE (item, nullptr);
        item->viewUIPosition->setPoint (-200.0f, -50.0f);
        item->viewUISize->setPoint (400.0f, 60.0f);
        dashboard->itemManager.addItem (item, var(), false);
        auto* view = DashboardItemViewsWindow::showingView<DashboardParameterItemUI> (*canvas, item);
        ASSERT_NE (view, nullptr);
        ASSERT_NE (view->targetWidget, nullptr);

        auto* deleted = first;
        if (retargeted)
        {
            item->target->setTargetControllable (second->htpLevel, true);
            ASSERT_TRUE (pumpUntil ([&] { return view->targetWidget != nullptr && view->targetWidget->controllable.get() == second->htpLevel; }));
            deleted = second;
        }
        const String address = deleted->htpLevel->getControlAddress();
        const int index = cuelists->indexOf (deleted);
        EXPECT_EQ (item->ghostAddress, address);

        UndoMaster::getInstance()->clearUndoHistory();
        cuelists->removeItem (deleted, true);
        ASSERT_TRUE (pumpUntil ([&] { return view->targetWidget == nullptr; })) << "bound to " << item->ghostAddress;
        EXPECT_EQ (item->parameter.get(), nullptr);
        EXPECT_EQ (item->ghostAddress, address);
        EXPECT_EQ (view->getTooltip(), "### " + address);
        EXPECT_TRUE (pumpUntil ([&] { return DashboardItemViewsWindow::hasPixel (w.screenOf (*view), missing); }));

        // Ctrl+Z brings the cuelist back, and the item with it.
        EXPECT_TRUE (commands.press (KeyPress ('z', ModifierKeys::commandModifier, 0), *canvas));
        ASSERT_TRUE (pumpUntil ([&] { return view->targetWidget != nullptr; }));
        auto* back = cuelists->getItemAt (index);
        ASSERT_NE (back, nullptr);
        EXPECT_EQ (item->parameter.get(), back->htpLevel);
        EXPECT_EQ (view->targetWidget->controllable.get(), back->htpLevel);
        EXPECT_TRUE (pumpUntil ([&] { return ! DashboardItemViewsWindow::hasPixel (w.screenOf (*view), missing); }));

        dashboard->itemManager.removeItem (item, false);
        UndoMaster::getInstance()->clearUndoHistory();
        while (cuelists->getNumItems() > 0)
            cuelists->removeItem (cuelists->getItemAt (0), false);
        drainMessages();
    }
}

TEST_F (ConsoleEngineTest, DashboardItemViewsOnlyEditModeShowsATooltipUnlessTheItemHasADescription)
{
    DashboardItemViewsWindow w;
    Dashboard* dashboard = nullptr;
    auto* canvas = w.openCanvas (dashboard);
    ASSERT_NE (canvas, nullptr);
    auto* dm = DashboardManager::getInstance();
    auto* tips = w.content.tooltipWindow.get();
    ASSERT_NE (tips, nullptr);
    // A tooltip window shows tips only for a program in front.
    w.window.toFront (true);
    ASSERT_TRUE (pumpUntil ([] { return Process::isForegroundProcess(); }));

    // A slider, and a list whose box is a child of its widget.
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    auto place = [&] (Parameter* p, float y)
    {
        auto* item = dynamic_cast<DashboardControllableItem*> (p->makeDashboardItem());
        item->viewUIPosition->setPoint (-150.0f, y);
        item->viewUISize->setPoint (300.0f, 50.0f);
        dashboard->itemManager.addItem (item, var(), false);
        return item;
    };
    auto* level = place (cuelist->htpLevel, -120.0f);
    auto* tracking = place (cuelist->tracking, 0.0f);

    // What the tooltip window would show with the mouse on the item's middle, once the mouse is seen there.
    auto tipOver = [&] (DashboardItem* item)
    {
        auto* view = canvas->getUIForItem (item);
        auto inView = [view] (Component* c) { return c != nullptr && (c == view || view->isParentOf (c)); };
        auto mouse = Desktop::getInstance().getMainMouseSource();
        DashboardItemViewsWindow::moveTo (view->getScreenBounds().getBottomRight() + Point<int> (30, 30));
        EXPECT_TRUE (pumpUntil ([&] { return ! inView (mouse.getComponentUnderMouse()); }));
        DashboardItemViewsWindow::moveTo (view->getScreenBounds().getCentre());
        EXPECT_TRUE (pumpUntil ([&] { return inView (mouse.getComponentUnderMouse()); }));
        auto* under = mouse.getComponentUnderMouse();
        return under != nullptr ? tips->getTipFor (*under) : String ("(nothing under the mouse)");
    };

    dm->editMode->setValue (false);
    for (auto* item : { level, tracking })
    {
        ASSERT_NE (DashboardItemViewsWindow::showingView<DashboardControllableItemUI> (*canvas, item), nullptr);
        EXPECT_EQ (tipOver (item), String()) << item->controllable->niceName;
    }

    // The item's own description is the one tip that use mode shows.
    level->customDescription->setEnabled (true);
    level->customDescription->setValue ("Main level");
    EXPECT_EQ (tipOver (level), "Main level");

    dm->editMode->setValue (true);
    for (auto* item : { level, tracking })
    {
        auto* view = dynamic_cast<DashboardControllableItemUI*> (canvas->getUIForItem (item));
        ASSERT_NE (view, nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return view->getTooltip().startsWith ("Target : "); }));
        EXPECT_EQ (tipOver (item), "Target : " + item->controllable->getControlAddress());
    }
    EXPECT_TRUE (pumpUntil ([&] { return tips->isVisible(); }));
}

TEST_F (ConsoleEngineTest, DashboardItemViewsACommentTakesTypedTextAndFitsIt)
{
    DashboardItemViewsWindow w;
    Dashboard* dashboard = nullptr;
    auto* canvas = w.openCanvas (dashboard);
    ASSERT_NE (canvas, nullptr);
    DashboardManager::getInstance()->editMode->setValue (true);

    auto* comment = new DashboardCommentItem();
    comment->viewUIPosition->setPoint (-100.0f, -20.0f);
    dashboard->itemManager.addItem (comment, var(), false);
    auto* view = DashboardItemViewsWindow::showingView<DashboardCommentItemUI> (*canvas, comment);
    ASSERT_NE (view, nullptr);

    const auto at = view->getScreenBounds().getCentre();
    DashboardItemViewsWindow::moveTo (at);
    lumivar::test::pumpMessagesFor (50);
    runTool ({ "xdotool", "click", "--repeat", "2", "--delay", "80", "1" });
    ASSERT_TRUE (pumpUntil ([&] { return view->isEditingText() && view->editor.hasKeyboardFocus (true); }));

    DashboardItemViewsWindow::keys ("ctrl+a");
    runTool ({ "xdotool", "type", "--delay", "30", "Hi" });
    ASSERT_TRUE (pumpUntil ([&] { return comment->text->stringValue() == "Hi"; })) << comment->text->stringValue();
    DashboardItemViewsWindow::keys ("Return");
    ASSERT_TRUE (pumpUntil ([&] { return ! view->isEditingText(); }));

    // Saved as typed; the item as tall as its text and 4 pixels.
    const File f = folder.getChildFile ("comment.lumivar");
    ASSERT_TRUE (engine.saveDocument (f).wasOk());
    EXPECT_TRUE (f.loadFileAsString().contains ("\"Hi\""));
    EXPECT_TRUE (pumpUntil ([&] { return (int) comment->getViewUISize().y == view->editor.getTextHeight() + 4; }))
        << comment->getViewUISize().toString() << " " << view->editor.getTextHeight();
    EXPECT_EQ (view->getHeight(), (int) comment->getViewUISize().y);
}

// With the OpenGL renderer attached (the normal stage) this lone click is
// what its thread's X calls would leave in Xlib's queue, unseen by the
// message loop, but for the main content's QueuedXEventsDispatcher.
TEST_F (ConsoleEngineTest, DashboardItemViewsARightClickInAGroupOpensItsOwnMenu)
{
    DashboardItemViewsWindow w;
    Dashboard* dashboard = nullptr;
    auto* canvas = w.openCanvas (dashboard);
    ASSERT_NE (canvas, nullptr);
    DashboardManager::getInstance()->editMode->setValue (true);

    auto* group = new DashboardGroupItem();
    group->viewUIPosition->setPoint (-150.0f, -100.0f);
    group->viewUISize->setPoint (300.0f, 200.0f);
    dashboard->itemManager.addItem (group, var(), false);
    auto* view = DashboardItemViewsWindow::showingView<DashboardGroupItemUI> (*canvas, group);
    ASSERT_NE (view, nullptr);

    const auto inner = view->innerCanvas->getScreenBounds().getCentre();
    DashboardItemViewsWindow::moveTo (inner);
    lumivar::test::pumpMessagesFor (50);
    runTool ({ "xdotool", "click", "3" });
    // The menu opens at the mouse: its first entry is under it.
    EXPECT_TRUE (pumpUntil ([&]
    {
        auto* under = Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
        return under != nullptr && String (typeid (*under).name()).contains ("PopupMenu");
    }));
    EXPECT_TRUE (PopupMenu::dismissAllActiveMenus());

    // The group's add menu puts the new item into the group, where the click was.
    view->innerCanvas->handleAddMenuResult (DashboardItemManagerUI::addCommentId, view->innerCanvas->getLocalPoint (nullptr, inner));
    EXPECT_EQ (group->itemManager.getNumItems(), 1);
    EXPECT_EQ (dashboard->itemManager.getNumItems(), 1);
}
