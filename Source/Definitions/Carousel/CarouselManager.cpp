/*
 * Defines the single carousel manager, built entirely through ConsoleManager's constructor.
 */
#include "CarouselManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (CarouselManager)

CarouselManager::CarouselManager()
    : ConsoleManager<Carousel> ("Carousel", "Carousel", true)
{
}

CarouselManager::~CarouselManager() = default;
