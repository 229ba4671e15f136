#pragma once

namespace juce
{

/** A text parameter holding the control address of another node of the tree
    (a controllable or a container) and keeping a live link to it. The link
    follows renames and moves; a lost target leaves its address as the ghost
    value and the warning "Link is broken : ...", and the link is made again as
    soon as a node with that address exists.

    Looking up the tree never runs under the value lock: the store step only
    records that the text changed, and the lookup runs right after the lock is
    released, on the message thread (posted there when the value was set on
    another thread). */
class TargetParameterUI;

class TargetParameter : public StringParameter,
                        public ControllableContainerListener,
                        public Controllable::ControllableListener,
                        public Inspectable::InspectableListener,
                        public EngineListener
{
public:
    enum TargetType { CONTAINER, CONTROLLABLE };

    TargetParameter (const String& niceName, const String& description, const String& initialValue = {},
                     WeakReference<ControllableContainer> rootContainer = nullptr, bool enabled = true);
    ~TargetParameter() override;

    int targetType = CONTROLLABLE;
    /** The address of the last linked or requested target, kept to re-link a lost one. */
    String ghostValue;

    bool showFullAddress = false;
    bool showParentName = true;
    /** Container levels below the root that the chooser shows; -1 means no limit. */
    int searchLevel = -1;
    /** Levels of names the editor's label shows; at least 1. */
    int targetLabelLevel = 3;
    /** Set while the target is cleared on purpose: no broken-link warning then. */
    bool isResetting = false;
    /** The parameter that follows this target as its reference and saves it
        under its own key; it owns this target and outlives it. */
    Parameter* referenceOwner = nullptr;

    /** Type strings a controllable target may have (empty: any) and may not have. */
    StringArray allowedTypes, excludedTypes;

    WeakReference<ControllableContainer> rootContainer;
    /** The links. The message thread relinks them; any other thread reads them
        through getLinkedTarget and getLinkedContainer, never directly. */
    WeakReference<Controllable> target;
    WeakReference<ControllableContainer> targetContainer;
    WeakReference<Controllable> previousTarget;
    WeakReference<ControllableContainer> previousTargetContainer;

    /** The linked node, safe to read on any thread while the message thread
        relinks. The node itself stays alive only as long as its deletion is
        excluded (the engine's structure lock). */
    Controllable* getLinkedTarget() const;
    ControllableContainer* getLinkedContainer() const;

    LazyFunction<bool (Controllable*)> controllableFilter;
    LazyFunction<void (const StringArray& allowed, const StringArray& excluded, ControllableContainer* start,
                        std::function<void (Controllable*)> done)> customControllableChooser;
    LazyFunction<String (Controllable*)> customControllableLabel;
    LazyFunction<bool (Controllable*)> controllableCheck;
    LazyFunction<bool (ControllableContainer*)> containerFilter;
    LazyFunction<String (ControllableContainer*)> customContainerLabel;
    LazyFunction<void (ControllableContainer* start, std::function<void (ControllableContainer*)> done)> customContainerChooser;

    //==============================================================================
    void setRootContainer (WeakReference<ControllableContainer> newRoot, bool engineIfNull = true, bool resetValue = true);

    /** Chooses a target; null clears the link without a warning. Refuses this parameter itself. */
    void setTargetControllable (Controllable* c, bool addToUndo = false, bool onSelection = false);
    void setTargetContainer (ControllableContainer* cc, bool addToUndo = false, bool onSelection = false);

    void linkTarget (WeakReference<Controllable> newTarget);
    void linkTargetContainer (WeakReference<ControllableContainer> newTarget);
    void relinkFromGhost();

    /** Copies the settings a copy of this parameter shares (type, root, levels, filters). */
    void copySettingsFrom (const TargetParameter& other);

    //==============================================================================
    String getTypeString() const override   { return "Target"; }

    /** The widget of the given target parameters (this one alone for none),
        reading "[Click to select an element]" without a target. */
    TargetParameterUI* createTargetUI (Array<TargetParameter*> parameters = {});

    var getJSONDataInternal() override;
    void loadJSONDataInternal (var data) override;
    /** A reference's owner, while it is not being destroyed. */
    Controllable* getControllableSavingThis() const override;

    bool setAttributeInternal (const String& name, var value) override;
    var getAttributeInternal (const String& name) override;
    StringArray getValidAttributes() const override;

    /** Anything but text becomes the empty text. */
    var clampToRange (var v) override;
    void resetValue (bool silentSet = false) override;
    void storeValue (var v) override;
    void afterValueStored() override;

    // Tree notifications
    void childStructureChanged (ControllableContainer*) override;
    void childAddressChanged (ControllableContainer* cc) override;
    void containerControlAddressChanged (ControllableContainer* cc) override;
    void controllableControlAddressChanged (Controllable* c) override;
    void onInspectableGone (Inspectable*) override;
    void fileLoaded() override;

    /** Script "getTarget": the linked node's script object, undefined without one. */
    static var getTargetFromScript (const var::NativeFunctionArgs& a);
    void initScriptObject (DynamicObject& d) override;

private:
    /** Stores a chosen target address, undoably and on the selection when asked. */
    void applyChosenAddress (const String& current, const String& newValue, bool choseNothing,
                             bool addToUndo, bool onSelection);

    /** Turns the stored text into a link; message thread only. */
    void resolveValue();
    Controllable* findControllable (const String& address) const;
    ControllableContainer* findContainer (const String& address) const;
    bool hasLiveTarget() const;
    /** Whether the node hangs in the root's tree: a rename moves its address
        there, a removal takes it out. */
    bool isUnderRoot (Controllable* c) const;
    bool isUnderRoot (ControllableContainer* cc) const;
    /** The linked node when it answers to the address already: a rename
        stores its new address before the lists above index it by name. */
    template <class Node>
    Node* linkAnswering (const WeakReference<Node>& link, const String& address) const;

    /** Makes the link for either kind of target: one ghost, warning and
        listener discipline for both. */
    template <class Node>
    void linkTo (WeakReference<Node>& current, WeakReference<Node>& previous, WeakReference<Node> newTarget);
    void listenTo (Controllable* node, bool listen);
    void listenTo (ControllableContainer* node, bool listen);

    static bool engineIsLoading();
    static bool engineIsClearing();

    std::atomic<bool> valueNeedsLink { false };
    /** Guards the link references themselves against a relink during a read. */
    mutable SpinLock linkLock;

    ONDREL_DECLARE_LAZY_WEAK_REFERENCEABLE (TargetParameter)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TargetParameter)
};

} // namespace juce
