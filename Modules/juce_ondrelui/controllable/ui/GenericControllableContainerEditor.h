#pragma once

namespace juce
{

/** The inspector editor of a container: a collapsible box with a header and
    one child editor per controllable and per child container, stacked in the
    container's order. Collapsed boxes hold no child editors. */
class GenericControllableContainerEditor : public InspectableEditor,
                                           public ControllableContainer::AsyncContainerListener,
                                           public Button::Listener,
                                           public ChangeListener,
                                           public Label::Listener,
                                           public DragAndDropContainer,
                                           private Timer
{
public:
    GenericControllableContainerEditor (Array<ControllableContainer*> containers, bool isRoot, bool buildAtCreation = true);
    ~GenericControllableContainerEditor() override;

    class ContainerEditorListener
    {
    public:
        virtual ~ContainerEditorListener() = default;
        virtual void containerRebuilt (GenericControllableContainerEditor*) {}
    };

    int headerHeight;
    int headerGap = 4;
    bool isRebuilding = false;
    bool resizeSuspended = false;
    ComponentAnimator collapseAnimator;
    Colour baseColour { Colour (0xFF222222).brighter (0.3f) };
    Label containerLabel { "containerLabel" };
    Array<ControllableContainer*> containers;
    WeakReference<ControllableContainer> container;
    OwnedArray<InspectableEditor> childEditors;
    std::unique_ptr<ImageButton> expandButton, collapseButton, addButton, removeButton;
    std::function<InspectableEditor* (ControllableContainer*, Controllable*)> customControllableEditorFunc;
    std::function<InspectableEditor* (ControllableContainer*, ControllableContainer*)> customContainerEditorFunc;

    Rectangle<int> dragIconBounds;
    bool dragEnabled = false;

    static constexpr int collapseAnimationMs = 200;
    /** A header drag starts beyond this many pixels from the mouse-down. */
    static constexpr int dragThresholdPx = 30;

    /** Header menu ids; subclass entries use ids outside the dashboards'
        range (createDashboardMenuId to dashboardMenuEndId, excluded). */
    enum MenuIds
    {
        toggleChildrenId = 1,
        copyId = 2,
        pasteReplaceId = 3,
        createDashboardMenuId = 9999,
        dashboardMenuBaseId = 10000,
        dashboardMenuEndId = 20000,
        copyOSCAddressId = -1000,
        copyScriptAddressId = -1001
    };

    /** Filled by the dashboards: the "Send to Dashboard" entries
        (createDashboardMenuId, then dashboardMenuBaseId + index) and their handling. Empty, the sub-menu is empty. */
    struct DashboardMenuExtension
    {
        std::function<void (GenericControllableContainerEditor*, PopupMenu&)> addEntries;
        std::function<bool (GenericControllableContainerEditor*, int)> handleResult;
    };
    static DashboardMenuExtension dashboardMenuExtension;

    void mouseDown (const MouseEvent&) override {}
    void mouseUp (const MouseEvent& e) override;
    void mouseDrag (const MouseEvent& e) override;
    void paint (Graphics& g) override;
    void resized() override;
    void childBoundsChanged (Component*) override;

    virtual void setCollapsed (bool value, bool force = false, bool animate = true, bool doNotRebuild = false);
    virtual void toggleChildrenCollapsed();
    virtual void resetAndBuild();
    virtual void layoutContent (Rectangle<int>& r);
    virtual void resizedHeader (Rectangle<int>& r);
    virtual void placeChildEditors (Rectangle<int>& r);
    virtual void clearEditorUIs();
    virtual bool canAddControllableEditor (Controllable* c)         { return c != nullptr && ! c->hideInEditor; }
    virtual bool canAddContainerEditor (ControllableContainer* c)   { return c != nullptr && ! c->hideInEditor; }
    virtual InspectableEditor* getEditorUIForControllable (Controllable* c);
    virtual void addControllableEditorUI (Controllable* c, bool resizeAfter);
    virtual void removeControllableEditorUI (Controllable* c, bool resizeAfter);
    virtual InspectableEditor* getEditorUIForContainer (ControllableContainer* c);
    virtual InspectableEditor* addEditorUI (ControllableContainer* c, bool resizeAfter);
    virtual void removeEditorUI (InspectableEditor* e, bool resizeAfter);
    virtual void onControllableFeedback (Controllable*) {}
    /** Adds a subclass's data to the description of a header drag. */
    virtual void fillDragData (var&) {}
    virtual void setDragEnabled (bool value);
    virtual void showContextMenu();
    /** Subclass entries of the header menu, and their results. */
    virtual void addPopupMenuItems (PopupMenu*) {}
    virtual void handleMenuChoice (int) {}

    /** The header menu as showContextMenu opens it. */
    PopupMenu createContextMenu();
    /** What a chosen header menu entry does; 0 (dismissed) does nothing. */
    void handleContextMenuResult (int id);
    /** Whether a drag from mouseDown to now (editor coordinates) moves the box:
        drag enabled, begun on the handle or on the header itself, and longer
        than the threshold. */
    bool wantsDragFrom (Point<int> mouseDown, Point<int> now, bool onEditorItself) const;
    /** The description a header drag carries: its type, then the subclass's data. */
    var createDragDescription();

    /** Not the root and the container lets itself be collapsed. */
    bool isCollapsible() const;
    bool isCollapsed() const;

    void newMessage (const ContainerAsyncEvent& e) override;
    void buttonClicked (Button* b) override;
    void changeListenerCallback (ChangeBroadcaster*) override;
    void labelTextChanged (Label* l) override;

    void addContainerEditorListener (ContainerEditorListener* l)        { containerEditorListeners.add (l); }
    void removeContainerEditorListener (ContainerEditorListener* l)     { containerEditorListeners.remove (l); }

    /** Delay before a build the container's locks kept out is tried again. */
    static constexpr int busyRetryMs = 20;

private:
    void timerCallback() override;

    ListenerList<ContainerEditorListener, Array<ContainerEditorListener*, CriticalSection>> containerEditorListeners;

    JUCE_DECLARE_NON_COPYABLE (GenericControllableContainerEditor)
};

} // namespace juce
