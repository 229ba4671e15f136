namespace juce
{

Array<Outliner*>& Outliner::openOutliners()
{
    static Array<Outliner*> list;
    return list;
}

Outliner::Outliner (const String& name) : ShapeShifterContentComponent (name)
{
    auto* root = Engine::mainEngine;
    if (root != nullptr)
    {
        root->addControllableContainerListener (this);
        root->addEngineListener (this);
    }

    rootItem.reset (createContainerItem (root, false, false));
    treeView.setRootItem (rootItem.get());
    treeView.setRootItemVisible (false);
    addAndMakeVisible (treeView);
    treeView.getViewport()->setScrollBarThickness (10);

    openOutliners().add (this);

    rebuildTree();
    startTimer (rebuildIntervalMs);
    helpID = "Outliner";
}

Outliner::~Outliner()
{
    stopTimer();
    openOutliners().removeAllInstancesOf (this);

    treeView.setRootItem (nullptr);
    if (auto* root = Engine::mainEngine)
    {
        root->removeControllableContainerListener (this);
        root->removeEngineListener (this);
    }
    rootItem.reset();
}

OutlinerItem* Outliner::createControllableItem (WeakReference<Controllable> c, bool parentsHidden, bool isFiltered)
{
    return new OutlinerItem (c, parentsHidden, isFiltered);
}

OutlinerItem* Outliner::createContainerItem (WeakReference<ControllableContainer> cc, bool parentsHidden, bool isFiltered)
{
    return new OutlinerItem (cc, parentsHidden, isFiltered);
}

void Outliner::resized()
{
    treeView.setBounds (getLocalBounds());
}

void Outliner::clearTree()
{
    if (rootItem != nullptr)
        rootItem->clearSubItems();
}

void Outliner::setEnabled (bool value)
{
    if (value == enabled)
        return;

    enabled = value;
    auto* root = Engine::mainEngine;
    if (enabled)
    {
        if (root != nullptr)
            root->addControllableContainerListener (this);
        rebuildTree();
    }
    else
    {
        clearTree();
        if (root != nullptr)
            root->removeControllableContainerListener (this);
    }
}

void Outliner::rebuildTree()
{
    auto* root = Engine::mainEngine;
    if (root == nullptr || rootItem == nullptr)
    {
        needsRebuild = false;
        return;
    }

    rootItem->clearSubItems();
    // Taken after the clear: the root's openness and the scroll position only.
    const std::unique_ptr<XmlElement> openness (treeView.getOpennessState (true));

    buildTree (rootItem.get(), root, false);
    rootItem->setOpen (true);

    if (openness != nullptr)
        treeView.restoreOpennessState (*openness, true);

    ++rebuildCount;
    needsRebuild = false;
}

void Outliner::buildTree (OutlinerItem* parent, ControllableContainer* c, bool parentsHidden)
{
    if (c == nullptr)
        return;

    parentsHidden = parentsHidden || c->hideInRemoteControl;

    Array<ControllableContainer*> children;
    {
        const ScopedLock sl (c->controllableContainers.getLock());
        for (auto& ref : c->controllableContainers)
            if (auto* child = ref.get())
                children.add (child);
    }

    for (auto* child : children)
    {
        auto* node = createContainerItem (child, parentsHidden, false);
        parent->addSubItem (node);
        buildTree (node, child, parentsHidden);
    }

    Array<Controllable*> controls;
    {
        const ScopedLock sl (c->controllables.getLock());
        for (auto* k : c->controllables)
            controls.add (k);
    }

    for (auto* k : controls)
        parent->addSubItem (createControllableItem (k, parentsHidden, false));
}

TreeViewItem* Outliner::getItemForContainer (ControllableContainer* c)
{
    auto* root = Engine::mainEngine;
    if (c == nullptr || c == root)
        return rootItem.get();

    Array<int> path;
    for (auto* child = c; child != nullptr && child != root; child = child->parentContainer.get())
    {
        auto* parent = child->parentContainer.get();
        if (parent == nullptr)
            return nullptr;

        int index = -1;
        const ScopedLock sl (parent->controllableContainers.getLock());
        for (int i = 0; i < parent->controllableContainers.size(); ++i)
            if (parent->controllableContainers.getReference (i).get() == child)
                index = i;
        path.insert (0, index);
    }

    TreeViewItem* node = rootItem.get();
    for (auto index : path)
    {
        if (node == nullptr || index < 0 || index >= node->getNumSubItems())
            return nullptr;
        node = node->getSubItem (index);
    }
    return node;
}

void Outliner::childStructureChanged (ControllableContainer*)
{
    auto* root = Engine::mainEngine;
    if (enabled && root != nullptr && ! root->isLoadingFile && ! root->isClearing)
        needsRebuild = true;
}

void Outliner::timerCallback()
{
    if (needsRebuild)
        rebuildTree();
}

void Outliner::reattachOpenOutliners()
{
    for (auto* o : openOutliners())
    {
        if (! o->enabled)
            continue;
        if (auto* root = Engine::mainEngine)
            root->addControllableContainerListener (o);
        o->rebuildTree();
    }
}

void Outliner::releaseDisabledOutliners()
{
    for (auto* o : openOutliners())
    {
        if (o->enabled)
            continue;
        o->clearTree();
        if (auto* root = Engine::mainEngine)
            root->removeControllableContainerListener (o);
    }
}

void Outliner::suspendOpenOutliners()
{
    for (auto* o : openOutliners())
        o->setEnabled (false);
}

void Outliner::resumeOpenOutliners()
{
    for (auto* o : openOutliners())
        o->setEnabled (true);
}

} // namespace juce
