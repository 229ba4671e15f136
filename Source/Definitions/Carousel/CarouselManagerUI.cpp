/*
 * Gives the carousel panel its manager and labels, then adds a row for each carousel that already
 * exists.
 */
#include "CarouselManagerUI.h"
#include "CarouselManager.h"

CarouselManagerUI::CarouselManagerUI (const juce::String& contentName)
    : ConsoleManagerUI (contentName, CarouselManager::getInstance(),
                        { "Add new Carousel",
                          "Carousels are a mix between sequence and effect !",
                          false })
{
    addExistingItemUIs();
}

CarouselManagerUI::~CarouselManagerUI() = default;
