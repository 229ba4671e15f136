#include "CarouselGridView.h"

LUMIVAR_IMPLEMENT_SINGLETON (CarouselGridView)

CarouselGridView::~CarouselGridView() = default;
