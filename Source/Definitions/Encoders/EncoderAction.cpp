/*
 * Turns a value from a mapping, fader or button into a move of the encoder bank or a press of one
 * of its controls, chosen by actionType. The constructor and the parameter table give an action
 * its settings, and setValueInternal reads them back by name when a value arrives. Absolute values
 * go straight to UserInputManager, while relative ones are first added to what is shown or
 * programmed at that moment. Work that reads the bank's lists is posted to the message thread,
 * where those lists are rebuilt.
 */
#include "EncoderAction.h"
#include "Encoders.h"
#include "UserInputManager.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Programmer/Programmer.h"

using namespace juce;

namespace
{
    /** f on the message thread: at once there, else posted (dropped if the bank goes). */
    void encoderActionOnBankThread (std::function<void (Encoders&)> f)
    {
        // The bank is looked up when the call runs rather than captured, since a posted call can
        // run after the bank is deleted.
        auto run = [f = std::move (f)]
        {
            if (auto* bank = Encoders::getInstanceWithoutCreating())
                f (*bank);
        };
        if (MessageManager::existsAndIsCurrentThread())
            run();
        else
            MessageManager::callAsync (std::move (run));
    }
}

// Types 12 and 5 get a target chooser here because the parameter table holds plain integers and
// switches. The names "Parameter" and "Family" must match those passed to targetOf, which finds
// the chooser by name.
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
    // The numbers are the values of the Type enumeration that setValueInternal switches on, in
    // menu order and not in numeric order: "Encoder Reset" stands third with 13. Mappings select
    // by number, so a new entry needs the same one in both places.
    return { { "Encoder Value", 0 }, { "Encoder Value Parameter", 12 }, { "Encoder Reset", 13 }, { "Encoder Select", 1 }, { "Encoder select next command", 2 }, { "Encoder select previous command", 3 }, { "Encoder toggle filter nth", 4 }, { "Encoder toggle filter family", 5 }, { "Encoder clear filters", 6 }, { "Encoder HighLight", 7 }, { "Encoder Blind", 8 }, { "Encoder Range", 9 }, { "Encoder Thru", 10 }, { "Encoder Explode", 11 } };
}

const std::vector<ActionParameters::Spec>& EncoderAction::parameterTable()
{
    using P = ActionParameters;
    // A name may occur more than once, because the last braces of a row list the action types it
    // is for. Encoder and filter numbers start at 1 here; the code that reads them takes 1 off for
    // the index.
    static const std::vector<P::Spec> table {
        { "Encoder", P::integer, 1, 1, P::maxInt, "Which encoder do you want to modify?", { 0 } },
        { "Encoder", P::integer, 1, 1, P::maxInt, "Which encoder do you want to reset?", { 13 } },
        { "Selection delta", P::integer, 1, P::minInt, P::maxInt, "If positive, it will select nth next encoder, if negative, nth previous encoder", { 1 } },
        { "Filter", P::integer, 1, 1, P::maxInt, "Which filter do you want to toggle ?", { 4 } },
        { "Solo", P::boolean, 0, 0, 0, "Disable other filters whene selected", { 4 } },
        { "Solo", P::boolean, 0, 0, 0, "Disable other filters when selected", { 5 } } };
    return table;
}

//==============================================================================
ControllableContainer* EncoderAction::targetOf (const char* name)
{
    auto* t = dynamic_cast<TargetParameter*> (getControllableByName (name, true));
    return t != nullptr ? t->getLinkedContainer() : nullptr;
}

void EncoderAction::setValueInternal (const var& value, const String& origin, int, bool isRelative)
{
    const float v = toFloat (value);
    auto* bank = Encoders::getInstanceWithoutCreating();
    if (bank == nullptr)
        return;

    // These cases run whatever the value is and return before the press test. A fader pulled down
    // to 0 must still reach its encoder.
    switch (actionType)
    {
        case VALUE:             moveEncoder (*bank, v, origin, isRelative); return;
        case VALUE_PARAMETER:   moveChannelType (v, isRelative); return;
        case CLEAR_FILTERS:     encoderActionOnBankThread ([] (Encoders& e) { e.clearFilters(); }); return;
        case RESET:
        {
            // Encoder 1 is index 0. The -2 sent here is what a double click on a knob of the bank
            // sends too.
            const int i = (int) number ("Encoder", 1) - 1;
            if (i >= 0 && i < bank->encoderCount)
                if (auto* input = UserInputManager::getInstance())
                    input->encoderValueChanged (i, -2.0f, {});
            return;
        }
        default: break;
    }

    if (! isPress (v))
        return;

    switch (actionType)
    {
        case SELECT:
        {
            const int delta = (int) number ("Selection delta", 1);
            encoderActionOnBankThread ([delta] (Encoders& e) { e.moveOffset (delta); });
            break;
        }
        case NEXT_COMMAND:  bank->cmdUpBtn->trigger(); break;
        case PREV_COMMAND:  bank->cmdDownBtn->trigger(); break;
        case RANGE:         bank->rangeBtn->trigger(); break;
        case THRU:          bank->valThruBtn->trigger(); break;
        case EXPLODE:       bank->explodeBtn->trigger(); break;
        // Writing the switch is enough: the bank's onParameterValueChanged passes the new state on
        // to the programmer.
        case HIGHLIGHT:     bank->hlBtn->setValue (! bank->hlBtn->boolValue()); break;
        case BLIND:         bank->blindBtn->setValue (! bank->blindBtn->boolValue()); break;
        case TOGGLE_FILTER_NTH:
        {
            const int n = (int) number ("Filter", 1);
            const bool solo = number ("Solo") != 0;
            // The number is checked inside the posted call, against the family list of that
            // moment. Filter 1 is the first family button; with three families, 4 does nothing.
            encoderActionOnBankThread ([n, solo] (Encoders& e)
            {
                if (n >= 1 && n <= e.availableFamilies.size())
                    e.toggleFilter (e.availableFamilies[n - 1], solo);
            });
            break;
        }
        case TOGGLE_FILTER_FAMILY:
        {
            // Nothing is posted here, as toggleFilter moves itself to the message thread and holds
            // the family weakly.
            auto* family = dynamic_cast<ChannelFamily*> (targetOf ("Family"));
            if (family != nullptr)
                bank->toggleFilter (family, number ("Solo") != 0);
            break;
        }
        default: break;
    }
}

void EncoderAction::moveEncoder (Encoders& bank, float v, const String& origin, bool isRelative)
{
    const int i = (int) number ("Encoder", 1) - 1;
    auto* input = UserInputManager::getInstance();
    if (i < 0 || i >= bank.encoderCount || input == nullptr)
        return;

    if (! isRelative)
    {
        input->encoderValueChanged (i, v, origin);
        return;
    }
    // The encoder's parameter holds what it shows, already back in 0 to 1.
    auto* shown = bank.encoderParameters[i];
    // A step of 0.1 on an encoder that shows 0.25 sends 0.35.
    const float c = shown != nullptr ? shown->floatValue() : 0.0f;
    input->encoderValueChanged (i, v + c, {});
}

void EncoderAction::moveChannelType (float v, bool isRelative)
{
    auto* type = dynamic_cast<ChannelType*> (targetOf ("Parameter"));
    auto* input = UserInputManager::getInstance();
    if (type == nullptr || input == nullptr)
        return;

    if (! isRelative)
    {
        input->setChannelTypeValue (type, v);
        return;
    }

    // The type is held weakly and looked up again, as it may be deleted before the posted call
    // runs. The value to add to is read there as well, so that it belongs to the command that is
    // current then.
    encoderActionOnBankThread ([type = WeakReference<ControllableContainer> (type), v] (Encoders& e)
    {
        auto* t = dynamic_cast<ChannelType*> (type.get());
        auto* ui = UserInputManager::getInstanceWithoutCreating();
        auto* p = ui != nullptr ? ui->getProgrammer (false) : nullptr;
        auto* command = p != nullptr ? p->getCurrentCommand() : nullptr;
        // A relative step needs the type among the bank's channels, so one that is not selected,
        // or is hidden by a family filter, does not move. Absolute values have no such condition.
        if (t == nullptr || command == nullptr || ! e.channels.contains (t))
            return;
        ui->setChannelTypeValue (t, v + command->getChannelValue (t, false));
    });
}

var EncoderAction::getValue()
{
    auto* bank = Encoders::getInstanceWithoutCreating();
    // Void stands for "no position": another action type, no bank, or an encoder number beyond the
    // bank's count.
    if (actionType != VALUE || bank == nullptr)
        return {};
    const int i = (int) number ("Encoder", 1) - 1;
    auto* shown = i >= 0 && i < bank->encoderCount ? bank->encoderParameters[i] : nullptr;
    return shown != nullptr ? var ((double) shown->floatValue()) : var();
}
