/*
 * Turns pointer events on a paged grid into page changes and cell presses or releases, which the
 * derived grid carries out. Button state changes give the press and the drag-off release, and the
 * click gives the ordinary release. The static helpers let a grid type a cell's object into the
 * programmer's command line instead: find the waiting programmer, check that it takes an object,
 * then type it.
 */
#include "PagedSurfaceGrid.h"
#include "UserInputManager.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/Programmer/ProgrammerCommandLine.h"
#include "UI/InputPanel.h"

using namespace juce;

PagedSurfaceGrid::PagedSurfaceGrid()
{
    // Serves as a label only, so it takes no clicks.
    pageDisplayButton.setEnabled (false);
    for (auto* b : { &pageMinusButton, &pageDisplayButton, &pagePlusButton })
    {
        b->setWantsKeyboardFocus (false);
        b->addListener (this);
        addAndMakeVisible (b);
    }
}

PagedSurfaceGrid::PageButtonsLayout PagedSurfaceGrid::layOutPageButtons (int w, int cols, int cellWidth, int height)
{
    // The three buttons sit against the right edge. With w 800 and 8 columns of 100 they start at
    // 500, 600 and 700; with 2 columns and w 300 each is 100 wide, from 0.
    const int pw = cols >= 3 ? cellWidth : w / 3;
    return { { w - 3 * pw, 0, pw, height }, { w - 2 * pw, 0, pw, height }, { w - pw, 0, pw, height } };
}

void PagedSurfaceGrid::setPageButtonBounds (const PageButtonsLayout& layout)
{
    pageMinusButton.setBounds (layout.pageMinus);
    pageDisplayButton.setBounds (layout.pageDisplay);
    pagePlusButton.setBounds (layout.pagePlus);
}

void PagedSurfaceGrid::showPageNumber()
{
    pageDisplayButton.setButtonText ("Page " + String (getCurrentPage()));
}

//==============================================================================
Programmer* PagedSurfaceGrid::programmerAwaitingObject()
{
    auto* input = UserInputManager::getInstanceWithoutCreating();
    auto* programmer = input != nullptr ? input->getProgrammer (true) : nullptr;
    return programmer != nullptr && programmer->getCommandLine().isActionPending() ? programmer : nullptr;
}

bool PagedSurfaceGrid::takesObject (Programmer& programmer)
{
    auto& line = programmer.getCommandLine();
    // Called before reading the flag, which depends on the line as it stands now; the returned
    // texts are not used.
    line.getActionAsTexts();
    return line.userCanPressTargetType;
}

void PagedSurfaceGrid::typeObject (Programmer& programmer, const String& word, int number)
{
    programmer.processUserInput (word);
    programmer.processUserInput (String (number));
    auto& line = programmer.getCommandLine();
    // Asked again because the word and number just typed have changed the line. If it still cannot
    // go, the typed text stays there without enter.
    line.getActionAsTexts();
    if (line.userCanPressGo)
        programmer.processUserInput ("enter");
}

//==============================================================================
void PagedSurfaceGrid::buttonStateChanged (Button* b)
{
    if (! isCellButton (b))
        return;

    bool held = false;
    // Checks each mouse source, as with several pointers any one of them may be holding this
    // button.
    for (auto& source : Desktop::getInstance().getMouseSources())
        held = held || (source.getComponentUnderMouse() == b && source.getCurrentModifiers().isAnyMouseButtonDown());

    // A press needs the pointer held on the cell: a quick click's release
    // flashes the cell down once more, which must not press again.
    if (b->getState() == Button::buttonDown)
    {
        if (held)
            pressCellButton (b);
        return;
    }

    // Dragged off the cell while held: released at once.
    if (held)
        releaseCellButton (b);
}

void PagedSurfaceGrid::buttonClicked (Button* b)
{
    // On page 1 "Page -" asks for page 0; goToPage has to keep the page at 1 or above.
    if (b == &pagePlusButton)
        goToPage (getCurrentPage() + 1);
    else if (b == &pageMinusButton)
        goToPage (getCurrentPage() - 1);
    else if (isCellButton (b))
        releaseCellButton (b);

    if (auto* panel = InputPanel::getInstanceWithoutCreating())
        panel->setFocusContainerType (Component::FocusContainerType::keyboardFocusContainer);
}
