#pragma once

namespace juce
{

/** A popup menu mirroring the tree below a root, to pick a container. Built
    once; each item id maps back to its container through a weak reference,
    so a container deleted while the menu is open comes back as null. */
class ContainerChooserPopupMenu : public PopupMenu
{
public:
    /** A null root means the whole tree (the main engine). */
    ContainerChooserPopupMenu (ControllableContainer* rootContainer, int maxSearchLevel = -1,
                               std::function<bool (ControllableContainer*)> filterFunc = nullptr,
                               const StringArray& typesFilter = {}, const StringArray& excludeTypesFilter = {},
                               bool showSelectItems = false, ControllableContainer* currentContainer = nullptr);
    virtual ~ContainerChooserPopupMenu();

    int maxSearchLevel;
    std::function<bool (ControllableContainer*)> filterFunc;
    StringArray typesFilter;
    StringArray excludeTypesFilter;
    bool showSelectItems;
    ControllableContainer* currentContainer;

    /** Indexed by item id - 1. */
    Array<WeakReference<ControllableContainer>> containerList;

    void populateMenu (PopupMenu* menu, ControllableContainer* container, int& currentId, int level);

    ControllableContainer* getContainerForResult (int result);

    /** Shows the menu at the mouse; the callback gets the choice, null when
        dismissed, and is not called at all once this menu is deleted. */
    void showAndGetContainer (std::function<void (ControllableContainer*)> callback);

private:
    bool passesTypeFilters (ControllableContainer* c) const;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ContainerChooserPopupMenu)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContainerChooserPopupMenu)
};

} // namespace juce
