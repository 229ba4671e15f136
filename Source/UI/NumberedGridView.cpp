/*
 * Draws and serves a grid in which cell index i stands for object ID i + 1, so index 0 is ID 1.
 * Subclasses supply findObject and, where needed, the running state and the menu; the base class
 * handles colours, names and entry numbering.
 */
#include "NumberedGridView.h"

#include "Definitions/Common/ConsoleItem.h"
#include "Definitions/DataTransferManager/DataTransferManager.h"

using namespace juce;

NumberedGridView::NumberedGridView() = default;
NumberedGridView::~NumberedGridView() = default;

void NumberedGridView::updateCells()
{
    // Both limits matter: getUnchecked does no range check, and numCells may differ from the
    // number of buttons that exist.
    for (int i = 0; i < numCells && i < cells.size(); ++i)
    {
        auto* cell = cells.getUnchecked (i);
        if (auto* o = findObject (i + 1))
        {
            // Dropping the overrides brings back the look and feel's colours when a formerly empty
            // cell gains an object.
            cell->removeColour (TextButton::buttonColourId);
            cell->removeColour (TextButton::textColourOnId);
            cell->removeColour (TextButton::textColourOffId);
            cell->setButtonText (o->userName != nullptr ? o->userName->stringValue() : o->niceName);
        }
        else
        {
            cell->setButtonText ({});
            cell->setColour (TextButton::buttonColourId, emptyCellColour());
            cell->setColour (TextButton::textColourOnId, emptyTextColour());
            cell->setColour (TextButton::textColourOffId, emptyTextColour());
        }
    }

    // Must follow the loop, which has just removed the button colour that marks running objects.
    if (hasRunningState())
        refreshRunningState();
}

void NumberedGridView::refreshRunningState()
{
    if (! hasRunningState())
        return;

    // Component colours may only change under the message manager lock, so this also works from
    // another thread. A caller there must not hold a lock the message thread may be waiting for.
    const MessageManagerLock mm;
    for (int i = 0; i < numCells && i < cells.size(); ++i)
    {
        auto* o = findObject (i + 1);
        if (o == nullptr)
            continue;
        auto* cell = cells.getUnchecked (i);
        if (isRunning (*o))
            cell->setColour (TextButton::buttonColourId, runningCellColour());
        else
            cell->removeColour (TextButton::buttonColourId);
    }
}

PopupMenu NumberedGridView::buildCellMenu (int)
{
    return {};
}

void NumberedGridView::showCellMenu (int cellId)
{
    auto menu = buildCellMenu (cellId);
    if (menu.getNumItems() > 0)
        menu.showMenuAsync (PopupMenu::Options().withMousePosition());
}

void NumberedGridView::addEntry (PopupMenu& menu, const String& text, std::function<void()> action)
{
    // Separators take no number. After "Start" got 1, the count is 1 and "Stop" gets 2.
    int entries = 0;
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            ++entries;

    PopupMenu::Item item (text);
    item.itemID = entries + 1;
    item.action = std::move (action);
    menu.addItem (std::move (item));
}

void NumberedGridView::addCreateEntry (PopupMenu& menu, const String& kindWord, int cellId)
{
    addEntry (menu, "Add", [kindWord, cellId]
    {
        if (auto* transfer = DataTransferManager::getInstance())
            transfer->editObject (kindWord, cellId);
    });
}

PopupMenu NumberedGridView::buildStartStopMenu (int cellId, const String& kindWord,
                                                std::function<void (int)> start, std::function<void (int)> stop)
{
    PopupMenu menu;
    // The choice between the entries is made once, while the menu is built.
    if (findObject (cellId) != nullptr)
    {
        addEntry (menu, "Start", [start, cellId] { start (cellId); });
        addEntry (menu, "Stop", [stop, cellId] { stop (cellId); });
    }
    else
    {
        addCreateEntry (menu, kindWord, cellId);
    }
    return menu;
}
