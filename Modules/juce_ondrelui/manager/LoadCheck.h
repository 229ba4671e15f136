#pragma once

namespace juce
{

/** Data from outside a file's read (a script, the network, the clipboard)
    checked whole before it changes anything, by every way in alike: first,
    without recursion, that it holds no part of itself and keeps the project
    within the nesting a file opens with (SavedDepth); then that every list
    it would fill is in its saved form: for a list, "items" absent (an empty
    list) or a list of objects. That is the target's own lists, those of its
    children and of the items the data makes, and those its parameters hold
    (an automation's keys), at any depth. The first list that is not is
    logged under its list's name, as its load would log it.

    Data from a file is not checked here: its reader has its own bounds. */
struct LoadCheck
{
    /** The failure's text when a list is not in its saved form. */
    static constexpr const char* listNotInSavedForm = "a list is not in its saved form";

    /** Data loaded into target, which replaces its content. */
    static Result intoContainer (ControllableContainer& target, const var& data);

    /** Data loaded into a parameter (or any controllable). */
    static Result intoControllable (Controllable& target, const var& data);

    /** Data of a new item of the list (void: the item's own defaults). */
    static Result asNewItem (BaseManagerCore& list, const var& itemData);

    /** Data of several new items of the list, as a paste gives them: a list
        of objects (void: none), like a saved form's "items" (one that is not
        is logged under the list's name), each entry then as asNewItem. The
        first refused entry refuses them all. */
    static Result asNewItems (BaseManagerCore& list, const var& entries);
};

} // namespace juce
