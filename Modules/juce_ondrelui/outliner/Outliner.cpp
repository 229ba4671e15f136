/*
 * Shows the engine's containers and controllables as a tree that is rebuilt whole, never patched.
 * Structure changes only set a flag that a timer polls, so a burst of them costs one rebuild,
 * while a new search text rebuilds at once. A rebuild fills the filter lists, clears the items and
 * then walks the containers, using the lists up on the way. A static list of the open outliners
 * lets them be detached and reattached together.
 */
namespace juce
{

// Holds plain pointers without owning them: the constructor adds each outliner and the destructor
// takes it out again.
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

    hideAllButton.reset (AssetManager::createOverlayImageButton (AssetManager::getInstance()->eyeImage));
    hideAllButton->addListener (this);
    addAndMakeVisible (hideAllButton.get());

    searchFilter.setJustificationType (Justification::topLeft);
    searchFilter.setColour (Label::backgroundColourId, Colour::fromFloatRGBA (0.121212f, 0.121212f, 0.121212f, 0.7f));
    searchFilter.setColour (Label::outlineColourId, Colour (0xFF363636));
    searchFilter.setColour (Label::textColourId, Colour (0xFF9D9D9D));
    searchFilter.setFont (searchFilter.getFont().withHeight (10.0f));
    searchFilter.setColour (CaretComponent::caretColourId, Colours::orange);
    searchFilter.setEditable (true, false, false);
    searchFilter.addListener (this);
    addAndMakeVisible (searchFilter);

    openOutliners().add (this);

    rebuildTree();
    startTimer (rebuildIntervalMs);
    helpID = "Outliner";
}

Outliner::~Outliner()
{
    stopTimer();
    openOutliners().removeAllInstancesOf (this);

    // The tree view does not own its root item, so it must let go of it before rootItem is deleted
    // below.
    treeView.setRootItem (nullptr);
    if (auto* root = Engine::mainEngine)
    {
        root->removeControllableContainerListener (this);
        root->removeEngineListener (this);
    }
    rootItem.reset();
}

// The new item belongs to the caller, which hands it on: the root item goes to rootItem, the
// others to their parent through addSubItem.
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
    // At 300 by 200 the top row is 20 high: the filter gets 118 by 18 at the left, the button 16
    // by 16 at x = 282, and the tree the 180 below. The jmin and jmax calls keep sizes from going
    // negative in a tiny component.
    const int w = getWidth(), h = getHeight();
    const int hh = jmin (h, 20), sw = jmin (w, 120);
    searchFilter.setBounds (1, 1, jmax (0, sw - 2), jmax (0, hh - 2));

    const int s = jmin (w - sw, hh);
    if (hideAllButton != nullptr)
        hideAllButton->setBounds (w - s + 2, 2, jmax (0, s - 4), jmax (0, hh - 4));

    treeView.setBounds (0, hh, w, jmax (0, h - hh));
}

// Keeps the root item itself, since the tree view still points to it.
void Outliner::clearTree()
{
    if (rootItem != nullptr)
        rootItem->clearSubItems();
}

// A disabled outliner has no items and does not listen to containers, but it stays registered as
// an engine listener. Setting the present state again does nothing, so no rebuild is spent on it.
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
        // Without an engine there is nothing to build; clearing the flag stops the timer from
        // trying again at every tick.
        needsRebuild = false;
        return;
    }

    // Must run before buildTree, which reads isFiltering and consumes the lists, so they have to
    // be filled afresh for each rebuild.
    updateFilter();

    rootItem->clearSubItems();
    // Taken after the clear: the root's openness and the scroll position only.
    const std::unique_ptr<XmlElement> openness (treeView.getOpennessState (true));

    buildTree (rootItem.get(), root, false);
    rootItem->setOpen (true);

    // A search opens the ancestors of its matches instead.
    if (openness != nullptr && ! isFiltering)
        treeView.restoreOpennessState (*openness, true);

    ++rebuildCount;
    needsRebuild = false;
}

// Adds the items for the content of c below parent, containers first and controllables after them.
// parentsHidden is passed down: once one container on the path is hidden, everything beneath it is
// created with true.
void Outliner::buildTree (OutlinerItem* parent, ControllableContainer* c, bool parentsHidden)
{
    if (c == nullptr)
        return;

    parentsHidden = parentsHidden || c->hideInRemoteControl;

    // The children are copied under the lock so that it is not held while items are created and
    // the recursion runs.
    Array<ControllableContainer*> children;
    {
        const ScopedLock sl (c->controllableContainers.getLock());
        for (auto& ref : c->controllableContainers)
            if (auto* child = ref.get())
                children.add (child);
    }

    for (auto* child : children)
    {
        // filtered marks a container whose own name matches, open one that has a match somewhere
        // below it. A container that is neither is kept only when it lies inside a matched
        // container; otherwise it is skipped with its whole subtree. Entries are removed once
        // used, which shortens the later lookups.
        bool filtered = false, open = false;
        if (isFiltering)
        {
            filtered = filterMatchedContainers.contains (child);
            filterMatchedContainers.removeFirstMatchingValue (child);
            open = filterParents.contains (child);
            filterParents.removeFirstMatchingValue (child);

            if (! filtered && ! open)
            {
                Inspectable* asInspectable = child;
                if (! filterDescendants.contains (asInspectable))
                    continue;
                filterDescendants.removeFirstMatchingValue (asInspectable);
            }
        }

        auto* node = createContainerItem (child, parentsHidden, filtered);
        if (open)
            node->setOpen (true);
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
    {
        bool filtered = false;
        if (isFiltering)
        {
            // filterDescendants holds containers and controllables alike as Inspectable pointers,
            // so the lookup goes through that base type.
            Inspectable* asInspectable = k;
            if (filterMatchedControllables.contains (k))
            {
                filtered = true;
                filterMatchedControllables.removeAllInstancesOf (k);
                filterDescendants.removeAllInstancesOf (asInspectable);
            }
            else if (filterDescendants.contains (asInspectable))
            {
                filterDescendants.removeAllInstancesOf (asInspectable);
            }
            else
            {
                continue;
            }
        }

        parent->addSubItem (createControllableItem (k, parentsHidden, filtered));
    }
}

// Sorts everything the search has to show into four lists. Searching "gain" with a controllable
// "Gain" in a container "Mixer" puts the first into filterMatchedControllables and the second into
// filterParents. Both sides are lower-cased, so case does not count. An empty text leaves the
// lists empty and isFiltering false, which makes buildTree show everything.
void Outliner::updateFilter()
{
    const String filter = searchFilter.getText().toLowerCase();
    filterParents.clear();
    filterMatchedContainers.clear();
    filterDescendants.clear();
    filterMatchedControllables.clear();
    isFiltering = filter.isNotEmpty();

    auto* root = Engine::mainEngine;
    if (! isFiltering || root == nullptr)
        return;

    ControllableContainer* rootContainer = root;
    // Stops below the root, whose item exists in any case and is opened by rebuildTree. Matches
    // often share ancestors, hence the check for duplicates.
    auto addAncestors = [this, rootContainer] (ControllableContainer* p)
    {
        for (; p != nullptr && p != rootContainer; p = p->parentContainer.get())
            filterParents.addIfNotAlreadyThere (p);
    };

    for (auto& ref : root->getAllControllables (true))
    {
        auto* k = ref.get();
        if (k == nullptr || ! k->niceName.toLowerCase().contains (filter))
            continue;
        filterMatchedControllables.add (k);
        addAncestors (k->parentContainer.get());
    }

    for (auto& ref : root->getAllContainers (true))
    {
        auto* cc = ref.get();
        if (cc == nullptr || ! cc->niceName.toLowerCase().contains (filter))
            continue;
        filterMatchedContainers.addIfNotAlreadyThere (cc);

        // The whole content of a matched container is listed, so it stays in the tree even where
        // its own names do not match.
        for (auto& k : cc->getAllControllables (true))
            if (auto* kk = k.get())
                filterDescendants.addIfNotAlreadyThere (kk);
        for (auto& sub : cc->getAllContainers (true))
            if (auto* s = sub.get())
                filterDescendants.addIfNotAlreadyThere (static_cast<Inspectable*> (s));

        addAncestors (cc->parentContainer.get());
    }
}

// Climbs from c to the root, noting each container's position within its parent, then follows
// these positions down the items. For the third child of the root's first container the path is
// {0, 2}. Null or the root itself gives the root item; a broken parent chain or a position without
// an item gives nullptr.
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

        // Stays -1 when the parent does not list the child, which the walk below turns into
        // nullptr.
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

// Notifications that arrive while a file loads or the engine clears leave the flag as it is, as do
// those for a disabled outliner.
void Outliner::childStructureChanged (ControllableContainer*)
{
    auto* root = Engine::mainEngine;
    if (enabled && root != nullptr && ! root->isLoadingFile && ! root->isClearing)
        needsRebuild = true;
}

void Outliner::labelTextChanged (Label* l)
{
    if (l == &searchFilter)
        rebuildTree();
}

void Outliner::buttonClicked (Button* b)
{
    auto* root = Engine::mainEngine;
    if (b != hideAllButton.get() || root == nullptr)
        return;

    // With hideAllState set, every item is hidden; without it, each returns to its own default, so
    // one hidden by default stays hidden either way. Items already in the wanted state are left
    // alone and not noted as changed.
    auto apply = [this] (Inspectable& i)
    {
        const bool hide = hideAllState || i.defaultHideInRemoteControl;
        if (i.hideInRemoteControl == hide)
            return;
        i.hideInRemoteControl = hide;
        // Saved where it differs from the default.
        i.noteSavedFormChanged();
    };
    for (auto& k : root->getAllControllables (true))
        if (auto* c = k.get())
            apply (*c);
    for (auto& cc : root->getAllContainers (true))
        if (auto* c = cc.get())
            apply (*c);

    // Flipped after the pass, so the next click does the opposite. The rebuild is needed because
    // items receive the hidden state of their parents when they are created.
    hideAllState = ! hideAllState;
    rebuildTree();
}

// JUCE timers call back on the message thread, so a flagged rebuild touches the tree components
// there, whichever thread reported the change.
void Outliner::timerCallback()
{
    if (needsRebuild)
        rebuildTree();
}

// Registers the enabled outliners with the engine that mainEngine points to now and rebuilds them
// from it. Disabled ones are passed over, as setEnabled registers and rebuilds them when they are
// enabled.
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

// Makes sure that disabled outliners hold no items and are not registered as container listeners;
// enabled ones are not touched.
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

// Disabling clears each tree, so no items remain for the containers until the outliners are
// enabled again.
void Outliner::suspendOpenOutliners()
{
    for (auto* o : openOutliners())
        o->setEnabled (false);
}

// Enables every open outliner, whatever its state was before the suspend; each one that was
// disabled rebuilds its tree at once.
void Outliner::resumeOpenOutliners()
{
    for (auto* o : openOutliners())
        o->setEnabled (true);
}

} // namespace juce
