#include "EffectAction.h"
#include "Effect.h"
#include "Brain.h"
#include "Definitions/Actions/ActionFactory.h"

using namespace juce;

namespace
{
    using P = ActionParameters;
    using T = EffectAction;
}

std::vector<ActionParameters::Spec> EffectAction::tableOf (bool forCarousel)
{
    std::vector<P::Spec> table {
        { forCarousel ? "Carousel ID" : "Effect ID", P::integer, 0, 0, P::maxInt, forCarousel ? "Id oth the target Carousel" : "Id oth the target effect" },
        { "Max Speed", P::number, 600, 0, P::maxInt, "Speed when your fader is up high", { T::SPEED } },
        { "Parameter", P::choice, 0, 0, 0, "Wich parameter do you want to change", { T::BUDDY_BLOCK_WING }, { { "Buddy", "Buddy" }, { "Block", "Block" }, { "Wing", "Wing" } } },
        { "Action", P::choice, 0, 0, 0, "Do you want to set or add a value ?", { T::BUDDY_BLOCK_WING }, { { "Set", "Set" }, { "Add", "Add" } } },
        { "Row", P::integer, 0, 0, P::maxInt, "the number of the row you want to change, 0 means all of them", { T::BUDDY_BLOCK_WING } },
        { "Param", P::integer, 0, 0, P::maxInt, "the number of the parameter you want to change, 0 means all of them", { T::BUDDY_BLOCK_WING } },
        { "Amount", P::integer, 1, P::minInt, P::maxInt, "Your value to set or to add", { T::BUDDY_BLOCK_WING } },
        { "Seek", P::number, 0, P::minInt, P::maxInt, "Desired seek value or seek delta", { T::SET_SEEK, T::ADD_SEEK } },
        { "Seek From", P::number, 0, 0, P::maxInt, "Desired seek value when fader is down", { T::SEEK } },
        { "Seek To", P::number, 1, 0, P::maxInt, "Desired seek value when fader is up", { T::SEEK } },
        { "Force fade", P::number, 0, 0, P::maxInt, "Force a fade time", { T::START, T::STOP }, {}, true },
        { "Fixed speed", P::number, 120, 0, P::maxInt, "Set at THIS speed !", { T::FIXED_SPEED } },
        { "From", P::number, 0, 0, P::maxInt, "Mult from value", { T::SPEED_MULT, T::SIZE_MULT } },
        { "To", P::number, 1, 0, P::maxInt, "Mult from value", { T::SPEED_MULT, T::SIZE_MULT } },
        { "Fixed value", P::number, 1, 0, P::maxInt, "Set the multiplicator to this value", { T::SPEED_MULT_FIXED, T::SIZE_MULT_FIXED } },
    };
    if (forCarousel)
        table.erase (table.begin() + 5);   // carousel rows have no parameter list
    return table;
}

std::vector<std::pair<String, int>> EffectAction::entriesOf (const String& kindName)
{
    const std::pair<const char*, int> entries[] = {
        { "Start", START }, { "Stop", STOP }, { "Stop Instant", STOP_INSTANT }, { "Toggle", TOGGLE },
        { "Flash", FLASH }, { "Swop", SWOP }, { "Size", SIZE }, { "Speed", SPEED }, { "Fixed Speed", FIXED_SPEED },
        { "Double Speed", DOUBLE_SPEED }, { "Half Speed", HALF_SPEED }, { "Buddy Block Wing", BUDDY_BLOCK_WING },
        { "Set Seek", SET_SEEK }, { "Add Seek", ADD_SEEK }, { "Seek", SEEK }, { "Flash Press", FLASH_PRESS },
        { "Flash Release", FLASH_RELEASE }, { "Swop Press", SWOP_PRESS }, { "Swop Release", SWOP_RELEASE },
        { "speed multiplier", SPEED_MULT }, { "size multiplier", SIZE_MULT },
        { "speed multiplier fixed", SPEED_MULT_FIXED }, { "size multiplier fixed", SIZE_MULT_FIXED } };

    std::vector<std::pair<String, int>> named;
    for (auto& [name, type] : entries)
        named.emplace_back (kindName + " " + name, type);
    return named;
}

const std::vector<ActionParameters::Spec>& EffectAction::parameterTable()
{
    static const auto table = tableOf (false);
    return table;
}

EffectAction::EffectAction (var params)
    : ActionKind (params)
{
}

EffectAction::~EffectAction() = default;

void EffectAction::setValueInternal (const var& value, const String& origin, int incrementIndex, bool isRelative)
{
    const float v = toFloat (value);
    const int id = (int) number ("Effect ID");

    // Held while the effect is used: effects are deleted under it.
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    if (auto* effect = brain != nullptr ? brain->getEffectById (id) : nullptr)
        apply (*effect, v, origin, incrementIndex, isRelative);
}

void EffectAction::apply (Effect& e, float v, const String& origin, int incrementIndex, bool isRelative)
{
    const bool press = isPress (v);
    switch (actionType)
    {
        // Every value.
        case SIZE:       moveLevel (*e.sizeValue, e.sizeOrigin, v, origin, incrementIndex, isRelative); return;
        case FLASH:      e.flash (press, false); return;
        case SWOP:       e.flash (press, true); return;
        case SPEED:
        {
            const float s = (float) number ("Max Speed") * v;
            e.speed->setValue (isRelative ? e.speed->floatValue() + s : s);
            return;
        }
        case SEEK:       e.totalElapsed = (double) lerp ((float) number ("Seek From"), (float) number ("Seek To"), v); return;
        case SPEED_MULT: e.speedMultiplier->setValue (lerp ((float) number ("From"), (float) number ("To"), v)); return;
        case SIZE_MULT:  e.sizeMultiplier->setValue (lerp ((float) number ("From"), (float) number ("To"), v)); return;
        default:         break;
    }

    if (! press)
        return;

    switch (actionType)
    {
        case START:            e.userStart ((float) number ("Force fade", -1)); break;
        case STOP:             e.stop ((float) number ("Force fade", -1)); break;
        case DOUBLE_SPEED:     e.speed->setValue (e.speed->floatValue() * 2.0f); break;
        case HALF_SPEED:       e.speed->setValue (e.speed->floatValue() * 0.5f); break;
        case TOGGLE:
            if (e.isOn)
                e.stop (-1);
            else
                e.userStart (-1);
            break;
        case STOP_INSTANT:     e.stop (0); break;
        case SET_SEEK:         e.totalElapsed = jmax (0.0, number ("Seek")); break;
        case ADD_SEEK:         e.totalElapsed = jmax (0.0, e.totalElapsed.load() + number ("Seek")); break;
        case FLASH_PRESS:      e.flash (true, false); break;
        case FLASH_RELEASE:    e.flash (false, false); break;
        case SWOP_PRESS:       e.flash (true, true); break;
        case SWOP_RELEASE:     e.flash (false, false); break;
        case FIXED_SPEED:      e.speed->setValue (number ("Fixed speed")); break;
        case SPEED_MULT_FIXED: e.speedMultiplier->setValue (number ("Fixed value")); break;
        case SIZE_MULT_FIXED:  e.sizeMultiplier->setValue (number ("Fixed value")); break;
        case BUDDY_BLOCK_WING:
        {
            auto* which = dynamic_cast<EnumParameter*> (param ("Parameter"));
            auto* mode = dynamic_cast<EnumParameter*> (param ("Action"));
            const String part = which != nullptr ? which->getValueKey() : String ("Buddy");
            const bool add = mode != nullptr && mode->getValueKey() == "Add";
            const int amount = (int) number ("Amount"), row = (int) number ("Row"), paramNumber = (int) number ("Param");
            // Rows are edited on the message thread; a receiver thread never waits for it.
            MessageManager::callAsync ([target = e.getWeakSelf(), part, add, amount, row, paramNumber]
            {
                if (auto* effect = dynamic_cast<Effect*> (target.get()))
                    changeRows (*effect, part, add, amount, row, paramNumber);
            });
            break;
        }
        default:
            break;
    }
}

void EffectAction::changeRows (Effect& e, const String& which, bool add, int amount, int row, int paramNumber)
{
    const auto rows = e.rows.getItemsArray();
    for (int r = 0; r < rows.size(); ++r)
    {
        if (row != 0 && row != r + 1)
            continue;
        const auto params = rows[r]->paramContainer.getItemsArray();
        for (int i = 0; i < params.size(); ++i)
        {
            if (paramNumber != 0 && paramNumber != i + 1)
                continue;
            auto* p = params[i];
            auto* target = which == "Block" ? p->blocks : which == "Wing" ? p->wings : p->buddying;
            target->setValue (add ? target->intValue() + amount : amount);
        }
    }
}

var EffectAction::getValue()
{
    const BrainStructureLock structure;
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* e = brain != nullptr ? brain->getEffectById ((int) number ("Effect ID")) : nullptr;
    if (e == nullptr)
        return {};

    switch (actionType)
    {
        case SIZE:       return (double) e->sizeValue->floatValue();
        case SPEED:      return e->speed->floatValue() / jmax (0.001, number ("Max Speed"));
        case SPEED_MULT: return positionOf (e->speedMultiplier->floatValue(), number ("From"), number ("To"));
        case SIZE_MULT:  return positionOf (e->sizeMultiplier->floatValue(), number ("From"), number ("To"));
        default:         return {};
    }
}
