/*
 * Shows a dialog with one button per cue of a cuelist; a click makes that cue the next one and, if
 * asked for, starts it. A request goes from openFor() through the message queue to showWindow(),
 * which fills the buttons, lays them out and launches the dialog. The dialog does not own this
 * component, so the same window is used again for later requests. Buttons and cues are matched by
 * index, and the button list is handled under the window's lock.
 */
#include "CuelistLoadWindow.h"
#include "LVEngine.h"
#include "UserInputManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (CuelistLoadWindow)

CuelistLoadWindow::CuelistLoadWindow()
    : clock ([] { return Time::getMillisecondCounterHiRes(); })
{
    // The false keeps ownership of content here; the viewport must not delete a member.
    viewport.setViewedComponent (&content, false);
    addAndMakeVisible (viewport);
    setOpaque (true);
}

void CuelistLoadWindow::paint (Graphics& g)
{
    // The component is declared opaque, so paint has to cover its whole area.
    g.fillAll (Colour (backgroundArgb));
}

CuelistLoadWindow::~CuelistLoadWindow()
{
    // The dialog goes first, since it still has this component as its content.
    closeDialog();
    const ScopedLock sl (lock);
    buttons.clear();
}

Cuelist* CuelistLoadWindow::getCuelist() const
{
    // Null once the cuelist has been deleted, or before one was set; callers have to check.
    return dynamic_cast<Cuelist*> (cuelistRef.get());
}

DialogWindow* CuelistLoadWindow::getDialog() const
{
    return findParentComponentOfClass<DialogWindow>();
}

double& CuelistLoadWindow::lastOpenMs()
{
    // Returned by reference, so showWindow() writes the new time to the same place it read the old
    // one from.
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        return input->lastCuelistLoadWindowMs;
    return ownLastOpenMs;
}

int CuelistLoadWindow::setting (IntParameter* p, int fallback)
{
    return p != nullptr ? p->intValue() : fallback;
}

//==============================================================================
void CuelistLoadWindow::openFor (Cuelist* cuelist, bool goAfter)
{
    if (cuelist == nullptr)
        return;
    // Nothing is stored here: a request the guard drops must not re-point an open dialog.
    // The window is found again there (a weak reference to it may not be made off the message thread).
    MessageManager::callAsync ([ref = cuelist->getWeakSelf(), goAfter]
    {
        if (auto* self = getInstanceWithoutCreating())
            self->showWindow (dynamic_cast<Cuelist*> (ref.get()), goAfter);
    });
}

bool CuelistLoadWindow::showWindow (Cuelist* cuelist, bool goAfter)
{
    if (cuelist == nullptr
        || ! WindowRequests::mayOpen ("CuelistLoadWindow", String ("the cue ") + (goAfter ? "load and go" : "load") + " window \"Load next cue for "
                                                               + cuelist->userName->stringValue() + "\" (cuelist " + String (cuelist->id->intValue()) + ")"))
        return false;

    const double now = clock();
    double& last = lastOpenMs();
    // A dropped request leaves the stored time alone, so repeated requests do not prolong the
    // wait.
    if (now - last <= reopenGuardMs)
        return false;
    last = now;

    cuelistRef = cuelist->getWeakSelf();
    goAfterLoad = goAfter;

    auto* e = LVEngine::getConsoleEngine();
    const int w = setting (e != nullptr ? e->cuelistLoadWindowWidth : nullptr, 810);
    const int h = setting (e != nullptr ? e->cuelistLoadWindowHeight : nullptr, 610);
    setSize (w, h);
    viewport.setBounds (0, 0, w, h);
    content.setSize (w - 10, 200);

    closeDialog();
    rebuildButtons (cuelist);
    setSize (w, h);
    // Called directly because setSize() with an unchanged size does not trigger resized(), and the
    // new buttons have no bounds yet.
    resized();

    DialogWindow::LaunchOptions options;
    options.dialogTitle = "Load next cue for " + cuelist->userName->stringValue();
    options.content.setNonOwned (this);
    if (auto* shifters = ShapeShifterManager::getInstanceWithoutCreating())
        options.componentToCentreAround = &shifters->rootContainer;
    options.dialogBackgroundColour = Colour (backgroundArgb);
    options.escapeKeyTriggersCloseButton = true;
    options.resizable = false;
    options.useNativeTitleBar = false;
    auto* dialog = options.launchAsync();
    // A zero in either coordinate counts as no stored position, and the dialog stays where the
    // launch put it.
    if (dialog != nullptr && lastDialogX != 0 && lastDialogY != 0)
        dialog->setBounds (lastDialogX, lastDialogY, w, h);
    return true;
}

void CuelistLoadWindow::rebuildButtons (Cuelist* cuelist)
{
    cuelistRef = cuelist != nullptr ? cuelist->getWeakSelf() : WeakReference<ControllableContainer>();
    const ScopedLock sl (lock);
    buttons.clear();
    cueIds.clear();
    if (cuelist == nullptr)
        return;

    auto* current = cuelist->getCurrentCue();
    auto& items = cuelist->cues.items;
    // The list's lock is taken for one cue at a time and not held while components are made; the
    // size is therefore checked again on each turn.
    for (int i = 0;; ++i)
    {
        Cue* cue = nullptr;
        {
            const ScopedLock cl (items.getLock());
            if (i >= items.size())
                break;
            cue = items[i];
        }
        // Button i must stand for cue i: resized() and buttonClicked() find the cue by the
        // button's index.
        auto* b = buttons.add (new TextButton (cue->niceName));
        if (cue == current)
        {
            b->setColour (TextButton::buttonColourId, Colour (128, 128, 128));
            b->setColour (TextButton::textColourOffId, Colours::white);
        }
        b->setWantsKeyboardFocus (false);
        b->addListener (this);
        content.addAndMakeVisible (b);
        cueIds.add (cue->cueId->floatValue());
    }
}

void CuelistLoadWindow::resized()
{
    auto* e = LVEngine::getConsoleEngine();
    // At least 1, as the width is divided by it: 810 pixels with 5 per line give buttons 162 wide.
    const int perLine = jmax (1, setting (e != nullptr ? e->cuelistLoadButtonsPerLine : nullptr, 5));
    const int bh = setting (e != nullptr ? e->cuelistLoadButtonHeight : nullptr, 40);
    const int bw = getWidth() / perLine;
    viewport.setBounds (getLocalBounds());
    if (cueIds.isEmpty())
        return;

    auto* cuelist = getCuelist();
    const ScopedLock sl (lock);
    int row = 0, column = 0;
    for (int i = 0; i < buttons.size(); ++i)
    {
        if (i > 0)
        {
            Cue* cue = nullptr;
            if (cuelist != nullptr)
            {
                const ScopedLock cl (cuelist->cues.items.getLock());
                cue = cuelist->cues.items[i];
            }
            const bool breakLine = cue != nullptr && cue->loadWindowBreakLine.boolValueIfMade();
            // With 5 per line, button 5 raises column to 5 and so starts row 1 at column 0. A cue
            // with its break flag set starts a new row earlier; the first button is exempt, so no
            // empty row can lead.
            if (++column >= perLine || breakLine)
            {
                ++row;
                column = 0;
            }
        }
        buttons[i]->setBounds (bw * column, row * bh, bw, bh);
    }
    // Rows count from 0, hence the + 1: 12 buttons at 5 per line end in row 2, and at height 40
    // need 120 pixels.
    content.setSize (getWidth() - 10, bh * (row + 1));
}

void CuelistLoadWindow::buttonClicked (Button* b)
{
    {
        const ScopedLock sl (lock);
        const int index = buttons.indexOf (dynamic_cast<TextButton*> (b));
        if (auto* cuelist = getCuelist())
        {
            Cue* cue = nullptr;
            {
                const ScopedLock cl (cuelist->cues.items.getLock());
                cue = cuelist->cues.items[index];
            }
            // An index that yields no cue changes nothing, but the dialog still closes below.
            if (cue != nullptr)
            {
                // The next cue is set before userGo() is called, so the start comes after the
                // choice.
                cuelist->nextCueId->setValue (cue->cueId->floatValue());
                cuelist->updateConductorTexts();
                if (goAfterLoad)
                    cuelist->userGo();
            }
        }
        // The position has to be read before closeDialog(). It is for the next showWindow(), which
        // reopens the dialog there.
        if (auto* dialog = getDialog())
        {
            lastDialogX = dialog->getX();
            lastDialogY = dialog->getY();
        }
    }
    // Deletes the dialog, whose content this is: after the lock.
    closeDialog();
}

void CuelistLoadWindow::closeDialog()
{
    // Null when the window is not in a dialog, so this may be called at any time, as showWindow()
    // and the destructor do.
    auto* dialog = getDialog();
    if (dialog == nullptr)
        return;
    if (auto* focused = Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
    // launchAsync() made the dialog modal and self-deleting, so ending the modal state is what
    // disposes of it.
    dialog->exitModalState (0);
}
