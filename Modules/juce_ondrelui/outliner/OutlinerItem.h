#pragma once

namespace juce
{

/** One node of the outliner: a container or a controllable. It follows the
    object's selection (selecting its row, opening its parents) and a
    container's name. */
class OutlinerItem : public TreeViewItem,
                     public InspectableContent,
                     public ControllableContainerListener
{
public:
    OutlinerItem (WeakReference<ControllableContainer> container, bool parentsHidden, bool isFiltered);
    OutlinerItem (WeakReference<Controllable> controllable, bool parentsHidden, bool isFiltered);
    ~OutlinerItem() override;

    const bool isContainer;
    String itemName;
    bool parentsHidden;
    bool isFiltered;
    WeakReference<ControllableContainer> container;
    WeakReference<Controllable> controllable;

    bool mightContainSubItems() override            { return isContainer; }
    String getUniqueName() const override;
    std::unique_ptr<Component> createItemComponent() override;

    /** Selection may change on any thread: the tree is only touched on the message thread. */
    void inspectableEvent1 (Inspectable*) override;
    void containerNiceNameChanged (ControllableContainer*) override;

    /** The tree selection and openness follow the object's selected flag. */
    void followSelection();

    void addItemListener (OutlinerItemListener* l)      { itemListeners.add (l); }
    void removeItemListener (OutlinerItemListener* l)   { itemListeners.remove (l); }

private:
    ListenerList<OutlinerItemListener, Array<OutlinerItemListener*, CriticalSection>> itemListeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OutlinerItem)
    JUCE_DECLARE_NON_COPYABLE (OutlinerItem)
};

} // namespace juce
