/*
 * Ties the numbered grid to groups by looking up an ID in the Brain, with null when there is no
 * Brain.
 */
#include "GroupGridView.h"

#include "Brain.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (GroupGridView)

GroupGridView::GroupGridView()
{
    typeName = "Group";
    numCells = 200;
}

GroupGridView::~GroupGridView() = default;

ConsoleItem* GroupGridView::findObject (int id)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    return brain != nullptr ? brain->getGroupById (id) : nullptr;
}
