/*
 * Fills the panel from the MapperManager singleton, setting its texts before adding entries for
 * mappers that already exist.
 */
#include "MapperManagerUI.h"
#include "MapperManager.h"

MapperManagerUI::MapperManagerUI (const juce::String& contentName)
    : BaseManagerShapeShifterUI (contentName, MapperManager::getInstance(), false)
{
    addItemLabel = "Add new Mapper";
    emptyText = "Mappers are a mix between sequence and effect !";
    addExistingItemUIs();
}

MapperManagerUI::~MapperManagerUI() = default;
