#pragma once

namespace juce
{

class ControllableContainer;
class BaseItem;

/** The objects selected in the inspector, in the order they were selected.
    The main instance is the user interface's selection; edits on selections
    read it to find the equivalents of an edited object. Entries are weak:
    an object destroyed while selected drops out with a notification. */
class InspectableSelectionManager : public Inspectable::InspectableListener
{
public:
    explicit InspectableSelectionManager (bool isMainSelectionManager = true);
    ~InspectableSelectionManager() override;

    /** The first main instance created and still alive; null otherwise. */
    static InspectableSelectionManager* mainSelectionManager;
    /** The instance in which objects were selected last; the main one once
        the active one is destroyed. */
    static InspectableSelectionManager* activeSelectionManager;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void inspectablesSelectionChanged() {}
    };

    struct SelectionEvent
    {
        enum Type { selectionChanged };
        SelectionEvent (Type t, InspectableSelectionManager* m) : type (t), selectionManager (m) {}
        Type type;
        InspectableSelectionManager* selectionManager;
    };

    using AsyncListener = QueuedNotifier<SelectionEvent, CriticalSection>::Listener;

    /** Cleared by the engine while it loads, so loads never change the selection. */
    bool enabled = true;

    void selectInspectable (Inspectable* i, bool clearFirst = true, bool notify = true);
    void selectInspectables (Array<Inspectable*> list, bool clearFirst = true, bool notify = true);
    void deselectInspectable (Inspectable* i, bool notify = true);
    void clearSelection (bool notify = true);
    /** Disabling empties the selection (with one notification). */
    void setEnabled (bool value);

    bool isEmpty() const                        { return getNumSelected() == 0; }
    int getNumSelected() const;
    bool isSelected (Inspectable* i) const;

    /** The live selected objects in selection order. */
    Array<Inspectable*> getSelectedInspectables() const;

    template <class T>
    Array<T*> getInspectablesAs() const
    {
        Array<T*> result;
        for (auto* i : getSelectedInspectables())
            if (auto* t = dynamic_cast<T*> (i))
                result.add (t);
        return result;
    }

    /** The first selected object as a T; null when it is gone or no T. */
    template <class T>
    T* getFirstSelectedAs() const
    {
        return currentInspectables.isEmpty() ? nullptr
                                             : dynamic_cast<T*> (currentInspectables.getFirst().get());
    }

    template <class T>
    T* getInspectableAs() const                 { return getFirstSelectedAs<T>(); }

    Array<ControllableContainer*> getSelectedContainers() const;
    Array<BaseItem*> getSelectedBaseItems() const;
    BaseItem* getFirstSelectedBaseItem() const;

    void addSelectionListener (Listener* l)                     { selectionListeners.add (l); }
    void removeSelectionListener (Listener* l)                  { selectionListeners.remove (l); }
    void addSelectionManagerListener (Listener* l)              { selectionListeners.add (l); }
    void removeSelectionManagerListener (Listener* l)           { selectionListeners.remove (l); }
    void addAsyncSelectionManagerListener (AsyncListener* l)    { selectionNotifier.addListener (l); }
    void removeAsyncSelectionManagerListener (AsyncListener* l) { selectionNotifier.removeListener (l); }

    void onInspectableGone (Inspectable* i) override;

private:
    /** One object into the list; no notification. */
    void addToSelection (Inspectable* i);
    void notifySelectionChanged();

    Array<WeakReference<Inspectable>> currentInspectables;
    SafeListenerList<Listener> selectionListeners;
    QueuedNotifier<SelectionEvent, CriticalSection> selectionNotifier { 100 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InspectableSelectionManager)
};

} // namespace juce
