#include "MultiplicatorAction.h"
#include "Definitions/Multiplicator/MultiplicatorManager.h"

using namespace juce;

MultiplicatorAction::MultiplicatorAction (var params)
    : ActionKind (params, 1)
{
    // First: only multiplicators, the manager's own items.
    auto* target = new TargetParameter ("Multiplicator", "Target multiplicator", {}, MultiplicatorManager::getInstance());
    target->targetType = TargetParameter::CONTAINER;
    target->searchLevel = 0;
    addControllable (target, 0);
}

std::vector<std::pair<String, int>> MultiplicatorAction::entries()
{
    return { { "Set Mult Value", 1 }, { "Set Mult Static Value", 0 } };
}

const std::vector<ActionParameters::Spec>& MultiplicatorAction::parameterTable()
{
    using P = ActionParameters;
    static const std::vector<P::Spec> table {
        { "Value from", P::number, 0, 0, P::maxInt, "Value when midi is at 0", { 1 } },
        { "Value to", P::number, 1, 0, P::maxInt, "Value when midi is at 127", { 1 } },
        { "Value", P::number, 1, 0, P::maxInt, "new value of the multiplicator", { 0 } } };
    return table;
}
