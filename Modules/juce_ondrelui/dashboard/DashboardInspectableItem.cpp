/*
 * Binds an item to its target and moves it between bound and waiting. A change of the target
 * parameter or the loss of the bound object goes through setInspectable(), which swaps the
 * listeners, lets the kind bind its own reference and queues an event. While the item waits, each
 * structure change of the engine calls rebindFromGhostAddress(), which the kinds override to look
 * their target up.
 */
namespace juce
{

DashboardInspectableItem::DashboardInspectableItem (Inspectable* initialTarget)
    : DashboardItem ("Item")
{
    ignoreUnused (initialTarget);   // each kind binds its target once it is whole
    target = new TargetParameter ("Target", "The target for this dashboard item", "", nullptr, true);
    addControllable (target);
}

DashboardInspectableItem::~DashboardInspectableItem()
{
    // Neither the engine nor a target that is still alive may keep a pointer to this item.
    waitForGhostAddress (false);
    if (auto* i = inspectable.get())
        i->removeInspectableListener (this);
}

void DashboardInspectableItem::waitForGhostAddress (bool wait)
{
    auto* engine = Engine::mainEngine;
    // The flag mirrors the registration, so repeated calls neither add nor remove the listener
    // twice. Without an engine the flag stays as it was.
    if (engine == nullptr || wait == waitingForTarget)
        return;

    waitingForTarget = wait;
    if (wait)
        engine->addControllableContainerListener (this);
    else
        engine->removeControllableContainerListener (this);
}

Inspectable* DashboardInspectableItem::getDesignatedTarget() const
{
    if (target == nullptr)
        return nullptr;
    if (target->targetType == TargetParameter::CONTAINER)
        return target->getLinkedContainer();
    return target->getLinkedTarget();
}

void DashboardInspectableItem::setInspectable (Inspectable* i)
{
    // The same address is skipped only while the weak reference is alive: a new object can be
    // allocated where the dead one was, and it still has to be bound.
    if (i == boundAddress && (i == nullptr || inspectable.get() != nullptr))
        return;

    // The bound object died (this may run before its gone notice, from the
    // target parameter's own): the item waits for its address to come back.
    const bool targetLost = boundAddress != nullptr && inspectable.get() == nullptr;

    // Any path added below has to reach the reset at the end; left true, the flag would make later
    // changes of the target parameter bind nothing.
    settingInspectable = true;

    if (auto* old = inspectable.get())
        old->removeInspectableListener (this);

    inspectable = i;
    boundAddress = i;

    if (i != nullptr)
    {
        i->addInspectableListener (this);
        waitForGhostAddress (false);
    }
    else if (targetLost && ! engineIsClearing())
    {
        // Only a target that died starts the wait. Setting null while the old target lives is a
        // deliberate unbinding and does not.
        waitForGhostAddress (true);
    }

    // The kind binds its own reference first: the ghost is read from it.
    setInspectableInternal (i);
    // Unbinding leaves the ghost address as it is, since it is what the lost target is found by.
    if (i != nullptr)
        updateGhostAddress();
    inspectableNotifier.addMessage (new InspectableItemEvent (InspectableItemEvent::INSPECTABLE_CHANGED, i));

    settingInspectable = false;
}

var DashboardInspectableItem::getJSONData (bool includeNonOverriden)
{
    var data = DashboardItem::getJSONData (includeNonOverriden);
    if (ghostAddress.isNotEmpty())
        if (auto* o = data.getDynamicObject())
            o->setProperty ("ghostAddress", ghostAddress);
    return data;
}

void DashboardInspectableItem::setGhostAddress (const String& address)
{
    if (address == ghostAddress)
        return;
    ghostAddress = address;
    noteSavedFormChanged();
}

void DashboardInspectableItem::loadItemData (var data)
{
    DashboardItem::loadItemData (data);
    if (data.hasProperty ("ghostAddress"))
        setGhostAddress (data.getProperty ("ghostAddress", ghostAddress).toString());

    // The ghost address is stored before the wait starts, so the next structure change already has
    // it to search with.
    if (! isBound())
        waitForGhostAddress (true);
}

void DashboardInspectableItem::prepareForRemoval()
{
    DashboardItem::prepareForRemoval();
    setInspectable (nullptr);
    // This has to follow the unbinding, because setInspectable (nullptr) starts a wait of its own
    // when the target has already died.
    waitForGhostAddress (false);
}

void DashboardInspectableItem::onOwnParameterChangedInternal (Parameter* p)
{
    DashboardItem::onOwnParameterChangedInternal (p);

    // The change made while binding, and the value a load puts there, bind nothing.
    if (p == target && ! isCurrentlyLoadingData && ! settingInspectable)
        setInspectable (getDesignatedTarget());
}

void DashboardInspectableItem::childStructureChanged (ControllableContainer* cc)
{
    auto* engine = Engine::mainEngine;
    if (engine != nullptr && cc == engine)
    {
        // An engine notice ends in this branch even when nothing is bound; notices from other
        // containers go on to the base class.
        if (! isBound() && ! engineIsClearing())
            rebindFromGhostAddress();
        return;
    }

    DashboardItem::childStructureChanged (cc);
}

void DashboardInspectableItem::onInspectableGone (Inspectable* i)
{
    if (engineIsClearing())
        return;

    if (i == nullptr || i != boundAddress)
        return;

    // The wait is started here directly because setInspectable() starts it only if the weak
    // reference already reads null. When it does, the second start changes nothing.
    waitForGhostAddress (true);
    setInspectable (nullptr);
}

} // namespace juce
