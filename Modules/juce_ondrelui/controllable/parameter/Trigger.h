#pragma once

namespace juce
{

/** A controllable without a value: an action that fires. Listeners hear a
    firing at once on the firing thread; a queued event reaches the message
    thread's listeners. */
class Trigger : public Controllable
{
public:
    Trigger (const String& niceName, const String& description, bool enabled = true);
    ~Trigger() override;

    class TriggerListener
    {
    public:
        virtual ~TriggerListener() = default;
        virtual void onTriggerFired (Trigger*) = 0;
    };

    struct TriggerEvent
    {
        enum Type { TRIGGER_FIRED };

        TriggerEvent (Type t, Trigger* trig) : type (t), trigger (trig) {}

        Type type;
        Trigger* trigger;
    };

    using AsyncListener = QueuedNotifier<TriggerEvent, CriticalSection>::Listener;

    /** Fires unless disabled or already firing; with onSelection the equivalent
        triggers of the other selected objects fire too. */
    virtual void trigger (bool onSelection = false);

    String getTypeString() const override   { return "Trigger"; }
    void initScriptObject (DynamicObject& d) override;

    void addTriggerListener (TriggerListener* l)               { triggerListeners.add (l); }
    void removeTriggerListener (TriggerListener* l)            { triggerListeners.remove (l); }
    void addAsyncTriggerListener (AsyncListener* l)            { triggerListeners.addAsync (l); }
    void addAsyncCoalescedTriggerListener (AsyncListener* l)   { triggerListeners.addAsyncCoalesced (l); }
    void removeAsyncTriggerListener (AsyncListener* l)         { triggerListeners.removeAsync (l); }

protected:
    /** Guards against a listener firing the same trigger again. */
    std::atomic<bool> isTriggering { false };

    ListenerPair<TriggerListener, TriggerEvent> triggerListeners { isBeingDestroyed, 5 };

private:
    ONDREL_DECLARE_LAZY_WEAK_REFERENCEABLE (Trigger)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Trigger)
};

} // namespace juce
