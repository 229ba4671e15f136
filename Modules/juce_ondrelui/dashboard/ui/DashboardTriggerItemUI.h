#pragma once

#include <juce_ondrelui/dashboard/ui/DashboardControllableItemUI.h>

namespace juce
{

/** The view of a trigger item (a dashboard link is one): the trigger's own
    button, or a picture button of the item's "Custom Image". */
class DashboardTriggerItemUI : public DashboardControllableItemUI
{
public:
    explicit DashboardTriggerItemUI (DashboardTriggerItem* item);
    ~DashboardTriggerItemUI() override = default;

    DashboardTriggerItem* triggerItem = nullptr;

    ControllableUI* createTargetWidget() override;
    void applyStyleInternal() override;
    void itemParameterChanged (Controllable* c) override;
    void applyEditModeInternal (bool editMode) override;

private:
    JUCE_DECLARE_NON_COPYABLE (DashboardTriggerItemUI)
};

} // namespace juce
