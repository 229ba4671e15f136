#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseItemMinimalUI.h>
#include <juce_ondrelui/manager/ui/BaseItemUI.h>
#include <juce_ondrelui/manager/ui/ItemAlignment.h>
#include <juce_ondrelui/inspectable/InspectableSelector.h>
#include <juce_ondrelui/manager/ui/ManagerUIItemContainer.h>

namespace juce
{

/** The generic panel of one manager: one view per item, in the manager's
    order, in a vertical or horizontal list inside a scrolling viewport (or
    placed freely by a subclass), under a header with the add button, an
    optional search field and tools. It follows the manager's additions,
    removals and reorders, adds items, reorders them by drag and drop (also
    from another panel of the same item type), starts the lasso on its empty
    area and aligns or distributes the selected items.

    M is the manager type, T the item type, U the view type (a
    BaseItemMinimalUI<T>). A panel class fills itself after construction
    with addExistingItemUIs().

    Threads: everything runs on the message thread except the manager's
    removal notices, which come on the removing thread. There the view is
    only taken out of itemViews and its deletion posted: waiting for the
    message thread could deadlock with a lock the remover holds. itemViews
    changes only under itemViewsLock; code off the message thread reads it
    under that lock. */
template <class M, class T, class U>
class BaseManagerUI : public InspectableContentComponent,
                      public BaseManagerListener<T>,
                      public BaseManager<T>::AsyncListener,
                      public Button::Listener,
                      public BaseItemUI<T>::ItemUIListener,
                      public BaseItemMinimalUI<T>::ItemMinimalUIListener,
                      public ComponentListener,
                      public Engine::AsyncListener,
                      public DragAndDropTarget,
                      public TextEditor::Listener
{
public:
    static_assert (std::is_base_of<BaseItemMinimalUI<T>, U>::value, "the views of a manager panel are item views");

    enum ItemArrangement { HORIZONTAL = 0, VERTICAL = 1, FREE = 2 };

    /** A viewport that leaves Shift+wheel to its parent. */
    class ManagerViewport : public Viewport
    {
    public:
        ManagerViewport() : Viewport (String()) {}

        void mouseWheelMove (const MouseEvent& e, const MouseWheelDetails& w) override
        {
            if (e.mods.isShiftDown())
                Component::mouseWheelMove (e, w);
            else
                Viewport::mouseWheelMove (e, w);
        }

        bool useMouseWheelMoveIfNeeded (const MouseEvent& e, const MouseWheelDetails& w)
        {
            return ! e.mods.isShiftDown() && Viewport::useMouseWheelMoveIfNeeded (e, w);
        }
    };

    /** The strip that holds the tool components. */
    class ToolContainer : public Component
    {
    public:
        ToolContainer() : Component ("Tools") {}

        void paint (Graphics& g) override
        {
            g.setColour (Colour::fromFloatRGBA (1.0f / 12.0f, 1.0f / 12.0f, 1.0f / 12.0f, 1.0f));
            g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
        }
    };

    class ManagerUIListener
    {
    public:
        virtual ~ManagerUIListener() = default;
        virtual void itemUIAdded (U*) {}
        virtual void itemUIRemoved (U*) {}
    };

    /** Orders views by their item's index in the manager. */
    struct ItemComparator
    {
        M* manager = nullptr;

        int compareElements (U* a, U* b) const
        {
            const int ia = manager->indexOf (BaseManagerUI::itemOf (a)), ib = manager->indexOf (BaseManagerUI::itemOf (b));
            return ia < ib ? -1 : (ia > ib ? 1 : 0);
        }
    };

    //==============================================================================
    BaseManagerUI (const String& contentName, M* m);
    ~BaseManagerUI() override;

    M* manager;
    OwnedArray<U> itemViews;
    /** Guards the membership of itemViews (not the views themselves). */
    CriticalSection itemViewsLock;
    ItemComparator itemComparator;

    bool viewportEnabled = true;
    ItemArrangement arrangement = VERTICAL;
    ManagerUIItemContainer<M, T, U> container { this };
    ManagerViewport viewport;
    int headerSize = 24;
    Colour backgroundColour { 0xFF222222 };
    int labelFontHeight = 10;
    int minimumHeight = 50;
    String name;
    bool drawsContour = false;
    bool backgroundTransparent = false;
    bool followsChildBounds = true;
    bool hitOnlyOnItems = false;
    bool hitWhenEmpty = true;

    std::unique_ptr<ImageButton> addItemButton;
    std::unique_ptr<TextEditor> searchField;
    ToolContainer toolBar;
    Array<Component*> toolComponents;
    HashMap<Button*, std::function<void()>> toolActions;
    bool toolsShown = false;

    String emptyText;
    String addItemLabel { "Add Item" };
    bool animateNewItems = true;
    ComponentAnimator itemAnimator;

    bool lassoEnabled = true;
    bool lassoActive = false;

    StringArray dropTypes;
    bool dragHovering = false;
    bool dropIndicatorShown = true;
    int dropIndex = -1;
    int itemSpacing = 2;
    bool refreshingItemUIs = false;

    SafeListenerList<ManagerUIListener> managerUIListeners;
    void addManagerUIListener (ManagerUIListener* l)        { managerUIListeners.add (l); }
    void removeManagerUIListener (ManagerUIListener* l)     { managerUIListeners.remove (l); }

    //==============================================================================
    void setShowAddButton (bool show);
    /** Shows the "Tools" strip in the header (added as a child) or hides it (removed), then lays out. */
    void setShowTools (bool show);

    /** Makes a view for every item already in the manager, in its order,
        without animation, then lays the list out once. */
    void addExistingItemUIs();

    /** A copy of itemViews, taken under its lock. */
    Array<U*> getItemViewsCopy();
    U* getUIForItem (T* item);

    /** Brings the views in line with the manager's list: listed items
        without a view get one, and the order follows the manager's. For a
        notifier that lost events (only additions and reorders are queued). */
    virtual void rebuildItemUIs();

    //==============================================================================
    void onInspectableGone (Inspectable* i) override;

    virtual Rectangle<int> removeHeaderBounds (Rectangle<int>& area);
    virtual void placeAddItemButton (Rectangle<int>& header);
    virtual void placeToolButtons (Rectangle<int>& header);
    virtual void placeViewport (Rectangle<int>& area);
    virtual void placeItemUIs (Rectangle<int>& area);
    virtual void managerUIHook15 (Rectangle<int>&) {}

    /** Aligns the selected items of this manager: left, right, top, bottom
        edges, horizontal or vertical centres (modes 0 to 5), one undo step. */
    virtual void alignItems (int mode);
    /** Spreads more than two selected items evenly, one undo step. */
    virtual void distributeItems (bool vertical);

    virtual void refreshItemUIs();
    virtual void updateItemUIVisibility (U* view);
    virtual bool hasSearchFilter();
    virtual Array<U*> getFilteredItemUIs();
    virtual bool itemPassesFilter (U* view);

    virtual void showAddItemMenu (bool fromAddButton, Point<int> position, std::function<void (T*)> callback);
    virtual void showAddItemMenuDefault (bool fromAddButton, Point<int> position)   { showAddItemMenu (fromAddButton, position, nullptr); }
    virtual void managerUIHook25 (PopupMenu&, int /*firstId*/) {}
    virtual void managerUIHook26 (int /*result*/, int /*firstId*/) {}
    virtual T* addItemFromUI (T* item, bool fromAddButton, Point<int> position);
    virtual void addItemFromUIDefault (bool fromAddButton, Point<int> position)     { addItemFromUI (nullptr, fromAddButton, position); }

    /** A view for the item at its place in the list; with resize the list is
        laid out before a new view is animated to its place. */
    virtual U* addItemUI (T* item, bool animate = false, bool resize = true);
    virtual U* createItemUI (T* item)                                               { return new U (item); }
    virtual void managerUIHook31 (U*) {}
    virtual void removeItemUI (T* item, bool resizeAndRepaint = true);
    virtual void managerUIHook33 (U*) {}

    virtual void collectSelectables (Array<Component*>& components, Array<Inspectable*>& inspectables);
    virtual Component* getItemUIComponent (U* view)                                 { return view; }
    virtual int getDropIndexForPosition (Point<int> localPosition);
    virtual void addItemUIAndResize (T* item);
    virtual void addItemUIs (Array<T*> items);
    virtual void sortItemUIs();

    //==============================================================================
    void mouseDown (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void paint (Graphics& g) override;
    void resized() override;
    void childBoundsChanged (Component* child) override;

    void itemWasRemoved (T* item) override;
    void itemsWereRemoved (Array<T*> items) override;

    void newMessage (const typename BaseManager<T>::ManagerEvent& e) override;
    void newMessage (const Engine::EngineEvent& e) override;
    using InspectableContentComponent::newMessage;
    /** The manager's notifier lost events: rebuild from the list. */
    void messagesDropped() override;

    void buttonClicked (Button* b) override;

    void requestRangeSelection (BaseItemMinimalUI<T>* view) override;

    void componentMovedOrResized (Component& c, bool wasMoved, bool wasResized) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    void textEditorTextChanged (TextEditor& e) override;
    void textEditorReturnKeyPressed (TextEditor& e) override;

protected:
    bool isManagerAlive() const                                 { return manager != nullptr && inspectable.get() != nullptr; }

    /** The list's factory (a manager may hide the member with its own of that name). */
    Factory<T>* getFactory()                                    { return isManagerAlive() ? static_cast<BaseManager<T>*> (manager)->factory : nullptr; }

public:
    /** Through the minimal view, where these are public for every view type. */
    static T* itemOf (U* view)                                  { return static_cast<BaseItemMinimalUI<T>*> (view)->item; }
    static BaseItem* baseItemOf (U* view)                       { return static_cast<BaseItemMinimalUI<T>*> (view)->baseItem; }

protected:

    /** The layout pass, run on the message thread from any thread. */
    void requestLayout();

private:
    /** Set on the thread that deletes a detached view's item. While `lock`
        is held and `gone` is false the item's memory is still there: its
        destructor waits for the lock to report. */
    struct ItemGoneFlag
    {
        std::mutex lock;
        bool gone = false;
    };

    /** Listens to one detached item until it is deleted, then deletes itself;
        it outlives the panel when the item does. */
    struct ItemGoneWatcher : public Inspectable::InspectableListener
    {
        explicit ItemGoneWatcher (std::shared_ptr<ItemGoneFlag> f) : flag (std::move (f)) {}

        void onInspectableGone (Inspectable*) override
        {
            {
                const std::lock_guard<std::mutex> sl (flag->lock);
                flag->gone = true;
            }
            delete this;
        }

        std::shared_ptr<ItemGoneFlag> flag;
    };

    struct DetachedView
    {
        std::unique_ptr<U> view;
        BaseItem* item = nullptr;       // read only under flag->lock while not gone
        std::shared_ptr<ItemGoneFlag> flag;
    };

    /** Deletes, on the message thread, the views detached on other threads.
        A view whose item still lives waits a little: the remover deletes the
        item right after telling us, and a view must not be torn down while
        its item is (both reach into each other). */
    struct PendingRemovals : public AsyncUpdater, private Timer
    {
        explicit PendingRemovals (BaseManagerUI& p) : panel (p) {}
        ~PendingRemovals() override                             { cancelPendingUpdate(); stopTimer(); }
        void handleAsyncUpdate() override                       { panel.deleteDetachedViews (false); }
        void timerCallback() override                           { panel.deleteDetachedViews (++retries >= maxRetries); }
        void retryLater()                                       { if (! isTimerRunning()) { retries = 0; startTimer (20); } }
        void stopRetrying()                                     { stopTimer(); }

        static constexpr int maxRetries = 50;
        BaseManagerUI& panel;
        std::vector<DetachedView> views;    // under the panel's itemViewsLock
        std::atomic<bool> layoutWanted { false };
        int retries = 0;
    };

    PendingRemovals pendingRemovals { *this };
    Engine* registeredEngine = nullptr;
    /** While a new view is shrunk to start its animation. */
    bool layoutHeld = false;

    /** Off the message thread: takes the item's view out of the list; its
        deletion waits for the message thread. */
    void detachItemUI (T* item);
    /** Where the view of the item at that list index goes among the views,
        which stand in list order: views of items whose events are still
        queued, or of items just removed elsewhere, may be missing or
        present, so the list index is only the first guess. */
    int getInsertionIndexUnderLock (int listIndex);
    /** The detached views that may go now (all of them when forced). */
    void deleteDetachedViews (bool force);
    /** With the item alive: it will not call the view again. */
    static void unhookFromItem (U* view);
    void forgetView (U* view);
    /** Out of the panel and its listeners told, just before the view is deleted. */
    void retireView (U* view);
    void listenToView (U* view);
    Array<Rectangle<int>> getViewBoundsInPanel();
    Array<T*> getSelectedItemsOfManager (bool onlyWithMoreThanTwo);
    void performPositionActions (const String& name, const Array<T*>& items, const Array<Point<float>>& positions);

    JUCE_DECLARE_NON_COPYABLE (BaseManagerUI)
};

//==============================================================================

template <class M, class T, class U>
BaseManagerUI<M, T, U>::BaseManagerUI (const String& contentName, M* m)
    : InspectableContentComponent (static_cast<Inspectable*> (m)),
      manager (m),
      name (contentName)
{
    itemComparator.manager = manager;
    selectionColor = Colour (0xFFAAAAAA);

    container.addComponentListener (this);
    viewport.setViewedComponent (&container, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (10);
    addAndMakeVisible (viewport);

    if (manager != nullptr)
    {
        manager->addManagerListener (this);
        manager->addAsyncManagerListener (this);
        if (manager->itemTypeName.isNotEmpty())
            dropTypes.add (manager->itemTypeName);
    }

    if (auto* assets = AssetManager::getInstance())
        addItemButton.reset (assets->getAddButton());
    if (addItemButton == nullptr)
        addItemButton = std::make_unique<ImageButton>();

    addItemButton->setWantsKeyboardFocus (false);
    addAndMakeVisible (addItemButton.get());
    addItemButton->addListener (this);
    setShowAddButton (manager != nullptr && manager->userCanAdd);

    if ((registeredEngine = Engine::mainEngine) != nullptr)
        registeredEngine->addAsyncEngineListener (this);

    setWantsKeyboardFocus (true);
}

template <class M, class T, class U>
BaseManagerUI<M, T, U>::~BaseManagerUI()
{
    // The manager's removal notices may be running on another thread: once
    // these return none is under way, so the views can go.
    if (isManagerAlive())
    {
        manager->removeManagerListener (this);
        manager->removeAsyncManagerListener (this);
    }

    if (registeredEngine != nullptr && Engine::mainEngine == registeredEngine)
        registeredEngine->removeAsyncEngineListener (this);

    pendingRemovals.cancelPendingUpdate();
    pendingRemovals.stopRetrying();
    itemAnimator.cancelAllAnimations (false);
    container.removeComponentListener (this);

    const ScopedLock sl (itemViewsLock);
    // Their items' watchers live on until the items go.
    for (auto& d : pendingRemovals.views)
    {
        forgetView (d.view.get());
        d.view->inspectable = nullptr;
    }
    pendingRemovals.views.clear();

    for (int i = itemViews.size(); --i >= 0;)
        itemViews.remove (i, true);
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::onInspectableGone (Inspectable* i)
{
    // The manager is being deleted: its listener lists are gone already.
    InspectableContentComponent::onInspectableGone (i);
    manager = nullptr;
    itemComparator.manager = nullptr;
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::setShowAddButton (bool show)
{
    if (addItemButton == nullptr)
        return;

    addItemButton->setVisible (show);
    if (show)
        addAndMakeVisible (addItemButton.get());
    else
        removeChildComponent (addItemButton.get());
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::setShowTools (bool show)
{
    if (show == toolsShown)
        return;

    toolsShown = show;
    toolBar.setVisible (show);
    if (show)
        addAndMakeVisible (toolBar);
    else
        removeChildComponent (&toolBar);
    resized();
}

//==============================================================================
template <class M, class T, class U>
Array<U*> BaseManagerUI<M, T, U>::getItemViewsCopy()
{
    const ScopedLock sl (itemViewsLock);
    Array<U*> copy;
    for (auto* v : itemViews)
        copy.add (v);
    return copy;
}

template <class M, class T, class U>
U* BaseManagerUI<M, T, U>::getUIForItem (T* item)
{
    const ScopedLock sl (itemViewsLock);
    for (auto* v : itemViews)
        if (v != nullptr && itemOf (v) == item)
            return v;
    return nullptr;
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::addExistingItemUIs()
{
    if (! isManagerAlive())
        return;

    for (auto* i : manager->getItemsArray())
        addItemUI (i, false, false);
    resized();
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::rebuildItemUIs()
{
    if (! isManagerAlive())
        return;

    // Removals are told synchronously and never lost; a view whose item is
    // no longer listed is being detached by its remover right now.
    for (auto* i : manager->getItemsArray())
        if (getUIForItem (i) == nullptr)
            addItemUI (i, false, false);

    {
        const ScopedLock sl (itemViewsLock);
        itemViews.sort (itemComparator, true);
    }

    resized();
    repaint();
}

//==============================================================================
template <class M, class T, class U>
U* BaseManagerUI<M, T, U>::addItemUI (T* item, bool animate, bool resize)
{
    if (item == nullptr || ! isManagerAlive())
        return nullptr;

    U* view = nullptr;
    {
        // The view is made under the views lock, once the item is known to
        // be listed: a removal on another thread then waits for it and
        // detaches it before the item is deleted.
        const ScopedLock sl (itemViewsLock);
        const int index = manager->indexOf (item);
        if (index < 0)
            return nullptr;

        // A rebuild after lost events may have made it already.
        for (auto* v : itemViews)
            if (v != nullptr && itemOf (v) == item)
                return nullptr;

        view = createItemUI (item);
        if (view == nullptr)
            return nullptr;

        itemViews.insert (getInsertionIndexUnderLock (index), view);
    }

    view->setVisible (true);
    (viewportEnabled ? static_cast<Component&> (container) : static_cast<Component&> (*this)).addChildComponent (view);
    listenToView (view);
    managerUIHook31 (view);

    if (resize)
        resized();

    const bool loading = Engine::mainEngine != nullptr && Engine::mainEngine->isLoadingFile;
    if (animate && ! loading)
    {
        const auto target = view->getBounds();
        const ScopedValueSetter<bool> hold (layoutHeld, true);
        view->setBounds (target.getX(), target.getY(), 10, 10);
        itemAnimator.animateComponent (view, target, 1.0f, 200, false, 1.0, 0.0);
    }
    else if constexpr (std::is_base_of<BaseItemUI<T>, U>::value)
    {
        if (static_cast<BaseItem*> (item)->isMiniMode())
            view->updateItemUI();
    }

    managerUIListeners.call ([view] (ManagerUIListener& l) { l.itemUIAdded (view); });
    repaint();
    return view;
}

template <class M, class T, class U>
int BaseManagerUI<M, T, U>::getInsertionIndexUnderLock (int listIndex)
{
    const int n = itemViews.size();
    auto indexAt = [this] (int k) { return manager->indexOf (itemOf (itemViews.getUnchecked (k))); };

    const int guess = jmin (listIndex, n);
    if ((guess == 0 || indexAt (guess - 1) < listIndex) && (guess == n || indexAt (guess) > listIndex))
        return guess;

    // Views of removed items answer -1 and sort first, as the comparator has it.
    int lo = 0, hi = n;
    while (lo < hi)
    {
        const int mid = (lo + hi) / 2;
        if (indexAt (mid) < listIndex)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::listenToView (U* view)
{
    view->addItemMinimalUIListener (this);
    if constexpr (std::is_base_of<BaseItemUI<T>, U>::value)
        view->addItemUIListener (this);
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::retireView (U* view)
{
    itemAnimator.cancelAnimation (view, false);
    forgetView (view);
    managerUIHook33 (view);
    managerUIListeners.call ([view] (ManagerUIListener& l) { l.itemUIRemoved (view); });
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::forgetView (U* view)
{
    if (auto* parent = view->getParentComponent())
        parent->removeChildComponent (view);

    view->removeItemMinimalUIListener (this);
    if constexpr (std::is_base_of<BaseItemUI<T>, U>::value)
        view->removeItemUIListener (this);
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::addItemUIAndResize (T* item)
{
    addItemUI (item, animateNewItems, true);
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::addItemUIs (Array<T*> items)
{
    for (auto* i : items)
        addItemUI (i, false, false);

    resized();
    repaint();
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::removeItemUI (T* item, bool resizeAndRepaint)
{
    if (! MessageManager::existsAndIsLockedByCurrentThread())
    {
        detachItemUI (item);
        if (resizeAndRepaint)
            requestLayout();
        return;
    }

    U* view = nullptr;
    {
        const ScopedLock sl (itemViewsLock);
        for (auto* v : itemViews)
            if (v != nullptr && itemOf (v) == item)
                view = v;
        if (view != nullptr)
            itemViews.removeObject (view, false);
    }

    if (view == nullptr)
        return;

    retireView (view);
    delete view;

    if (resizeAndRepaint)
    {
        resized();
        repaint();
    }
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::detachItemUI (T* item)
{
    U* view = nullptr;
    {
        const ScopedLock sl (itemViewsLock);
        for (auto* v : itemViews)
            if (v != nullptr && itemOf (v) == item)
                view = v;
        if (view == nullptr)
            return;
        itemViews.removeObject (view, false);
    }

    // Outside the views lock: a removal waits for a call to the view under
    // way on the message thread, which may be laying the list out.
    unhookFromItem (view);

    // The item is alive here, on the thread that will delete it, if any: the
    // watcher tells when it is gone, so the message thread never reads an item
    // this thread is deleting.
    DetachedView d;
    d.view.reset (view);
    d.item = baseItemOf (view);
    d.flag = std::make_shared<ItemGoneFlag>();
    if (d.item != nullptr)
        d.item->addInspectableListener (new ItemGoneWatcher (d.flag));
    else
        d.flag->gone = true;

    {
        const ScopedLock sl (itemViewsLock);
        pendingRemovals.views.push_back (std::move (d));
    }
    pendingRemovals.triggerAsyncUpdate();
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::unhookFromItem (U* view)
{
    if (auto* b = baseItemOf (view))
    {
        b->removeInspectableListener (view);
        b->removeAsyncInspectableListener (view);
        b->removeAsyncContainerListener (view);
    }
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::deleteDetachedViews (bool force)
{
    OwnedArray<U> gone;
    bool waiting = false;
    {
        const ScopedLock sl (itemViewsLock);
        auto& views = pendingRemovals.views;
        for (auto it = views.begin(); it != views.end();)
        {
            bool settled;
            {
                const std::lock_guard<std::mutex> fl (it->flag->lock);
                // Gone, or living on in another list: the view can go now.
                settled = it->flag->gone
                       || (! it->item->isBeingDestroyed && it->item->parentContainer.get() != nullptr);
            }

            if (settled || force)
            {
                gone.add (it->view.release());
                it = views.erase (it);
            }
            else
            {
                waiting = true;
                ++it;
            }
        }
    }

    if (waiting)
        pendingRemovals.retryLater();
    else
        pendingRemovals.stopRetrying();

    for (auto* view : gone)
    {
        retireView (view);
        // The item no longer calls the view; the view must not reach back
        // into an item that may be on its way out.
        view->inspectable = nullptr;
    }

    const bool removed = ! gone.isEmpty();
    gone.clear (true);

    if (pendingRemovals.layoutWanted.exchange (false) || removed)
    {
        resized();
        repaint();
    }
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::requestLayout()
{
    if (MessageManager::existsAndIsLockedByCurrentThread())
    {
        resized();
        repaint();
        return;
    }

    pendingRemovals.layoutWanted = true;
    pendingRemovals.triggerAsyncUpdate();
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::sortItemUIs()
{
    {
        const ScopedLock sl (itemViewsLock);
        if (itemViews.size() < 2 || ! isManagerAlive())
            return;
        itemViews.sort (itemComparator, true);
    }

    resized();
}

//==============================================================================
template <class M, class T, class U>
void BaseManagerUI<M, T, U>::itemWasRemoved (T* item)
{
    removeItemUI (item, true);
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::itemsWereRemoved (Array<T*> items)
{
    if (items.isEmpty())
        return;

    for (auto* i : items)
        removeItemUI (i, false);

    requestLayout();
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::newMessage (const typename BaseManager<T>::ManagerEvent& e)
{
    using Event = typename BaseManager<T>::ManagerEvent;

    switch (e.kind)
    {
        case Event::addedOne:
            if (auto* i = e.getItem())
                addItemUIAndResize (i);
            else
                NLOGWARNING ("BaseManagerUI", "Item added but null");
            break;

        case Event::addedSeveral:  addItemUIs (e.getItems()); break;
        case Event::reordered:     sortItemUIs(); break;
        case Event::refreshView:   repaint(); break;
        default: break;
    }
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::messagesDropped()
{
    rebuildItemUIs();
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::newMessage (const Engine::EngineEvent&)
{
    resized();
}

//==============================================================================
template <class M, class T, class U>
void BaseManagerUI<M, T, U>::resized()
{
    if (getWidth() == 0 || getHeight() == 0)
        return;

    // Held for the whole pass: a view's item cannot be deleted while its
    // view is laid out (its remover waits to detach the view first).
    const ScopedLock sl (itemViewsLock);
    auto area = getLocalBounds().reduced (2);
    auto header = removeHeaderBounds (area);
    placeAddItemButton (header);
    managerUIHook15 (area);
    placeViewport (area);
    refreshItemUIs();
}

template <class M, class T, class U>
Rectangle<int> BaseManagerUI<M, T, U>::removeHeaderBounds (Rectangle<int>& area)
{
    if (arrangement == VERTICAL)
        return area.removeFromTop (jmin (area.getHeight(), headerSize));
    return area.removeFromRight (jmin (area.getWidth(), headerSize));
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::placeAddItemButton (Rectangle<int>& header)
{
    auto placeable = [this] (Component* c) { return c != nullptr && c->isVisible() && c->getParentComponent() == this; };

    if (placeable (addItemButton.get()))
    {
        if (arrangement == HORIZONTAL)
        {
            const int s1 = jmin (header.getHeight(), 24), s2 = jmin (header.getWidth(), 24);
            addItemButton->setBounds (header.getRight() - s2 + 2, header.getY() + 2, jmax (0, s2 - 4), jmax (0, s1 - 4));
            header.removeFromTop (s1);
        }
        else
        {
            const int s = jmin (header.getWidth(), header.getHeight());
            addItemButton->setBounds (header.getRight() - s + 2, header.getY() + 2, jmax (0, s - 4), jmax (0, header.getHeight() - 4));
            header.removeFromRight (s);
        }
    }

    if (placeable (searchField.get()))
    {
        if (arrangement == HORIZONTAL)
        {
            const int s = jmin (header.getHeight(), 20);
            searchField->setBounds (header.getX() + 2, header.getY() + 2, jmax (0, header.getWidth() - 4), jmax (0, s - 4));
            header.removeFromTop (s);
        }
        else
        {
            const int s = jmin (header.getWidth(), 150);
            searchField->setBounds (header.getX() + 2, header.getY() + 2, jmax (0, s - 4), jmax (0, header.getHeight() - 4));
            header.removeFromLeft (s);
        }
    }

    if (toolsShown)
        placeToolButtons (header);
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::placeToolButtons (Rectangle<int>& header)
{
    header.removeFromLeft (jmin (header.getWidth(), 4));

    float total = 0.0f;
    for (auto* c : toolComponents)
        if (c != nullptr)
            total += (float) jmax (c->getWidth(), header.getHeight());

    header.removeFromLeft (jmin ((int) ((header.getWidth() - total) * 0.5f), header.getWidth()));
    if (header.getWidth() <= 0 || header.getHeight() == 0)
        return;

    toolBar.setBounds (header.getX(), header.getY(), jmax (0, (int) total), header.getHeight());

    int x = 0, remaining = toolBar.getWidth();
    for (auto* c : toolComponents)
    {
        if (c == nullptr)
            continue;

        const int w = jmin (jmax (c->getWidth(), header.getHeight()), remaining);
        if (w == toolBar.getHeight())
            c->setBounds (x + 6, 6, jmax (0, w - 12), jmax (0, toolBar.getHeight() - 12));
        else
            c->setBounds (x, 6, jmax (0, w), jmax (0, toolBar.getHeight() - 12));
        remaining -= w;
        x += w;
    }
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::placeViewport (Rectangle<int>& area)
{
    if (viewportEnabled)
    {
        viewport.setBounds (area);
        const int bar = drawsContour ? 14 : 12;
        if (arrangement == VERTICAL)
            area.setWidth (jmax (0, area.getWidth() - bar));
        else
            area.setHeight (jmax (0, area.getHeight() - bar));
        area.setY (0);
    }

    placeItemUIs (area);

    if (! viewportEnabled && ! followsChildBounds)
        return;

    auto views = getItemViewsCopy();
    U* last = nullptr;
    for (int i = views.size(); --i >= 0 && last == nullptr;)
        last = views.getUnchecked (i);

    // A view on its way in is measured where it will end, not where the
    // animation has it now: the list would otherwise stay cut at its size.
    Rectangle<int> lastBounds;
    if (last != nullptr)
        lastBounds = itemAnimator.isAnimating (last) ? itemAnimator.getComponentDestination (last) : last->getBounds();

    if (arrangement == VERTICAL)
    {
        const int bottom = lastBounds.getBottom();
        if (viewportEnabled)
            container.setBounds (container.getX(), container.getY(), getWidth(), bottom);
        else
            setBounds (getX(), getY(), getWidth(), jmax (bottom + 10, minimumHeight));
    }
    else if (arrangement == HORIZONTAL)
    {
        const int right = lastBounds.getRight();
        if (viewportEnabled)
            container.setBounds (container.getX(), container.getY(), right, getHeight());
        else
            setBounds (getX(), getY(), right, getHeight());
    }
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::placeItemUIs (Rectangle<int>& area)
{
    for (auto* view : getItemViewsCopy())
    {
        if (view == nullptr)
            continue;

        if (! itemPassesFilter (view))
        {
            view->setVisible (false);
            continue;
        }

        view->setVisible (true);
        const bool vertical = arrangement == VERTICAL;
        // A view on its way in takes the room it is heading for.
        const bool animating = itemAnimator.isAnimating (view);
        const auto own = animating ? itemAnimator.getComponentDestination (view) : view->getBounds();
        const Rectangle<int> bounds (area.getX(), area.getY(),
                                     vertical ? area.getWidth() : jmax (0, own.getWidth()),
                                     vertical ? jmax (0, own.getHeight()) : area.getHeight());

        if (view->getBounds() != bounds && ! animating)
            view->setBounds (bounds);

        if (vertical)
            area.setTop (area.getY() + bounds.getHeight() + itemSpacing);
        else
            area.setLeft (area.getX() + bounds.getWidth() + itemSpacing);
    }
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::refreshItemUIs()
{
    if (refreshingItemUIs)
        return;

    refreshingItemUIs = true;
    const ScopedLock sl (itemViewsLock);
    for (auto* view : getItemViewsCopy())
        if (view != nullptr)
            updateItemUIVisibility (view);
    refreshingItemUIs = false;
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::updateItemUIVisibility (U* view)
{
    if (view == nullptr || ! itemPassesFilter (view))
        return;

    const auto r = getLocalArea (view->getParentComponent(), view->getBounds());
    const auto vp = viewport.getBounds();
    const bool culled = arrangement == VERTICAL && viewportEnabled && vp.getHeight() > 0
                        && (r.getBottom() < vp.getY() || r.getY() > vp.getBottom());
    view->setVisible (! culled);
}

template <class M, class T, class U>
bool BaseManagerUI<M, T, U>::hasSearchFilter()
{
    return searchField != nullptr && searchField->getText().isNotEmpty();
}

template <class M, class T, class U>
bool BaseManagerUI<M, T, U>::itemPassesFilter (U* view)
{
    if (! hasSearchFilter())
        return true;

    auto* item = view != nullptr ? baseItemOf (view) : nullptr;
    return item != nullptr && view->inspectable.get() != nullptr
        && item->niceName.containsIgnoreCase (searchField->getText());
}

template <class M, class T, class U>
Array<U*> BaseManagerUI<M, T, U>::getFilteredItemUIs()
{
    auto views = getItemViewsCopy();
    if (! hasSearchFilter())
        return views;

    Array<U*> result;
    for (auto* v : views)
        if (v != nullptr && itemPassesFilter (v))
            result.add (v);
    return result;
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::textEditorTextChanged (TextEditor& e)
{
    if (&e == searchField.get())
        resized();
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::textEditorReturnKeyPressed (TextEditor& e)
{
    if (&e == searchField.get())
        if (auto* focused = Component::getCurrentlyFocusedComponent())
            focused->giveAwayKeyboardFocus();
}

//==============================================================================
template <class M, class T, class U>
void BaseManagerUI<M, T, U>::childBoundsChanged (Component* child)
{
    // The animator moves a new view every frame: the layout waits for its end.
    if (followsChildBounds && child != &viewport && ! layoutHeld && ! itemAnimator.isAnimating())
        resized();
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::componentMovedOrResized (Component& c, bool, bool)
{
    if (&c == &container && viewportEnabled && ! layoutHeld && ! itemAnimator.isAnimating())
        resized();
}

template <class M, class T, class U>
bool BaseManagerUI<M, T, U>::hitTest (int x, int y)
{
    if (! hitOnlyOnItems)
        return Component::hitTest (x, y);

    auto views = getItemViewsCopy();
    if (views.isEmpty())
        return hitWhenEmpty;

    for (auto* v : views)
    {
        if (v == nullptr)
            continue;
        const auto p = getLocalPoint (this, Point<int> (x, y));
        const auto inParent = v->getParentComponent() != nullptr ? v->getParentComponent()->getLocalPoint (this, p) : p;
        if (v->getBounds().contains (inParent) && v->hitTest (inParent.x - v->getX(), inParent.y - v->getY()))
            return true;
    }
    return false;
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::paint (Graphics& g)
{
    if (! backgroundTransparent)
    {
        g.setColour (backgroundColour);
        if (drawsContour)
            g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
        else
            g.fillAll();
    }

    int tab = 0;
    if (drawsContour)
    {
        auto raise = [] (float x) { return jlimit (0.0f, 1.0f, 1.0f - (1.0f - x) * 0.8333333f); };
        const auto c = Colour::fromFloatRGBA (raise (backgroundColour.getFloatRed()), raise (backgroundColour.getFloatGreen()),
                                              raise (backgroundColour.getFloatBlue()), backgroundColour.getFloatAlpha());
        g.setColour (c);
        g.drawRoundedRectangle (getLocalBounds().toFloat(), 4.0f, 2.0f);

        g.setFont ((float) labelFontHeight);
        const int tw = (int) std::ceil (g.getCurrentFont().getStringWidthFloat (name));
        tab = jmax (0, jmin (getHeight(), labelFontHeight + 2));
        const int cx = (int) ((getWidth() - tw) * 0.5f);
        const Rectangle<int> r (cx - 4, 0, jmax (0, getWidth() - 2 * cx) + 8, tab);
        g.fillRect (r);
        const float top = jmax (c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue());
        g.setColour (c.withBrightness (top > 0.5f ? 0.1f : 0.9f).withAlpha (1.0f));
        g.drawFittedText (name, r, Justification::centred, 1);
    }

    if (dragHovering && dropIndicatorShown)
    {
        g.setColour (Colour (ItemViewHelpers::dropHighlight));
        if (arrangement == FREE)
        {
            g.drawRoundedRectangle (Rectangle<int> (0, tab, getWidth(), getHeight() - tab).toFloat(), 4.0f, 2.0f);
        }
        else
        {
            auto views = getItemViewsCopy();
            if (! views.isEmpty())
            {
                auto* ref = isPositiveAndBelow (dropIndex, views.size()) ? views.getUnchecked (dropIndex) : views.getLast();
                if (ref != nullptr)
                {
                    const auto r = getLocalArea (ref->getParentComponent(), ref->getBounds());
                    if (arrangement == HORIZONTAL)
                    {
                        const float x = (float) (dropIndex < 0 ? r.getRight() + 1 : r.getX() - 1);
                        g.drawLine (x, getHeight() * 0.25f, x, getHeight() * 0.75f, 2.0f);
                    }
                    else
                    {
                        const float y = (float) (dropIndex < 0 ? r.getBottom() + 1 : r.getY() - 1);
                        g.drawLine (getWidth() * 0.25f, y, getWidth() * 0.75f, y, 2.0f);
                    }
                }
            }
        }
    }

    if (isManagerAlive() && manager->getNumItems() == 0 && emptyText.isNotEmpty())
    {
        g.setColour (Colours::white.withAlpha (0.4f));
        g.setFont ((float) jmin (getHeight() - 2, 14));
        g.drawFittedText (emptyText, Rectangle<int> (5, 5, jmax (0, getWidth() - 10), jmax (0, getHeight() - 10)),
                          Justification::centred, 6);
    }
}

//==============================================================================
template <class M, class T, class U>
void BaseManagerUI<M, T, U>::buttonClicked (Button* b)
{
    if (b == addItemButton.get())
    {
        showAddItemMenuDefault (true, {});
        return;
    }

    if (toolActions.contains (b))
        if (auto action = toolActions[b])
            action();
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::showAddItemMenu (bool fromAddButton, Point<int> position, std::function<void (T*)> callback)
{
    if (! isManagerAlive())
        return;

    if (auto* factory = getFactory())
    {
        SafePointer<BaseManagerUI> safe (this);
        factory->getMenu (0).showMenuAsync (PopupMenu::Options(), [safe, fromAddButton, position, callback] (int result)
        {
            auto* f = safe != nullptr ? safe->getFactory() : nullptr;
            if (f == nullptr)
                return;
            if (auto* created = f->createFromMenuChoice (result))
            {
                auto* added = safe->addItemFromUI (created, fromAddButton, position);
                if (callback)
                    callback (added);
            }
        });
        return;
    }

    if (fromAddButton)
    {
        auto* added = manager->addItem (nullptr, var());
        if (callback)
            callback (added);
        return;
    }

    PopupMenu menu;
    menu.addItem (1, addItemLabel, true, false);
    managerUIHook25 (menu, 2);

    SafePointer<BaseManagerUI> safe (this);
    menu.showMenuAsync (PopupMenu::Options(), [safe, fromAddButton, position] (int result)
    {
        if (safe == nullptr || result == 0)
            return;
        if (result == 1)
            safe->addItemFromUIDefault (fromAddButton, position);
        else
            safe->managerUIHook26 (result, 2);
    });
}

template <class M, class T, class U>
T* BaseManagerUI<M, T, U>::addItemFromUI (T* item, bool, Point<int>)
{
    if (! isManagerAlive())
    {
        delete item;
        return nullptr;
    }
    return manager->addItem (item, var());
}

//==============================================================================
template <class M, class T, class U>
void BaseManagerUI<M, T, U>::mouseDown (const MouseEvent& e)
{
    // The press may select the list: an Inspector holding this view then
    // builds its editor again and the view is gone.
    const Component::BailOutChecker checker (this);
    InspectableContentComponent::mouseDown (e);

    if (checker.shouldBailOut() || e.eventComponent != this)
        return;

    if (e.mods.isLeftButtonDown())
    {
        if (lassoEnabled && ! e.mods.isCtrlDown() && ! e.mods.isCommandDown() && ! e.mods.isAltDown())
        {
            Array<Component*> components;
            Array<Inspectable*> inspectables;
            collectSelectables (components, inspectables);
            if (auto* selector = InspectableSelector::getInstance())
                selector->startSelection (this, components, inspectables, nullptr, ! e.mods.isShiftDown());
            lassoActive = true;
        }
    }
    else if (e.mods.isRightButtonDown() && isManagerAlive() && manager->userCanAdd)
    {
        showAddItemMenuDefault (false, e.getPosition());
    }
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::mouseUp (const MouseEvent& e)
{
    if (e.eventComponent == this && lassoActive)
        lassoActive = false;
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::collectSelectables (Array<Component*>& components, Array<Inspectable*>& inspectables)
{
    for (auto* v : getItemViewsCopy())
    {
        if (v == nullptr || ! v->isVisible() || v->inspectable.get() == nullptr)
            continue;
        if (auto* c = getItemUIComponent (v))
        {
            components.add (c);
            inspectables.add (baseItemOf (v));
        }
    }
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::requestRangeSelection (BaseItemMinimalUI<T>* view)
{
    if (view == nullptr || ! isManagerAlive())
        return;

    int a = -1;
    if (auto* selection = InspectableSelectionManager::mainSelectionManager)
        if (auto* first = selection->template getFirstSelectedAs<T>())
            a = manager->indexOf (first);

    const int b = manager->indexOf (view->item);
    if (a == b || b < 0)
        return;

    if (a >= 0)
    {
        const int step = b > a ? 1 : -1;
        for (int i = a; i != b; i += step)
            if (auto* item = manager->getItemAt (i))
                item->select (true, true);
    }

    if (auto* item = manager->getItemAt (b))
        item->select (true, true);
}

//==============================================================================
template <class M, class T, class U>
Array<Rectangle<int>> BaseManagerUI<M, T, U>::getViewBoundsInPanel()
{
    Array<Rectangle<int>> bounds;
    for (auto* v : getItemViewsCopy())
        if (v != nullptr)
            bounds.add (getLocalArea (v->getParentComponent(), v->getBounds()));
    return bounds;
}

template <class M, class T, class U>
int BaseManagerUI<M, T, U>::getDropIndexForPosition (Point<int> p)
{
    if (arrangement == FREE)
        return -1;
    return ItemAlignment::getInsertionIndex (arrangement == HORIZONTAL, p, getViewBoundsInPanel());
}

template <class M, class T, class U>
bool BaseManagerUI<M, T, U>::isInterestedInDragSource (const SourceDetails& details)
{
    if (dropTypes.contains (ItemViewHelpers::getDataType (details.description)))
        return true;

    auto* source = details.sourceComponent.get();
    for (auto* v : getItemViewsCopy())
        if (v != nullptr && source == v)
            return true;
    return false;
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::itemDragEnter (const SourceDetails&)
{
    dragHovering = true;
    repaint();
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::itemDragMove (const SourceDetails& details)
{
    if (arrangement == FREE)
        return;
    dropIndex = getDropIndexForPosition (details.localPosition);
    repaint();
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::itemDragExit (const SourceDetails&)
{
    dragHovering = false;
    repaint();
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::itemDropped (const SourceDetails& details)
{
    dragHovering = false;
    repaint();

    if (arrangement == FREE || ! isManagerAlive())
        return;

    auto* sourceView = dynamic_cast<BaseItemMinimalUI<T>*> (details.sourceComponent.get());
    if (sourceView == nullptr || sourceView->item == nullptr || sourceView->inspectable.get() == nullptr)
        return;

    auto* item = sourceView->item;
    const int index = getDropIndexForPosition (details.localPosition);

    const auto views = getItemViewsCopy();
    const int current = views.indexOf (static_cast<U*> (sourceView));
    if (current >= 0 && dynamic_cast<U*> (sourceView) != nullptr)
    {
        const int target = ItemAlignment::getMoveTarget (index, current, views.size());
        if (target != current)
            manager->moveItemToIndex (item, target, true);
        return;
    }

    // A view of another panel of the same item type: the item moves here.
    var data = item->getJSONData();
    if (index != -1)
        if (auto* d = data.getDynamicObject())
            d->setProperty ("index", index);

    auto* newItem = manager->createItemFromJSON (data);
    if (newItem == nullptr)
        return;

    // An add the list refuses (too deep a nesting) leaves the item where it was.
    auto* add = manager->makeAddItemAction (newItem, data);
    if (add == nullptr)
    {
        delete newItem;
        return;
    }

    Array<UndoableAction*> actions;
    actions.add (add);
    if (auto* source = dynamic_cast<BaseManager<T>*> (item->parentContainer.get()))
        actions.addArray (source->makeRemoveItemActions (item));

    if (auto* um = UndoMaster::getInstance())
        um->performActions ("Move " + item->niceName, actions);
}

//==============================================================================
template <class M, class T, class U>
Array<T*> BaseManagerUI<M, T, U>::getSelectedItemsOfManager (bool onlyWithMoreThanTwo)
{
    Array<T*> result;
    auto* selection = InspectableSelectionManager::mainSelectionManager;
    if (selection == nullptr || ! isManagerAlive())
        return result;

    const auto selected = selection->template getInspectablesAs<T>();
    if (onlyWithMoreThanTwo && selected.size() <= 2)
        return result;

    for (auto* t : selected)
        if (manager->containsItem (t))
            result.add (t);
    return result;
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::performPositionActions (const String& transaction, const Array<T*>& items, const Array<Point<float>>& positions)
{
    Array<UndoableAction*> actions;
    for (int i = 0; i < items.size() && i < positions.size(); ++i)
    {
        auto* p = static_cast<BaseItem*> (items.getUnchecked (i))->viewUIPosition.get();
        if (p == nullptr)
            continue;
        const auto to = positions.getUnchecked (i);
        if (auto* a = p->setValueUndoable (Array<var> { (double) p->x, (double) p->y }, Array<var> { (double) to.x, (double) to.y }, true))
            actions.add (a);
    }

    if (actions.isEmpty())
        return;

    if (auto* um = UndoMaster::getInstance())
        um->performActions (transaction, actions);
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::alignItems (int mode)
{
    const auto items = getSelectedItemsOfManager (false);
    if (items.isEmpty())
        return;

    Array<Rectangle<float>> boxes;
    for (auto* t : items)
    {
        auto* b = static_cast<BaseItem*> (t);
        boxes.add ({ b->viewUIPosition->x, b->viewUIPosition->y, b->viewUISize->x, b->viewUISize->y });
    }

    performPositionActions ("Align " + String (items.size()) + " items", items, ItemAlignment::align (mode, boxes));
}

template <class M, class T, class U>
void BaseManagerUI<M, T, U>::distributeItems (bool vertical)
{
    const auto selected = getSelectedItemsOfManager (true);
    if (selected.size() <= 2)
        return;

    Array<Rectangle<float>> boxes;
    for (auto* t : selected)
    {
        auto* b = static_cast<BaseItem*> (t);
        boxes.add ({ b->viewUIPosition->x, b->viewUIPosition->y, b->viewUISize->x, b->viewUISize->y });
    }

    Array<T*> items;
    Array<Rectangle<float>> sorted;
    for (int i : ItemAlignment::distributionOrder (vertical, boxes))
    {
        items.add (selected.getUnchecked (i));
        sorted.add (boxes.getUnchecked (i));
    }

    performPositionActions ("Distribute " + String (items.size()) + " items", items, ItemAlignment::distribute (vertical, sorted));
}

} // namespace juce
