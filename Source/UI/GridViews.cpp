/*
 * Runs the seven pool grids as one set, through a table with one row per grid. A row pairs a kind
 * word with functions that fetch, delete or show that grid's singleton, so the rest of the code
 * loops over the table without naming a grid class. createAll makes and fills the grids and hooks
 * them to the Brain, and deleteAll undoes both. Refill requests from the Brain pass through
 * rebuildLater, which posts them to the message thread and merges repeats.
 */
#include "GridViews.h"
#include "GridViewUI.h"

#include <atomic>

#include "Brain.h"

using namespace juce;

namespace
{
    /** One row per grid, in the grids' order. */
    struct GridViewKind
    {
        const char* kind;
        const char* panelName;
        // With create false this gives null when the grid does not exist, which callers must test.
        GridView* (*get) (bool create);
        void (*deleteInstance)();
        ShapeShifterContent* (*makePanel) (const String& name);
    };

    template <class Grid, class Panel>
    GridViewKind gridViewKindOf (const char* kind, const char* panelName)
    {
        // The lambdas capture nothing, so they convert to the plain function pointers of the row.
        return { kind, panelName,
                 [] (bool create) -> GridView* { return create ? Grid::getInstance() : Grid::getInstanceWithoutCreating(); },
                 [] { Grid::deleteInstance(); },
                 [] (const String& name) -> ShapeShifterContent* { return new Panel (name); } };
    }

    const std::array<GridViewKind, 7>& gridViewKinds()
    {
        // Built once, at first use; C++ guards that initialisation, which matters because
        // rebuildLater may come from another thread. The row order is also the order of getAll and
        // getPanelNames.
        static const std::array<GridViewKind, 7> kinds {
            gridViewKindOf<FixtureGridView, FixtureGridViewUI> ("Fixture", "Fixture Grid"),
            gridViewKindOf<GroupGridView, GroupGridViewUI> ("Group", "Group Grid"),
            gridViewKindOf<PresetGridView, PresetGridViewUI> ("preset", "Preset Grid"),
            gridViewKindOf<CuelistGridView, CuelistGridViewUI> ("Cuelist", "Cuelist Grid"),
            gridViewKindOf<EffectGridView, EffectGridViewUI> ("Effect", "Effect Grid"),
            gridViewKindOf<CarouselGridView, CarouselGridViewUI> ("Carousel", "Carousel Grid"),
            gridViewKindOf<MapperGridView, MapperGridViewUI> ("Mapper", "Mapper Grid"),
        };
        return kinds;
    }
}

void GridViews::createAll (LVEngine* engine)
{
    for (auto& k : gridViewKinds())
        if (auto* grid = k.get (true))
        {
            // The engine goes in before initCells, which may read the rows and columns from it,
            // and updateCells follows because it fills the cells just made.
            grid->engine = engine;
            grid->initCells();
            grid->updateCells();
        }

    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->gridCellsChanged = [] (const String& kind) { rebuildLater (kind); };
}

void GridViews::deleteAll()
{
    // Unhooked first, so that the Brain requests no refill while the grids are being deleted.
    if (auto* brain = Brain::getInstanceWithoutCreating())
        brain->gridCellsChanged = nullptr;

    for (auto& k : gridViewKinds())
        k.deleteInstance();
}

Array<GridView*> GridViews::getAll()
{
    Array<GridView*> grids;
    for (auto& k : gridViewKinds())
        if (auto* grid = k.get (false))
            grids.add (grid);
    return grids;
}

GridView* GridViews::findByKind (const String& kind)
{
    for (auto& k : gridViewKinds())
        if (kind.equalsIgnoreCase (k.kind))
            return k.get (false);
    return nullptr;
}

void GridViews::rebuildAll()
{
    for (auto* grid : getAll())
    {
        grid->initCells();
        grid->updateCells();
    }
}

void GridViews::refillAll()
{
    for (auto* grid : getAll())
        grid->updateCells();
}

void GridViews::layOutAll()
{
    for (auto* grid : getAll())
        grid->resized();
}

void GridViews::rebuildLater (const String& kind)
{
    // One flag per row of the table, by the same index: the two sizes must stay equal.
    static std::array<std::atomic<bool>, 7> pending {};
    const auto& kinds = gridViewKinds();
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        if (! kind.equalsIgnoreCase (kinds[i].kind))
            continue;
        // exchange returns the former value, so only the request that raises the flag posts a
        // refill; those that find it raised rely on the one already queued.
        if (! pending[i].exchange (true))
            MessageManager::callAsync ([i]
            {
                // Lowered before the refill, so a change that arrives while the cells are being
                // filled posts a new one instead of being lost.
                pending[i] = false;
                // Looked up when the message runs, since the grid may have been deleted after the
                // request.
                if (auto* grid = gridViewKinds()[i].get (false))
                    grid->updateCells();
            });
        return;
    }
}

const StringArray& GridViews::getPanelNames()
{
    static const StringArray names = []
    {
        StringArray n;
        for (auto& k : gridViewKinds())
            n.add (k.panelName);
        return n;
    }();
    return names;
}

