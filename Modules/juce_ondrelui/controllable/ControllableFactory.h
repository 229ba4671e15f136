#pragma once

namespace juce
{

/** Makes new controllables from their type strings ("Float", "Trigger" ...),
    for loading user-added members again and for the creation menu. It makes
    controllables only, never containers.

    A process-wide object made on first use; once the engine has deleted it at
    shutdown, getInstance answers null for the rest of the run. */
class ControllableFactory
{
public:
    using CreationCallback = std::function<void (Controllable*)>;

    LUMIVAR_DECLARE_SINGLETON (ControllableFactory)

    ~ControllableFactory();

    /** In menu order: an item's id is its index + 1. */
    OwnedArray<ControllableDefinition> controllableDefs;
    PopupMenu menu;

    /** Refills menu with one item per definition, leaving hidden ones out when asked. */
    void buildPopupMenu (bool excludeHidden = true);

    /** The visible definitions whose type is in the filter (exact match), with
        the ids of the full menu. */
    PopupMenu getFilteredPopupMenu (const StringArray& typesFilter);

    /** A new controllable of the first definition with exactly this type
        (hidden ones included); the caller owns it. Null for an unknown type. */
    Controllable* createControllable (const String& type);

    /** A new controllable for a menu result id; null for a dismissed menu (0)
        or an id no definition has. */
    Controllable* createControllableForMenuResult (int resultId);

    /** Shows the full menu at the mouse and returns at once; a choice passes
        the new controllable to the callback, which owns it. */
    void showCreateMenu (CreationCallback callback);

    /** As showCreateMenu, for a list of types: an empty list shows the full
        menu; a single type creates at once without a menu; with more, a menu
        of the matching kinds, or nothing when none matches. */
    void showFilteredCreateMenu (const StringArray& typesFilter, CreationCallback callback);

private:
    friend class OnceSingletonHolder<ControllableFactory>;
    ControllableFactory();

    void showMenuAndCreate (PopupMenu m, CreationCallback callback);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllableFactory)
};

} // namespace juce
