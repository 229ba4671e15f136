#include "MapperAction.h"

using namespace juce;

std::vector<std::pair<String, int>> MapperAction::entries()
{
    return { { "Mapper Start", 0 }, { "Mapper Stop", 1 }, { "Mapper Toggle", 3 }, { "Mapper Size", 2 } };
}

const std::vector<ActionParameters::Spec>& MapperAction::parameterTable()
{
    using P = ActionParameters;
    static const std::vector<P::Spec> table {
        { "Mapper ID", P::integer, 0, 0, P::maxInt, "Id oth the target Mapper" } };
    return table;
}
