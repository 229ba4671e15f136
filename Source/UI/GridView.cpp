/*
 * Builds the cells of a pool grid, lays them out in rows and turns mouse input into clicks, menus
 * and drags. getGeometry combines the panel width, the engine's settings and the scroll bar's
 * position into one set of measures, and layOutCells places the cells by it. The scroll bar holds
 * the scroll position, so the wheel and the bar both move it and then run resized again, which
 * shifts the cells. A left click goes from buttonClicked through cellClicked to the user input, a
 * right release to showCellMenu.
 */
#include "GridView.h"

#include "LVEngine.h"
#include "UserInputManager.h"
#include "UI/InputPanel.h"

using namespace juce;

//==============================================================================
GridViewButton::GridViewButton()
    : TextButton ("")
{
    setWantsKeyboardFocus (false);
}

GridViewButton::~GridViewButton() = default;

var GridViewButton::makeDragPayload (const String& targetType, int cellId)
{
    auto* o = new DynamicObject();
    o->setProperty ("type", "GridViewButton");
    o->setProperty ("targetType", targetType);
    o->setProperty ("id", cellId);
    return var (o);
}

GridView* GridViewButton::findGrid() const
{
    return findParentComponentOfClass<GridView>();
}

void GridViewButton::mouseDown (const MouseEvent& e)
{
    // The right button opens the menu on release and never presses the cell.
    if (e.mods.isRightButtonDown())
        return;
    TextButton::mouseDown (e);
}

void GridViewButton::mouseUp (const MouseEvent& e)
{
    // JUCE still lists the released button in the modifiers of a mouse up, so the test of
    // mouseDown works here too and a press and its release take the same path.
    if (! e.mods.isRightButtonDown())
    {
        TextButton::mouseUp (e);
        return;
    }
    if (auto* grid = findGrid())
        grid->showCellMenu (id);
}

void GridViewButton::mouseDrag (const MouseEvent& e)
{
    auto* grid = findGrid();
    if (grid == nullptr)
        return;

    // The distance is in whole pixels: 10 starts nothing, 11 does. Later moves of the same drag
    // come here too, and the second test keeps them from starting another.
    if (e.getDistanceFromDragStart() > dragThreshold && ! isDragAndDropActive())
        startDragging (makeDragPayload (grid->typeName, id), this, ScaledImage(), true);
}

void GridViewButton::paint (Graphics& g)
{
    TextButton::paint (g);
    g.drawFittedText (String (id), getLocalBounds(), Justification::topRight, 1, 0.0f);
}

//==============================================================================
GridView::GridView()
{
    // During construction this runs the base version, not an override, and engine is still null:
    // numCells cells are made, and GridViews::createAll calls initCells again once the engine is
    // set.
    initCells();
    // The cells pass the wheel on to their parent: no listening needed.
    scrollBar.setVisible (true);
    addAndMakeVisible (scrollBar);
    scrollBar.addListener (this);
    resized();
}

GridView::~GridView()
{
    scrollBar.removeListener (this);
}

int GridView::cellCountFor (int64 rows, int64 columns)
{
    // Seven grids follow one setting: one warning for one value.
    static int64 lastWarned = 0;
    // Negative factors count as 0, and 64 bits hold the product of two int settings: 100000 x
    // 100000 gives 10000000000, capped below to 10000, where an int would overflow.
    const int64 wanted = jmax ((int64) 0, rows) * jmax ((int64) 0, columns);
    if (wanted <= maxCells)
    {
        // A product within the cap re-arms the warning, so a later return to the same excess is
        // reported again.
        lastWarned = 0;
        return (int) wanted;
    }

    if (wanted != lastWarned)
    {
        lastWarned = wanted;
        NLOGWARNING ("Grid View", "Grid rows x Grid Columns is " << wanted << ": the grids show the first " << maxCells << " cells");
    }
    return maxCells;
}

int GridView::columnsSetting() const
{
    // At least 1, because the geometry and the layout divide by it.
    return engine != nullptr && engine->gridColumns != nullptr ? jmax (1, engine->gridColumns->intValue()) : 10;
}

double GridView::scaleSetting() const
{
    return engine != nullptr && engine->gridScale != nullptr ? engine->gridScale->floatValue() : 1.0;
}

GridViewButton* GridView::addCell (int cellId)
{
    auto* b = cells.add (new GridViewButton());
    b->id = cellId;
    b->addListener (this);
    addAndMakeVisible (b);
    return b;
}

void GridView::initCells()
{
    // Deletes the old buttons, so a pointer to a cell must not be kept across this call.
    cells.clear();

    if (engine != nullptr && engine->gridScale != nullptr && engine->gridRows != nullptr && engine->gridColumns != nullptr)
        numCells = cellCountFor (engine->gridRows->intValue(), engine->gridColumns->intValue());

    // IDs start at 1 and follow the array, index 0 holding ID 1; buttonClicked counts on this to
    // turn an index back into an ID.
    for (int i = 1; i <= numCells; ++i)
        addCell (i);

    resized();
}

void GridView::showCellMenu (int) {}

void GridView::cellClicked (int cellId)
{
    if (auto* input = UserInputManager::getInstance())
        input->gridViewButtonPressed (typeName, cellId);
}

void GridView::focusKeypad()
{
    UserInputManager::getInstance();
    if (auto* keypad = InputPanel::getInstance())
        keypad->setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

//==============================================================================
Rectangle<int> GridView::Geometry::cellBounds (int column, int row) const
{
    // With cells 50 high and a scroll start of 70, row 3 lands at y = 80 and row 1 at -20, partly
    // above the panel.
    const int y = (int) ((double) cellHeight * row - scrollStart);
    return { marginX + cellWidth * column, y, cellWidth, cellHeight };
}

GridView::Geometry GridView::getGeometry() const
{
    Geometry g;
    g.cellHeight = (int) ((float) scaleSetting() * (float) baseCellHeight);
    g.usableWidth = getWidth() - scrollBarWidth;
    g.columns = columnsSetting();
    g.scrollStart = scrollBar.getCurrentRangeStart();

    // Too narrow for one cell, or for one pixel per column: no division by 0.
    if (g.cellHeight <= 0 || g.usableWidth / g.cellHeight == 0 || g.usableWidth < g.columns)
        return g;

    // A panel 1010 wide leaves 1000 usable; 12 columns give cells of 83, and half of the 4 pixels
    // left over makes a left margin of 2.
    g.cellWidth = g.usableWidth / g.columns;
    g.marginX = (g.usableWidth % g.cellWidth) / 2;
    g.canLayOut = true;
    return g;
}

void GridView::resized()
{
    const auto g = getGeometry();
    scrollBar.setBounds (g.usableWidth, 0, scrollBarWidth, getHeight());
    if (! g.canLayOut)
        return;

    const int contentHeight = layOutCells (g);

    // Limits first, so the visible range is taken within the new content.
    scrollBar.setRangeLimits (0.0, jmax (contentHeight, 0), dontSendNotification);
    // Both updates are silent because a notification would reach scrollBarMoved, which calls
    // resized again.
    scrollBar.setCurrentRange (g.scrollStart, getHeight(), dontSendNotification);
}

int GridView::layOutCells (const Geometry& g)
{
    const int n = jmin (numCells, cells.size());
    for (int j = 0; j < n; ++j)
        cells.getUnchecked (j)->setBounds (g.cellBounds (j % g.columns, j / g.columns));

    // 25 cells in 10 columns at height 50 need 50 * (24 / 10 + 1) = 150. Without the test for n,
    // an empty grid would still claim one row.
    return n > 0 ? g.cellHeight * ((n - 1) / g.columns + 1) : 0;
}

void GridView::mouseWheelMove (const MouseEvent&, const MouseWheelDetails& wheel)
{
    // A positive delta scrolls towards the top: 0.5 moves the start back by 5 pixels.
    const double start = scrollBar.getCurrentRangeStart() - (double) (wheel.deltaY * 10.0f);
    scrollBar.setCurrentRange (start, scrollBar.getCurrentRangeSize(), sendNotificationAsync);
    // Lays the cells out from the new start at once, without waiting for the asynchronous
    // notification.
    resized();
}

void GridView::scrollBarMoved (ScrollBar*, double)
{
    resized();
}

void GridView::buttonClicked (Button* b)
{
    const int cellId = cells.indexOf (dynamic_cast<GridViewButton*> (b)) + 1;
    cellClicked (cellId);
    focusKeypad();
}
