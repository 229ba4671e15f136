/*
 * Ties one tree node to a container or a controllable held by weak reference, so the accessors
 * still answer once the object is gone. Selection events are brought to the message thread, where
 * the row is selected, its ancestors opened and the view scrolled to it. The hidden state runs
 * from a node down through its sub-nodes, and changes of name or hidden state go on to the item
 * listeners, which is how a row hears of them.
 */
namespace juce
{

OutlinerItem::OutlinerItem (WeakReference<ControllableContainer> cc, bool hidden, bool filtered)
    : InspectableContent (cc.get()),
      isContainer (true),
      itemName (cc != nullptr ? cc->niceName : String()),
      parentsHidden (hidden), isFiltered (filtered),
      container (cc)
{
    if (auto* c = container.get())
        c->addControllableContainerListener (this);
}

OutlinerItem::OutlinerItem (WeakReference<Controllable> c, bool hidden, bool filtered)
    : InspectableContent (c.get()),
      isContainer (false),
      itemName (c != nullptr ? c->niceName : String()),
      parentsHidden (hidden), isFiltered (filtered),
      controllable (c)
{
}

OutlinerItem::~OutlinerItem()
{
    // Null for a controllable node, which never registered, and for a container that went before
    // its node.
    if (auto* c = container.get())
        c->removeControllableContainerListener (this);
    // Callbacks posted by inspectableEvent1 that have not run yet find null from here on.
    masterReference.clear();
}

String OutlinerItem::getUniqueName() const
{
    if (isContainer)
    {
        auto* c = container.get();
        if (c == nullptr)
            return {};
        const String address = c->getControlAddress();
        return address.isNotEmpty() ? address : c->shortName;
    }

    auto* c = controllable.get();
    if (c == nullptr)
        return {};
    const String address = c->getControlAddress();
    return address.isNotEmpty() ? address : c->shortName;
}

String OutlinerItem::getControlAddress() const
{
    if (isContainer)
    {
        auto* c = container.get();
        return c != nullptr ? c->getControlAddress() : String();
    }

    auto* c = controllable.get();
    return c != nullptr ? c->getControlAddress() : String();
}

String OutlinerItem::getScriptControlAddress() const
{
    // The object is tested, not the address text, because a live object may have an empty address.
    if (isContainer ? container == nullptr : controllable == nullptr)
        return {};
    return ScriptTarget::toScriptControlAddress (getControlAddress());
}

void OutlinerItem::setParentsHidden (bool value)
{
    // An unchanged value ends the recursion, so the subtree below is not walked again.
    if (value == parentsHidden)
        return;

    parentsHidden = value;
    updateChildrenHidden();
    itemListeners.call ([] (OutlinerItemListener& l) { l.parentsHiddenChanged(); });
}

void OutlinerItem::updateChildrenHidden()
{
    auto* i = inspectable.get();
    // An object's own flag is enough to dim everything below it: when an ancestor is shown again,
    // the sub-nodes of a node that is itself hidden still receive true.
    const bool hidden = parentsHidden || (i != nullptr && i->hideInRemoteControl);
    for (int n = 0; n < getNumSubItems(); ++n)
        if (auto* sub = dynamic_cast<OutlinerItem*> (getSubItem (n)))
            sub->setParentsHidden (hidden);
}

std::unique_ptr<Component> OutlinerItem::createItemComponent()
{
    if (inspectable == nullptr || (isContainer ? container == nullptr : controllable == nullptr))
        return nullptr;
    return std::make_unique<OutlinerItemComponent> (this);
}

void OutlinerItem::inspectableEvent1 (Inspectable*)
{
    auto* mm = MessageManager::getInstanceWithoutCreating();
    if (mm != nullptr && mm->isThisTheMessageThread())
    {
        followSelection();
        return;
    }

    // The caller may hold a lock the message thread waits for: post, never lock.
    WeakReference<OutlinerItem> ref (this);
    MessageManager::callAsync ([ref]
    {
        if (auto* item = ref.get())
            item->followSelection();
    });
}

void OutlinerItem::followSelection()
{
    auto* i = inspectable.get();
    if (i == nullptr)
        return;

    // Silent, because the object's selected flag is the source of this change and must not be set
    // again from the tree.
    setSelected (i->isSelected, true, dontSendNotification);

    if (! i->isSelected)
        return;

    // The parents are opened before scrolling, as a row inside a closed parent has no place in the
    // view.
    for (auto* p = getParentItem(); p != nullptr; p = p->getParentItem())
        if (! p->isOpen())
            p->setOpen (true);

    if (auto* tree = getOwnerView())
        tree->scrollToKeepItemVisible (this);
}

void OutlinerItem::containerNiceNameChanged (ControllableContainer* c)
{
    // Null is refused separately, since it would equal the reference of a container that is gone.
    if (c != container.get() || c == nullptr)
        return;

    itemName = c->niceName;
    itemListeners.call ([] (OutlinerItemListener& l) { l.itemNameChanged(); });
}

} // namespace juce
