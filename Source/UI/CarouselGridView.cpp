#include "CarouselGridView.h"

#include "Brain.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (CarouselGridView)

CarouselGridView::CarouselGridView()
{
    typeName = "Carousel";
    numCells = 200;
}

CarouselGridView::~CarouselGridView() = default;

ConsoleItem* CarouselGridView::findObject (int id)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    return brain != nullptr ? brain->getCarouselById (id) : nullptr;
}

bool CarouselGridView::isRunning (ConsoleItem& o)
{
    auto* c = dynamic_cast<Carousel*> (&o);
    return c != nullptr && c->isOn.load();
}

PopupMenu CarouselGridView::buildCellMenu (int id)
{
    auto find = [] (int i) { auto* b = Brain::getInstanceWithoutCreating(); return b != nullptr ? b->getCarouselById (i) : nullptr; };
    return buildStartStopMenu (id, "carousel",
                               [find] (int i) { if (auto* c = find (i)) c->start (-1); },
                               [find] (int i) { if (auto* c = find (i)) c->stop (-1); });
}
