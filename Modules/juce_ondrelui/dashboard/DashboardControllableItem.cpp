/*
 * Ties an item to one controllable and keeps that tie through renames, removal and reloading. The
 * item listens to its target; an address change updates the ghost address and posts an event, and
 * the ghost address later serves to find the target again. Because the target's callbacks arrive
 * through the same methods as those of the item's own settings, each override first checks which
 * controllable is calling. The look settings made in the constructor go to web clients through
 * getServerData().
 */
namespace juce
{

DashboardControllableItem::DashboardControllableItem (Controllable* c)
    : DashboardInspectableItem (c),
      controllable (c)
{
    // Size for an item without a target or without project settings; otherwise the project's
    // default for the controllable's type replaces it. The settings are not created just for this
    // lookup.
    Point<float> size (200.0f, 40.0f);
    if (c != nullptr)
        if (auto* settings = ProjectSettings::getInstanceWithoutCreating())
            size = settings->getDefaultItemSize (c->type);
    viewUISize->setPoint (size.x, size.y);

    showLabel = addSetting (new BoolParameter ("Show Label", "If checked, label is shown on controller", true));
    customText = addSetting (new StringParameter ("Custom text", "If not empty, will override the label of this control", "", false), true);
    textColor = addSetting (newColourSetting ("Text Color", "Color of the text", { 0.8f, 0.8f, 0.8f, 1.0f }, false), true);
    textSize = addSetting (new IntParameter ("Text Size", "Size of the text. Auto size if disabled", 12, 2, 500, false), true);
    borderColor = addSetting (newColourSetting ("Border Color", "Color of the contour", { 0.38095236f, 0.38095236f, 0.38095236f, 1.0f }, false), true);
    borderWidth = addSetting (new FloatParameter ("Border Width", "Thickness of the contour", 2, 1));
    opaqueBackground = addSetting (new BoolParameter ("Opaque Background", "If checked, background is opaque", true));
    customDescription = addSetting (new StringParameter ("Custom description", "If not empty, will override the description of this control", "", false), true);
    readOnly = addSetting (new BoolParameter ("Read Only", "If not already read-only, this will force not being able to edit it from the dashboard", false));

    if (c != nullptr)
    {
        // For such a target the custom text starts as its current display name, already enabled.
        if (c->labelLevel > 0)
        {
            customText->setEnabled (true);
            customText->setValue (c->getDisplayName());
        }
        // The target was set in the initialiser list, not through this class's
        // setInspectableInternal(), so the listener has to be added here.
        c->addControllableListener (this);
    }
}

DashboardControllableItem::~DashboardControllableItem()
{
    if (auto* c = controllable.get())
        c->removeControllableListener (this);
}

void DashboardControllableItem::setInspectableInternal (Inspectable* i)
{
    // Must come before controllable is overwritten, or the old target would keep calling this
    // item.
    if (auto* old = controllable.get())
        old->removeControllableListener (this);

    controllable = dynamic_cast<Controllable*> (i);

    if (auto* c = controllable.get())
        c->addControllableListener (this);

    target->setTargetControllable (controllable.get(), false);
}

void DashboardControllableItem::updateGhostAddress()
{
    // A target taken out of the tree does not touch the ghost address, so the last address it had
    // in the tree stays available for rebinding.
    if (auto* c = controllable.get(); c != nullptr && c->isAttachedToRoot())
        setGhostAddress (c->getControlAddress());
}

void DashboardControllableItem::rebindFromGhostAddress()
{
    auto* engine = Engine::mainEngine;
    if (engine == nullptr || ghostAddress.isEmpty())
        return;

    // When nothing is found the item keeps its ghost address and can be tried again later.
    if (auto* c = engine->getControllableForAddress (ghostAddress, true))
        setInspectable (c);
}

var DashboardControllableItem::getFeedbackData (Parameter* p)
{
    var data = DashboardInspectableItem::getFeedbackData (p);
    auto* c = controllable.get();
    // An unbound item sends an empty "targetType" rather than leaving the key out.
    if (auto* o = data.getDynamicObject())
        o->setProperty ("targetType", c != nullptr ? c->getTypeString() : String());
    return data;
}

var DashboardControllableItem::getServerData()
{
    var data = DashboardInspectableItem::getServerData();
    auto* o = data.getDynamicObject();
    o->setProperty ("id", shortName);

    auto* c = controllable.get();
    // An unbound item sends the address it is waiting for and stops here, without "type",
    // "controlAddress" or any look settings.
    if (c == nullptr)
    {
        o->setProperty ("ghostAddress", ghostAddress);
        return data;
    }

    o->setProperty ("type", c->getTypeString());
    o->setProperty ("controlAddress", c->getControlAddress());
    o->setProperty ("showLabel", showLabel->boolValue());
    // Text colour and size are left out while disabled, so a missing key means that no override is
    // set. Border colour and custom text are always sent, each with its own enabled flag.
    if (textColor->enabled)
        o->setProperty ("textColor", textColor->getValue());
    if (textSize->enabled)
        o->setProperty ("textSize", textSize->intValue());
    o->setProperty ("borderColor", borderColor->getValue());
    o->setProperty ("borderWidth", borderWidth->floatValue());
    o->setProperty ("borderColorEnabled", borderColor->enabled);
    o->setProperty ("opaqueBackground", opaqueBackground->boolValue());
    o->setProperty ("label", c->getDisplayName());
    o->setProperty ("customTextEnabled", customText->enabled);
    o->setProperty ("customText", customText->stringValue());
    o->setProperty ("customDescription", customDescription->stringValue());
    // Either side is enough: with the item's box unticked and a feedback-only target, clients
    // still get true.
    o->setProperty ("readOnly", readOnly->boolValue() || c->feedbackOnly);
    return data;
}

var DashboardControllableItem::getJSONData (bool includeNonOverriden)
{
    var data = DashboardInspectableItem::getJSONData (includeNonOverriden);
    if (auto* c = controllable.get())
        if (auto* o = data.getDynamicObject())
        {
            // Kept while its address stays: a rename above the control tells this item nothing.
            SavedText::noteFormReadsAddressOf (*c);
            o->setProperty ("controllable", c->getControlAddress());
        }
    return data;
}

void DashboardControllableItem::loadJSONData (var data, bool createIfMissing)
{
    // Bound first, so that the kind's options exist when its settings load.
    if (! isBound() && data.isObject())
    {
        // The first key present wins: "controllable", then "ghostAddress", then the ghost address
        // already held. A "controllable" address that finds nothing does not fall through to
        // "ghostAddress"; the item simply stays unbound here.
        const String address = data.getProperty ("controllable", data.getProperty ("ghostAddress", ghostAddress)).toString();
        if (auto* engine = Engine::mainEngine; engine != nullptr && address.isNotEmpty())
            if (auto* c = engine->getControllableForAddress (address, true))
                setInspectable (c);
    }

    DashboardInspectableItem::loadJSONData (data, createIfMissing);
}

void DashboardControllableItem::controllableStateChanged (Controllable* c)
{
    // Calls from the target stop here; those from the item's own settings go on to the base. The
    // next two overrides make the same split.
    if (c != nullptr && c == controllable.get())
        return;
    DashboardInspectableItem::controllableStateChanged (c);
}

void DashboardControllableItem::controllableNameChanged (Controllable* c)
{
    if (c != nullptr && c == controllable.get())
        return;
    DashboardInspectableItem::controllableNameChanged (c);
}

void DashboardControllableItem::controllableRemoveRequested (Controllable* c, bool addToUndo)
{
    // Passed on, this would have the base handle the removal of a control that is not the item's
    // own.
    if (c != nullptr && c == controllable.get())
        return;
    DashboardInspectableItem::controllableRemoveRequested (c, addToUndo);
}

void DashboardControllableItem::controllableControlAddressChanged (Controllable* c)
{
    // The test is the reverse of the ones above: only the target's address matters here, and other
    // controllables are ignored.
    if (c == nullptr || c != controllable.get())
        return;

    // Done before the event is posted, so that its receivers find the ghost address already
    // updated.
    updateGhostAddress();
    controllableNotifier.addMessage (new DashboardControllableItemEvent (DashboardControllableItemEvent::TARGET_ADDRESS_CHANGED, this));
}

} // namespace juce
