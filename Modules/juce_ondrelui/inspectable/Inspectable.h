#pragma once

namespace juce
{

class InspectableEditor;
class InspectableSelectionManager;

/** The base of every object that can be selected, preselected and
    highlighted, linked to other inspectables so that they light up together,
    and shown in the Inspector through the editor it makes. Selection itself
    belongs to an InspectableSelectionManager. */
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

        /** After the selected flag changed. */
        virtual void inspectableEvent1 (Inspectable*) {}
        /** After the preselected flag changed. */
        virtual void inspectableEvent2 (Inspectable*) {}
        /** After the highlighted flag changed. */
        virtual void inspectableEvent3 (Inspectable*) {}

        /** Sent from the destructor once the derived parts are gone, so weak
            references to the object already read null. */
        virtual void onInspectableGone (Inspectable*) {}
    };

    Inspectable();
    ~Inspectable() override;

    virtual String getHelpID()                      { return helpID; }

    /** Through the selection manager; nothing for an object already selected. */
    virtual void select (bool addToSelection = false, bool notify = true);
    virtual void deselect (bool notify = true);

    /** The only setters of the flags; each tells the listeners and queues an event. */
    virtual void setSelected (bool value);
    void setPreselected (bool value);
    virtual void setHighlighted (bool value);

    virtual void highlightLinkedInspectables (bool value);
    virtual void addLinkedInspectable (WeakReference<Inspectable> other, bool setAlsoInOther = true);
    virtual void removeLinkedInspectable (WeakReference<Inspectable> other, bool setAlsoInOther = true);
    virtual void removeDeadLinkedInspectables();

    /** Null means the main selection manager, when there is one. */
    virtual void setSelectionManager (InspectableSelectionManager* manager);
    /** selectionManager, or the main one for an object made before it existed. */
    InspectableSelectionManager* getSelectionManagerToUse() const;
    virtual void onSelectionStateChanged (bool /*value*/) {}

    /** The editor the inspector shows; the caller owns it. */
    virtual InspectableEditor* createEditor (bool isRoot, Array<Inspectable*> inspectables = {});
    /** customEditorFunction when set, else createEditor; an empty list edits this object. */
    InspectableEditor* getEditor (bool isRoot, Array<Inspectable*> inspectables = {});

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

    // The flags first: they fill the padding after WarningTarget's last flag.
    bool isSelected = false;
    bool isSelectable = true;
    bool showInspectorOnSelect = true;
    bool hideInEditor = false;
    bool hideInRemoteControl = false;
    bool defaultHideInRemoteControl = false;
    bool isHighlighted = false;
    bool isPreselected = false;

    /** Set first thing when the object starts to be destroyed; listener removals are then ignored. */
    std::atomic<bool> isBeingDestroyed { false };

    bool highlightLinkedInspectablesOnSelect = true;
    bool saveCustomData = true;

    InspectableSelectionManager* selectionManager = nullptr;

    /** The inspectables that light up with this one. */
    Array<WeakReference<Inspectable>> getLinkedInspectables() const;

    /** Data a user or a script keeps on the object, saved with it; void when none. */
    var getCustomData() const;
    bool hasCustomData() const noexcept;
    void setCustomData (const var& data);
    /** A change that the object's saved form shows: the containers it is
        saved in make their saved texts again (ControllableContainer). */
    virtual void noteSavedFormChanged() noexcept {}
    /** Set on few objects: held on the heap once set. */
    LazyFunction<InspectableEditor* (bool isRoot, Array<Inspectable*>)> customEditorFunction;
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

    /** What few objects have, made when first set (from any thread). */
    struct Extras
    {
        var customData;
        Array<WeakReference<Inspectable>> linkedInspectables;
    };

    Extras* getExtrasIfMade() const noexcept     { return extras.load (std::memory_order_acquire); }
    Extras& getOrMakeExtras();
    std::atomic<Extras*> extras { nullptr };

    ONDREL_DECLARE_LAZY_WEAK_REFERENCEABLE (Inspectable)
    JUCE_DECLARE_NON_COPYABLE (Inspectable)
};

} // namespace juce
