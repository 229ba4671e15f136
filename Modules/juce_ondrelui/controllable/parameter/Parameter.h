#pragma once

namespace juce
{

/** The controllable that holds a value: a var with a default, an optional
    range and a control mode.

    Any thread may set the value. Listeners of a change made on the message
    thread are called at once; changes made on other threads are coalesced and
    the newest value is delivered on the message thread, so the last value set
    always reaches the listeners. */
class Parameter : public Controllable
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
    var editStartValue;
    bool editStartValueStored = false;

    /** Guards value, defaultValue and both bounds; held only to copy, compare and store. */
    SpinLock valueLock;

    bool rangeSupported = false;
    bool editorRebuildsOnRange = true;
    var minimumValue;
    var maximumValue;

    bool controlModeLocked = false;
    ControlMode controlMode = MANUAL;
    bool alwaysNotify = false;
    String expressionText;
    bool automationAvailable = false;

    HashMap<var, StatusColour> colorStatusMap;

    /** Set away from the default, forced, loaded or defined: the value is saved. */
    std::atomic<bool> valueOverridden { false };
    bool alwaysSaveValue = false;

    //==============================================================================
    void setEnabled (bool value, bool silentSet = false, bool force = false) override;

    bool hasDataToSave() override;
    var getJSONDataInternal() override;
    void loadJSONDataInternal (var data) override;
    void applyDefinition (var definition) override;

    bool setAttributeInternal (const String& name, var value) override;
    var getAttributeInternal (const String& name) override;
    StringArray getValidAttributes() const override;

    String getScriptTargetString() override;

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
    virtual bool valuesAreEqual (var a, var b);

    float floatValue()      { return (float) (double) getValue(); }
    double doubleValue()    { return (double) getValue(); }
    int intValue()          { return (int) getValue(); }
    bool boolValue()        { return (bool) getValue(); }
    virtual String stringValue();

    var getNormalizedValue();
    void setNormalizedValue (var normalized);

    /** Only the manual behaviour exists yet: the other modes are recorded,
        saved and announced, and their sources come with scripting, reference
        targets and automations. */
    void setControlMode (ControlMode mode);
    void setControlExpression (const String& text);

    void notifyValueChanged();
    void notifyRangeChanged();

    //==============================================================================
    void addParameterListener (ParameterListener* l);
    void removeParameterListener (ParameterListener* l);
    void addAsyncParameterListener (AsyncListener* l);
    void addAsyncCoalescedParameterListener (AsyncListener* l);
    void removeAsyncParameterListener (AsyncListener* l);

protected:
    ListenerList<ParameterListener> parameterListeners;
    QueuedNotifier<ParameterEvent, CriticalSection> parameterNotifier { 100 };

    void postParameterEvent (ParameterEvent::Type t, var v = var());

private:
    /** Collects changes made on other threads into one delivery on the message thread. */
    struct PendingNotifications : public AsyncUpdater
    {
        explicit PendingNotifications (Parameter& p) : owner (p) {}
        void handleAsyncUpdate() override;

        Parameter& owner;
        std::atomic<bool> value { false }, range { false };
    };

    void deliverValueChange();
    void deliverRangeChange();

    /** Serialises deliveries made without a message manager. With one, only
        the message thread delivers, guarded against re-entry by the flags. */
    CriticalSection notificationLock;
    bool isNotifyingValue = false;
    bool valueChangedWhileNotifying = false;
    PendingNotifications pendingNotifications { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (Parameter)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Parameter)
};

/** Clamps a var between two others, as jlimit does. A comparison only counts
    between vars of comparable kinds (numbers with numbers, texts with texts);
    otherwise it is false and the value passes unchanged. */
var jlimitVar (const var& lower, const var& upper, const var& value);

} // namespace juce
