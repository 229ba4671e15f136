#include "FixtureGridView.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (FixtureGridView)

FixtureGridView::FixtureGridView()
{
    typeName = "Fixture";
    // No cell until the first refill: the fixtures make them.
    clearCells();
}

FixtureGridView::~FixtureGridView() = default;

void FixtureGridView::clearCells()
{
    const ScopedLock sl (cellsLock);
    cells.clear();
    cellsById.clear();
    maxId = 0;
}

void FixtureGridView::initCells()
{
    clearCells();
}

void FixtureGridView::updateCells()
{
    {
        const ScopedLock sl (cellsLock);
        cells.clear();
        cellsById.clear();
        maxId = 0;

        if (auto* fixtures = FixtureManager::getInstanceWithoutCreating())
        {
            for (int i = 0; auto* f = fixtures->getItemAt (i); ++i)
            {
                const int fixtureId = f->id != nullptr ? f->id->intValue() : 0;
                maxId = jmax (maxId, fixtureId);
                auto* cell = addCell (fixtureId);
                cellsById.set (fixtureId, cell);
                cell->setButtonText (f->userName != nullptr ? f->userName->stringValue() : f->niceName);
            }
        }
    }
    resized();
}

Array<FixtureGridView::Placement> FixtureGridView::placeRuns (const Array<int>& sortedIds, int columns)
{
    Array<Placement> places;
    places.ensureStorageAllocated (sortedIds.size());
    columns = jmax (1, columns);

    int column = 0, row = 0;
    for (int start = 0; start < sortedIds.size();)
    {
        int end = start + 1;
        while (end < sortedIds.size() && sortedIds.getUnchecked (end) == sortedIds.getUnchecked (end - 1) + 1)
            ++end;
        const int64 length = end - start;

        // One empty column between runs, or the next row when the run does not fit.
        if (column != 0)
        {
            if (column + 1 + length > columns)
            {
                ++row;
                column = 0;
            }
            else
            {
                ++column;
            }
        }

        for (int i = start; i < end; ++i)
        {
            places.add ({ sortedIds.getUnchecked (i), column, row });
            column = (column + 1) % columns;
            if (column == 0)
                ++row;
        }
        start = end;
    }
    return places;
}

int FixtureGridView::layOutCells (const Geometry& g)
{
    const ScopedLock sl (cellsLock);

    // Runs start at 0: cells of negative IDs are never placed.
    Array<int> ids;
    for (HashMap<int, GridViewButton*>::Iterator it (cellsById); it.next();)
        if (it.getKey() >= 0)
            ids.add (it.getKey());
    ids.sort();

    int contentHeight = 0;
    for (auto& p : placeRuns (ids, g.columns))
    {
        auto bounds = g.cellBounds (p.column, p.row);
        cellsById[p.id]->setBounds (bounds);
        contentHeight = g.cellHeight * (p.row + 1);
    }
    return contentHeight;
}

void FixtureGridView::buttonClicked (Button* b)
{
    int fixtureId = 0;
    bool found = false;
    {
        const ScopedLock sl (cellsLock);
        for (HashMap<int, GridViewButton*>::Iterator it (cellsById); it.next();)
            if (it.getValue() == b)
            {
                fixtureId = it.getKey();
                found = true;
                break;
            }
    }
    // The keypad keeps its focus: a fixture pick is typed into the command line.
    if (found)
        cellClicked (fixtureId);
}
