/*
 * Sets or shifts one grouping parameter on a carousel's rows, and takes its parameter table from
 * the effect action.
 */
#include "CarouselAction.h"

using namespace juce;

const std::vector<ActionParameters::Spec>& CarouselAction::parameterTable()
{
    static const auto table = EffectAction::tableOf (true);
    return table;
}

void CarouselAction::changeRows (Carousel& c, const String& which, bool add, int amount, int row, int)
{
    const auto rows = c.rows.getItemsArray();
    for (int r = 0; r < rows.size(); ++r)
    {
        // Rows count from 1 and 0 means all of them: 2 changes rows[1] alone.
        if (row != 0 && row != r + 1)
            continue;
        auto* target = which == "Block" ? rows[r]->blocks : which == "Wing" ? rows[r]->wings : rows[r]->buddying;
        target->setValue (add ? target->intValue() + amount : amount);
    }
}
