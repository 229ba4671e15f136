/*
 * Keeps an ordered list of the kinds of controllable that can be made, and makes one either from
 * its type string or from the user's choice in a popup menu. A kind's place in the list, plus one,
 * is its menu id, so the menus and the code that reads their result must agree on that order. Menu
 * creation is asynchronous: the new object goes to the callback once the user has chosen, and the
 * callback then owns it. A filter that names a single type shows no menu and calls back before
 * returning.
 */
namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (ControllableFactory)

ControllableFactory::ControllableFactory()
{
    auto add = [this] (const String& type, ControllableDefinition::CreateFunction f)
    {
        controllableDefs.add (new ControllableDefinition (type, std::move (f)));
    };

    add ("Trigger", [] { return new Trigger ("New Trigger", {}); });
    add ("Boolean", [] { return new BoolParameter ("New Bool Parameter", {}, false); });
    add ("Float", [] { return new FloatParameter ("New Float Parameter", {}, 0.0, (double) Parameter::noMinimum, (double) Parameter::noMaximum); });
    add ("Integer", [] { return new IntParameter ("New Int Parameter", {}, 0, Parameter::noMinimum, Parameter::noMaximum); });
    add ("Enum", [] { return new EnumParameter ("new Enum Parameter", {}); });
    add ("String", [] { return new StringParameter ("New StringParameter", {}, {}); });
    add ("File", [] { return new FileParameter ("New FileParameter", {}, {}); });
    add ("Point2D", [] { return new Point2DParameter ("New Point2D Parameter", {}); });
    add ("Point3D", [] { return new Point3DParameter ("New Point3D Parameter", {}); });
    add ("Target", [] { return new TargetParameter ("New TargetParameter", {}, {}); });
    add ("Color", [] { return new ColorParameter ("New Color Parameter", {}, Colours::black); });

    buildPopupMenu (false);
}

ControllableFactory::~ControllableFactory() = default;

void ControllableFactory::buildPopupMenu (bool excludeHidden)
{
    menu.clear();

    for (int i = 0; i < controllableDefs.size(); ++i)
    {
        auto* def = controllableDefs.getUnchecked (i);
        if (! def->canCreate() || (excludeHidden && def->hideInMenu))
            continue;

        // Ids start at 1 because a dismissed menu gives 0. A skipped kind still uses up its place:
        // "Float", third in the list, has id 3 whatever is left out before it.
        menu.addItem (i + 1, def->controllableType, true, false);
    }
}

PopupMenu ControllableFactory::getFilteredPopupMenu (const StringArray& typesFilter)
{
    PopupMenu filtered;

    for (int i = 0; i < controllableDefs.size(); ++i)
    {
        auto* def = controllableDefs.getUnchecked (i);
        // The ids are those of the full list, not places in the filtered menu, so one lookup
        // serves both menus. The filter is case-sensitive.
        if (def->isShownInMenus() && typesFilter.contains (def->controllableType, false))
            filtered.addItem (i + 1, def->controllableType, true, false);
    }

    return filtered;
}

Controllable* ControllableFactory::createControllable (const String& type)
{
    for (auto* def : controllableDefs)
        if (def->controllableType == type)
            return def->canCreate() ? def->createFunc() : nullptr;

    return nullptr;
}

Controllable* ControllableFactory::createControllableForMenuResult (int resultId)
{
    // Id 3 reads index 2; an id outside the list gives null here, not an invalid access.
    auto* def = controllableDefs[resultId - 1];
    return def != nullptr && def->canCreate() ? def->createFunc() : nullptr;
}

void ControllableFactory::showCreateMenu (CreationCallback callback)
{
    buildPopupMenu (true);
    showMenuAndCreate (menu, std::move (callback));
}

void ControllableFactory::showFilteredCreateMenu (const StringArray& typesFilter, CreationCallback callback)
{
    if (typesFilter.isEmpty())
    {
        showCreateMenu (std::move (callback));
        return;
    }

    if (typesFilter.size() == 1)
    {
        // hideInMenu is not checked here, so a hidden kind asked for by name is still made.
        for (auto* def : controllableDefs)
        {
            if (def->controllableType != typesFilter[0] || ! def->canCreate())
                continue;

            // Holds the object until the callback takes it, so it is deleted when there is no
            // callback.
            std::unique_ptr<Controllable> c (def->createFunc());
            if (c != nullptr && callback != nullptr)
                callback (c.release());
        }

        return;
    }

    PopupMenu filtered = getFilteredPopupMenu (typesFilter);
    if (filtered.getNumItems() == 0)
        return;

    showMenuAndCreate (filtered, std::move (callback));
}

void ControllableFactory::showMenuAndCreate (PopupMenu m, CreationCallback callback)
{
    // The factory may be gone by the time the user chooses: ask for it again.
    m.showMenuAsync (PopupMenu::Options().withMousePosition(), [callback] (int result)
    {
        if (result == 0)
            return;

        auto* factory = ControllableFactory::getInstance();
        if (factory == nullptr)
            return;

        std::unique_ptr<Controllable> c (factory->createControllableForMenuResult (result));
        if (c != nullptr && callback != nullptr)
            callback (c.release());
    });
}

} // namespace juce
