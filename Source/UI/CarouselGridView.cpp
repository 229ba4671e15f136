/*
 * Adds nothing to the base grid beyond the two carousel strings.
 */
#include "CarouselGridView.h"

LUMIVAR_IMPLEMENT_SINGLETON (CarouselGridView)

CarouselGridView::CarouselGridView() : RunningSourceGridView ("Carousel", "carousel") {}

CarouselGridView::~CarouselGridView() = default;
