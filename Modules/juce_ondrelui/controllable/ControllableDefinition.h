#pragma once

namespace juce
{

/** One kind of controllable the factory can make. */
struct ControllableDefinition
{
    using CreateFunction = std::function<Controllable*()>;

    ControllableDefinition (const String& type, CreateFunction create, bool hidden = false)
        : controllableType (type), createFunc (std::move (create)), hideInMenu (hidden)
    {
    }

    /** Equals the getTypeString of what it makes; also the menu text. */
    String controllableType;

    /** Makes a new controllable; the caller owns it. Empty while the kind is
        not available, which keeps the definition out of the menus. */
    CreateFunction createFunc;

    /** Left out of the menus, still made by type. */
    bool hideInMenu = false;

    bool canCreate() const      { return createFunc != nullptr; }
    bool isShownInMenus() const { return ! hideInMenu && canCreate(); }

    JUCE_LEAK_DETECTOR (ControllableDefinition)
};

} // namespace juce
