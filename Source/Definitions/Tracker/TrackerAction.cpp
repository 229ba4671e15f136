#include "TrackerAction.h"

using namespace juce;

std::vector<std::pair<String, int>> TrackerAction::entries()
{
    return { { "Tracker Start", 0 }, { "Tracker Stop", 1 }, { "Tracker Toggle", 3 }, { "Tracker Size", 2 }, { "Tracker Axis", 4 } };
}

const std::vector<ActionParameters::Spec>& TrackerAction::parameterTable()
{
    using P = ActionParameters;
    static const std::vector<P::Spec> table {
        { "Tracker ID", P::integer, 0, 0, P::maxInt, "Id oth the target Tracker" },
        { "Axis", P::choice, 0, 0, 0, "Wich axis dou you want to move", { 4 }, { { "X", 0 }, { "Y", 1 }, { "Z", 2 } } },
        { "Range", P::point, 0, 0, 0, "Range of the fader", { 4 } } };
    return table;
}
