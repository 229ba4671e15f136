/*
 * Turns a container tree into nested sub menus and turns the chosen item id back into a container.
 * The constructor runs populateMenu once; it walks the tree depth first and adds each selectable
 * container to the menu and to containerList together, so both stay in the same order. The filters
 * and the level limit are read during that walk, so changing those members later does not alter
 * the menu. showAndGetContainer opens the menu asynchronously and passes the result through
 * getContainerForResult.
 */
namespace juce
{

namespace
{
    /** Whether a menu offers something to choose, in it or in its sub menus. */
    bool menuHasEnabledEntry (const PopupMenu& menu)
    {
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // A sub menu counts by what is inside it, so a branch of nothing but empty sub menus
            // offers nothing.
            if (item.subMenu != nullptr)
            {
                if (menuHasEnabledEntry (*item.subMenu))
                    return true;
            }
            else if (! item.isSeparator && item.isEnabled)
            {
                return true;
            }
        }
        return false;
    }

    // A sub menu counts as one entry. populateMenu uses this to drop a filtered branch holding
    // just "Select": that gives 1, below the 2 it then needs.
    int countNonSeparatorEntries (const PopupMenu& menu)
    {
        int n = 0;
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                ++n;
        return n;
    }

    Array<ControllableContainer*> liveChildren (ControllableContainer* container)
    {
        Array<ControllableContainer*> result;
        for (auto& ref : container->controllableContainers)
            if (auto* c = ref.get())
                result.add (c);
        return result;
    }
}

ContainerChooserPopupMenu::ContainerChooserPopupMenu (ControllableContainer* rootContainer, int maxLevel,
                                                      std::function<bool (ControllableContainer*)> filter,
                                                      const StringArray& types, const StringArray& excludeTypes,
                                                      bool selectItems, ControllableContainer* current)
    : maxSearchLevel (maxLevel), filterFunc (std::move (filter)), typesFilter (types),
      excludeTypesFilter (excludeTypes), showSelectItems (selectItems), currentContainer (current)
{
    // JUCE reports 0 for a dismissed menu, so ids start at 1.
    int id = 1;
    populateMenu (this, rootContainer != nullptr ? rootContainer : Engine::mainEngine, id, 0);
}

ContainerChooserPopupMenu::~ContainerChooserPopupMenu()
{
    // Pending menu callbacks must see null before the members are destroyed.
    masterReference.clear();
}

bool ContainerChooserPopupMenu::passesTypeFilters (ControllableContainer* c) const
{
    if (auto* item = dynamic_cast<BaseItem*> (c))
    {
        const String t = item->getTypeString();
        // Exclusion wins when a type is in both lists.
        return ! excludeTypesFilter.contains (t) && (typesFilter.isEmpty() || typesFilter.contains (t));
    }

    // Without a type to compare, a container passes just when no type is asked for;
    // excludeTypesFilter has no say here.
    return typesFilter.isEmpty();
}

void ContainerChooserPopupMenu::populateMenu (PopupMenu* menu, ControllableContainer* container, int& currentId, int level)
{
    if (menu == nullptr || container == nullptr)
        return;

    for (auto* c : liveChildren (container))
    {
        // With maxSearchLevel 0 the root's direct children are already leaves. With -1 the level
        // never matches, so only having no children makes a leaf.
        bool isLeaf = level == maxSearchLevel;
        if (! isLeaf)
        {
            const ScopedLock sl (c->controllableContainers.getLock());
            isLeaf = c->controllableContainers.isEmpty();
        }

        // A filter replaces the leaf rule: what it accepts becomes an item and is not descended
        // into, even if it has children.
        const bool isItem = filterFunc ? filterFunc (c) : isLeaf;
        const bool passes = passesTypeFilters (c);

        if (isItem)
        {
            if (passes)
            {
                containerList.add (c);
                menu->addItem (currentId++, c->niceName, true, c == currentContainer);
            }
            continue;
        }

        if (maxSearchLevel != -1 && level >= maxSearchLevel)
            continue;

        PopupMenu sub;
        const bool selectAdded = showSelectItems && passes;
        if (selectAdded)
        {
            // Must take its id and list entry before the recursion does: if "Select" gets id 4, it
            // is entry 3, and the first item below gets id 5.
            sub.addItem (currentId++, "Select", true, c == currentContainer);
            containerList.add (c);
            sub.addSeparator();
        }

        populateMenu (&sub, c, currentId, level + 1);

        // Ids given inside a sub menu that is left out stay used: the list was
        // filled in the same order, so results still map right.
        if (filterFunc && (! menuHasEnabledEntry (sub) || countNonSeparatorEntries (sub) < (selectAdded ? 2 : 1)))
            continue;

        menu->addSubMenu (c->niceName, sub, true, nullptr, c == currentContainer);
    }
}

ControllableContainer* ContainerChooserPopupMenu::getContainerForResult (int result)
{
    if (result < 1 || ! isPositiveAndBelow (result - 1, containerList.size()))
        return nullptr;

    return containerList.getReference (result - 1).get();
}

void ContainerChooserPopupMenu::showAndGetContainer (std::function<void (ControllableContainer*)> callback)
{
    WeakReference<ContainerChooserPopupMenu> self (this);
    showMenuAsync (chooserMenuOptionsAtMouse(), [self, callback] (int result)
    {
        if (auto* m = self.get())
            if (callback)
                callback (m->getContainerForResult (result));
    });
}

} // namespace juce
