/*
 * Builds a menu of controllables from a container tree and maps the chosen id back to one of them.
 * populateMenu recurses into the child containers before it numbers a container's own
 * controllables, and it fills controllableList in that same order. indexOffset shifts the ids, so
 * several such menus can share one parent menu if their id ranges do not overlap.
 */
namespace juce
{

ControllableChooserPopupMenu::ControllableChooserPopupMenu (ControllableContainer* rootContainer, int offset, int maxLevel,
                                                            const StringArray& types, const StringArray& excludeTypes,
                                                            std::function<bool (Controllable*)> filter, Controllable* current)
    : indexOffset (offset), maxSearchLevel (maxLevel), typesFilter (types), excludeTypesFilter (excludeTypes),
      filterFunc (std::move (filter)), currentControllable (current)
{
    // With indexOffset 1000 the first controllable gets id 1001 and sits at entry 0.
    int id = indexOffset + 1;
    populateMenu (this, rootContainer != nullptr ? rootContainer : Engine::mainEngine, id, 0);
}

ControllableChooserPopupMenu::~ControllableChooserPopupMenu()
{
    masterReference.clear();
}

void ControllableChooserPopupMenu::populateMenu (PopupMenu* menu, ControllableContainer* container, int& currentId, int level)
{
    if (menu == nullptr || container == nullptr)
        return;

    // The limit counts levels of sub menus: 0 lists just the root's own controllables, 1 adds
    // those of its direct children.
    if (maxSearchLevel == -1 || level < maxSearchLevel)
    {
        Array<ControllableContainer*> children;
        for (auto& ref : container->controllableContainers)
            if (auto* c = ref.get())
                children.add (c);

        for (auto* c : children)
        {
            PopupMenu sub;
            populateMenu (&sub, c, currentId, level + 1);
            menu->addSubMenu (c->niceName, sub, true);
        }

        menu->addSeparator();
    }

    for (auto* k : container->controllables)
    {
        if (k == nullptr)
            continue;

        // Types are tested first, so filterFunc sees neither null nor a controllable of an
        // unwanted type. One that is skipped uses up no id, which keeps ids and list entries in
        // step.
        const String t = k->getTypeString();
        if (excludeTypesFilter.contains (t) || (! typesFilter.isEmpty() && ! typesFilter.contains (t)))
            continue;
        if (filterFunc && ! filterFunc (k))
            continue;

        menu->addItem (currentId++, k->niceName, true, k == currentControllable);
        controllableList.add (k);
    }
}

Controllable* ControllableChooserPopupMenu::getControllableForResult (int result)
{
    // A dismissed menu (0) gives null with an offset of 0 or more, as does an id past the end of
    // the list.
    if (result <= indexOffset || ! isPositiveAndBelow (result - indexOffset - 1, controllableList.size()))
        return nullptr;

    return controllableList.getReference (result - indexOffset - 1).get();
}

void ControllableChooserPopupMenu::showAndGetControllable (std::function<void (Controllable*)> callback)
{
    WeakReference<ControllableChooserPopupMenu> self (this);
    showMenuAsync (chooserMenuOptionsAtMouse(), [self, callback] (int result)
    {
        if (auto* m = self.get())
            if (callback)
                callback (m->getControllableForResult (result));
    });
}

} // namespace juce
