#pragma once

namespace juce
{

/** A popup menu mirroring the tree below a root, to pick a controllable: sub
    menus for the child containers first, then the container's own
    controllables, in tree order. Ids depend only on the tree, the settings and
    indexOffset, so rebuilding the menu maps an id to the same controllable. */
class ControllableChooserPopupMenu : public PopupMenu
{
public:
    /** A null root means the whole tree (the main engine). */
    ControllableChooserPopupMenu (ControllableContainer* rootContainer, int indexOffset = 0, int maxSearchLevel = -1,
                                  const StringArray& typesFilter = {}, const StringArray& excludeTypesFilter = {},
                                  std::function<bool (Controllable*)> filterFunc = nullptr,
                                  Controllable* currentControllable = nullptr);
    virtual ~ControllableChooserPopupMenu();

    int indexOffset;
    int maxSearchLevel;
    StringArray typesFilter;
    StringArray excludeTypesFilter;
    std::function<bool (Controllable*)> filterFunc;
    Controllable* currentControllable;

    /** Indexed by item id - indexOffset - 1. */
    Array<WeakReference<Controllable>> controllableList;

    void populateMenu (PopupMenu* menu, ControllableContainer* container, int& currentId, int level);

    Controllable* getControllableForResult (int result);

    /** As ContainerChooserPopupMenu::showAndGetContainer. */
    void showAndGetControllable (std::function<void (Controllable*)> callback);

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ControllableChooserPopupMenu)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllableChooserPopupMenu)
};

} // namespace juce
