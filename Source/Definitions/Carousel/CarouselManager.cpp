#include "CarouselManager.h"

LUMIVAR_IMPLEMENT_SINGLETON (CarouselManager)

CarouselManager::CarouselManager()
    : ConsoleManager<Carousel> ("Carousel", "Carousel", true)
{
    sortComparator.compareFunction = [] (Carousel* a, Carousel* b) { return compareById (a, b); };
}

CarouselManager::~CarouselManager() = default;

int CarouselManager::compareById (Carousel* a, Carousel* b)
{
    return a->id->intValue() - b->id->intValue();
}
