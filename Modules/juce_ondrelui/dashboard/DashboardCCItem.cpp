/*
 * Binds an item to a whole container and describes that container to web clients. Binding goes
 * through setInspectableInternal(), which moves the listener registration from the old container
 * to the new one; the ghost address remembers where the container was, so that it can be looked up
 * again. getServerData() walks the tree below the container recursively, and later changes inside
 * it are sent as small feedback objects with the same "controlAddress" and "value" keys.
 */
namespace juce
{

DashboardCCItem::DashboardCCItem (ControllableContainer* cc)
    : DashboardInspectableItem (cc)
{
    target->targetType = TargetParameter::CONTAINER;
    // While the base constructor ran, virtual calls could not reach this class's
    // setInspectableInternal(), so the container is bound here.
    setInspectable (cc);
    if (auto* bound = container.get())
        setGhostAddress (bound->getControlAddress());
}

DashboardCCItem::~DashboardCCItem()
{
    if (auto* cc = container.get())
        cc->removeControllableContainerListener (this);
}

void DashboardCCItem::setInspectableInternal (Inspectable* i)
{
    // Must come before container is overwritten: afterwards nothing here knows the old container,
    // and it would keep calling this item.
    if (auto* old = container.get())
        old->removeControllableContainerListener (this);

    // Null, or an inspectable that is no container, leaves the item unbound.
    container = dynamic_cast<ControllableContainer*> (i);

    // A container that holds this item would report the item's own changes back to it.
    if (auto* cc = container.get())
        cc->addControllableContainerListener (this);

    target->setTargetContainer (container.get(), false);
}

void DashboardCCItem::updateGhostAddress()
{
    // A container taken out of the tree keeps the address it had there.
    if (auto* cc = container.get(); cc != nullptr && isEngineOrChildOfEngine (cc))
        setGhostAddress (cc->getControlAddress());
}

void DashboardCCItem::containerControlAddressChanged (ControllableContainer* cc)
{
    if (cc != nullptr && cc == container.get())
        updateGhostAddress();
}

void DashboardCCItem::rebindFromGhostAddress()
{
    auto* engine = Engine::mainEngine;
    if (engine == nullptr || ghostAddress.isEmpty())
        return;

    // A failed lookup leaves the binding and the ghost address as they are, so a later call can
    // try again.
    if (auto* cc = engine->getContainerForAddress (ghostAddress))
        setInspectable (cc);
}

var DashboardCCItem::getJSONData (bool includeNonOverriden)
{
    var data = DashboardInspectableItem::getJSONData (includeNonOverriden);
    if (auto* cc = container.get())
        if (auto* o = data.getDynamicObject())
        {
            // Kept while its address stays: a rename above the container tells this item nothing.
            SavedText::noteFormReadsAddressOf (*cc);
            o->setProperty ("container", cc->getControlAddress());
        }
    return data;
}

void DashboardCCItem::loadItemData (var data)
{
    // Without a "container" key the current ghost address is used. A lookup that finds nothing
    // passes null on, unlike in rebindFromGhostAddress(), where the binding then stays.
    const String address = data.getProperty ("container", ghostAddress).toString();
    if (address.isNotEmpty())
        if (auto* engine = Engine::mainEngine)
            setInspectable (engine->getContainerForAddress (address));

    DashboardInspectableItem::loadItemData (data);
}

var DashboardCCItem::getServerData()
{
    var data = DashboardInspectableItem::getServerData();
    if (auto* cc = container.get())
        data.getDynamicObject()->setProperty ("container", getContainerServerData (cc));
    return data;
}

// Recursive, one level per call. The hidden flag is tested on children only, so the container
// passed in is described whatever its own flag says, while a hidden child takes its whole subtree
// with it: with B hidden inside A, a control C in B is not listed even if C itself is visible.
var DashboardCCItem::getContainerServerData (ControllableContainer* cc)
{
    var data (new DynamicObject());
    auto* o = data.getDynamicObject();
    o->setProperty ("name", cc->niceName);
    o->setProperty ("id", cc->shortName);
    o->setProperty ("type", "container");
    o->setProperty ("controlAddress", cc->getControlAddress());

    // Controls and containers share this object, keyed by shortName, so short names must differ
    // within a container: a second property of the same name replaces the first.
    var children (new DynamicObject());
    for (auto& ref : cc->getAllControllables (false))
        if (auto* c = ref.get(); c != nullptr && ! c->hideInRemoteControl)
            children.getDynamicObject()->setProperty (c->shortName, getControllableServerData (c));

    for (auto& ref : cc->getAllContainers (false))
        if (auto* child = ref.get(); child != nullptr && ! child->hideInRemoteControl)
            children.getDynamicObject()->setProperty (child->shortName, getContainerServerData (child));

    o->setProperty ("children", children);
    return data;
}

var DashboardCCItem::getControllableServerData (Controllable* c)
{
    var data (new DynamicObject());
    auto* o = data.getDynamicObject();
    o->setProperty ("name", c->niceName);
    o->setProperty ("id", c->shortName);
    o->setProperty ("controlAddress", c->getControlAddress());
    o->setProperty ("type", c->getTypeString());
    o->setProperty ("readOnly", c->feedbackOnly);

    auto* p = dynamic_cast<Parameter*> (c);
    // A controllable that is no parameter has no value, range or options; its description ends
    // here.
    if (p == nullptr)
        return data;

    o->setProperty ("value", p->getStoredValue());
    if (p->hasRange())
    {
        // Both bounds are read under one lock, so that a range change made under valueLock cannot
        // fall between them.
        const SpinLock::ScopedLockType sl (p->valueLock);
        o->setProperty ("minVal", p->minimumValue);
        o->setProperty ("maxVal", p->maximumValue);
    }

    if (auto* e = dynamic_cast<EnumParameter*> (p))
    {
        const auto options = getOptionsData (e);
        // An enumeration without options sends a void value instead of an empty array.
        o->setProperty ("options", options.isEmpty() ? var() : var (options));
    }

    if (auto* p2d = dynamic_cast<Point2DParameter*> (p))
        addCanvasFlags (*o, p2d);

    return data;
}

void DashboardCCItem::onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable* c)
{
    // Only reports from the container bound now count.
    if (cc == nullptr || c == nullptr || cc != container.get())
        return;

    var data (new DynamicObject());
    data.getDynamicObject()->setProperty ("controlAddress", c->getControlAddress());
    // A controllable that is no parameter sends its address alone, which tells clients that it
    // fired or changed.
    if (auto* p = dynamic_cast<Parameter*> (c))
        data.getDynamicObject()->setProperty ("value", p->getStoredValue());
    notifyDataFeedback (data);
}

} // namespace juce
