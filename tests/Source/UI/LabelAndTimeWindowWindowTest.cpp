#include "Source/LVEngineFixture.h"
#include "UI/LabelAndTimeWindow.h"
#include "UserInputManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "helpers/X11Tools.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    Array<DialogWindow*> labelAndTimeDialogs()
    {
        Array<DialogWindow*> found;
        for (int i = 0; i < TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* d = dynamic_cast<DialogWindow*> (TopLevelWindow::getTopLevelWindow (i)))
                if (d->getName() == "Label and time" && d->isVisible())
                    found.add (d);
        return found;
    }

    /** Main window or not, as the test says; restored afterwards. */
    struct LabelAndTimeMainWindow
    {
        explicit LabelAndTimeMainWindow (bool shown)
        {
            ShapeShifterManager::getInstance()->hasMainWindow = [shown] { return shown; };
        }
        ~LabelAndTimeMainWindow()
        {
            if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
                m->hasMainWindow = [] { return Engine::hasMainWindow(); };
        }
    };

    void labelAndTimeKey (UserInputManager& input)
    {
        input.processMessage (OSCMessageData ("/key/label"), "client");
    }
}

// "/key/label" opens the window; a second request within 500 ms opens nothing
// more; typed fields and Return rename and retime the selected cue.
TEST_F (ConsoleEngineTest, LabelKeyOpensTheWindowOnceAndReturnApplies)
{
    LabelAndTimeMainWindow mainWindow (true);
    auto* cl = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    auto* cue = cl->cues.items[0];
    cue->htpInDelay->setValue (1.0);
    engine.selectedCues = { cue };

    auto* window = LabelAndTimeWindow::getInstance();
    double now = 100000;
    window->clock = [&now] { return now; };
    auto& input = *UserInputManager::getInstance();

    labelAndTimeKey (input);
    ASSERT_TRUE (pumpUntil ([] { return labelAndTimeDialogs().size() == 1; }));
    auto* dialog = labelAndTimeDialogs()[0];
    EXPECT_EQ (window->getBounds().getWidth(), 400);
    EXPECT_TRUE (pumpUntil ([&] { return window->nameEditor.hasKeyboardFocus (false); }));

    now += 300;
    labelAndTimeKey (input);
    ASSERT_TRUE (drainMessages());
    EXPECT_EQ (labelAndTimeDialogs().size(), 1);
    EXPECT_EQ (labelAndTimeDialogs()[0], dialog);

    window->nameEditor.insertTextAtCaret ("Intro");
    window->delayHtpUp.grabKeyboardFocus();
    window->delayHtpUp.insertTextAtCaret ("+0.5");
    dialog->setTopLeftPosition (310, 220);
    ASSERT_TRUE (window->delayHtpUp.keyPressed (KeyPress (KeyPress::returnKey)));
    ASSERT_TRUE (pumpUntil ([] { return labelAndTimeDialogs().isEmpty(); }));
    EXPECT_EQ (cue->niceName, "Intro");
    EXPECT_FLOAT_EQ (cue->htpInDelay->floatValue(), 1.5f);
    EXPECT_TRUE (window->nameEditor.isEmpty()) << "emptied for the next opening";
    EXPECT_EQ (window->lastDialogPosition, Point<int> (310, 220));

    // Past the guard it opens again where it was closed; Cancel changes nothing.
    now += 600;
    labelAndTimeKey (input);
    ASSERT_TRUE (pumpUntil ([] { return labelAndTimeDialogs().size() == 1; }));
    // Opened there, and placed there by the window manager, which may tell of
    // its first placement after the dialog moved.
    auto* reopened = labelAndTimeDialogs()[0];
    const String reopenedId ((pointer_sized_int) reopened->getWindowHandle());
    EXPECT_TRUE (pumpUntil ([&]
    {
        return reopened->getPosition() == Point<int> (310, 220) && isViewable (reopenedId)
            && windowGeometry (reopenedId).getPosition() == Point<int> (310, 220);
    }, 20000)) << reopened->getPosition().toString() << " " << windowGeometry (reopenedId).toString();
    window->nameEditor.insertTextAtCaret ("Other");
    window->cancelButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return labelAndTimeDialogs().isEmpty(); }));
    EXPECT_EQ (cue->niceName, "Intro");

    engine.selectedCues.clear();
    CuelistManager::getInstance()->clear();
}

// Without a main window the word opens nothing.
TEST_F (ConsoleEngineTest, LabelKeyWithoutAMainWindowOpensNothing)
{
    LabelAndTimeMainWindow mainWindow (false);
    labelAndTimeKey (*UserInputManager::getInstance());
    ASSERT_TRUE (drainMessages());
    EXPECT_TRUE (labelAndTimeDialogs().isEmpty());
    EXPECT_EQ (LabelAndTimeWindow::getInstanceWithoutCreating(), nullptr);
}
