#include "Source/LVEngineFixture.h"
#include "Source/UI/DashboardWindow.h"
#include "Source/UI/FrameworkCommands.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "helpers/ScreenGrab.h"
#include <juce_ondrelui/dashboard/ui/DashboardParameterItemUI.h>
#include <juce_ondrelui/dashboard/ui/DashboardCommentItemUI.h>
#include <juce_ondrelui/dashboard/ui/DashboardGroupItemUI.h>

using namespace juce;
using namespace lumivar::test;

// Item views on the console's dashboard panel under Xvfb; the mouse and the keys come from xdotool.
namespace
{
    struct DashboardItemViewsWindow : DashboardWindow
    {
        /** "View" > "Ondrel Tools" > "Dashboard", with one dashboard (dashboard) shown on it (canvas). */
        bool openCanvas()
        {
            auto* panel = openDashboardPanel();
            if (panel == nullptr || ! panel->isShowing())
                return false;

            dashboard = DashboardManager::getInstance()->addItem (nullptr, var(), false);
            if (! pumpUntil ([&] { return panel->getCurrentDashboard() == dashboard && panel->currentCanvas != nullptr; }))
                return false;
            canvas = panel->currentCanvas.get();
            return true;
        }

        /** The item's view once it shows on the canvas. */
        template <class ViewType>
        ViewType* showingView (DashboardItem* item)
        {
            ViewType* view = nullptr;
            pumpUntil ([&] { view = dynamic_cast<ViewType*> (canvas->getUIForItem (item)); return view != nullptr && view->isShowing(); });
            return view;
        }

        /** The item added to the dashboard, and its view once it shows. */
        template <class ViewType>
        ViewType* addShowing (DashboardItem* item)
        {
            dashboard->itemManager.addItem (item, var(), false);
            return showingView<ViewType> (item);
        }

        Dashboard* dashboard = nullptr;
        DashboardItemManagerUI* canvas = nullptr;

        /** What the screen shows of a component: a grab of the X display. */
        static Image screenOf (Component& c)     { return lumivar::test::grabScreenArea (c.getScreenBounds()); }
    };
}

TEST_F (ConsoleEngineTest, DashboardItemViewsARotaryFloatTurnsInUseModeUnlessReadOnly)
{
    DashboardItemViewsWindow w;
    ASSERT_TRUE (w.openCanvas());
    auto* dm = DashboardManager::getInstance();
    dm->editMode->setValue (false);

    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    cuelist->htpLevel->setValue (0.5);
    auto* item = dynamic_cast<DashboardParameterItem*> (cuelist->htpLevel->makeDashboardItem());
    ASSERT_NE (item, nullptr);
    item->style->setValueWithData ((int) DashboardParameterItem::rotarySlider);
    item->viewUIPosition->setPoint (-100.0f, -100.0f);
    item->viewUISize->setPoint (160.0f, 160.0f);
    auto* view = w.addShowing<DashboardParameterItemUI> (item);
    ASSERT_NE (view, nullptr);
    auto* rotary = dynamic_cast<FloatSliderUI*> (view->targetWidget.get());
    ASSERT_NE (rotary, nullptr);
    ASSERT_EQ (rotary->orientation, FloatSliderUI::ROTARY);
    // The view takes the item's size after it shows: the places below are taken from it.
    ASSERT_TRUE (pumpUntil ([&] { return view->getWidth() == 160 && view->getHeight() == 160; })) << view->getBounds().toString();

    // Up and to the right turns it up, and the release keeps the value in the cuelist.
    // The drag starts once the mouse is seen on the item and is handled once it
    // is seen beside it: the state before it would pass for its end.
    const auto centre = view->getScreenBounds().getCentre();
    const auto beside = view->getScreenBounds().getBottomRight() + Point<int> (40, 40);
    auto dragOnTheItem = [&]
    {
        if (! movePointerUntilSeen (centre, *view))
            return false;
        DashboardItemViewsWindow::dragAlong (centre, centre + Point<int> (40, -40));
        return movePointerUntilSeen (beside, *view, false);
    };
    ASSERT_TRUE (dragOnTheItem());
    const double turned = cuelist->htpLevel->floatValue();
    EXPECT_GT (turned, 0.5);
    EXPECT_TRUE (UndoMaster::getInstance()->canUndo());

    // "Read Only": the same drag changes nothing.
    item->readOnly->setValue (true);
    ASSERT_TRUE (pumpUntil ([&] { return rotary->forceFeedbackOnly; }));
    ASSERT_TRUE (dragOnTheItem());
    EXPECT_EQ (cuelist->htpLevel->floatValue(), turned);
}

TEST_F (ConsoleEngineTest, DashboardItemViewsADeletedTargetIsShownMissingAndCtrlZBringsItBack)
{
    DashboardItemViewsWindow w;
    ASSERT_TRUE (w.openCanvas());
    DashboardManager::getInstance()->editMode->setValue (false);
    auto* cuelists = CuelistManager::getInstance();
    const Colour missing ((uint8) 180, (uint8) 50, (uint8) 33);
    FrameworkCommands commands;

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
        auto* view = w.addShowing<DashboardParameterItemUI> (item);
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
        EXPECT_TRUE (commands.press (KeyPress ('z', ModifierKeys::commandModifier, 0), *w.canvas));
        ASSERT_TRUE (pumpUntil ([&] { return view->targetWidget != nullptr; }));
        auto* back = cuelists->getItemAt (index);
        ASSERT_NE (back, nullptr);
        EXPECT_EQ (item->parameter.get(), back->htpLevel);
        EXPECT_EQ (view->targetWidget->controllable.get(), back->htpLevel);
        EXPECT_TRUE (pumpUntil ([&] { return ! DashboardItemViewsWindow::hasPixel (w.screenOf (*view), missing); }));

        w.dashboard->itemManager.removeItem (item, false);
        UndoMaster::getInstance()->clearUndoHistory();
        while (cuelists->getNumItems() > 0)
            cuelists->removeItem (cuelists->getItemAt (0), false);
        drainMessages();
    }
}

TEST_F (ConsoleEngineTest, DashboardItemViewsOnlyEditModeShowsATooltipUnlessTheItemHasADescription)
{
    DashboardItemViewsWindow w;
    ASSERT_TRUE (w.openCanvas());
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
        w.dashboard->itemManager.addItem (item, var(), false);
        return item;
    };
    auto* level = place (cuelist->htpLevel, -120.0f);
    auto* tracking = place (cuelist->tracking, 0.0f);

    // What the tooltip window would show with the mouse on the item's middle, once the mouse is seen there.
    auto tipOver = [&] (DashboardItem* item)
    {
        auto* view = w.canvas->getUIForItem (item);
        EXPECT_TRUE (movePointerUntilSeen (view->getScreenBounds().getBottomRight() + Point<int> (30, 30), *view, false));
        EXPECT_TRUE (movePointerUntilSeen (view->getScreenBounds().getCentre(), *view));
        auto* under = Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
        return under != nullptr ? tips->getTipFor (*under) : String ("(nothing under the mouse)");
    };

    dm->editMode->setValue (false);
    for (auto* item : { level, tracking })
    {
        ASSERT_NE (w.showingView<DashboardControllableItemUI> (item), nullptr);
        EXPECT_EQ (tipOver (item), String()) << item->controllable->niceName;
    }

    // The item's own description is the one tip that use mode shows.
    level->customDescription->setEnabled (true);
    level->customDescription->setValue ("Main level");
    EXPECT_EQ (tipOver (level), "Main level");

    dm->editMode->setValue (true);
    for (auto* item : { level, tracking })
    {
        auto* view = dynamic_cast<DashboardControllableItemUI*> (w.canvas->getUIForItem (item));
        ASSERT_NE (view, nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return view->getTooltip().startsWith ("Target : "); }));
        EXPECT_EQ (tipOver (item), "Target : " + item->controllable->getControlAddress());
    }
    EXPECT_TRUE (pumpUntil ([&] { return tips->isVisible(); }));
}

TEST_F (ConsoleEngineTest, DashboardItemViewsACommentTakesTypedTextAndFitsIt)
{
    DashboardItemViewsWindow w;
    ASSERT_TRUE (w.openCanvas());
    DashboardManager::getInstance()->editMode->setValue (true);

    auto* comment = new DashboardCommentItem();
    comment->viewUIPosition->setPoint (-100.0f, -20.0f);
    auto* view = w.addShowing<DashboardCommentItemUI> (comment);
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
    ASSERT_TRUE (w.openCanvas());
    DashboardManager::getInstance()->editMode->setValue (true);

    auto* group = new DashboardGroupItem();
    group->viewUIPosition->setPoint (-150.0f, -100.0f);
    group->viewUISize->setPoint (300.0f, 200.0f);
    auto* view = w.addShowing<DashboardGroupItemUI> (group);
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
    EXPECT_EQ (w.dashboard->itemManager.getNumItems(), 1);
}
