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

    /** An ancestor is hidden from remote control: the row's eye dims. Passed on below. */
    void setParentsHidden (bool value);
    /** After this object's own flag changed: every sub-node follows it. */
    void updateChildrenHidden();

    /** The object's control address from the root; empty once the object is gone. */
    String getControlAddress() const;
    /** The address scripts use: "root" and the control address, "/" turned into ".". */
    String getScriptControlAddress() const;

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
