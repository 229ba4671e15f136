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

    static constexpr int collapseAnimationMs = 200;

    void mouseDown (const MouseEvent&) override {}
    void mouseUp (const MouseEvent& e) override;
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
