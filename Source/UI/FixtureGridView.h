#pragma once

#include "GridView.h"
#include "GridManagerFollower.h"
#include "Definitions/Fixture/FixtureManager.h"

/** The fixture pool grid: one cell per existing fixture, numbered with its
    "ID" and labelled with its "Name". Fixtures of consecutive IDs form runs,
    laid out row by row with one empty column between runs; a run that does
    not fit the rest of its row starts the next one. Message thread; the
    cells are rebuilt at every event of the fixture manager. */
class FixtureGridView : public GridView
{
public:
    FixtureGridView();
    ~FixtureGridView() override;

    /** Made by the engine at start-up and deleted with it. */
    LUMIVAR_DECLARE_SINGLETON (FixtureGridView)

    /** The cell of each fixture ID (not owned; a later fixture of the same ID wins). */
    juce::HashMap<int, GridViewButton*> cellsById { 101 };
    /** Guards cells and cellsById while they are rebuilt, cleared or searched. */
    juce::CriticalSection cellsLock;
    /** The highest fixture ID of the last refill; 0 when none. */
    int maxId = 0;

    /** Where one fixture's cell goes. */
    struct Placement
    {
        int id, column, row;
        bool operator== (const Placement& o) const    { return id == o.id && column == o.column && row == o.row; }
    };
    /** The places of the runs of sortedIds (ascending, unique, none negative)
        in rows of the given number of columns. Costs the number of IDs, not
        the highest ID. */
    static juce::Array<Placement> placeRuns (const juce::Array<int>& sortedIds, int columns);

    void initCells() override;
    void updateCells() override;
    void buttonClicked (juce::Button* b) override;

protected:
    int layOutCells (const Geometry& g) override;

private:
    void clearCells();

    GridManagerFollower<FixtureManager, FixtureGridView> follower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixtureGridView)
};
