/*
 * Routes a value to a fader, rotary or button of a virtual fader column, or turns the fader pages.
 * Types 4 to 6 act on the grid on the message thread, while types 0 to 3 resolve the page and call
 * the manager on the delivering thread. getValue goes the other way and reads a slider's value
 * back from the grid.
 */
#include "VirtualFaderAction.h"
#include "VirtualFaderColGrid.h"
#include "VirtualFaderColManager.h"

using namespace juce;

std::vector<std::pair<String, int>> VirtualFaderAction::entries()
{
    // The menu order is free, but the numbers are not: setValueInternal, getValue and the lists in
    // parameterTable all select by them.
    return { { "Encoder Move", 1 }, { "Above Button Press", 2 }, { "Fader Move", 0 }, { "Below Button Press", 3 }, { "Virtual Faders Page Up", 4 }, { "Virtual Faders Page Down", 5 }, { "Virtual Faders Go To Page", 6 } };
}

const std::vector<ActionParameters::Spec>& VirtualFaderAction::parameterTable()
{
    using P = ActionParameters;
    // "Number" leaves out type 0, because a column is addressed without one for its fader.
    static const std::vector<P::Spec> table {
        { "Target page", P::integer, 1, 1, P::maxInt, "go to this page", { 6 } },
        { "Page", P::integer, 0, 0, P::maxInt, "Target Page 0 means current page", { 0, 1, 2, 3 } },
        { "Column", P::integer, 1, 1, P::maxInt, "", { 0, 1, 2, 3 } },
        { "Number", P::integer, 1, 1, P::maxInt, "", { 1, 2, 3 } } };
    return table;
}

void VirtualFaderAction::setValueInternal (const var& value, const String& origin, int incrementIndex, bool isRelative)
{
    const float v = toFloat (value);
    if (actionType >= 4 && actionType <= 6)
    {
        // Any value above 0 turns; the page is read when the turn runs, so quick turns add up.
        if (v <= 0)
            return;
        const int type = actionType, target = (int) number ("Target page", 1);
        auto turn = [type, target]
        {
            if (auto* grid = VirtualFaderColGrid::getInstanceWithoutCreating())
                grid->goToPage (type == 4 ? grid->getCurrentPage() + 1 : type == 5 ? grid->getCurrentPage() - 1 : target);
        };
        if (MessageManager::existsAndIsCurrentThread())
            turn();
        else
            MessageManager::callAsync (turn);
        return;
    }
    if (actionType < 0 || actionType > 3)
        return;
    auto* manager = VirtualFaderColManager::getInstanceWithoutCreating();
    if (manager == nullptr)
        return;

    int page = (int) number ("Page");
    // Page 0 is replaced by the page shown as the value arrives, before the manager is called.
    if (page == 0)
        page = VirtualFaderColGrid::getShownPage();
    const int column = (int) number ("Column", 1), n = (int) number ("Number", 1);

    switch (actionType)
    {
        // Faders and rotaries also take the increment and the relative flag; buttons get the plain
        // value.
        case 0: manager->setFaderValue (page, column, v, origin, incrementIndex, isRelative); break;
        case 1: manager->setRotaryValue (page, column, n, v, origin, incrementIndex, isRelative); break;
        case 2: manager->setAboveButtonValue (page, column, n, v, origin); break;
        case 3: manager->setBelowButtonValue (page, column, n, v, origin); break;
        default: break;
    }
}

var VirtualFaderAction::getValue()
{
    // Buttons and page turns have no value to give back, so they return a void var.
    if (actionType != 0 && actionType != 1)
        return {};
    auto* grid = VirtualFaderColGrid::getInstanceWithoutCreating();
    if (grid == nullptr)
        return {};
    const int column = (int) number ("Column", 1);
    // Rotaries count from 1, which leaves 0 to ask for the column's fader.
    const int rotary = actionType == 1 ? (int) number ("Number", 1) : 0;
    const auto v = grid->getShownSliderValue (column, rotary);
    // No value from the grid becomes a void var, which stays distinct from a slider at 0.
    return v.has_value() ? var (*v) : var();
}
