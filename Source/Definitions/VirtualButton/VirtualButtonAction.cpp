#include "VirtualButtonAction.h"

using namespace juce;

std::vector<std::pair<String, int>> VirtualButtonAction::entries()
{
    return { { "Virtual Button Press", 0 }, { "Virtual Buttons Page Up", 1 }, { "Virtual Buttons Page Down", 2 }, { "Virtual Buttons Go To Page", 3 } };
}

const std::vector<ActionParameters::Spec>& VirtualButtonAction::parameterTable()
{
    using P = ActionParameters;
    static const std::vector<P::Spec> table {
        { "Target page", P::integer, 1, 1, P::maxInt, "go to this page", { 3 } },
        { "Page", P::integer, 0, 0, P::maxInt, "Target Page 0 means current page", { 0 } },
        { "Row", P::integer, 1, 1, P::maxInt, "", { 0 } },
        { "Col", P::integer, 1, 1, P::maxInt, "", { 0 } } };
    return table;
}
