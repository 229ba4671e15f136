#pragma once

namespace juce
{

/** Keeps what the program writes within what it reads: project files are
    read with SafeJSON, which refuses JSON nested deeper than
    SafeJSON::maxDepth, while the tree's own structure can nest without end
    (groups in groups, containers that data or scripts make). An edit that
    would nest the project's saved form past that bound is refused, never the
    next open of the file.

    The level of a container is counted, not searched in a saved form: an
    upper bound, two levels per container below the engine (a parent keeps
    each child at most two levels below its own object: under "containers"
    or "items", or under a key of its own), three where a parameter holds
    the container (its automation, under "parameters", then the parameter's
    own key). */
struct SavedDepth
{
    /** The level of the container's object in the project file, the file's
        own object being level 1 (an upper bound, see above); 0 for a
        container outside the main engine's tree, whose place is not known. */
    static int levelOf (const ControllableContainer& container);

    /** The same for a controllable's object, two levels below its container's. */
    static int levelOf (const Controllable& controllable);

    /** Levels kept free below what an edit brings, for what its objects add
        to their saved forms later on their own: the defaults a new object
        brings that its data leaves out, a value or a lazy part that is saved
        once it is set or made. */
    static constexpr int headroom = 16;

    /** Ok when content of that depth (SafeJSON::depthOf) whose own object
        sits at that level keeps the project readable, with the headroom;
        otherwise why not, for the log. Level 0 is always ok. */
    static Result check (int level, int contentDepth);

    /** The same for a new child (an item, a container) of parent. */
    static Result checkChild (const ControllableContainer& parent, int childDepth);

    /** The same for data loaded into target, which replaces its content;
        data that holds itself (SafeJSON::Shape) is refused too: no walk of
        it would end. Nothing is walked twice and nothing recursively. */
    static Result checkLoad (const ControllableContainer& target, const var& data);
    static Result checkLoad (const Controllable& target, const var& data);

    /** Where the deepest container under root lies (by levelOf), as an
        address a user can follow: a container under a parameter's
        automation is named after that parameter's address. Empty when root
        holds nothing. Walks the tree without recursion: the message thread. */
    static String deepestPlaceUnder (ControllableContainer& root);

    /** The address of a container as deepestPlaceUnder gives it. */
    static String placeOf (const ControllableContainer& container);

    /** Why data that holds itself is refused. */
    static constexpr const char* holdsItself = "its data holds itself (an object or a list inside its own members)";
};

} // namespace juce
