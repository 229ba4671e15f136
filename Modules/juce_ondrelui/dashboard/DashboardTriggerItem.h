#pragma once

#include <juce_ondrelui/dashboard/DashboardControllableItem.h>

namespace juce
{

/** A button for a trigger; every firing, on whatever thread, goes to web
    clients as target feedback. The trigger is held weakly: it may die at any
    time, and the item never touches a dead one. */
class DashboardTriggerItem : public DashboardControllableItem
{
public:
    explicit DashboardTriggerItem (Trigger* t = nullptr);
    ~DashboardTriggerItem() override;

    WeakReference<Trigger> trigger;

    ColorParameter* bgColor = nullptr;
    FileParameter* customImage = nullptr;
    BoolParameter* keepSaturation = nullptr;

    String getTypeString() const override       { return "DashboardTriggerItem"; }
    var getServerData() override;
    DashboardItemUI* createUI() override;
    void setInspectableInternal (Inspectable* i) override;

    /** The "targetFeedback" of a firing of the bound trigger, on the firing thread. */
    void sendTriggerFeedback (Trigger* t);

private:
    /** Hears the bound trigger alone: the container's own trigger handling
        (which walks the item's parents) stays out of other threads' firings. */
    struct TargetTriggerListener : public Trigger::TriggerListener
    {
        explicit TargetTriggerListener (DashboardTriggerItem& o) : owner (o) {}
        void onTriggerFired (Trigger* t) override   { owner.sendTriggerFeedback (t); }
        DashboardTriggerItem& owner;
    };

    TargetTriggerListener targetTriggerListener { *this };

    void listenToTrigger (Trigger* t);

public:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardTriggerItem)
};

} // namespace juce
