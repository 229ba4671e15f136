#pragma once

#include <juce_ondrelui/dashboard/ui/DashboardControllableItemUI.h>

namespace juce
{

/** The view of a parameter item: the item's "Style" and the target's type
    choose the widget (sliders, labels, toggles, buttons, colour status,
    enum bars, the 2D pad); the item's colours, value display and range of
    its own apply to it. A change of style rebuilds the widget at once. */
class DashboardParameterItemUI : public DashboardControllableItemUI
{
public:
    explicit DashboardParameterItemUI (DashboardParameterItem* item);
    ~DashboardParameterItemUI() override = default;

    DashboardParameterItem* parameterItem = nullptr;

    ControllableUI* createTargetWidget() override;
    void applyStyleInternal() override;
    void itemParameterChanged (Controllable* c) override;
    void itemControllableStateChanged (Controllable* c) override;

    /** The widget for a parameter shown with the given style value; null when
        the table names none, and the target's default widget applies. */
    static ControllableUI* createStyledWidget (Parameter* p, int style, bool usesCustomRange, const File& toggleImage);

private:
    /** The target parameter's own settings of a target-parameter item. */
    bool isTargetOption (Controllable* c) const;
    void applyRange (ParameterUI& w, Parameter& p);
    void applyTargetOptions (ParameterUI& w);

    JUCE_DECLARE_NON_COPYABLE (DashboardParameterItemUI)
};

} // namespace juce
