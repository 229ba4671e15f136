/*
 * Fills the numbered pool grid with mappers: 200 cells for IDs 1 to 200, each looked up in the
 * Brain. Without a Brain, lookups give null and the cells appear empty.
 */
#include "MapperGridView.h"

#include "Brain.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (MapperGridView)

MapperGridView::MapperGridView()
{
    typeName = "Mapper";
    numCells = 200;
}

MapperGridView::~MapperGridView() = default;

ConsoleItem* MapperGridView::findObject (int id)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    return brain != nullptr ? brain->getMapperById (id) : nullptr;
}

bool MapperGridView::isRunning (ConsoleItem& o)
{
    auto* m = dynamic_cast<Mapper*> (&o);
    return m != nullptr && m->isRunning();
}

PopupMenu MapperGridView::buildCellMenu (int id)
{
    // Each action holds its own copy of this lookup, because the menu is shown asynchronously and
    // this function has returned by then.
    auto find = [] (int i) { auto* b = Brain::getInstanceWithoutCreating(); return b != nullptr ? b->getMapperById (i) : nullptr; };
    return buildStartStopMenu (id, "mapper",
                               [find] (int i) { if (auto* m = find (i)) m->start(); },
                               [find] (int i) { if (auto* m = find (i)) m->stop(); });
}
