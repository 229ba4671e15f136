#pragma once

namespace juce
{

class ControllableContainer;
class BaseItem;

/** The objects selected in the inspector, in the order they were selected.
    The main instance is the user interface's selection; edits on selections
    read it to find the equivalents of an edited object. Entries are weak:
    an object destroyed while selected simply drops out of every query. */
class InspectableSelectionManager
{
public:
    explicit InspectableSelectionManager (bool isMainSelectionManager = true);
    ~InspectableSelectionManager();

    /** The first main instance created and still alive; null otherwise. */
    static InspectableSelectionManager* mainSelectionManager;
    /** The instance in which objects were selected last; the first created until then. */
    static InspectableSelectionManager* activeSelectionManager;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void inspectablesSelectionChanged() {}
    };

    /** Cleared by the engine while it loads, so loads never change the selection. */
    bool enabled = true;

    void selectInspectable (Inspectable* i, bool clearFirst = true, bool notify = true);
    void selectInspectables (Array<Inspectable*> list, bool clearFirst = true, bool notify = true);
    void deselectInspectable (Inspectable* i, bool notify = true);
    void clearSelection (bool notify = true);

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

    Array<ControllableContainer*> getSelectedContainers() const;
    Array<BaseItem*> getSelectedBaseItems() const;
    BaseItem* getFirstSelectedBaseItem() const;

    void addSelectionListener (Listener* l)         { selectionListeners.add (l); }
    void removeSelectionListener (Listener* l)      { selectionListeners.remove (l); }

private:
    void select (Inspectable* i);
    void notifySelectionChanged();

    Array<WeakReference<Inspectable>> currentInspectables;
    SafeListenerList<Listener> selectionListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InspectableSelectionManager)
};

} // namespace juce
