#include "VirtualFaderAction.h"

using namespace juce;

std::vector<std::pair<String, int>> VirtualFaderAction::entries()
{
    return { { "Encoder Move", 1 }, { "Above Button Press", 2 }, { "Fader Move", 0 }, { "Below Button Press", 3 }, { "Virtual Faders Page Up", 4 }, { "Virtual Faders Page Down", 5 }, { "Virtual Faders Go To Page", 6 } };
}

const std::vector<ActionParameters::Spec>& VirtualFaderAction::parameterTable()
{
    using P = ActionParameters;
    static const std::vector<P::Spec> table {
        { "Target page", P::integer, 1, 1, P::maxInt, "go to this page", { 6 } },
        { "Page", P::integer, 0, 0, P::maxInt, "Target Page 0 means current page", { 0, 1, 2, 3 } },
        { "Column", P::integer, 1, 1, P::maxInt, "", { 0, 1, 2, 3 } },
        { "Number", P::integer, 1, 1, P::maxInt, "", { 1, 2, 3 } } };
    return table;
}
