#pragma once

namespace juce
{

/** A named node of the object tree: an ordered list of controllables it owns
    and an ordered list of child containers (owned or only referenced). It
    listens to its own members and relays their changes up the tree. */
class ControllableContainer : public ParameterListener,
                              public Controllable::ControllableListener,
                              public Trigger::TriggerListener,
                              public ControllableContainerListener,
                              public Inspectable,
                              public ScriptTarget,
                              public DashboardItemTarget,
                              public QueuedNotifier<WarningTarget::WarningTargetEvent, CriticalSection>::Listener
{
public:
    explicit ControllableContainer (const String& niceName);
    ~ControllableContainer() override;

    using AsyncContainerListener = QueuedNotifier<ContainerAsyncEvent, CriticalSection>::Listener;

    //==============================================================================
    String niceName;
    String shortName;
    bool hasCustomShortName = false;
    bool allowDuplicateNiceNames = false;
    bool userCanRename = false;

    /** True while clear or the destructor runs; most notices are skipped then. */
    std::atomic<bool> isClearing { false };

    bool editorShowsChildContainers = true;
    bool editorIsCollapsed = false;
    bool editorCanBeCollapsed = true;
    bool plainEditor = false;
    bool skipInTargetLabel = false;
    bool userCanAddControllables = false;
    bool removable = false;
    LazyFunction<void (ControllableContainer*)> customAddFunction;
    StringArray userAddableTypes;
    LazyFunction<InspectableEditor* (bool, Array<ControllableContainer*>)> customEditorMaker;
    bool saveAndLoadRecursiveData = false;
    bool saveAndLoadName = false;
    bool includeInRecursiveSave = true;
    bool includeTriggersInSaveLoad = false;
    bool isCurrentlyLoadingData = false;
    bool notifyStructureChangeWhenLoadingData = true;
    bool isNotifyingStructureChange = false;
    bool canBeCopiedAndPasted = false;
    bool includeInScriptObject = true;
    bool notifyRemoteControlOnLoad = false;
    bool notifyRemoteControlOnClear = true;

    OwnedArray<Controllable, CriticalSection> controllables;
    Array<WeakReference<ControllableContainer>, CriticalSection> controllableContainers;
    OwnedArray<ControllableContainer, CriticalSection> ownedContainers;
    WeakReference<ControllableContainer> parentContainer;
    /** Set once it has a parent: from then on its address may be read. */
    bool hadParent = false;
    /** Moves when its address may differ: what read it is made again. */
    AddressStamp addressStamp;

    //==============================================================================
    // Hooks, empty in the base
    virtual void onRenamed() {}
    virtual void onRenamedInternal() {}
    virtual void onShortNameChanged() {}
    virtual void onOwnParameterChanged (Parameter*) {}
    virtual void onControllableStateChanged (Controllable*) {}
    virtual void onListenedParameterChanged (Parameter*) {}
    virtual void onListenedParameterRangeChanged (Parameter*) {}
    virtual void onDescendantControllableChanged (ControllableContainer*, Controllable*) {}
    virtual void onOwnTriggerFired (Trigger*) {}
    virtual void onListenedTriggerFired (Trigger*) {}
    virtual void onControllableAdded (Controllable*) {}
    virtual void onControllableRemoved (Controllable*) {}
    virtual void onWarningChanged (WarningTarget*) {}
    virtual void onChildContainerAdded (ControllableContainer*) {}
    virtual void onChildContainerRemoved (ControllableContainer*) {}
    virtual void acceptDataDrop (var) {}
    virtual void remove() {}
    virtual bool acceptDroppedItem (ControllableContainer*, bool /*addToUndo*/, int /*index*/)    { return false; }

    /** The controllable whose saved form holds this container's under a key
        of its own, for a container that no parent holds (a parameter's
        automation); null for any other. */
    virtual Controllable* getControllableSavingThis() const     { return nullptr; }
    /** The list that saves this container among its items while it is not
        its child yet (an item loading its data before it joins): null for
        any other container. */
    virtual ControllableContainer* getListSavingThis() const     { return nullptr; }
    /** The container whose saved form holds this one's: its parent, else the
        list or the container of the controllable that saves it; null at the
        top of its tree. */
    ControllableContainer* getContainerSavingThis() const;
    /** Whether root's saved form holds this one's (root itself included):
        for the main engine, whether a save of the project writes it. */
    bool isSavedWith (const ControllableContainer& root) const;

    /** Remote control: true when the container took a message for its child
        (or, below, for an address it holds) itself. */
    virtual bool handleRemoteMessageForChild (Controllable*, const OSCMessageData&, const String& /*sourceId*/) { return false; }
    virtual bool handleRemoteMessage (const OSCMessageData&, const String& /*sourceId*/)   { return false; }

    //==============================================================================
    // Saved form: one JSON object per container; children nest under "containers".
    virtual void loadJSONDataDefault (var data)     { loadJSONData (data, false); }
    virtual var getJSONDataDefault()                { return getJSONData (false); }

    /** The flag is for subclasses; children are always asked with false. */
    virtual var getJSONData (bool includeNonOverriden = false);

    /** Matches saved members to existing ones (controllables by address,
        children by short name). Missing controllables are made from their
        saved "type" when createIfMissing or userCanAddControllables; missing
        children when createIfMissing or they were owned. Anything else is
        ignored, and data that is not an object changes nothing. */
    virtual void loadJSONData (var data, bool createIfMissing = false);

    /** Called after the container's own keys are loaded, before the end-of-load notices. */
    virtual void loadJSONDataInternal (var) {}
    virtual void afterLoad() {}

    //==============================================================================
    // OSCQuery description
    /** The node of this container with its whole visible subtree; empty while
        the tree is being loaded or cleared. */
    virtual var getOSCQueryData();
    /** Called last with the node built so far. */
    virtual void fillOSCQueryData (var) {}

    //==============================================================================
    // Naming
    void setNiceName (const String& name);
    void setCustomShortName (const String& name);
    void useAutoShortName();

    /** The first name from baseName that no child uses: "Dimmer" gives
        "Dimmer 1", "Dimmer 3" gives "Dimmer 4", "Take 5b" gives "Take 6". */
    String makeUniqueChildName (const String& baseName, bool isNiceName = true, int suffix = 0);
    /** Whether a member other than the two excepted ones has this nice (or
        short) name; a container with many children may answer from an index. */
    virtual bool hasOtherChildNamed (const String& name, bool isNiceName,
                                     Controllable* exceptControllable = nullptr,
                                     ControllableContainer* exceptContainer = nullptr);

    //==============================================================================
    // Lookups
    Controllable* getControllableByName (const String& name, bool searchNiceNameToo = false, bool searchLowerCaseToo = false);
    /** The first child, in list order, whose short name is name (or its nice
        name, or its short name ignoring case, when asked); a container with
        many children may answer from an index. */
    virtual ControllableContainer* getControllableContainerByName (const String& name, bool searchNiceNameToo = false,
                                                                   bool searchLowerCaseToo = false);
    /** Whether name is a short name this container had before a rename: the
        lookups by name find it by that name when no child has it now, so the
        addresses an older project saved still reach it. */
    virtual bool hadShortName (const String& /*name*/) const    { return false; }

    /** Container steps ignore case, the last (controllable) step does not; a
        piece between double quotes may hold "/". */
    virtual Controllable* getControllableForAddress (const String& address, bool recursive = true);
    virtual Controllable* getControllableForAddressSplit (StringArray addressSplit, bool recursive = true);
    ControllableContainer* getContainerForAddress (const String& address, bool recursive = true,
                                                   bool searchNiceNameToo = false, bool searchLowerCaseToo = true);
    ControllableContainer* getContainerForAddressSplit (StringArray addressSplit, bool recursive = true,
                                                        bool searchNiceNameToo = false, bool searchLowerCaseToo = true);

    /** "/" and the short names from below the root (or relativeTo) down to this one. */
    String getControlAddress (ControllableContainer* relativeTo = nullptr) const;

    /** Whether the container's parent chain (itself not counted) meets the main
        engine; true for every container while there is no main engine. */
    static bool isEngineOrChildOfEngine (ControllableContainer* container);
    bool isAncestorOf (ControllableContainer* other) const;

    //==============================================================================
    // Enumeration
    virtual Array<WeakReference<Controllable>> getAllControllables (bool recursive = false);
    virtual Array<WeakReference<Parameter>> getAllParameters (bool recursive = false);
    virtual Array<WeakReference<ControllableContainer>> getAllContainers (bool recursive = false);

    //==============================================================================
    // Tree
    virtual void setParentContainer (ControllableContainer* container);
    void refreshControlAddresses();
    virtual void announceStructureChange();

    /** Deletes every member without telling anyone about each of them. */
    virtual void clear();

    void propagateControllableFeedbackUpdate (Controllable* c);
    void propagateControllableStateUpdate (Controllable* c);

    /** Counts the changes of this container's saved form: of its own keys,
        its members' and everything's under it. An item keeps its saved text
        (SavedText::Slot) while the count holds. */
    uint32 getSavedFormStamp() const noexcept     { return savedFormStamp.load (std::memory_order_acquire); }

    /** Moves the count of this container and of every container its saved
        form lies in, up to the top of its tree (through the controllable
        that saves a container kept apart, such as a parameter's curve).
        Every change that a save would write calls it; any thread. */
    void noteSavedFormChanged() noexcept override;
    /** The same from any thread: on the message thread at once, elsewhere
        listed for the message thread (OffThreadSavedChanges). */
    void noteSavedFormChangedOnAnyThread();
    /** Listed by OffThreadSavedChanges, which sets and clears it. */
    std::atomic<bool> offThreadChangeListed { false };

    /** Moves with every change of any container's saved form (a count for the
        whole process): a text made when it had a value is still the text of
        everything while it keeps it. */
    static uint32 getSavedFormChangeCount() noexcept;
    /** Moves that count alone: a change made on another thread, which the
        message thread marks in the tree later (OffThreadSavedChanges). */
    static void countSavedFormChangeElsewhere() noexcept;

    /** Told, on the thread of the change, of every value change (with the
        controllable) and structure change (with null) that reaches the top
        of a tree: the engine, or a container without a parent. Lets the
        application keep one count of its content's changes; null: nobody. */
    static void (*treeChangeObserver) (Controllable* changedOrNull);
    void propagateWarningChange (WarningTarget* source);

    /** This container followed by its equivalents among the selected objects
        of the main selection manager, when there is one. */
    Array<ControllableContainer*> getSelectedEquivalents();
    static bool isSameKind (ControllableContainer* a, ControllableContainer* b);

    //==============================================================================
    // Members
    Controllable* addControllable (Controllable* c, int index = -1);
    void removeControllable (WeakReference<Controllable> c, bool deleteObject = true);
    void addChildContainer (ControllableContainer* c, bool owned = false, int index = -1, bool notify = true);
    void removeChildContainer (ControllableContainer* c);

    /** Whether a member added now keeps the name it is given: while the main
        engine loads a file (the file's names come back as saved), or without
        a main engine; otherwise it is named uniquely among its siblings. */
    static bool keepsGivenNames();

    /** Overrides keepsGivenNames on this thread while it lives: a member
        built later is built as it would have been with its owner. */
    class ScopedNaming
    {
    public:
        explicit ScopedNaming (bool keepGivenNames);
        ~ScopedNaming();

    private:
        int previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedNaming)
    };

    /** A save that writes the saved form out and reads nothing of it (a
        project file, the crash snapshot): while one lives on this thread,
        lists save a StreamedItemsForm, whose items are made as the writer
        reaches them and let go once written. A form that is kept is made
        inside one made with false. */
    class ScopedStreamedSave
    {
    public:
        explicit ScopedStreamedSave (bool streamed = true);
        ~ScopedStreamedSave();

    private:
        bool previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedStreamedSave)
    };

    static bool savesStreamed();

    /** Makes the members declared with LazyControllableSlot and
        LazyContainerSlot that are not made yet; those hidden in editors (and
        remote control) only when asked. */
    void makeLazyControllables (bool hiddenToo);

    Trigger* addTrigger (const String& niceName, const String& description, bool enabled = true);
    BoolParameter* addBoolParameter (const String& niceName, const String& description, bool initialValue, bool enabled = true);

    //==============================================================================
    // Listeners
    void addControllableContainerListener (ControllableContainerListener* l)     { controllableContainerListeners.add (l); }
    void removeControllableContainerListener (ControllableContainerListener* l)  { controllableContainerListeners.remove (l); }
    void addAsyncContainerListener (AsyncContainerListener* l)                   { controllableContainerListeners.addAsync (l); }
    void addAsyncCoalescedContainerListener (AsyncContainerListener* l)          { controllableContainerListeners.addAsyncCoalesced (l); }
    void removeAsyncContainerListener (AsyncContainerListener* l)                { controllableContainerListeners.removeAsync (l); }

    // Listening to members and children
    void onParameterValueChanged (Parameter* p) override;
    void onParameterRangeChanged (Parameter* p) override;
    void onTriggerFired (Trigger* t) override;
    void controllableStateChanged (Controllable* c) override;
    void controllableNameChanged (Controllable* c) override;
    void controllableRemoveRequested (Controllable* c, bool addToUndo) override;
    void newMessage (const WarningTarget::WarningTargetEvent& e) override;
    void controllableFeedbackUpdate (ControllableContainer* source, Controllable* c) override;
    void childStructureChanged (ControllableContainer* child) override;
    void childAddressChanged (ControllableContainer* child) override;
    void containerNiceNameChanged (ControllableContainer* child) override;

    //==============================================================================
    String getWarningSourceName() const override     { return niceName; }
    String getWarningText (const String& id = {}) override;
    String getScriptTargetString() override          { return "[" + niceName + ": Container]"; }
    void fillScriptObject (var target) override;
    void initScriptObject (DynamicObject& d) override;
    /** Sets editorIsCollapsed and tells the editors (EDITOR_COLLAPSE_CHANGED). */
    void setEditorCollapsed (bool collapsed);
    InspectableEditor* createEditor (bool isRoot, Array<Inspectable*> inspectables = {}) override;

    //==============================================================================
    // Undoable edits. While the main engine loads a file they act at once and
    // return null; with onlyReturnAction the action comes back unperformed.
    class ControllableContainerAction;
    class ControllableContainerChangeNameAction;
    class ControllableContainerControllableAction;
    class AddControllableAction;
    class RemoveControllableAction;

    ControllableContainerChangeNameAction* setUndoableNiceName (const String& name, bool onlyReturnAction = false);
    RemoveControllableAction* removeControllableUndoable (Controllable* c, bool onlyReturnAction = false);
    /** Never performed here: the caller hands the action to the undo master. */
    AddControllableAction* addControllableUndoable (Controllable* c);
    /** Takes ownership of c: it goes to this container when allowed, copies
        of it to the selected equivalents, all in one undo step. */
    void addControllableUndoableOnSelection (Controllable* c);
    void setUndoableNiceNameOnSelection (const String& name);

protected:
    ListenerPair<ControllableContainerListener, ContainerAsyncEvent> controllableContainerListeners { isBeingDestroyed, 500 };

    void postContainerEvent (ContainerAsyncEvent::EventType t, ControllableContainer* target = nullptr, Controllable* c = nullptr);

    /** The typed creation operations name their member uniquely, except while
        the main engine loads a file (loading restores the saved names). */
    String getUniqueNameForNewMember (const String& niceName);

    void keepChildNamesUnique (Controllable* c);
    void keepChildNamesUnique (ControllableContainer* child);

    /** Whether a member already answers to this name; a container with many
        children may answer from an index. */
    virtual bool childNameClashes (const String& candidate);

    /** Whether the child goes under "containers" when this container saves
        its children; a list saves its items under "items" only. */
    virtual bool savesAsChild (ControllableContainer& child)     { return child.includeInRecursiveSave; }

private:
    friend class LazyControllableSlot;
    friend class LazyContainerSlot;

    void afterShortNameChanged();
    /** The lazily made member that answers to name, made now; null when none does. */
    Controllable* makeLazyControllableNamed (const String& name, bool searchNiceNameToo, bool searchLowerCaseToo);
    bool unmadeLazyControllableAnswersTo (const String& name, bool isNiceName, bool lowerCaseToo) const;
    void forgetLazyControllable (Controllable* c);

    /** The lazily made child container that answers to name, made now; null when none does. */
    ControllableContainer* makeLazyContainerNamed (const String& name, bool searchNiceNameToo, bool searchLowerCaseToo);
    bool unmadeLazyContainerAnswersTo (const String& name, bool isNiceName, bool lowerCaseToo) const;
    /** Saved data that a lazily made member not made yet would save itself:
        it stays unmade. */
    bool unmadeLazyControllableLoadsAs (const String& controlAddress, const var& data) const;
    /** Either default form counts (children named uniquely, or as given
        while a file loads): the slot then saves the one it was given. */
    bool unmadeLazyContainerLoadsAs (const String& key, const var& data);
    /** The unmade members that save an entry, each with the member it
        follows in the saved order (null: the start), in declaration order. */
    std::vector<std::pair<Controllable*, LazyControllableSlot*>> getUnmadeSavingControllables() const;
    std::vector<std::pair<ControllableContainer*, LazyContainerSlot*>> getUnmadeSavingContainers() const;

    LazyControllableSlot* lazySlots = nullptr;
    LazyContainerSlot* lazyContainerSlots = nullptr;

    std::atomic<uint32> savedFormStamp { 1 };

    ONDREL_DECLARE_LAZY_WEAK_REFERENCEABLE (ControllableContainer)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllableContainer)
};

//==============================================================================
/** Actions outlive their objects: each keeps a weak reference and an address,
    and finds a re-created object again through the main engine. perform and
    undo always answer true so a transaction stays whole; a step that finds
    nothing logs a warning. */
class ControllableContainer::ControllableContainerAction : public UndoableAction
{
public:
    explicit ControllableContainerAction (ControllableContainer* cc);
    ControllableContainer* getContainer();

    WeakReference<ControllableContainer> containerRef;
    String containerAddress;

protected:
    void warnNotFound (const String& what, const String& name = {}) const;
};

class ControllableContainer::ControllableContainerChangeNameAction : public ControllableContainerAction
{
public:
    ControllableContainerChangeNameAction (ControllableContainer* cc, const String& oldName, const String& newName);
    bool perform() override;
    bool undo() override;

    String oldName, newName;
};

class ControllableContainer::ControllableContainerControllableAction : public ControllableContainerAction
{
public:
    ControllableContainerControllableAction (ControllableContainer* cc, Controllable* c);
    Controllable* getControllable();

    WeakReference<Inspectable> controllableRef;
    String controllableShortName;
    var controllableData;
    String controllableType;
    int controllableIndex = -1;
    bool userCanRename = false, canBeDisabled = false, userCanSetReadOnly = false;
    bool saveValueOnly = true;
    bool valueOverridden = false;

protected:
    void takeState (Controllable* c);
    /** The full saved form, also of a member that saves its value only. */
    static var takeSavedForm (Controllable* c);
    Controllable* recreate (ControllableContainer* cc);
};

class ControllableContainer::AddControllableAction : public ControllableContainerControllableAction
{
public:
    AddControllableAction (ControllableContainer* cc, Controllable* c);
    bool perform() override;
    bool undo() override;
};

class ControllableContainer::RemoveControllableAction : public ControllableContainerControllableAction
{
public:
    RemoveControllableAction (ControllableContainer* cc, Controllable* c);
    bool perform() override;
    bool undo() override;
};

} // namespace juce
