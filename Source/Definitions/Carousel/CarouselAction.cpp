#include "CarouselAction.h"

const std::vector<ActionParameters::Spec>& CarouselAction::parameterTable()
{
    static const auto table = EffectAction::tableOf (true);
    return table;
}
