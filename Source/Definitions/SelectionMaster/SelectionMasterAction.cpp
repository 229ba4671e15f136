#include "SelectionMasterAction.h"

using namespace juce;

std::vector<std::pair<String, int>> SelectionMasterAction::entries()
{
    return { { "Selection Master Start", 0 }, { "Selection Master Stop", 1 }, { "Selection Master Toggle", 4 }, { "Selection Master Size", 2 }, { "Selection Master Fixed Size", 3 } };
}

const std::vector<ActionParameters::Spec>& SelectionMasterAction::parameterTable()
{
    using P = ActionParameters;
    static const std::vector<P::Spec> table {
        { "SelectionMaster ID", P::integer, 0, 0, P::maxInt, "Id of the target SelectionMaster" },
        { "Size", P::number, 1, P::minInt, P::maxInt, "", { 3 } },
        { "Size range", P::point, 0, 0, 1, "", { 2 } } };
    return table;
}
