#pragma once

namespace juce
{

/** The native methods every container offers scripts: walking the tree,
    naming, adding and removing its own members, addresses and data. Methods
    that change the tree run under a ScriptStructureLock. */
class ContainerScriptInterface
{
public:
    /** Adds the 27 methods, in their fixed order. */
    static void registerMethods (DynamicObject& d);

    /** The script object of the level-th container from start (start is
        level 1; levels below 1 count as 1); void when the chain ends first. */
    static var getAncestorScriptObject (ControllableContainer* start, const var::NativeFunctionArgs& a);

    /** The colour of "addColorParameter" (arguments from the third on);
        false when the arguments hold none. */
    static bool readColourArguments (const var::NativeFunctionArgs& a, float (&rgba)[4]);

private:
    ContainerScriptInterface() = delete;
};

} // namespace juce
