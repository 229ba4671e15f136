/*
 * Ties the watcher list to the menus that feed it. While a Detective exists, hooks in the widget
 * and outliner menus lead to watchControllable, which finds or adds a watcher, points it at the
 * control and shows the panel. The control itself picks the kind of watcher through
 * createDetectiveWatcher, both for a first add and when createItemFromJSON rebuilds one.
 */
namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (Detective)

// Defined with the watchers it makes; Parameter keeps the base's slot.
ControllableDetectiveWatcher* Controllable::createDetectiveWatcher()
{
    if (dynamic_cast<Parameter*> (this) != nullptr)
        return new ParameterDetectiveWatcher();
    return new ControllableDetectiveWatcher();
}

Detective::Detective() : BaseManager<ControllableDetectiveWatcher> (panelName)
{
    userCanAdd = false;
    isSelectable = false;

    // The hooks are static and capture nothing: they look the Detective up when called, so a menu
    // answered after it has gone finds null and not a dead object.
    ControllableUI::detectiveMenuExtension.addEntries = [] (ControllableUI* ui, PopupMenu& menu)
    {
        if (auto* c = ui->controllable.get(); c != nullptr && canWatch (*c))
            menu.addItem (ControllableUI::detectiveId, watchEntryText);
    };

    ControllableUI::detectiveMenuExtension.handleResult = [] (ControllableUI* ui, int id)
    {
        if (id != ControllableUI::detectiveId)
            return false;

        // The control may have died while the menu was open; the id is still reported as handled.
        if (auto* c = ui->controllable.get())
            if (auto* detective = Detective::getInstanceWithoutCreating())
                detective->watchControllable (c);
        return true;
    };

    OutlinerItemComponent::watchControllableFunc = [] (Controllable* c)
    {
        if (auto* detective = Detective::getInstanceWithoutCreating())
            detective->watchControllable (c);
    };
}

Detective::~Detective()
{
    // Clears the hooks, so the menus no longer offer an entry that nothing would answer.
    ControllableUI::detectiveMenuExtension = {};
    OutlinerItemComponent::watchControllableFunc = nullptr;
}

bool Detective::canWatch (const Controllable& c)
{
    // One list of the kinds a graph can show, shared with the outliner's menu.
    return OutlinerItemComponent::canBeWatched (c);
}

ControllableDetectiveWatcher* Detective::getWatcherFor (Controllable* c)
{
    if (c == nullptr)
        return nullptr;

    for (auto* w : getItemsArray())
        if (w->controllable.get() == c)
            return w;
    return nullptr;
}

ControllableDetectiveWatcher* Detective::createItemFromJSON (var data)
{
    // The saved target address decides the kind, so it is read here before any watcher exists.
    // Data without a parameters array skips the loop.
    if (auto* parameters = data.getProperty ("parameters", var()).getArray())
        for (auto& p : *parameters)
            if (p.getProperty ("controlAddress", var()).toString() == "/target")
                if (auto* root = Engine::mainEngine)
                    if (auto* c = root->getControllableForAddress (p.getProperty ("value", var()).toString()))
                        return c->createDetectiveWatcher();

    // Reached when no target address is saved or it no longer resolves to a control.
    return createItem();
}

void Detective::watchControllable (Controllable* c)
{
    if (c == nullptr)
        return;

    // A control already watched gets no second watcher; the call then only shows the panel.
    if (getWatcherFor (c) == nullptr)
    {
        if (auto* created = c->createDetectiveWatcher())
        {
            if (auto* added = addItem (created, var(), true, true))
            {
                // The target is looked up from the top of c's own tree: the
                // preferences, for one, are no part of the project.
                auto* top = c->parentContainer.get();
                while (top != nullptr && top->parentContainer.get() != nullptr)
                    top = top->parentContainer.get();
                // The root must be set before the target, which is looked up from it. Controls
                // under the main engine keep the root they have.
                if (top != nullptr && top != Engine::mainEngine)
                    added->target->setRootContainer (top, true, false);

                added->target->setTargetControllable (c, false);
            }
        }
    }

    if (auto* panels = ShapeShifterManager::getInstance())
        panels->showContent (panelName);
}

} // namespace juce
