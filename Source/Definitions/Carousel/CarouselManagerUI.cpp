#include "CarouselManagerUI.h"
#include "CarouselManager.h"

CarouselManagerUI::CarouselManagerUI (const juce::String& contentName)
    : BaseManagerShapeShifterUI (contentName, CarouselManager::getInstance(), false)
{
    addItemLabel = "Add new Carousel";
    emptyText = "Carousels are a mix between sequence and effect !";
    addExistingItemUIs();
}

CarouselManagerUI::~CarouselManagerUI() = default;
