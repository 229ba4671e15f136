/*
 * Shows one page of fader columns as sliders and buttons and routes input on them to the elements
 * behind. initCells builds the widgets from the engine's sizes, then rebuildPage binds them to the
 * elements of the columns on the current page; updateFaders and updateButtons bring values and
 * status colours in. Input takes the opposite way, through the widget-to-element maps, after a
 * waiting programmer has been offered the cell. Methods that redraw repost themselves when called
 * on another thread, and slider values are also copied under a lock for readers elsewhere. The
 * order in which cells are created fixes their numbers, on which all position arithmetic rests.
 */
#include "VirtualFaderColGrid.h"
#include "VirtualFaderCol.h"
#include "VirtualFaderColManager.h"
#include "LVEngine.h"
#include "UserInputManager.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/VirtualButton/VirtualButtonGrid.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (VirtualFaderColGrid)

namespace
{
    const Colour vfGridResetFaderColour (63, 63, 63), vfGridResetButtonColour (40, 40, 40), vfGridShownTrackColour (127, 127, 127);

    /** A snapshot of the manager's columns, taken under its lock. */
    Array<VirtualFaderCol*> vfGridColumnsOf (VirtualFaderColManager& manager)
    {
        return manager.getItemsArray();
    }

    // The lock covers only the lookup. An index past the end gives null, which callers have to
    // check.
    template <class List>
    auto* vfGridItemAt (List& list, int index)
    {
        const ScopedLock sl (list.items.getLock());
        return list.items[index];
    }

    template <class List>
    int vfGridSizeOf (List& list)
    {
        const ScopedLock sl (list.items.getLock());
        return list.items.size();
    }

    /** Adds elements to the list (each handed to added) until it holds count; false when one could not be made. */
    template <class List, class Added>
    bool vfGridGrow (List& list, int count, Added&& added)
    {
        // The size is read again on every round, so elements that arrive by another way count
        // towards the goal too. A list that is already longer is not shortened.
        while (vfGridSizeOf (list) < count)
        {
            auto* e = list.addItem (nullptr, var(), true, true);
            if (e == nullptr)
                return false;
            added (*e);
        }
        return true;
    }

    // The result of growing is not needed here: if an element could not be made, the lookup gives
    // null and elementOfCell passes that on.
    template <class List>
    auto* vfGridGrownItemAt (List& list, int count, int index)
    {
        vfGridGrow (list, count, [] (auto&) {});
        return vfGridItemAt (list, index);
    }

    std::unique_ptr<Label> vfGridMakeLabel()
    {
        auto l = std::make_unique<Label>();
        l->setEditable (false);
        l->setMinimumHorizontalScale (1.0f);
        l->setJustificationType (Justification::centredTop);
        // Labels lie over the sliders they describe, so clicks must pass through them to the
        // widget beneath.
        l->setInterceptsMouseClicks (false, false);
        return l;
    }

    bool vfGridColumnMode (LVEngine* engine)
    {
        return engine != nullptr && engine->fadersSelectionMode->getValueDataAsString() == "column";
    }
}

VirtualFaderColGrid::VirtualFaderColGrid()
{
    // A press on any widget reaches mouseDown (a fader pressed hands itself to the programmer).
    addMouseListener (this, true);
    initCells();
}

// The maps hold raw pointers to widgets and elements, so they are emptied before the columns
// delete the widgets.
VirtualFaderColGrid::~VirtualFaderColGrid()
{
    removeMouseListener (this);
    sliderToElement.clear();
    buttonToElement.clear();
    columnsByNumber.clear();
    columns.clear();
}

// Without a grid the answer is page 1, the same page showFirstPage sets.
int VirtualFaderColGrid::getShownPage()
{
    auto* grid = getInstanceWithoutCreating();
    return grid != nullptr ? grid->getCurrentPage() : 1;
}

//==============================================================================
void VirtualFaderColGrid::readDimensions()
{
    // 64-bit values keep the sums below from overflowing, as each setting may be as large as an
    // int allows. Columns and fader size are at least 1, the other counts at least 0.
    const int64 cols = jmax (1, engine->faderCols->intValue());
    const int64 rotaries = jmax (0, engine->rotaryNumber->intValue());
    const int64 above = jmax (0, engine->aboveButtonNumbers->intValue());
    const int64 size = jmax (1, engine->faderSize->intValue());
    const int64 below = jmax (0, engine->belowButtonNumbers->intValue());

    // Sizes from a file may be anything: a column's cells are cut from the
    // bottom up, then the columns to what still fits.
    int room = maxCells - 1;
    numRotaries = (int) jmin<int64> (rotaries, room);
    room -= numRotaries;
    numAboveButtons = (int) jmin<int64> (above, room);
    room -= numAboveButtons;
    numBelowButtons = (int) jmin<int64> (below, room);
    numColumns = (int) jmin<int64> (cols, maxCells / cellsPerColumn());
    faderSize = (int) jmin<int64> (size, maxCells);

    // Divided, not multiplied: the sizes' product may not fit in 64 bits.
    if (cols > maxCells / (rotaries + above + 1 + below) || size > maxCells)
        LOGWARNING ("The fader grid asks for " + String (cols) + " columns of " + String (rotaries + above + 1 + below)
                    + " cells: " + String (numColumns) + " of " + String (cellsPerColumn()) + " are shown");
}

// Cells are registered as rotaries, above buttons, fader, below buttons. sliderCellIndex,
// getSliderElement and getButtonElement compute positions from exactly this order, so a change
// here must be made there as well. Labels are added as children but are not cells and take no
// number.
void VirtualFaderColGrid::createColumnWidgets (int columnNumber)
{
    auto* col = columns.add (new Column());
    auto addCell = [this] (Component* widget)
    {
        // The index is taken before the widget is appended, so it is the place the widget is about
        // to get in cellWidgets.
        widgetToCell[widget] = (int) cellWidgets.size();
        cellWidgets.push_back (widget);
        addAndMakeVisible (widget);
    };
    auto makeButton = [this] (OwnedArray<TextButton>& list)
    {
        auto* b = list.add (new TextButton());
        b->setWantsKeyboardFocus (false);
        b->addListener (this);
        return b;
    };
    ignoreUnused (columnNumber);

    col->columnLabel = vfGridMakeLabel();
    addAndMakeVisible (col->columnLabel.get());

    for (int r = 0; r < numRotaries; ++r)
    {
        auto* s = col->rotaries.add (new Slider (Slider::RotaryHorizontalVerticalDrag, Slider::NoTextBox));
        s->setRange (0.0, 1.0, 0.0);
        s->setValue (0.0, dontSendNotification);
        s->setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
        s->addListener (this);
        addCell (s);
        auto* label = col->rotaryLabels.add (vfGridMakeLabel().release());
        addAndMakeVisible (label);
    }
    for (int a = 0; a < numAboveButtons; ++a)
        addCell (makeButton (col->aboveButtons));

    col->fader = std::make_unique<Slider> (Slider::LinearBarVertical, Slider::NoTextBox);
    col->fader->setColour (Slider::thumbColourId, Colour (127, 127, 127));
    col->fader->setRange (0.0, 1.0, 0.0);
    col->fader->setValue (0.0, dontSendNotification);
    col->fader->setTextBoxStyle (Slider::NoTextBox, true, 0, 0);
    col->fader->addListener (this);
    addCell (col->fader.get());
    col->faderLabel = vfGridMakeLabel();
    addAndMakeVisible (col->faderLabel.get());

    for (int b = 0; b < numBelowButtons; ++b)
        addCell (makeButton (col->belowButtons));
}

// Throws away all widgets and builds them again from the engine's current sizes. Without an engine
// nothing is built and the grid stays as it is.
void VirtualFaderColGrid::initCells()
{
    if (engine == nullptr || postIfElsewhere ([] (VirtualFaderColGrid& g) { g.initCells(); }))
        return;

    // Each of these refers to widgets by raw pointer and must be empty before columns.clear()
    // deletes them.
    sliderToElement.clear();
    buttonToElement.clear();
    widgetToCell.clear();
    cellWidgets.clear();
    columns.clear();

    readDimensions();
    for (int c = 1; c <= numColumns; ++c)
        createColumnWidgets (c);

    rebuildPage();
    resized();
}

void VirtualFaderColGrid::showFirstPage()
{
    currentPage = 1;
    initCells();
}

//==============================================================================
void VirtualFaderColGrid::resetWidgets()
{
    for (auto* col : columns)
    {
        col->fader->setColour (Slider::backgroundColourId, vfGridResetFaderColour);
        col->fader->setColour (Slider::thumbColourId, vfGridResetFaderColour);
        col->fader->setColour (Slider::trackColourId, vfGridResetFaderColour);
        col->faderLabel->setText ({}, dontSendNotification);
        col->columnLabel->setText ({}, dontSendNotification);
        for (auto* r : col->rotaries)
            r->setColour (Slider::rotarySliderFillColourId, vfGridResetFaderColour);
        for (auto* l : col->rotaryLabels)
            l->setText ({}, dontSendNotification);
        for (auto* list : { &col->aboveButtons, &col->belowButtons })
            for (auto* b : *list)
            {
                b->setColour (TextButton::buttonColourId, vfGridResetButtonColour);
                b->setButtonText ({});
            }
    }
}

// Binds a column's elements to the widgets of its place, as far as both reach: five rotaries on a
// grid of three bind the first three. A cell that is already bound is skipped, so where a page 0
// column and a page 3 column share a number, the one earlier in the manager's list keeps the cell
// and the later one fills only what is left. Elements with a text also send it as feedback.
void VirtualFaderColGrid::fillColumn (VirtualFaderCol& column, Column& widgets)
{
    widgets.columnLabel->setText (column.getTargetName(), dontSendNotification);
    const String columnType = column.getTargetType();

    const int rotaryCount = jmin (vfGridSizeOf (column.rotaries), widgets.rotaries.size());
    for (int r = 0; r < rotaryCount; ++r)
    {
        auto* widget = widgets.rotaries[r];
        auto* element = vfGridItemAt (column.rotaries, r);
        if (element == nullptr || sliderToElement.count (widget) > 0)
            continue;
        sliderToElement[widget] = element;
        const String text = element->displayText (columnType);
        if (text.isNotEmpty())
        {
            widgets.rotaryLabels[r]->setText (text, dontSendNotification);
            element->sendFeedback (text, "");
        }
    }

    auto fillButtons = [&] (BaseManagerButton& list, OwnedArray<TextButton>& cells)
    {
        const int count = jmin (vfGridSizeOf (list), cells.size());
        for (int b = 0; b < count; ++b)
        {
            auto* widget = cells[b];
            auto* element = vfGridItemAt (list, b);
            if (element == nullptr || buttonToElement.count (widget) > 0)
                continue;
            buttonToElement[widget] = element;
            const String text = element->displayText (columnType);
            if (text.isNotEmpty())
            {
                widget->setButtonText (text);
                widget->removeColour (TextButton::buttonColourId);
                element->sendTextFeedback (text);
            }
        }
    };
    fillButtons (column.aboveButtons, widgets.aboveButtons);

    auto* fader = widgets.fader.get();
    // The fader has no list, but follows the same rule: the first column to claim the widget keeps
    // it.
    if (sliderToElement.count (fader) == 0)
    {
        sliderToElement[fader] = &column.fader;
        const String text = column.fader.displayText (columnType);
        if (text.isNotEmpty())
        {
            widgets.faderLabel->setText (text, dontSendNotification);
            column.fader.sendFeedback (text, "");
            fader->setColour (Slider::trackColourId, vfGridShownTrackColour);
        }
    }

    fillButtons (column.belowButtons, widgets.belowButtons);
}

// Binds the widgets anew for the current page. Maps and looks are emptied first, since fillColumn
// leaves bound cells alone and would otherwise keep the elements of the previous page.
void VirtualFaderColGrid::rebuildPage()
{
    if (postIfElsewhere ([] (VirtualFaderColGrid& g) { g.rebuildPage(); }))
        return;

    buttonToElement.clear();
    sliderToElement.clear();
    columnsByNumber.clear();
    showPageNumber();
    resetWidgets();

    if (auto* manager = VirtualFaderColManager::getInstanceWithoutCreating())
    {
        const int page = getCurrentPage();
        for (auto* column : vfGridColumnsOf (*manager))
        {
            const int p = column->pageNumber->intValue();
            if (p != page && p != 0)
                continue;
            const int number = column->colNumber->intValue();
            // Recorded even when the number lies beyond the grid's columns; only columns that have
            // widgets are filled.
            columnsByNumber[number] = column;
            if (number >= 1 && number <= columns.size())
                fillColumn (*column, *columns.getUnchecked (number - 1));
        }
    }

    resized();
    // Forced, because a newly bound element must report its value and status even if they happen
    // to equal what the widget showed before.
    updateFaders (true);
    updateButtons (true);
}

// Brings the sliders to their targets' current values and publishes a copy for other threads. The
// copy carries its own dimensions, so a reader never combines the values of one layout with the
// sizes of another.
void VirtualFaderColGrid::updateFaders (bool force)
{
    if (postIfElsewhere ([force] (VirtualFaderColGrid& g) { g.updateFaders (force); }))
        return;

    ShownValues shown;
    shown.columns = numColumns;
    shown.rotaries = numRotaries;
    shown.cellsPerColumn = cellsPerColumn();
    // The fader's position within its column, from 0: it follows the rotaries and above buttons,
    // so 2 rotaries and 3 above buttons put it at 5.
    shown.faderPosition = numRotaries + numAboveButtons;
    shown.values.resize (cellWidgets.size());

    auto follow = [this, force, &shown] (Slider* widget)
    {
        auto found = sliderToElement.find (widget);
        auto* element = found != sliderToElement.end() ? found->second : nullptr;
        const float v = element != nullptr ? element->readTargetValue() : 0.0f;
        // Compared before setValue below, while the widget still holds the value shown last; the
        // other way round no change would ever be seen.
        if (element != nullptr && (force || (float) widget->getValue() != v))
            element->sendFeedback ((double) v, "");
        // Without a notification, as sliderValueChanged would otherwise apply the value that was
        // just read back to the target.
        widget->setValue (v, dontSendNotification);
        if (element != nullptr)
            shown.values[(size_t) cellOf (widget)] = v;
    };
    for (auto* col : columns)
    {
        follow (col->fader.get());
        for (auto* r : col->rotaries)
            follow (r);
    }

    // The copy is filled before the lock is taken, so readers wait only for the swap. The old
    // values are freed after the lock is released, because shown was declared first.
    const ScopedLock sl (shownValuesLock);
    std::swap (shownValues, shown);
}

// Rotary 0 means the fader, rotaries count from 1, and the result counts from 0. With 2 rotaries,
// 3 above and 2 below buttons a column has 8 cells: column 2 gives 13 for its fader (8 + 5) and 9
// for rotary 2 (8 + 1). Anything out of range gives -1.
int VirtualFaderColGrid::sliderCellIndex (const ShownValues& dims, int column, int rotary)
{
    if (column < 1 || column > dims.columns || rotary < 0 || rotary > dims.rotaries)
        return -1;
    return (column - 1) * dims.cellsPerColumn + (rotary == 0 ? dims.faderPosition : rotary - 1);
}

std::optional<float> VirtualFaderColGrid::getShownSliderValue (int column, int rotary)
{
    // The message thread owns the maps and may read the target live. Other threads get the value
    // from the last updateFaders, which can be slightly older.
    if (MessageManager::existsAndIsCurrentThread())
    {
        ShownValues dims;
        dims.columns = numColumns;
        dims.rotaries = numRotaries;
        dims.cellsPerColumn = cellsPerColumn();
        dims.faderPosition = numRotaries + numAboveButtons;
        const int cell = sliderCellIndex (dims, column, rotary);
        // A cell of -1 needs no check of its own: it gives a null widget, which is not found in
        // the map, and so an empty result.
        auto found = sliderToElement.find (dynamic_cast<Slider*> (getCellWidget (cell)));
        if (found == sliderToElement.end())
            return {};
        return found->second->readTargetValue();
    }

    const ScopedLock sl (shownValuesLock);
    const int cell = sliderCellIndex (shownValues, column, rotary);
    if (cell < 0 || cell >= (int) shownValues.values.size())
        return {};
    return shownValues.values[(size_t) cell];
}

// Runs in two passes whose order matters: the first refreshes lastStatus and sends feedback, the
// second colours the cells from it.
void VirtualFaderColGrid::updateButtons (bool force)
{
    if (postIfElsewhere ([force] (VirtualFaderColGrid& g) { g.updateButtons (force); }))
        return;

    // Walks the columns of all pages, not just the shown one, so buttons on other pages report
    // their status changes as well.
    if (auto* manager = VirtualFaderColManager::getInstanceWithoutCreating())
        for (auto* column : vfGridColumnsOf (*manager))
            for (auto* list : { &column->aboveButtons, &column->belowButtons })
                for (int i = 0; i < vfGridSizeOf (*list); ++i)
                    if (auto* b = vfGridItemAt (*list, i))
                        b->updateStatus (force);

    for (auto* col : columns)
        for (auto* list : { &col->aboveButtons, &col->belowButtons })
            for (auto* cell : *list)
            {
                auto found = buttonToElement.find (cell);
                // A cell without an element takes the colour of status 0.
                const int status = found != buttonToElement.end() ? found->second->lastStatus : 0;
                cell->setColour (TextButton::buttonColourId, VirtualButtonGrid::getStatusColour (status));
            }
}

//==============================================================================
void VirtualFaderColGrid::goToPage (int page)
{
    if (postIfElsewhere ([page] (VirtualFaderColGrid& g) { g.goToPage (page); }))
        return;

    clearFeedback();
    currentPage = jmax (1, page);
    clearFeedback();
    rebuildPage();
    if (auto* input = UserInputManager::getInstanceWithoutCreating())
        input->feedback ("/virtfaders/page", getCurrentPage(), "");
}

// Resets the page 0 addresses of every cell of the grid, whether or not an element is bound to it.
// Each address gets a number and then a text, since both kinds are sent as feedback. Rotary 2 of
// column 3 is "/virtrotary/0/3/2".
void VirtualFaderColGrid::clearFeedback()
{
    auto* input = UserInputManager::getInstanceWithoutCreating();
    if (input == nullptr)
        return;

    auto clear = [input] (const String& address)
    {
        input->feedback (address, 0, "");
        input->feedback (address, String(), "");
    };
    const std::pair<const char*, int> parts[] { { "virtrotary", numRotaries }, { "virtabove", numAboveButtons },
                                                { "virtbelow", numBelowButtons } };
    for (int c = 1; c <= columns.size(); ++c)
    {
        clear ("/virtfader/0/" + String (c));
        for (auto [word, count] : parts)
            for (int n = 1; n <= count; ++n)
                clear ("/" + String (word) + "/0/" + String (c) + "/" + String (n));
    }
}

//==============================================================================
void VirtualFaderColGrid::resized()
{
    // Also keeps the division by numColumns below from running before any column has been built.
    if (columns.isEmpty())
        return;

    const int w = getWidth(), h = getHeight();
    const int colWidth = w / numColumns;
    const int rows = numRotaries + numAboveButtons + faderSize + numBelowButtons + 1;
    const int cellHeight = (h - 20) / rows;

    setPageButtonBounds (layOutPageButtons (w, numColumns, colWidth, cellHeight));

    for (int k = 0; k < columns.size(); ++k)
    {
        auto& col = *columns.getUnchecked (k);
        const int x = k * colWidth;
        int row = 1;
        col.columnLabel->setBounds (x, h - 20, colWidth, 20);
        for (int r = 0; r < col.rotaries.size(); ++r, ++row)
        {
            col.rotaries[r]->setBounds (x, row * cellHeight, colWidth, cellHeight);
            auto* label = col.rotaryLabels[r];
            label->setBounds (x, row * cellHeight, colWidth, (int) label->getFont().getHeight());
        }
        for (auto* b : col.aboveButtons)
            b->setBounds (x, row++ * cellHeight, colWidth, cellHeight);
        col.fader->setBounds (x, row * cellHeight, colWidth, faderSize * cellHeight - 40);
        col.faderLabel->setBounds (x, (row + faderSize) * cellHeight - 40, colWidth, 40);
        row += faderSize;
        for (auto* b : col.belowButtons)
            b->setBounds (x, row++ * cellHeight, colWidth, cellHeight);
    }
}

//==============================================================================
int VirtualFaderColGrid::cellOf (Component* widget) const
{
    auto found = widgetToCell.find (widget);
    return found != widgetToCell.end() ? found->second : -1;
}

Component* VirtualFaderColGrid::getCellWidget (int cellIndex) const
{
    return cellIndex >= 0 && cellIndex < (int) cellWidgets.size() ? cellWidgets[(size_t) cellIndex] : nullptr;
}

// Takes a cell number from 1, unlike the index cellOf returns, hence the + 1 at the callers. With
// 8 cells per column, cell 8 is in column 1 and cell 9 in column 2.
int VirtualFaderColGrid::columnOfCell (int cellNumber) const
{
    return (cellNumber - 1) / cellsPerColumn() + 1;
}

VirtualFaderElement* VirtualFaderColGrid::getElementShownOn (Component* widget) const
{
    if (auto* s = dynamic_cast<Slider*> (widget))
        if (auto found = sliderToElement.find (s); found != sliderToElement.end())
            return found->second;
    if (auto* b = dynamic_cast<Button*> (widget))
        if (auto found = buttonToElement.find (b); found != buttonToElement.end())
            return found->second;
    return nullptr;
}

VirtualFaderCol* VirtualFaderColGrid::getShownColumn (int columnNumber) const
{
    auto found = columnsByNumber.find (columnNumber);
    return found != columnsByNumber.end() ? found->second : nullptr;
}

// Drops the element from both maps, so no later update or click reaches it through a widget. The
// cell stays unbound until it is bound again.
void VirtualFaderColGrid::forget (VirtualFaderElement* element)
{
    for (auto i = sliderToElement.begin(); i != sliderToElement.end();)
        i = static_cast<VirtualFaderElement*> (i->second) == element ? sliderToElement.erase (i) : std::next (i);
    for (auto i = buttonToElement.begin(); i != buttonToElement.end();)
        i = static_cast<VirtualFaderElement*> (i->second) == element ? buttonToElement.erase (i) : std::next (i);
}

void VirtualFaderColGrid::forget (VirtualFaderCol* column)
{
    for (auto i = columnsByNumber.begin(); i != columnsByNumber.end();)
        i = i->second == column ? columnsByNumber.erase (i) : std::next (i);
}

//==============================================================================
VirtualFaderCol* VirtualFaderColGrid::getOrCreateColumn (int columnNumber)
{
    if (columnNumber < 1 || columnNumber > numColumns)
        return nullptr;
    if (auto* shown = getShownColumn (columnNumber))
        return shown;

    auto* manager = VirtualFaderColManager::getInstance();
    auto* column = manager != nullptr ? manager->addItem (nullptr, var(), true, true) : nullptr;
    if (column == nullptr)
        return nullptr;

    const int page = getCurrentPage();
    // Each of these changes makes the column rebuild the element map and the page, so bindings
    // looked up before this point may be gone afterwards.
    column->pageNumber->setValue (page);
    column->colNumber->setValue (columnNumber);
    const String type = vfGridColumnMode (engine) ? "column" : "disabled";
    column->fader.targetType->setValueWithData (type);
    auto setType = [&type] (VirtualFaderElement& e) { e.targetType->setValueWithData (type); };
    vfGridGrow (column->rotaries, numRotaries, setType);
    vfGridGrow (column->aboveButtons, numAboveButtons, setType);
    vfGridGrow (column->belowButtons, numBelowButtons, setType);
    // The additions rebuilt the page; the column is shown under its number whatever is posted.
    columnsByNumber[columnNumber] = column;
    return column;
}

template <class Widget, class Element, class Make>
Element* VirtualFaderColGrid::elementOfCell (int cellNumber, bool createIfMissing, std::unordered_map<Widget*, Element*>& shown, Make&& make)
{
    auto* widget = dynamic_cast<Widget*> (getCellWidget (cellNumber - 1));
    if (widget == nullptr)
        return nullptr;
    if (auto found = shown.find (widget); found != shown.end())
        return found->second;
    if (! createIfMissing)
        return nullptr;

    auto* column = getOrCreateColumn (columnOfCell (cellNumber));
    if (column == nullptr)
        return nullptr;
    // make gets the position inside the column, from 0: with 8 cells per column, cell 14 is
    // position 5 of column 2.
    Element* element = make (*column, (cellNumber - 1) % cellsPerColumn());
    if (element != nullptr)
        shown[widget] = element;
    return element;
}

VirtualFaderSlider* VirtualFaderColGrid::getSliderElement (int cellNumber, bool createIfMissing)
{
    return elementOfCell (cellNumber, createIfMissing, sliderToElement, [this] (VirtualFaderCol& column, int p) -> VirtualFaderSlider*
    {
        // Growing to the full count, not just up to p, gives the other rotary cells of the column
        // their elements too.
        if (p < numRotaries)
            return vfGridGrownItemAt (column.rotaries, numRotaries, p);
        return p == numRotaries + numAboveButtons ? &column.fader : nullptr;
    });
}

VirtualFaderButton* VirtualFaderColGrid::getButtonElement (int cellNumber, bool createIfMissing)
{
    return elementOfCell (cellNumber, createIfMissing, buttonToElement, [this] (VirtualFaderCol& column, int p) -> VirtualFaderButton*
    {
        if (p >= numRotaries && p < numRotaries + numAboveButtons)
            return vfGridGrownItemAt (column.aboveButtons, numAboveButtons, p - numRotaries);
        // The further 1 skips the fader. With 2 rotaries and 3 above buttons, positions 2 to 4 are
        // above buttons, 5 is the fader and 6 is below button 0.
        if (p > numRotaries + numAboveButtons)
            return vfGridGrownItemAt (column.belowButtons, numBelowButtons, p - numRotaries - numAboveButtons - 1);
        return nullptr;
    });
}

void VirtualFaderColGrid::copyElement (int fromCell, int toCell)
{
    VirtualFaderElement* from = getButtonElement (fromCell, false);
    if (from == nullptr)
        from = getSliderElement (fromCell, false);
    if (from == nullptr)
        return;

    // The data is taken before the target is looked up, as creating the target can rebuild the
    // page.
    const var data = from->getJSONData();
    // Only one of the two lookups can succeed, depending on the target's widget. The source may be
    // of the other kind, so a fader's data can be loaded into a button.
    if (auto* b = getButtonElement (toCell, true))
        b->loadJSONData (data);
    if (auto* s = getSliderElement (toCell, true))
        s->loadJSONData (data);
}

// Disables the element and empties its text but leaves it in its list, so the elements after it
// keep their numbers. A cell without an element is left alone and none is created.
void VirtualFaderColGrid::clearElement (int cellNumber)
{
    VirtualFaderElement* e = getButtonElement (cellNumber, false);
    if (e == nullptr)
        e = getSliderElement (cellNumber, false);
    if (e == nullptr)
        return;
    e->targetType->setValueWithData ("disabled");
    e->customText->setValue (String());
}

void VirtualFaderColGrid::selectColumn (int columnNumber)
{
    if (auto* column = getOrCreateColumn (columnNumber))
        column->select();
}

//==============================================================================
bool VirtualFaderColGrid::offerToProgrammer (Component* widget, bool skipRepeat)
{
    auto* programmer = programmerAwaitingObject();
    if (programmer == nullptr)
        return false;
    // The programmer waits but does not take this object; true still keeps the press from playing
    // anything.
    if (! takesObject (*programmer))
        return true;

    const bool byColumn = vfGridColumnMode (engine);
    const String word = byColumn ? "virtualfadercol" : "virtualfaderelement";
    const int n = byColumn ? columnOfCell (cellOf (widget) + 1) : cellOf (widget) + 1;
    // A dragged fader hands itself over once, not once per step.
    if (skipRepeat && programmer->cliParamAType->getValueDataAsString() == word && programmer->cliParamAId->intValue() == n)
        return true;
    typeObject (*programmer, byColumn ? String ("VirtualFaderCol") : word, n);
    return true;
}

// Covers a slider pressed without being moved, for which sliderValueChanged does not run. Sliders
// that are not cells of the grid are ignored.
void VirtualFaderColGrid::mouseDown (const MouseEvent& e)
{
    if (auto* s = dynamic_cast<Slider*> (e.eventComponent); s != nullptr && cellOf (s) >= 0)
        offerToProgrammer (s, true);
}

// Unlike a button press, the move goes on to the target whatever the offer returned. updateFaders
// sets values without notification, so this does not run for them.
void VirtualFaderColGrid::sliderValueChanged (Slider* s)
{
    offerToProgrammer (s, true);
    const int cell = cellOf (s);
    if (cell < 0 || getShownColumn (columnOfCell (cell + 1)) == nullptr)
        return;
    if (auto found = sliderToElement.find (s); found != sliderToElement.end())
        found->second->applyValue ((float) s->getValue(), "", 0, false);
}

// The programmer comes first: while one waits for an object, the button's own action is left out.
// Otherwise the cell needs both a shown column and a bound element.
void VirtualFaderColGrid::pressCellButton (Button* b)
{
    if (offerToProgrammer (b, false))
        return;

    const int cell = cellOf (b);
    if (cell < 0 || getShownColumn (columnOfCell (cell + 1)) == nullptr)
        return;
    if (auto found = buttonToElement.find (b); found != buttonToElement.end())
        found->second->press();
}

// The element is looked up at the moment of release, with the same conditions as for a press but
// without an offer to the programmer.
void VirtualFaderColGrid::releaseCellButton (Button* b)
{
    const int cell = cellOf (b);
    if (cell < 0 || getShownColumn (columnOfCell (cell + 1)) == nullptr)
        return;
    if (auto found = buttonToElement.find (b); found != buttonToElement.end())
        found->second->release();
}
