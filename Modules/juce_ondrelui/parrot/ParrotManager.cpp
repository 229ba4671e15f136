/*
 * Hangs the "Set in Parrot" submenu on the controllable widgets through two hooks, one that fills
 * the menu and one that acts on the chosen id. The two share no state but the id scheme,
 * firstParrotMenuId plus the parrot's place in the list, so both must count the list in the same
 * order.
 */
namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (ParrotManager)

ParrotManager::ParrotManager() : BaseManager<Parrot> ("Parrots")
{
    hideInRemoteControl = true;
    defaultHideInRemoteControl = true;

    ControllableUI::parrotMenuExtension.addEntries = [] (ControllableUI* ui, PopupMenu& menu)
    {
        // Looked up at call time without creating, so opening a menu does not bring a manager into
        // being.
        if (auto* parrots = ParrotManager::getInstanceWithoutCreating())
            parrots->addMenuEntries (ui->controllable.get(), menu);
    };

    ControllableUI::parrotMenuExtension.handleResult = [] (ControllableUI* ui, int id)
    {
        auto* parrots = ParrotManager::getInstanceWithoutCreating();
        return parrots != nullptr && parrots->handleMenuResult (ui->controllable.get(), id);
    };
}

ParrotManager::~ParrotManager()
{
    // Emptied here so that widgets outliving the manager stop calling its hooks.
    ControllableUI::parrotMenuExtension = {};
}

void ParrotManager::addMenuEntries (Controllable* c, PopupMenu& menu)
{
    if (c == nullptr)
        return;

    PopupMenu sub;
    int index = 0;
    for (auto* p : getItemsArray())
        sub.addItem (firstParrotMenuId + index++, p->niceName, true, p->getTargetParameterFor (c) != nullptr);

    if (index > 0)
        sub.addSeparator();
    sub.addItem (createParrotMenuId, "Create new Parrot");
    menu.addSubMenu ("Set in Parrot", sub);
}

bool ParrotManager::handleMenuResult (Controllable* c, int id)
{
    // The ids above the dashboards' (10000 + index) are all this menu's: every listed parrot acts.
    if (id != createParrotMenuId && id < firstParrotMenuId)
        return false;

    if (c == nullptr)
        return true;

    if (id == createParrotMenuId)
    {
        auto* p = new Parrot();
        p->addTarget (c);
        addItem (p, var(), true, true);
        return true;
    }

    // Resolved against the list as it is now; a parrot removed meanwhile does nothing.
    if (auto* p = getItemAt (id - firstParrotMenuId))
    {
        if (auto* existing = p->getTargetParameterFor (c))
            p->targetsContainer.removeControllable (existing, true);
        else
            p->addTarget (c);
    }
    return true;
}

} // namespace juce
