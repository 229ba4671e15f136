#pragma once

#include <juce_ondrelui/dashboard/DashboardInspectableItem.h>

namespace juce
{

/** A whole container on a dashboard: natively its inspector editor, for web
    clients the tree of its visible controls with their values, and every
    later change inside it as feedback. */
class DashboardCCItem : public DashboardInspectableItem
{
public:
    explicit DashboardCCItem (ControllableContainer* cc = nullptr);
    ~DashboardCCItem() override;

    WeakReference<ControllableContainer> container;

    String getTypeString() const override       { return "DashboardCCItem"; }
    var getServerData() override;
    DashboardItemUI* createUI() override;
    var getJSONData (bool includeNonOverriden = false) override;
    void loadItemData (var data) override;

    void setInspectableInternal (Inspectable* i) override;
    void updateGhostAddress() override;
    void rebindFromGhostAddress() override;
    /** The ghost follows a rename of the container or of one above it. */
    void containerControlAddressChanged (ControllableContainer* cc) override;
    void onDescendantControllableChangedInternal (ControllableContainer* cc, Controllable* c) override;

    /** A container and, recursively, everything in it not hidden from remote control. */
    virtual var getContainerServerData (ControllableContainer* cc);
    virtual var getControllableServerData (Controllable* c);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardCCItem)
};

} // namespace juce
