#pragma once

namespace juce
{

class InspectableEditor;

/** The base of every object that can be selected and shown in the inspector.
    Selection itself belongs to the selection manager, which comes with the
    inspector; this holds the flags the object model reads and writes. */
class Inspectable : public WarningTarget
{
public:
    struct InspectableEvent
    {
        enum Type { selectionChanged, preselectionChanged, highlightChanged };

        InspectableEvent (Type t, Inspectable* i) : type (t), inspectable (i) {}

        Type type;
        Inspectable* inspectable;
    };

    using AsyncInspectableListener = QueuedNotifier<InspectableEvent, CriticalSection>::Listener;

    class InspectableListener
    {
    public:
        virtual ~InspectableListener() = default;

        /** Sent from the destructor once the derived parts are gone, so weak
            references to the object already read null. */
        virtual void onInspectableGone (Inspectable*) {}
    };

    Inspectable();
    ~Inspectable() override;

    /** The editor the inspector shows; the caller owns it. */
    virtual InspectableEditor* createEditor (bool isRoot, Array<Inspectable*> inspectables = {});

    void addInspectableListener (InspectableListener* listener)               { getInspectableListeners().add (listener); }
    void addAsyncInspectableListener (AsyncInspectableListener* listener)     { getInspectableListeners().addAsync (listener); }

    void removeInspectableListener (InspectableListener* listener)
    {
        if (auto* l = inspectableListeners.load (std::memory_order_acquire))
            l->remove (listener);
    }

    void removeAsyncInspectableListener (AsyncInspectableListener* listener)
    {
        if (auto* l = inspectableListeners.load (std::memory_order_acquire))
            l->removeAsync (listener);
    }

    bool isSelected = false;
    bool isSelectable = true;
    bool hideInEditor = false;
    bool hideInRemoteControl = false;
    bool defaultHideInRemoteControl = false;

    /** Set first thing when the object starts to be destroyed; listener removals are then ignored. */
    std::atomic<bool> isBeingDestroyed { false };

    var customData;
    bool saveCustomData = true;
    String helpID;

protected:
    /** The synchronous listeners now listening. */
    int getNumInspectableListeners() const
    {
        auto* l = inspectableListeners.load (std::memory_order_acquire);
        return l != nullptr ? l->size() : 0;
    }

private:
    using InspectableListeners = ListenerPair<InspectableListener, InspectableEvent>;

    /** Made by the first listener, from any thread: most objects never get one. */
    InspectableListeners& getInspectableListeners();
    std::atomic<InspectableListeners*> inspectableListeners { nullptr };

    JUCE_DECLARE_WEAK_REFERENCEABLE (Inspectable)
    JUCE_DECLARE_NON_COPYABLE (Inspectable)
};

} // namespace juce
