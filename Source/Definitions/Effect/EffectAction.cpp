/*
 * Describes the effect and carousel actions to the action system and carries out the edits they
 * make to an effect's rows. The tables here are data: one lists the parameters together with the
 * action types each belongs to, the other the menu entries with their type. Both are built for
 * either kind from one source, so a change to them reaches effects and carousels alike. changeRows
 * works on the live row parameters and keeps no state of its own.
 */
#include "EffectAction.h"
#include "Effect.h"
#include "Definitions/Actions/ActionFactory.h"

using namespace juce;

namespace
{
    using P = ActionParameters;
    using T = EffectAction;
}

// The order of the rows matters, since the carousel variant removes one of them by index. "From"
// and "To" serve the speed and the size multipliers, and "Seek" both the set and the add form, so
// a change to one of these rows affects two action types.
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
    // Index 5 counts from zero: ID 0, Max Speed 1, Parameter 2, Action 3, Row 4, Param 5. A row
    // inserted above "Param" has to move this index too, or carousels lose the wrong parameter.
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

    // The kind goes in front of each name with a space, so "Effect" and "Double Speed" give
    // "Effect Double Speed"; the array's order is kept.
    std::vector<std::pair<String, int>> named;
    for (auto& [name, type] : entries)
        named.emplace_back (kindName + " " + name, type);
    return named;
}

const std::vector<ActionParameters::Spec>& EffectAction::parameterTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const auto table = tableOf (false);
    return table;
}

EffectAction::EffectAction (var params)
    : PlaybackAction (params)
{
}

EffectAction::~EffectAction() = default;

// Row and parameter numbers count from 1 and 0 stands for all: row 2 with paramNumber 0 changes
// each parameter of the second row. A number past the end matches nothing and leaves the effect as
// it was.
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
            // A name other than "Block" or "Wing" falls through to the buddying. With add, a value
            // of 3 and an amount of 2 give 5; without it the value becomes 2.
            auto* target = which == "Block" ? p->blocks : which == "Wing" ? p->wings : p->buddying;
            target->setValue (add ? target->intValue() + amount : amount);
        }
    }
}
