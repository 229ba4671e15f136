/*
 * Copies, moves, assigns, removes and selects the contents of the button grid and the fader grid,
 * and finds the cuelist that a recording onto a cell goes into. The kind strings pick the branch,
 * and the grids are fetched again at each call, so no state is kept between calls. Content passes
 * from one object to another as saved JSON or through the fader grid's copyElement, while a button
 * or column moved within its own grid stays the same object and only gets a new position. Whoever
 * changes a position must call rebuildPage afterwards. Where a move is a copy followed by a
 * deletion, the source goes last.
 */
#include "SurfaceTransfer.h"
#include "Brain.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/VirtualButton/VirtualButton.h"
#include "Definitions/VirtualButton/VirtualButtonGrid.h"
#include "Definitions/VirtualButton/VirtualButtonManager.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColGrid.h"
#include "Definitions/VirtualFaderCol/VirtualFaderColManager.h"

using namespace juce;

namespace
{
    // Cells count from 1, so with 40 cell buttons 1 and 40 pass while 0 and 41 fail.
    bool surfaceTransferCellInGrid (VirtualButtonGrid& grid, int cell)
    {
        return cell >= 1 && cell <= grid.cellButtons.size();
    }

    /** The element shown on a fader-grid cell, button first, never created. */
    VirtualFaderElement* surfaceTransferShownElement (VirtualFaderColGrid& grid, int cell)
    {
        // The false argument asks for no creation, so looking at an empty cell leaves it empty and
        // gives null.
        if (auto* b = grid.getButtonElement (cell, false))
            return b;
        return grid.getSliderElement (cell, false);
    }

    /** A new cuelist of no cue, its ID as the registry gave it. */
    Cuelist* surfaceTransferNewCuelist()
    {
        auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), true, true);
        // Whatever cues the new cuelist came with are dropped, so the recording starts from an
        // empty list.
        if (cuelist != nullptr)
            cuelist->cues.clear();
        return cuelist;
    }

    // An ID alone proves nothing, as its cuelist may have been deleted since. Callers treat a
    // missing cuelist like none assigned and make a new one.
    bool surfaceTransferCuelistExists (int id)
    {
        auto* brain = Brain::getInstance();
        return brain != nullptr && brain->getCuelistById (id) != nullptr;
    }

    /** Both elements of a fader-grid cell, made when missing (only one kind is ever there). */
    Array<VirtualFaderElement*> surfaceTransferElementsAt (VirtualFaderColGrid& grid, int cell)
    {
        Array<VirtualFaderElement*> found;
        if (auto* b = grid.getButtonElement (cell, true))
            found.add (b);
        if (auto* s = grid.getSliderElement (cell, true))
            found.add (s);
        return found;
    }

    /** A button's saved form on fader elements, each then taking its target kind. */
    bool surfaceTransferButtonOntoElements (VirtualButton& button, VirtualFaderColGrid& grid, int cell)
    {
        // The data and the type are read once, before any element is made or changed, and serve
        // every element found.
        const var data = button.getJSONData();
        const String type = button.targetType->getValueDataAsString();
        const auto elements = surfaceTransferElementsAt (grid, cell);
        for (auto* e : elements)
        {
            e->loadJSONData (data);
            // Set after the load, so that the button's type has the last word over whatever the
            // load left there.
            e->targetType->setValueWithData (type);
        }
        // False means that nothing received the data; move() then keeps the source button.
        return ! elements.isEmpty();
    }
}

bool SurfaceTransfer::isSurface (const String& kind)
{
    return kind == "virtualbutton" || kind == "virtualfadercol" || kind == "virtualfaderelement";
}

// Buttons and fader elements convert into each other, while a column goes only onto a column.
// move() refuses every pair that fails here.
bool SurfaceTransfer::isCopyPair (const String& s, const String& t)
{
    return (s == "virtualbutton" && (t == "virtualbutton" || t == "virtualfaderelement"))
           || (s == "virtualfadercol" && t == "virtualfadercol")
           || (s == "virtualfaderelement" && (t == "virtualfaderelement" || t == "virtualbutton"));
}

//==============================================================================
int SurfaceTransfer::cuelistToRecordInto (const String& surfaceKind, int n)
{
    if (surfaceKind == "virtualbutton")
    {
        auto* grid = VirtualButtonGrid::getInstance();
        auto* b = grid != nullptr ? grid->getButtonAtCell (n, true) : nullptr;
        if (b == nullptr)
            return 0;
        // Another type is left untouched and reported as -1, before any cuelist is made.
        if (b->targetType->getValueDataAsString() != "cuelist")
            return -1;
        // A button naming cuelist 7 returns 7 while that cuelist exists. If it is gone, a new one
        // is made, say 12, and the button's target ID changes from 7 to 12.
        if (surfaceTransferCuelistExists (b->targetId->intValue()))
            return b->targetId->intValue();
        auto* cuelist = surfaceTransferNewCuelist();
        if (cuelist == nullptr)
            return 0;
        b->targetType->setValueWithData ("cuelist");
        b->targetId->setValue (cuelist->id->intValue());
        return cuelist->id->intValue();
    }

    // Only fader elements are left to handle: a column, or an unknown kind, gives 0.
    auto* grid = VirtualFaderColGrid::getInstance();
    if (surfaceKind != "virtualfaderelement" || grid == nullptr)
        return 0;
    const auto elements = surfaceTransferElementsAt (*grid, n);
    if (elements.isEmpty())
        return 0;

    // "Same as column" plays what the column plays.
    auto* e = elements.getFirst();
    String type = e->targetType->getValueDataAsString();
    int id = e->targetId->intValue();
    // findParentColumn must succeed before cachedColumn is read. An element set to "column" in a
    // column playing cuelist 5 ends up here with type "cuelist" and ID 5, and so records into 5.
    if (type == "column" && e->findParentColumn())
    {
        type = e->cachedColumn->targetType->getValueDataAsString();
        id = e->cachedColumn->targetId->intValue();
    }

    if (type == "cuelist" && surfaceTransferCuelistExists (id))
        return id;
    // Tested before the cuelist is made, so a refused recording leaves no stray one behind. What
    // passes is a disabled element or one whose cuelist no longer exists.
    if (type != "cuelist" && type != "disabled")
        return -1;

    auto* cuelist = surfaceTransferNewCuelist();
    if (cuelist == nullptr)
        return 0;
    // Written on the element itself, also when it took its type from its column.
    for (auto* element : elements)
    {
        element->targetType->setValueWithData ("cuelist");
        element->targetId->setValue (cuelist->id->intValue());
    }
    return cuelist->id->intValue();
}

// The result tells only whether the surface accepts the kind. A missing grid or cell also gives
// true, with nothing assigned.
bool SurfaceTransfer::assign (const String& kind, int id, const String& surfaceKind, int t)
{
    if (surfaceKind == "virtualbutton")
    {
        auto* grid = VirtualButtonGrid::getInstance();
        if (auto* b = grid != nullptr ? grid->getButtonAtCell (t, true) : nullptr)
        {
            b->targetId->setValue (id);
            b->targetType->setValueWithData (kind);
            b->select();
        }
        return true;
    }

    auto* grid = VirtualFaderColGrid::getInstance();
    if (grid == nullptr)
        return true;

    if (surfaceKind == "virtualfadercol")
    {
        // A column plays cuelists, effects and carousels: a mapper would
        // leave its old type naming the mapper's ID.
        if (kind == "mapper")
            return false;
        if (auto* column = grid->getOrCreateColumn (t))
        {
            column->targetId->setValue (id);
            column->targetType->setValueWithData (kind);
            column->select();
        }
        return true;
    }

    // The button element is tried first and the slider only when the cell gives no button.
    VirtualFaderElement* e = grid->getButtonElement (t, true);
    if (e == nullptr)
        e = grid->getSliderElement (t, true);
    if (e != nullptr)
    {
        e->targetId->setValue (id);
        e->targetType->setValueWithData (kind);
        // The column is selected in place of the element, and only once findParentColumn has found
        // it.
        if (e->findParentColumn())
            e->cachedColumn->select();
    }
    return true;
}

//==============================================================================
void SurfaceTransfer::copy (const String& s, int i, const String& k, int t)
{
    auto* buttonGrid = VirtualButtonGrid::getInstance();
    auto* faderGrid = VirtualFaderColGrid::getInstance();
    if (buttonGrid == nullptr || faderGrid == nullptr)
        return;

    if (s == "virtualbutton" && k == "virtualbutton")
    {
        // Both cells are checked before the source is looked up, so a target outside the grid
        // makes no copy.
        auto* b = surfaceTransferCellInGrid (*buttonGrid, i) && surfaceTransferCellInGrid (*buttonGrid, t)
                      ? buttonGrid->getButtonAtCell (i, false) : nullptr;
        if (b == nullptr)
            return;
        auto* copy = VirtualButtonManager::getInstance()->addItem (nullptr, b->getJSONData(), true, true);
        if (copy == nullptr)
            return;
        // The saved data carries the source's position, so the copy is placed afterwards. Cell
        // numbers run row by row from 1: with 8 columns, cell 11 gives row 10 / 8 + 1 = 2 and
        // column 10 % 8 + 1 = 3.
        copy->rowNumber->setValue ((t - 1) / buttonGrid->colCount + 1);
        copy->colNumber->setValue ((t - 1) % buttonGrid->colCount + 1);
        // Rebuilt once both numbers are set, so the page is never laid out from a half-changed
        // position.
        buttonGrid->rebuildPage();
        copy->select();
    }
    else if (s == "virtualbutton" && k == "virtualfaderelement")
    {
        if (auto* b = buttonGrid->getButtonAtCell (i, false))
            surfaceTransferButtonOntoElements (*b, *faderGrid, t);
    }
    else if (s == "virtualfadercol" && k == "virtualfadercol")
    {
        if (i < 1 || t < 1 || i > faderGrid->numColumns || t > faderGrid->numColumns)
            return;
        auto* column = faderGrid->getShownColumn (i);
        if (column == nullptr)
            return;
        auto* copy = VirtualFaderColManager::getInstance()->addItem (nullptr, column->getJSONData(), true, true);
        if (copy == nullptr)
            return;
        // The copy starts with the source's column number and must get its own before the page is
        // rebuilt.
        copy->colNumber->setValue (t);
        faderGrid->rebuildPage();
        copy->select();
    }
    else if (s == "virtualfaderelement" && k == "virtualfaderelement")
    {
        faderGrid->copyElement (i, t);
    }
    else if (s == "virtualfaderelement" && k == "virtualbutton")
    {
        auto* e = surfaceTransferShownElement (*faderGrid, i);
        // The target button is requested, and made if missing, only when the source shows
        // something: an empty source cell creates no button.
        auto* b = e != nullptr ? buttonGrid->getButtonAtCell (t, true) : nullptr;
        if (b != nullptr)
            b->loadJSONData (e->getJSONData());
    }
}

// False is kept for pairs that cannot move. A valid pair with an empty source or a number out of
// range returns true and changes nothing.
bool SurfaceTransfer::move (const String& s, int i, const String& k, int t)
{
    auto* buttonGrid = VirtualButtonGrid::getInstance();
    auto* faderGrid = VirtualFaderColGrid::getInstance();
    // Comes before the grid check, so an unsupported pair is reported even when a grid is missing.
    if (! isCopyPair (s, k))
        return false;
    if (buttonGrid == nullptr || faderGrid == nullptr)
        return true;

    if (s == "virtualbutton" && k == "virtualbutton")
    {
        auto* b = surfaceTransferCellInGrid (*buttonGrid, i) && surfaceTransferCellInGrid (*buttonGrid, t)
                      ? buttonGrid->getButtonAtCell (i, false) : nullptr;
        if (b == nullptr)
            return true;
        // The button itself is renumbered, not copied and deleted, so it remains the same object
        // with all its settings.
        b->rowNumber->setValue ((t - 1) / buttonGrid->colCount + 1);
        b->colNumber->setValue ((t - 1) % buttonGrid->colCount + 1);
        buttonGrid->rebuildPage();
    }
    else if (s == "virtualfadercol")
    {
        // The target kind needs no test here, since isCopyPair lets a column pair only with a
        // column.
        if (i < 1 || t < 1 || i > faderGrid->numColumns || t > faderGrid->numColumns)
            return true;
        if (auto* column = faderGrid->getShownColumn (i))
        {
            column->colNumber->setValue (t);
            faderGrid->rebuildPage();
        }
    }
    else if (s == "virtualfaderelement" && k == "virtualfaderelement")
    {
        // Without the i == t test, moving an element onto itself would copy it in place and then
        // clear it.
        if (surfaceTransferShownElement (*faderGrid, i) == nullptr || i == t)
            return true;
        faderGrid->copyElement (i, t);
        faderGrid->clearElement (i);
    }
    else if (s == "virtualfaderelement" && k == "virtualbutton")
    {
        auto* e = surfaceTransferShownElement (*faderGrid, i);
        auto* b = e != nullptr ? buttonGrid->getButtonAtCell (t, true) : nullptr;
        if (b == nullptr)
            return true;
        // The data must be taken before clearElement empties the source cell.
        b->loadJSONData (e->getJSONData());
        faderGrid->clearElement (i);
    }
    else if (s == "virtualbutton" && k == "virtualfaderelement")
    {
        auto* b = buttonGrid->getButtonAtCell (i, false);
        // The button is deleted only after at least one element has taken its data, so a target
        // cell without elements loses nothing.
        if (b != nullptr && surfaceTransferButtonOntoElements (*b, *faderGrid, t))
            buttonGrid->deleteButtonAtCell (i);
    }
    return true;
}

void SurfaceTransfer::remove (const String& kind, int id)
{
    if (kind == "virtualbutton")
    {
        if (auto* grid = VirtualButtonGrid::getInstance())
            grid->deleteButtonAtCell (id);
        return;
    }

    auto* grid = VirtualFaderColGrid::getInstance();
    if (grid == nullptr)
        return;
    if (kind == "virtualfadercol")
    {
        // A number outside 1 to numColumns becomes null and ends the removal below, without asking
        // the grid.
        auto* column = id >= 1 && id <= grid->numColumns ? grid->getShownColumn (id) : nullptr;
        if (column == nullptr)
            return;
        VirtualFaderColManager::getInstance()->removeItem (column, true, true);
        // The page is rebuilt after the removal, so that the grid no longer shows the removed
        // column.
        grid->rebuildPage();
    }
    else if (kind == "virtualfaderelement")
    {
        grid->clearElement (id);
    }
}

void SurfaceTransfer::edit (const String& kind, int id)
{
    if (kind == "virtualbutton")
    {
        auto* grid = VirtualButtonGrid::getInstance();
        if (grid == nullptr || ! surfaceTransferCellInGrid (*grid, id))
            return;
        if (auto* b = grid->getButtonAtCell (id, true))
        {
            // getButtonAtCell may just have made the button, so the page is rebuilt before it is
            // selected.
            grid->rebuildPage();
            b->select();
        }
        return;
    }

    auto* grid = VirtualFaderColGrid::getInstance();
    if (grid == nullptr)
        return;
    // A column is selected by its own number, an element through the column its cell lies in.
    // Element cells below 1 are ignored before columnOfCell is asked.
    if (kind == "virtualfadercol")
        grid->selectColumn (id);
    else if (kind == "virtualfaderelement" && id >= 1)
        grid->selectColumn (grid->columnOfCell (id));
}
