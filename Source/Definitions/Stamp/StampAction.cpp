#include "StampAction.h"

using namespace juce;

std::vector<std::pair<String, int>> StampAction::entries()
{
    return { { "Stamp Start", 0 }, { "Stamp Stop", 1 }, { "Stamp Stop Instant", 6 }, { "Stamp Toggle", 5 }, { "Stamp Flash", 3 }, { "Stamp Swop", 4 }, { "Stamp Size", 2 } };
}

const std::vector<ActionParameters::Spec>& StampAction::parameterTable()
{
    using P = ActionParameters;
    static const std::vector<P::Spec> table {
        { "Stamp ID", P::integer, 0, 0, P::maxInt, "Id oth the target Stamp" },
        { "Force fade", P::number, 0, 0, P::maxInt, "Force a fade time", { 0, 1 }, {}, true } };
    return table;
}
