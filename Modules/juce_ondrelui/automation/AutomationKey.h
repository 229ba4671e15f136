#pragma once

namespace juce
{

/** One key of an automation curve: a position, a value, and the easing that
    shapes the segment from this key to the next one. The automation links the
    keys (nextKey) and keeps them in position order. */
class AutomationKey : public BaseItem,
                      public Inspectable::InspectableListener
{
public:
    AutomationKey (const float& position = 0.0f, const float& value = 0.0f);
    ~AutomationKey() override;

    /** The "Easing Type" a new key starts with, as its option data; the global
        "Default Easing" setting writes it. */
    static std::atomic<int> defaultEasingType;

    FloatParameter* position;
    FloatParameter* value;
    EnumParameter* easingType;

    /** Owned; a child container named "easing". Null for an unknown type. */
    std::unique_ptr<Easing> easing;

    /** The following key of the automation, not owned; null for the last key. */
    AutomationKey* nextKey = nullptr;

    /** The lock of the key list that evaluates this key; set by the automation
        when it creates or adopts the key. */
    const CriticalSection* listLock = nullptr;

    //==============================================================================
    /** Replaces the easing with one of that type; the same type keeps the
        current easing and its settings. Done under the curve's list lock, so
        an evaluation never meets a deleted easing. */
    void setEasing (int type);
    /** Tells the easing where its segment lies now. */
    void updateEasing();
    void setValueRange (float min, float max, bool proportional);
    void setPositionAndValue (Point<float> p);

    /** Links the key to its follower (or to none), listening to its position and value. */
    void setNextKey (AutomationKey* next);

    //==============================================================================
    void onListenedParameterChanged (Parameter* p) override;
    void storeViewUIPosition() override;
    void setViewUIPosition (Point<float> p) override;
    Point<float> getViewUIPosition() override;
    void addViewUIPositionUndoAction (Array<UndoableAction*>& actions) override;
    void onOwnParameterChangedInternal (Parameter* p) override;
    void onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable* c) override;
    String getTypeString() const override   { return "Key"; }

    void onInspectableGone (Inspectable* i) override;

    //==============================================================================
    struct AutomationKeyEvent
    {
        enum Type { KEY_UPDATED, SELECTION_UPDATED };

        AutomationKeyEvent (Type t, AutomationKey* k) : type (t), key (k) {}
        AutomationKey* getKey() const   { return dynamic_cast<AutomationKey*> (key.get()); }

        Type type;
        WeakReference<ControllableContainer> key;
    };

    using AsyncKeyListener = QueuedNotifier<AutomationKeyEvent, CriticalSection>::Listener;
    QueuedNotifier<AutomationKeyEvent, CriticalSection> keyNotifier { 8 };

private:
    /** The lock of the list this key is in, or a lock of its own while it is in none. */
    const CriticalSection& getListLock();
    void stopListeningToNextKey();

    Inspectable* nextKeyInspectable = nullptr;
    CriticalSection ownLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutomationKey)
};

} // namespace juce
