#include "EncoderAction.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"

using namespace juce;

EncoderAction::EncoderAction (var params)
    : ActionKind (params)
{
    // The channel families' chooser: "Parameter" picks a channel type, "Family" a family.
    auto addTarget = [this] (const char* name, const char* description, std::function<bool (ControllableContainer*)> filter)
    {
        auto* t = new TargetParameter (name, description, {}, ChannelFamilyManager::getInstance());
        t->targetType = TargetParameter::CONTAINER;
        t->containerFilter = std::move (filter);
        addControllable (t, 0);
    };
    if (actionType == 12)
        addTarget ("Parameter", "Which encoder parameter do you want to move?",
                   [] (ControllableContainer* cc) { return dynamic_cast<ChannelType*> (cc) != nullptr; });
    else if (actionType == 5)
        addTarget ("Family", "Which filter do you want to toggle ?",
                   [] (ControllableContainer* cc) { return dynamic_cast<ChannelFamily*> (cc) != nullptr; });
}

std::vector<std::pair<String, int>> EncoderAction::entries()
{
    return { { "Encoder Value", 0 }, { "Encoder Value Parameter", 12 }, { "Encoder Reset", 13 }, { "Encoder Select", 1 }, { "Encoder select next command", 2 }, { "Encoder select previous command", 3 }, { "Encoder toggle filter nth", 4 }, { "Encoder toggle filter family", 5 }, { "Encoder clear filters", 6 }, { "Encoder HighLight", 7 }, { "Encoder Blind", 8 }, { "Encoder Range", 9 }, { "Encoder Thru", 10 }, { "Encoder Explode", 11 } };
}

const std::vector<ActionParameters::Spec>& EncoderAction::parameterTable()
{
    using P = ActionParameters;
    static const std::vector<P::Spec> table {
        { "Encoder", P::integer, 1, 1, P::maxInt, "Which encoder do you want to modify?", { 0 } },
        { "Encoder", P::integer, 1, 1, P::maxInt, "Which encoder do you want to reset?", { 13 } },
        { "Selection delta", P::integer, 1, P::minInt, P::maxInt, "If positive, it will select nth next encoder, if negative, nth previous encoder", { 1 } },
        { "Filter", P::integer, 1, 1, P::maxInt, "Which filter do you want to toggle ?", { 4 } },
        { "Solo", P::boolean, 0, 0, 0, "Disable other filters whene selected", { 4 } },
        { "Solo", P::boolean, 0, 0, 0, "Disable other filters when selected", { 5 } } };
    return table;
}
