#pragma once

#include <juce_ondrelui/dashboard/DashboardInspectableItem.h>

namespace juce
{

/** An item showing one controllable, with the look the user gives it (label,
    texts, border, read-only). It listens to the controllable, follows its
    address and finds it again by its ghost address. The kinds bind it. */
class DashboardControllableItem : public DashboardInspectableItem
{
public:
    explicit DashboardControllableItem (Controllable* c = nullptr);
    ~DashboardControllableItem() override;

    struct DashboardControllableItemEvent
    {
        enum Type { TARGET_ADDRESS_CHANGED };
        DashboardControllableItemEvent (Type t, DashboardControllableItem* i) : type (t), item (i) {}
        Type type;
        WeakReference<Inspectable> item;
    };

    WeakReference<Controllable> controllable;
    QueuedNotifier<DashboardControllableItemEvent> controllableNotifier { 5 };

    BoolParameter* showLabel = nullptr;
    StringParameter* customText = nullptr;
    ColorParameter* textColor = nullptr;
    IntParameter* textSize = nullptr;
    ColorParameter* borderColor = nullptr;
    FloatParameter* borderWidth = nullptr;
    BoolParameter* opaqueBackground = nullptr;
    StringParameter* customDescription = nullptr;
    BoolParameter* readOnly = nullptr;

    String getTypeString() const override       { return "DashboardControllableItem"; }
    var getServerData() override;
    var getJSONData (bool includeNonOverriden = false) override;
    void loadJSONData (var data, bool createIfMissing = false) override;

    void setInspectableInternal (Inspectable* i) override;
    void updateGhostAddress() override;
    void rebindFromGhostAddress() override;

    /** The "uiFeedback" object with "targetType", the bound controllable's type. */
    var getFeedbackData (Parameter* p) override;

    // The target is not a child: none of the container's handling of its
    // members applies to it.
    void controllableStateChanged (Controllable* c) override;
    void controllableNameChanged (Controllable* c) override;
    void controllableRemoveRequested (Controllable* c, bool addToUndo) override;
    void controllableControlAddressChanged (Controllable* c) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardControllableItem)
};

} // namespace juce
