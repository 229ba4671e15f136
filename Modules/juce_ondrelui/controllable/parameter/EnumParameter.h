#pragma once

namespace juce
{

/** The choice kind of parameter: an ordered list of options, each a key (the
    text the user sees and the file saves) and a data value (what the program
    works with). The stored value is the chosen key; getValue gives its data.

    Keys need not be unique: every lookup by key takes the first option with
    that key. Options can change at any time; each change is announced to the
    enum listeners at once and as a queued event.

    Snapshots of the choice (undo steps, saved files) must hold the key, from
    getValueKey, never the data from getValue. */
class EnumParameter : public Parameter
{
public:
    EnumParameter (const String& niceName, const String& description, bool enabled = true);
    ~EnumParameter() override;

    struct EnumValue
    {
        EnumValue (const String& k, var d) : key (k), data (d) {}

        String key;
        var data;

        JUCE_LEAK_DETECTOR (EnumValue)
    };

    class EnumParameterListener
    {
    public:
        virtual ~EnumParameterListener() = default;
        virtual void onEnumOptionAdded (EnumParameter*, const String& key) = 0;
        virtual void onEnumOptionUpdated (EnumParameter*, int index, const String& oldKey, const String& newKey) = 0;
        virtual void onEnumOptionRemoved (EnumParameter*, const String& key) = 0;
    };

    struct EnumParameterEvent
    {
        enum Type { ENUM_OPTION_ADDED, ENUM_OPTION_UPDATED, ENUM_OPTION_REMOVED };

        EnumParameterEvent (Type t, EnumParameter* p) : type (t), parameter (p) {}

        Type type;
        EnumParameter* parameter;
    };

    using AsyncEnumListener = QueuedNotifier<EnumParameterEvent, CriticalSection>::Listener;

    //==============================================================================
    /** Appends an option. The first option of an empty enum, added with
        selectIfFirst, becomes the default and (silently) the value. */
    EnumParameter* addOption (const String& key, var data, bool selectIfFirst = true);

    /** Removes the first option with that key. Announced even when no option
        has it; when it was the chosen key the value falls back to the default. */
    void removeOption (const String& key);

    /** Replaces the option at index, or appends it (filling a gap with "#n"
        options) when index is at or past the end. The value is left alone. */
    void updateOption (int index, const String& key, var data);

    /** Makes the options equal to the list: unchanged ones stay silently,
        changed ones are replaced in place, extra ones appended or removed. */
    void setOptions (const Array<EnumValue>& newOptions);
    void clearOptions();

    StringArray getAllKeys();
    int getNumOptions();
    int getIndexForKey (const String& key);

    /** Still owned by the parameter: valid until the option is replaced or removed. */
    EnumValue* getEntryForKey (const String& key);

    //==============================================================================
    /** The stored key, whether or not an option still has it. */
    String getValueKey();

    /** The data of the option whose key is the value; void when there is none. */
    var getValueData();
    String getValueDataAsString()       { return getValueData().toString(); }

    /** The chosen option's data as one of the caller's enumerations; 0 when the value is no key. */
    template <typename EnumType>
    EnumType getValueDataAsEnum()       { return static_cast<EnumType> ((int) getValueData()); }

    bool setValueWithKey (const String& key);
    bool setValueWithData (var data);
    bool setValueWithIndex (int index);

    /** Steps to the next option; with loop the last wraps to the first. A
        value that is no key steps to the first option. */
    void setNext (bool loop = true, bool addToUndo = false);

    /** Steps to the previous option; with loop the first wraps to the last. */
    void setPrevious (bool loop = true);

    //==============================================================================
    String getTypeString() const override       { return "Enum"; }
    void initScriptObject (DynamicObject& d) override;
    var getRangeVar() override;
    var getValue() override;
    void storeValue (var v) override;
    bool valuesAreEqual (var a, var b) override;

    var getJSONDataInternal() override;
    void loadJSONDataInternal (var data) override;
    void applyDefinition (var definition) override;

    /** The remote-control view: the chosen key, and every key as the allowed values. */
    var getOSCQueryValue() override;
    var getOSCQueryRange() override;

    //==============================================================================
    void addEnumParameterListener (EnumParameterListener* l)               { enumListeners.add (l); }
    void removeEnumParameterListener (EnumParameterListener* l)            { enumListeners.remove (l); }
    void addAsyncEnumParameterListener (AsyncEnumListener* l)              { enumListeners.addAsync (l); }
    void addAsyncCoalescedEnumParameterListener (AsyncEnumListener* l)     { enumListeners.addAsyncCoalesced (l); }
    void removeAsyncEnumParameterListener (AsyncEnumListener* l)           { enumListeners.removeAsync (l); }

protected:
    OwnedArray<EnumValue> options;
    CriticalSection optionsLock;
    ListenerPair<EnumParameterListener, EnumParameterEvent> enumListeners { isBeingDestroyed, 5 };

private:
    /** What follows the removal of an option, also when no option had the key. */
    void announceRemoval (const String& key);

    /** Rebuilds the value hint and the lookup copy; called with optionsLock held. */
    void optionsChanged();

    void postEnumEvent (EnumParameterEvent::Type t);
    void callEnumListeners (const std::function<void (EnumParameterListener&)>& f);

    /** A copy of the keys and data for the value's own reads. storeValue runs
        under the value lock and getValue may run on any thread: both read this
        copy under a lock that is never held while waiting for another, so they
        never wait for optionsLock, whose holders call setValue. */
    struct KeyAndData { String key; var data; };
    Array<KeyAndData> lookup;
    SpinLock lookupLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnumParameter)
};

} // namespace juce
