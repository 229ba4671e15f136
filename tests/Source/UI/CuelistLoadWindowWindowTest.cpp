#include "Source/LVEngineFixture.h"
#include "UI/CuelistLoadWindow.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "helpers/ScreenGrab.h"
#include "helpers/X11Tools.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The open dialogs with the title. */
    Array<DialogWindow*> cuelistLoadDialogsNamed (const String& title)
    {
        Array<DialogWindow*> found;
        for (int i = 0; i < TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* d = dynamic_cast<DialogWindow*> (TopLevelWindow::getTopLevelWindow (i)))
                if (d->getName() == title && d->isVisible())
                    found.add (d);
        return found;
    }

    /** The program shows its main window while it lives: only then do windows open. */
    struct CuelistLoadMainWindow
    {
        CuelistLoadMainWindow()     { ShapeShifterManager::getInstance()->hasMainWindow = [] { return true; }; }
        ~CuelistLoadMainWindow()
        {
            if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
                m->hasMainWindow = [] { return Engine::hasMainWindow(); };
        }
    };

    Cuelist* cuelistLoadAddCuelist (int id, const String& name, int cues)
    {
        auto* cl = CuelistManager::getInstance()->addItem (nullptr, var(), false);
        cl->id->setValue (id);
        cl->userName->setValue (name);
        while (cl->cues.items.size() < cues)
            cl->cues.addItem (nullptr, var(), false);
        return cl;
    }
}

TEST_F (ConsoleEngineTest, CuelistLoadRequestsWithinTheGuardOpenOneDialogThatLoadsTheChosenCue)
{
    CuelistLoadMainWindow mainWindow;
    auto* act1 = cuelistLoadAddCuelist (1, "Act 1", 4);
    auto* act2 = cuelistLoadAddCuelist (2, "Act 2", 2);
    auto* window = CuelistLoadWindow::getInstance();
    ASSERT_NE (window, nullptr);
    double now = 100000;
    window->clock = [&now] { return now; };

    // Two loads 300 ms apart, and a load of another cuelist meanwhile: one dialog, serving the first.
    act1->loadBtn->trigger();
    ASSERT_TRUE (pumpUntil ([] { return cuelistLoadDialogsNamed ("Load next cue for Act 1").size() == 1; }));
    now += 300;
    act1->loadBtn->trigger();
    act2->loadAndGoBtn->trigger();
    pumpMessagesFor (100);
    EXPECT_EQ (cuelistLoadDialogsNamed ("Load next cue for Act 1").size(), 1);
    EXPECT_TRUE (cuelistLoadDialogsNamed ("Load next cue for Act 2").isEmpty());
    EXPECT_EQ (window->getCuelist(), act1);
    EXPECT_FALSE (window->isGoAfterLoad());
    ASSERT_EQ (window->getButtons().size(), 4);

    // The third button makes the third cue the next; the dialog closes; a GO plays it.
    // Moved as the operator moves it, through the window manager and once it
    // has placed the dialog: the dialog hears of the move after the
    // placement, which cannot undo it late.
    auto* dialog = cuelistLoadDialogsNamed ("Load next cue for Act 1")[0];
    const String id ((pointer_sized_int) dialog->getWindowHandle());
    ASSERT_TRUE (pumpUntil ([&] { return isViewable (id); }, 20000));
    runTool ({ "xdotool", "windowmove", id, "300", "200" });
    ASSERT_TRUE (pumpUntil ([&] { return dialog->getPosition() == Point<int> (300, 200); }, 20000)) << dialog->getPosition().toString();
    window->getButtons()[2]->triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return cuelistLoadDialogsNamed ("Load next cue for Act 1").isEmpty(); }));
    EXPECT_FLOAT_EQ (act1->nextCueId->floatValue(), act1->cues.items[2]->cueId->floatValue());
    EXPECT_EQ (act1->conductorNextCueName->stringValue(), act1->cues.items[2]->niceName);
    EXPECT_EQ (act1->getCurrentCue(), nullptr);
    act1->userGo();
    ASSERT_TRUE (pumpUntil ([&] { return act1->getCurrentCue() == act1->cues.items[2]; }));

    // Past the guard, "Load and go" opens where the last dialog was and plays the chosen cue at once.
    now += 1000;
    act2->loadAndGoBtn->trigger();
    ASSERT_TRUE (pumpUntil ([] { return cuelistLoadDialogsNamed ("Load next cue for Act 2").size() == 1; }));
    // Opened there, and placed there by the window manager, which may tell of
    // its first placement after the dialog moved.
    auto* second = cuelistLoadDialogsNamed ("Load next cue for Act 2")[0];
    const String secondId ((pointer_sized_int) second->getWindowHandle());
    EXPECT_TRUE (pumpUntil ([&]
    {
        return second->getPosition() == Point<int> (300, 200) && isViewable (secondId)
            && windowGeometry (secondId).getPosition() == Point<int> (300, 200);
    }, 20000)) << second->getPosition().toString() << " " << windowGeometry (secondId).toString();
    EXPECT_EQ (window->getCuelist(), act2);
    window->getButtons()[1]->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return act2->getCurrentCue() == act2->cues.items[1]; }));
    EXPECT_TRUE (pumpUntil ([] { return cuelistLoadDialogsNamed ("Load next cue for Act 2").isEmpty(); }));

    CuelistManager::getInstance()->clear();
    pumpMessagesFor (50);
}

// Below the last row of buttons the dialog shows the panels' grey, as the
// screen shows it, not a black hole.
TEST_F (ConsoleEngineTest, CuelistLoadWindowIsPanelGreyBelowItsButtons)
{
    CuelistLoadMainWindow mainWindow;
    auto* act = cuelistLoadAddCuelist (1, "Act", 3);
    auto* window = CuelistLoadWindow::getInstance();
    ASSERT_NE (window, nullptr);
    window->clock = [] { return 1.0e9; };
    act->loadBtn->trigger();
    DialogWindow* dialog = nullptr;
    ASSERT_TRUE (pumpUntil ([&] { auto found = cuelistLoadDialogsNamed ("Load next cue for Act"); dialog = found.getFirst(); return dialog != nullptr; }));

    // Well below the one row of buttons, well inside the window.
    const auto area = window->getScreenBounds().withTrimmedTop (window->getButtons()[0]->getBottom() + 40).reduced (40);
    ASSERT_GT (area.getHeight(), 100);
    Image shown;
    ASSERT_TRUE (pumpUntil ([&]
    {
        shown = grabScreenArea (area);
        return shown.isValid() && shown.getPixelAt (shown.getWidth() / 2, shown.getHeight() / 2).getRed() != 0;
    }, 10000)) << "the area stays black";
    for (auto p : { Point<int> (0, 0), Point<int> (shown.getWidth() - 1, shown.getHeight() - 1), Point<int> (shown.getWidth() / 2, shown.getHeight() / 2) })
        EXPECT_EQ (shown.getPixelAt (p.x, p.y).withAlpha ((uint8) 255), Colour (CuelistLoadWindow::backgroundArgb)) << p.toString();

    window->closeDialog();
    CuelistManager::getInstance()->clear();
    pumpMessagesFor (50);
}
