/*
 * Turns a value arriving at an action into either a button press or release sent to the manager,
 * or a page change made on the grid. The type chosen from entries() decides the path: 0 goes to
 * the manager by page, column and row, and the others turn the page on the message thread.
 */
#include "VirtualButtonAction.h"
#include "VirtualButtonGrid.h"
#include "VirtualButtonManager.h"

using namespace juce;

std::vector<std::pair<String, int>> VirtualButtonAction::entries()
{
    return { { "Virtual Button Press", 0 }, { "Virtual Buttons Page Up", 1 }, { "Virtual Buttons Page Down", 2 }, { "Virtual Buttons Go To Page", 3 } };
}

const std::vector<ActionParameters::Spec>& VirtualButtonAction::parameterTable()
{
    using P = ActionParameters;
    // The last list on each row matches the entries() numbers whose branch reads it: "Target page"
    // serves 3, the button's address serves 0.
    static const std::vector<P::Spec> table {
        { "Target page", P::integer, 1, 1, P::maxInt, "go to this page", { 3 } },
        { "Page", P::integer, 0, 0, P::maxInt, "Target Page 0 means current page", { 0 } },
        { "Row", P::integer, 1, 1, P::maxInt, "", { 0 } },
        { "Col", P::integer, 1, 1, P::maxInt, "", { 0 } } };
    return table;
}

void VirtualButtonAction::setValueInternal (const var& value, const String& origin, int, bool)
{
    const bool press = isPress (toFloat (value));
    if (actionType == 0)
    {
        // Page 0 is resolved here, before the manager may post the press, so a page turn that runs
        // in between does not redirect it. Without a grid, page 1 stands in.
        auto* grid = VirtualButtonGrid::getInstanceWithoutCreating();
        int page = (int) number ("Page");
        if (page == 0)
            page = grid != nullptr ? grid->getCurrentPage() : 1;
        if (auto* manager = VirtualButtonManager::getInstanceWithoutCreating())
            manager->setButtonValue (page, (int) number ("Col", 1), (int) number ("Row", 1), press ? 1.0f : 0.0f, origin);
        return;
    }

    if (! press)
        return;
    // The page is read when the turn runs, so quick turns add up; the turn
    // needs the grid, not this action.
    const int type = actionType, target = (int) number ("Target page", 1);
    auto turn = [type, target]
    {
        // Page down on page 1 asks for page 0, which goToPage raises to 1.
        if (auto* grid = VirtualButtonGrid::getInstanceWithoutCreating())
            grid->goToPage (type == 1 ? grid->getCurrentPage() + 1 : type == 2 ? grid->getCurrentPage() - 1 : target);
    };
    if (MessageManager::existsAndIsCurrentThread())
        turn();
    else
        MessageManager::callAsync (turn);
}
