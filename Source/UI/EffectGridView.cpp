#include "EffectGridView.h"

#include "Brain.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (EffectGridView)

EffectGridView::EffectGridView()
{
    typeName = "Effect";
    numCells = 200;
}

EffectGridView::~EffectGridView() = default;

ConsoleItem* EffectGridView::findObject (int id)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    return brain != nullptr ? brain->getEffectById (id) : nullptr;
}

bool EffectGridView::isRunning (ConsoleItem& o)
{
    auto* e = dynamic_cast<Effect*> (&o);
    return e != nullptr && e->isOnParam != nullptr && e->isOnParam->boolValue();
}

PopupMenu EffectGridView::buildCellMenu (int id)
{
    auto find = [] (int i) { auto* b = Brain::getInstanceWithoutCreating(); return b != nullptr ? b->getEffectById (i) : nullptr; };
    return buildStartStopMenu (id, "effect",
                               [find] (int i) { if (auto* e = find (i)) e->start (-1); },
                               [find] (int i) { if (auto* e = find (i)) e->stop (-1); });
}
