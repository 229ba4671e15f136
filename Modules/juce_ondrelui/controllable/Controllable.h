#pragma once

namespace juce
{

class ControllableContainer;
class ControllableUI;
class ControllableDetectiveWatcher;

/** The base of every control of the object tree: a named, addressed node held
    by one container. Parameters and triggers derive from it. */
class Controllable : public Inspectable,
                     public ScriptTarget,
                     public DashboardItemTarget
{
public:
    enum Type { CUSTOM, TRIGGER, FLOAT, INTEGER, BOOLEAN, STRING, ENUM, POINT2D, POINT3D, TARGET, COLOR };

    /** Indexed by Type: "Custom", "Trigger", "Float" ... */
    static const StringArray typeNames;
    static String getTypeName (int typeCode);

    /** Indexed by Type: the OSC type tag of each code ("?", "N", "f", "i", "T", "s" ...). */
    static const StringArray oscTypeTags;
    /** The tag of a type code; empty for a code outside the table. */
    static String getOSCTypeTag (int typeCode);

    Controllable (Type type, const String& niceName, const String& description, bool enabled = true);
    ~Controllable() override;

    //==============================================================================
    class ControllableListener
    {
    public:
        virtual ~ControllableListener() = default;
        virtual void controllableStateChanged (Controllable*) {}
        virtual void controllableFeedbackOnlyChanged (Controllable*) {}
        virtual void controllableControlAddressChanged (Controllable*) {}
        virtual void controllableNameChanged (Controllable*) {}
        virtual void controllableAttributeChanged (Controllable*, String /*attributeName*/) {}
        virtual void controllableRemoveRequested (Controllable*, bool /*addToUndo*/) {}
    };

    struct ControllableEvent
    {
        enum Type { STATE_CHANGED, FEEDBACK_ONLY_CHANGED, CONTROL_ADDRESS_CHANGED, NAME_CHANGED, ATTRIBUTE_CHANGED };

        ControllableEvent (Type t, Controllable* c) : type (t), controllable (c) {}

        Type type;
        Controllable* controllable;
    };

    using AsyncListener = QueuedNotifier<ControllableEvent, CriticalSection>::Listener;

    //==============================================================================
    const Type type;
    /** How many container levels up getDisplayName takes its name from; never negative. */
    int labelLevel = 0;
    String niceName;
    String shortName;
    String description;
    String valueHint;

    bool enabled = true;
    bool canBeDisabled = false;
    bool hasCustomShortName = false;
    bool feedbackOnly = false;
    bool includeInScriptObject = true;

    bool savable = true;
    bool saveValueOnly = true;
    bool isCurrentlyLoadingData = false;
    bool customizable = false;
    bool removable = false;
    bool userCanRename = false;
    bool userCanSetReadOnly = false;
    bool slashToUnderscore = true;
    /** Set by a value recorder on its targets while it plays them; never saved.
        Widgets show it with a tint. */
    std::atomic<bool> isPlayedByParrot { false };

    bool labelWithOwnName = false;

    WeakReference<ControllableContainer> parentContainer;
    /** Set once it has a parent: from then on its address may be read. */
    bool hadParent = false;
    /** Moves when its address may differ: what read it is made again. */
    AddressStamp addressStamp;

    //==============================================================================
    void setNiceName (const String& newName);
    void setCustomShortName (const String& name);
    void useAutoShortName();

    /** The parent's address relative to relativeTo (the root when null), then "/" and the short name. */
    String getControlAddress (ControllableContainer* relativeTo = nullptr) const;
    /** Tells the listeners that the address changed (the short name, the
        parent or an ancestor's address). The address itself is made when
        asked for: most objects of a large show never are. */
    void updateControlAddress();
    void setParentContainer (ControllableContainer* container);
    bool isAttachedToRoot() const;

    /** Its container's saved form changed with it (ControllableContainer::
        noteSavedFormChanged); any thread. */
    void noteSavedFormChanged() noexcept override;
    /** The controllable whose saved form holds this one's, for a controllable
        that no container holds (a parameter's reference target); null for any other. */
    virtual Controllable* getControllableSavingThis() const     { return nullptr; }
    /** The container whose saved form holds this one's: its own, or the one
        of the controllable saving it. */
    ControllableContainer* getContainerSavingThis() const;
    /** Whether root's saved form holds this one's (ControllableContainer::isSavedWith). */
    bool isSavedWith (const ControllableContainer& root) const;

    virtual void setEnabled (bool value, bool silentSet = false, bool force = false);
    void notifyStateChanged();
    virtual void setFeedbackOnly (bool value);

    /** Asks the listeners (the container) to remove this controllable. */
    void remove (bool addToUndo = false);

    //==============================================================================
    // Saved form and attributes
    virtual bool hasDataToSave();
    virtual var getJSONData (ControllableContainer* relativeTo = nullptr);
    virtual var getJSONDataInternal();
    virtual void loadJSONData (var data);
    virtual void loadJSONDataInternal (var data);
    virtual void applyDefinition (var definition);

    /** The OSCQuery node describing this controllable: "DESCRIPTION",
        "FULL_PATH", "ACCESS", "TYPE", "ATTRIBUTES" when it can be disabled,
        then whatever fillOSCQueryData adds. */
    virtual var getOSCQueryData();
    /** Called last with the node built so far; parameters add their value and range. */
    virtual void fillOSCQueryData (var /*node*/) {}

    /** The widget of this kind (null for kinds without one); the caller owns it. */
    virtual ControllableUI* createWidget (Array<Controllable*> controllables = {});
    /** The inspector row; a parameter's row shows its control mode too. */
    InspectableEditor* createEditor (bool isRoot, Array<Inspectable*> inspectables = {}) override;
    virtual String getDisplayName() const;

    /** Notifies when some level handled the attribute. */
    virtual void setAttribute (const String& name, var value);
    virtual bool setAttributeInternal (const String& name, var value);
    virtual var getAttribute (const String& name);
    virtual var getAttributeInternal (const String& name);
    virtual StringArray getValidAttributes() const;

    virtual ControllableDetectiveWatcher* createDetectiveWatcher();
    virtual String getTypeString() const        { return {}; }

    //==============================================================================
    String getWarningSourceName() const override;
    String getScriptTargetString() override;
    void fillScriptObject (var parent) override;
    void initScriptObject (DynamicObject& d) override;

    /** "set" of parameters and "trigger" of triggers: one setter for every kind. */
    static var setValueFromScript (const var::NativeFunctionArgs& a);

    /** This controllable followed by its equivalents in the other selected
        objects of the main selection manager, when there is one. */
    Array<Controllable*> getSelectedEquivalents();

    //==============================================================================
    void addControllableListener (ControllableListener* l)      { listeners.add (l); }
    void removeControllableListener (ControllableListener* l)   { listeners.remove (l); }
    void addAsyncControllableListener (AsyncListener* l)        { listeners.addAsync (l); }
    void removeAsyncControllableListener (AsyncListener* l)     { listeners.removeAsync (l); }

    //==============================================================================
    /** Undo actions find their controllable again by address when it was
        deleted and recreated by another undo step. */
    class ControllableAction : public UndoableAction
    {
    public:
        explicit ControllableAction (Controllable* c);
        Controllable* getControllable();

    protected:
        WeakReference<Controllable> controllableRef;
        String controlAddress;
    };

    class ControllableChangeNameAction : public ControllableAction
    {
    public:
        ControllableChangeNameAction (Controllable* c, const String& oldName, const String& newName);
        bool perform() override;
        bool undo() override;

        String oldName, newName;
    };

    class ControllableSetAttributeAction : public ControllableAction
    {
    public:
        ControllableSetAttributeAction (Controllable* c, const String& attributeName, var oldValue, var newValue);
        bool perform() override;
        bool undo() override;

        String attributeName;
        var oldValue, newValue;
    };

    /** Null while the root is loading a project: the rename is then done at once. */
    ControllableChangeNameAction* makeChangeNameAction (const String& newName);

    //==============================================================================
    // Edits on selections: one undo step for this controllable and its equivalents.

    /** Null when nothing would change, while a project loads (set at once), or
        once performed; the unperformed action with onlyReturnAction. */
    ControllableSetAttributeAction* setUndoableAttribute (const String& name, var value, bool onlyReturnAction = false);
    static void setAttributeOnSelected (Controllable* c, const String& name, var value);
    void renameSelected (const String& newName);
    void removeSelectedControls();

    /** Members of one container, the higher index first, so removing them in
        this order and restoring in reverse puts each back in its place. */
    static bool removalOrderLess (Controllable* a, Controllable* b);

protected:
    ListenerPair<ControllableListener, ControllableEvent> listeners { isBeingDestroyed, 10 };

    void postControllableEvent (ControllableEvent::Type eventType);

private:
    ONDREL_DECLARE_LAZY_WEAK_REFERENCEABLE (Controllable)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Controllable)
};

} // namespace juce
