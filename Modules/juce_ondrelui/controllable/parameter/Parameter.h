#pragma once

namespace juce
{

class TargetParameter;
class ParameterAutomation;
class ScriptExpression;

/** The controllable that holds a value: a var with a default, an optional
    range and a control mode.

    Any thread may set the value. Listeners of a change made on the message
    thread are called at once; changes made on other threads are coalesced and
    the newest value is delivered on the message thread, so the last value set
    always reaches the listeners. */
class Parameter : public Controllable,
                  public ParameterListener
{
public:
    enum ControlMode { MANUAL, EXPRESSION, REFERENCE, AUTOMATION };

    /** The bounds that mean "no bound" on that side. */
    static constexpr int noMinimum = std::numeric_limits<int>::min();
    static constexpr int noMaximum = std::numeric_limits<int>::max();

    struct ParameterEvent
    {
        enum Type { VALUE_CHANGED, RANGE_CHANGED, CONTROL_MODE_CHANGED, EXPRESSION_STATE_CHANGED, DISPLAY_SETTING_CHANGED };

        ParameterEvent (Type t, Parameter* p, var v = var()) : type (t), parameter (p), value (v) {}

        Type type;
        Parameter* parameter;
        var value;
    };

    using AsyncListener = QueuedNotifier<ParameterEvent, CriticalSection>::Listener;

    /** A status colour: red, green, blue and alpha, each 0 to 1. */
    using StatusColour = std::array<float, 4>;

    Parameter (Type type, const String& niceName, const String& description, var initialValue,
               var minValue = noMinimum, var maxValue = noMaximum, bool enabled = true);
    ~Parameter() override;

    //==============================================================================
    var defaultValue;
    var value;
    /** Whether editStartValue holds the value from when the edit started. */
    bool editStartValueStored = false;
    /** Whether the value was overridden when the edit started, so undo gives it back. */
    bool editStartOverridden = false;

    bool rangeSupported = false;
    bool editorRebuildsOnRange = true;

    /** Guards value, defaultValue and both bounds; held only to copy, compare and store. */
    SpinLock valueLock;

    var minimumValue;
    var maximumValue;

    // Small members side by side: a show holds hundreds of thousands of parameters.
    ControlMode controlMode = MANUAL;
    bool controlModeLocked = false;
    bool alwaysNotify = false;
    bool automationAvailable = false;
    /** Set away from the default, forced, loaded or defined: the value is saved. */
    std::atomic<bool> valueOverridden { false };
    /** Listed by OffThreadSavedChanges, which sets and clears it. */
    std::atomic<bool> offThreadChangeListed { false };
    bool alwaysSaveValue = false;

private:
    // Beside the flags above, in the same word.
    /** Set while a referenced value is being copied in, so a loop of references stops here. */
    bool isFollowingReference = false;
    bool isNotifyingValue = false;
    bool valueChangedWhileNotifying = false;
    /** The pass of listeners running now tells of a saved-form change. */
    bool tellingSavedFormChange = false;
    /** A told set changed the saved form since the last delivery (any thread). */
    std::atomic<bool> savedFormChangeUntold { false };

public:
    // What few parameters use: held apart, made on first use (see Extras).

    /** The value when the edit started (void when none stored). */
    var getEditStartValue() const;
    void setEditStartValue (const var& v);

    /** The text of the expression, kept in every mode; set by setControlExpression. */
    String getExpressionText() const;

    /** Chooses the followed parameter; exists only in REFERENCE mode. */
    TargetParameter* getReferenceTarget() const noexcept;
    /** The parameter followed in REFERENCE mode; never this one nor one that follows this one. */
    Parameter* getReferencedParameter() const noexcept;

    /** Gives the value; exists only in EXPRESSION mode. */
    ScriptExpression* getExpression() const noexcept;

    /** Plays this parameter's curve; exists only in AUTOMATION mode, made by setupAutomation. */
    ParameterAutomation* getAutomation() const noexcept;

    /** Status colours by value; made on first use, as most parameters have none. */
    HashMap<var, StatusColour>& getColorStatusMap();
    bool hasColorStatus() const;

    //==============================================================================
    void setEnabled (bool value, bool silentSet = false, bool force = false) override;

    bool hasDataToSave() override;
    /** Whether its saved form holds its value (when set away from the default). */
    bool savesItsValue() const noexcept;
    /** During a delivery of a value change to the listeners: whether a save
        writes something else since the last one. A set that stores the value
        held already, as it was saved (forced or always told: a target linked
        again), tells the listeners without changing the saved form. */
    bool isTellingASavedFormChange() const noexcept     { return tellingSavedFormChange; }
    var getJSONDataInternal() override;
    void loadJSONDataInternal (var data) override;
    void applyDefinition (var definition) override;

    bool setAttributeInternal (const String& name, var value) override;
    var getAttributeInternal (const String& name) override;
    StringArray getValidAttributes() const override;

    String getScriptTargetString() override;
    void initScriptObject (DynamicObject& d) override;

    /** Writes "VALUE", "RANGE" (when there is one) and "EXTENDED_TYPE". */
    void fillOSCQueryData (var node) override;
    /** The value as OSCQuery clients read it; the value itself here (a point's
        array as it is). Enums answer their key, colours "#RRGGBBAA"
        (OSCQueryHelpers::colourToText). */
    virtual var getOSCQueryValue();
    /** One {"MIN", "MAX"} object per value component while hasRange, void
        otherwise. Enums answer [{"VALS": [keys]}] instead. */
    virtual var getOSCQueryRange();

    virtual StringArray getValueComponentNames();

    virtual void setRange (var min, var max);
    virtual void clearRange();
    virtual bool hasRange();
    virtual var getRangeVar();

    virtual void setupAutomation() {}

    virtual var getValue();
    virtual var interpolateTo (var target, double weight);
    virtual void setWeightedMix (Array<var> values, Array<float> weights);

    /** Called with valueLock held: read the bounds directly. */
    virtual var clampToRange (var v);

    virtual void setDefaultValue (var v, bool doResetValue = true);
    virtual void resetValue (bool silentSet = false);
    virtual void setValue (var v, bool silentSet = false, bool force = false, bool forceOverride = false);

    /** Replaces the value; called with valueLock held. */
    virtual void storeValue (var v);
    /** Called after a store once valueLock is released, before any notification:
        work that must not run under the lock (looking up the tree) goes here. */
    virtual void afterValueStored() {}
    virtual bool valuesAreEqual (var a, var b);

    float floatValue()      { return (float) (double) getValue(); }
    double doubleValue()    { return (double) getValue(); }
    int intValue()          { return (int) getValue(); }
    bool boolValue()        { return (bool) getValue(); }
    virtual String stringValue();

    var getNormalizedValue();
    void setNormalizedValue (var normalized);

    void setControlMode (ControlMode mode);

    // Following the reference target and the referenced parameter
    void onParameterValueChanged (Parameter* p) override;
    void onParameterValueChangedWithValue (Parameter* p, var v) override;
    void setControlExpression (const String& text);

    // Taking the expression's values, on its thread (it calls them through
    // a listener held with the expression)
    void expressionValueChanged (ScriptExpression* e);
    void expressionStateChanged (ScriptExpression* e);

    void notifyValueChanged();
    void notifyRangeChanged();

    //==============================================================================
    // Undo. Snapshots hold the stored value (an enum's key, not its data), so
    // undoing restores exactly what was chosen.

    /** Finds its parameter again by address after it was deleted and re-created. */
    class ParameterAction : public ControllableAction
    {
    public:
        explicit ParameterAction (Parameter* p);
        Parameter* getParameter();

    protected:
        WeakReference<Parameter> parameterRef;
        String parameterControlAddress;
    };

    class ParameterSetValueAction : public ParameterAction
    {
    public:
        ParameterSetValueAction (Parameter* p, var oldValue, var newValue);
        bool perform() override;
        bool undo() override;

        var oldValue, newValue;
        /** Undo restores it, so a value back at its default is not pinned in the saved form. */
        bool overriddenBefore = false;
    };

    class ParameterResetValueAction : public ParameterAction
    {
    public:
        explicit ParameterResetValueAction (Parameter* p);
        bool perform() override;
        bool undo() override;

        var valueBefore;
        bool wasOverridden = false;
    };

    class ParameterSetRangeAction : public ParameterAction
    {
    public:
        ParameterSetRangeAction (Parameter* p, var newMin, var newMax);
        bool perform() override;
        bool undo() override;

        var oldMin, oldMax, newMin, newMax, valueBefore;
        bool wasOverridden = false;
    };

    /** The value as stored: what undo steps record and restore. */
    var getStoredValue();

    /** Null while a file loads (the value is set at once), or once performed. */
    virtual ParameterSetValueAction* setValueUndoable (var oldValue, var newValue, bool onlyReturnAction = false);
    /** Null when there is nothing to reset, while a file loads, or once performed. */
    virtual ParameterResetValueAction* resetValueUndoable (bool onlyReturnAction = false);

    //==============================================================================
    // Edits on selections: this parameter first, then its equivalents in the
    // other selected objects; each undoable edit is one step.
    Array<Parameter*> getSelectedEquivalentParameters();

    void setValueOnSelection (var v, bool force = false);
    void setNormalizedValueOnSelection (var normalized);
    void setUndoableValueOnSelection (var oldValue, var newValue);
    void setUndoableNormalizedValueOnSelection (var oldNormalized, var newNormalized);
    void resetValueOnSelection();
    void setUndoableRangeOnSelection (var min, var max);
    void clearRangeOnSelection();
    void storeEditStartValueOnSelection();
    void resetLastValueOnSelection();

    //==============================================================================
    void addParameterListener (ParameterListener* l)            { parameterListeners.add (l); }
    void removeParameterListener (ParameterListener* l)         { parameterListeners.remove (l); }
    void addAsyncParameterListener (AsyncListener* l)           { parameterListeners.addAsync (l); }
    void addAsyncCoalescedParameterListener (AsyncListener* l)  { parameterListeners.addAsyncCoalesced (l); }
    void removeAsyncParameterListener (AsyncListener* l)        { parameterListeners.removeAsync (l); }

protected:
    /** Replaces the animation (null removes it): setupAutomation's overrides make theirs here. */
    void setAutomation (std::unique_ptr<ParameterAutomation> automation);

    ListenerPair<ParameterListener, ParameterEvent, CompactListenerArray<ParameterListener>> parameterListeners { isBeingDestroyed, 100 };

    void postParameterEvent (ParameterEvent::Type t, var v = var());

    /** A normalised value (or array) mapped onto this parameter's bounds. */
    var denormalizeValue (var normalized);

    /** A change of the saved form other than a value set, from any thread:
        on the message thread its containers are marked at once, elsewhere it
        is listed for the message thread (OffThreadSavedChanges). */
    void noteSavedFormChangedOnAnyThread();

private:
    /** Collects changes made on other threads into one delivery on the message thread. */
    struct PendingNotifications : public AsyncUpdater
    {
        explicit PendingNotifications (Parameter& p) : owner (p) {}
        // The parameter may go on the thread that changed it, with a delivery still posted.
        ~PendingNotifications() override   { cancelPendingUpdate(); }
        void handleAsyncUpdate() override;

        Parameter& owner;
        std::atomic<bool> value { false }, range { false };
    };

    /** Calls every parameter listener; false when a listener deleted this parameter. */
    bool callParameterListeners (const std::function<void (ParameterListener&)>& call);
    void deliverValueChange();
    /** A set changes the saved form, told or not: on another thread it is
        listed for the message thread (OffThreadSavedChanges). */
    void noteValueStored (bool told);
    void deliverRangeChange();

    void stopFollowingReference();
    void updateReferencedParameter();
    /** Whether following p would make a loop back to this parameter. */
    bool referenceLeadsBackHere (Parameter* p);
    /** Serialises deliveries made without a message manager, made by the
        first of them. With one, only the message thread delivers, guarded
        against re-entry by the flags. */
    CriticalSection& getNotificationLock();

    /** The members few parameters use, made by the first that needs one, from
        any thread; the value path never reads them. */
    struct Extras;
    Extras* getExtrasIfMade() const noexcept     { return extras.load (std::memory_order_acquire); }
    Extras& getOrMakeExtras();
    /** Made only when makeThem: clearing a member of extras never made needs none. */
    Extras* getExtras (bool makeThem);
    /** read (extras), or what read returns by default while they are not made. */
    template <typename Read>
    auto readExtras (Read&& read) const;
    std::atomic<Extras*> extras { nullptr };

    /** Made by the first change from another thread. */
    std::atomic<PendingNotifications*> pendingNotifications { nullptr };
    PendingNotifications& getPendingNotifications();

    ONDREL_DECLARE_LAZY_WEAK_REFERENCEABLE (Parameter)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Parameter)
};

/** Clamps a var between two others, as jlimit does. A comparison only counts
    between vars of comparable kinds (numbers with numbers, texts with texts);
    otherwise it is false and the value passes unchanged. */
var jlimitVar (const var& lower, const var& upper, const var& value);

} // namespace juce
