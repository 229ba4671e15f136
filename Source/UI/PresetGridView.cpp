/*
 * Sets up a 200-cell preset grid and finds presets by number through Brain, giving null while
 * Brain has no instance.
 */
#include "PresetGridView.h"

#include "Brain.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (PresetGridView)

PresetGridView::PresetGridView()
{
    typeName = "preset";
    numCells = 200;
}

PresetGridView::~PresetGridView() = default;

ConsoleItem* PresetGridView::findObject (int id)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    return brain != nullptr ? brain->getPresetById (id) : nullptr;
}
