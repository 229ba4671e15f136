/*
 * Builds the cells, fills them with the current page's buttons, and passes cell presses on to
 * those buttons. The map cellToButton links the two halves: rebuildPage fills it from the
 * manager's list, and presses, status updates and deletion look buttons up in it. Its keys point
 * into cellButtons, so it has to be emptied before the cells are destroyed. A page change also
 * moves the controllers' feedback, which has to be sent after currentPage is set.
 */
#include "VirtualButtonGrid.h"
#include "VirtualButtonManager.h"
#include "LVEngine.h"
#include "UserInputManager.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (VirtualButtonGrid)

VirtualButtonGrid::VirtualButtonGrid()
{
    // The engine pointer is still null during construction, so this returns at once; the cells
    // appear when initCells is called after the engine is set.
    initCells();
}

VirtualButtonGrid::~VirtualButtonGrid()
{
    cellToButton.clear();
    cellButtons.clear();
}

//==============================================================================
void VirtualButtonGrid::readCellCounts()
{
    const int cols = jmax (1, engine->buttonCols->intValue());
    const int rows = jmax (1, engine->buttonRows->intValue());
    colCount = jmin (cols, maxCells);
    // The columns are settled first and the rows take what is left: 200 x 100 asks for 20000
    // cells, so 200 columns stay and the rows drop to 10000 / 200 = 50. As colCount is between 1
    // and maxCells, at least one row remains.
    rowCount = jmin (rows, maxCells / colCount);
    // Widened to 64 bits before multiplying, since two large settings could overflow an int.
    if ((int64) cols * rows > maxCells)
        LOGWARNING ("The button grid asks for " + String (cols) + " x " + String (rows) + " cells: "
                    + String (colCount) + " x " + String (rowCount) + " are shown");
}

void VirtualButtonGrid::initCells()
{
    if (engine == nullptr || postIfElsewhere ([] (VirtualButtonGrid& g) { g.initCells(); }))
        return;

    // The map goes first: its keys are the cells deleted on the next line.
    cellToButton.clear();
    cellButtons.clear();
    readCellCounts();

    for (int i = 0; i < rowCount * colCount; ++i)
    {
        auto* cell = cellButtons.add (new TextButton());
        cell->addListener (this);
        cell->setWantsKeyboardFocus (false);
        addAndMakeVisible (cell);
    }

    rebuildPage();
    // New cells have no bounds yet, and the grid's own size may not change, so the layout is run
    // by hand.
    resized();
}

void VirtualButtonGrid::goToPage (int page)
{
    if (postIfElsewhere ([page] (VirtualButtonGrid& g) { g.goToPage (page); }))
        return;

    // Clears the old page's feedback first. The second call has to follow the change of
    // currentPage, because a button sends to the current-page address only while its page is
    // shown.
    resendFeedback (true);
    currentPage = jmax (1, page);
    resendFeedback (false);
    rebuildPage();
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        input->feedback ("/virtbuttons/page", getCurrentPage(), "");
}

void VirtualButtonGrid::showFirstPage()
{
    currentPage = 1;
    rebuildPage();
}

void VirtualButtonGrid::rebuildPage()
{
    if (postIfElsewhere ([] (VirtualButtonGrid& g) { g.rebuildPage(); }))
        return;

    cellToButton.clear();
    showPageNumber();
    for (auto* cell : cellButtons)
        cell->setButtonText ({});

    if (auto* manager = VirtualButtonManager::getInstanceWithoutCreating())
    {
        const int page = getCurrentPage();
        for (auto* b : manager->getItemsArray())
        {
            const int p = b->pageNumber->intValue();
            const int row = b->rowNumber->intValue(), col = b->colNumber->intValue();
            // Page 0 passes on every page. A row or column below 1, or beyond the present grid,
            // leaves the button without a cell.
            if ((p != page && p != 0) || row < 1 || col < 1 || row > rowCount || col > colCount)
                continue;

            // Cells lie row after row: with 8 columns, row 2, column 3 gives 1 * 8 + 2 = index 10.
            auto* cell = cellButtons[(row - 1) * colCount + (col - 1)];
            // A cell already in the map keeps its first button, whether that one is on this page
            // or on page 0.
            if (cell == nullptr || cellToButton.count (cell) > 0)
                continue;
            cell->setButtonText (b->displayText());
            cell->setColour (TextButton::buttonColourId, b->customColor->getColor());
            cellToButton[cell] = b;
        }
    }

    // Forced, so that the buttons now shown send their status even if it has not changed.
    updateButtons (true);
}

void VirtualButtonGrid::updateButtons (bool forceStatusFeedback)
{
    if (postIfElsewhere ([forceStatusFeedback] (VirtualButtonGrid& g) { g.updateButtons (forceStatusFeedback); }))
        return;

    for (auto* cell : cellButtons)
    {
        auto found = cellToButton.find (cell);
        auto* button = found != cellToButton.end() ? found->second : nullptr;
        // The status is refreshed before the colour is chosen, because getCellColour is given
        // lastStatus.
        if (button != nullptr)
            button->updateStatus (forceStatusFeedback);
        cell->setColour (TextButton::buttonColourId, getCellColour (button, button != nullptr ? button->lastStatus : 0));
    }
}

void VirtualButtonGrid::resendFeedback (bool clearOnly)
{
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        for (int row = 1; row <= rowCount; ++row)
            for (int col = 1; col <= colCount; ++col)
            {
                const String address = "/virtbutton/0/" + String (col) + "/" + String (row);
                // Status and text go out on the same address, so both are cleared. Without this, a
                // cell with no button on the new page would keep the old page's feedback.
                input->feedback (address, 0, "");
                input->feedback (address, String(), "");
            }

    if (clearOnly)
        return;
    // This covers the whole list, not just the shown cells, since each button also has an address
    // for its own page.
    if (auto* manager = VirtualButtonManager::getInstanceWithoutCreating())
        for (auto* b : manager->getItemsArray())
            b->updateStatus (true);
}

Colour VirtualButtonGrid::getCellColour (VirtualButton* button, int status)
{
    // An empty cell is dark whatever the status; a custom colour hides the status colour
    // altogether.
    if (button == nullptr)
        return Colour (32, 32, 32);
    if (button->useCustomColor->boolValue())
        return button->customColor->getColor();
    return getStatusColour (status);
}

Colour VirtualButtonGrid::getStatusColour (int status)
{
    switch (status)
    {
        case 1:         return Colour (64, 80, 64);
        case 2:         return Colour (64, 64, 64);
        case 3: case 4: return Colour (64, 80, 80);
        case 5:         return Colour (64, 64, 80);
        case 6:         return Colour (64, 120, 64);
        case 7:         return Colour (64, 64, 120);
        default:        return Colour (32, 32, 32);
    }
}

void VirtualButtonGrid::forgetButton (VirtualButton* button)
{
    // Erasing returns the next valid iterator, so the walk can go on. The cell keeps its text and
    // colour until the next rebuild.
    for (auto i = cellToButton.begin(); i != cellToButton.end();)
        i = i->second == button ? cellToButton.erase (i) : std::next (i);
}

//==============================================================================
VirtualButton* VirtualButtonGrid::getButtonShownAt (int cellIndex) const
{
    auto found = cellToButton.find (cellButtons[cellIndex]);
    return found != cellToButton.end() ? found->second : nullptr;
}

VirtualButton* VirtualButtonGrid::getButtonAtCell (int cellNumber, bool create)
{
    // Outside the cells there is no place to show a button: nothing is made.
    if (cellNumber < 1 || cellNumber > cellButtons.size())
        return nullptr;

    auto* found = getButtonShownAt (cellNumber - 1);
    auto* manager = VirtualButtonManager::getInstance();
    if (found != nullptr || ! create || manager == nullptr)
        return found;

    auto* b = manager->addItem (nullptr, var(), true, true);
    if (b == nullptr)
        return nullptr;
    // The inverse of rebuildPage's index: with 8 columns, cell 11 gives 10 / 8 + 1 = row 2 and 10
    // % 8 + 1 = column 3.
    b->pageNumber->setValue (getCurrentPage());
    b->rowNumber->setValue ((cellNumber - 1) / colCount + 1);
    b->colNumber->setValue ((cellNumber - 1) % colCount + 1);
    // Entered by hand so that a second call finds this button at once, without waiting for a
    // rebuild.
    cellToButton[cellButtons[cellNumber - 1]] = b;
    return b;
}

void VirtualButtonGrid::deleteButtonAtCell (int cellNumber)
{
    if (cellNumber < 1 || cellNumber > cellButtons.size())
        return;
    auto* b = getButtonShownAt (cellNumber - 1);
    auto* manager = VirtualButtonManager::getInstanceWithoutCreating();
    if (b == nullptr || manager == nullptr)
        return;
    // Unlinked before removal, so no cell points to a button that may be deleted. The rebuild
    // afterwards lets another button placed there, such as one on page 0, take the cell.
    cellToButton.erase (cellButtons[cellNumber - 1]);
    manager->removeItem (b, true, true);
    rebuildPage();
}

//==============================================================================
Rectangle<int> VirtualButtonGrid::Layout::cell (int index, int cols) const
{
    // The + 1 skips the page buttons' row: index 10 with 8 columns, cells 100 wide and 50 high,
    // lies at x 200, y 100.
    return { cellWidth * (index % cols), rowHeight * (index / cols + 1), cellWidth, rowHeight };
}

VirtualButtonGrid::Layout VirtualButtonGrid::computeLayout (int w, int h, int cols, int rows)
{
    Layout l;
    // Whole pixels only: 805 across 8 columns gives 100 each and leaves 5 unused at the right. The
    // static function does not check cols, so it must not be 0.
    l.cellWidth = w / cols;
    l.rowHeight = h / (rows + 1);
    const auto pages = layOutPageButtons (w, cols, l.cellWidth, l.rowHeight);
    l.pageMinus = pages.pageMinus;
    l.pageDisplay = pages.pageDisplay;
    l.pagePlus = pages.pagePlus;
    l.pageButtonWidth = l.pagePlus.getWidth();
    return l;
}

void VirtualButtonGrid::resized()
{
    const auto l = computeLayout (getWidth(), getHeight(), colCount, rowCount);
    setPageButtonBounds ({ l.pageMinus, l.pageDisplay, l.pagePlus });
    for (int i = 0; i < cellButtons.size(); ++i)
        cellButtons.getUnchecked (i)->setBounds (l.cell (i, colCount));
}

//==============================================================================
void VirtualButtonGrid::pressCell (int cellIndex)
{
    // A command awaiting an object takes the cell's number instead.
    if (auto* programmer = programmerAwaitingObject())
    {
        // The press ends here even if the programmer does not take the object, so no button fires
        // while a command is waiting. Cell numbers count from 1, indices from 0.
        if (takesObject (*programmer))
            typeObject (*programmer, "virtualbutton", cellIndex + 1);
        return;
    }
    if (auto* b = getButtonShownAt (cellIndex))
        b->press();
}

void VirtualButtonGrid::releaseCell (int cellIndex)
{
    if (auto* b = getButtonShownAt (cellIndex))
        b->release();
}

int VirtualButtonGrid::cellIndexOf (Button* b) const
{
    // The cast pointer is only compared, so a button that is not a cell simply gives -1.
    return cellButtons.indexOf (static_cast<TextButton*> (b));
}

void VirtualButtonGrid::pressCellButton (Button* b)
{
    if (const int index = cellIndexOf (b); index >= 0)
        pressCell (index);
}

void VirtualButtonGrid::releaseCellButton (Button* b)
{
    if (const int index = cellIndexOf (b); index >= 0)
        releaseCell (index);
}
