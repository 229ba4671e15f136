#pragma once

#include <juce_ondrelui/dashboard/DashboardItem.h>

namespace juce
{

/** An item that shows another object of the project (its target). It holds
    the target weakly and keeps the target's absolute address (the ghost
    address) when the target goes, so that it binds again to whatever object
    appears at that address: while unbound it listens to the engine's
    structure changes (deletions undone, projects loaded out of order). */
class DashboardInspectableItem : public DashboardItem
{
public:
    explicit DashboardInspectableItem (Inspectable* initialTarget = nullptr);
    ~DashboardInspectableItem() override;

    struct InspectableItemEvent
    {
        enum Type { INSPECTABLE_CHANGED };
        InspectableItemEvent (Type t, Inspectable* i) : type (t), inspectable (i) {}
        Type type;
        WeakReference<Inspectable> inspectable;
    };

    WeakReference<Inspectable> inspectable;
    String ghostAddress;
    bool settingInspectable = false;
    QueuedNotifier<InspectableItemEvent> inspectableNotifier { 20 };

    TargetParameter* target = nullptr;

    /** Binds the target (null unbinds); the one way to change it. */
    virtual void setInspectable (Inspectable* i);
    virtual void setInspectableInternal (Inspectable*) {}
    virtual void updateGhostAddress() {}
    virtual void rebindFromGhostAddress() {}

    bool isBound() const        { return inspectable.get() != nullptr; }

    var getJSONData (bool includeNonOverriden = false) override;
    void loadItemData (var data) override;
    void prepareForRemoval() override;
    void onOwnParameterChangedInternal (Parameter* p) override;
    void childStructureChanged (ControllableContainer* cc) override;
    void onInspectableGone (Inspectable* i) override;

protected:
    void waitForGhostAddress (bool wait);
    /** The one way to change the ghost address: it is saved. */
    void setGhostAddress (const String& address);
    /** The controllable "Target" designates now, else its container. */
    Inspectable* getDesignatedTarget() const;

private:
    bool waitingForTarget = false;
    /** The bound object's address, compared only: the weak reference reads
        null by the time the object reports that it is gone. */
    const Inspectable* boundAddress = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardInspectableItem)
};

} // namespace juce
