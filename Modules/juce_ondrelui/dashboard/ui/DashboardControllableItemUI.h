#pragma once

#include <juce_ondrelui/dashboard/ui/DashboardInspectableItemUI.h>

namespace juce
{

/** The base view of the items that show one controllable: it makes the
    target's widget, fills itself with it, gives it the item's look and
    switches it between edit mode (the press moves the item, the tooltip
    names the target) and use mode (the widget works). */
class DashboardControllableItemUI : public DashboardInspectableItemUI,
                                    public QueuedNotifier<DashboardControllableItem::DashboardControllableItemEvent>::Listener
{
public:
    explicit DashboardControllableItemUI (DashboardControllableItem* item);
    ~DashboardControllableItemUI() override;

    /** Not owned, as for every item view. */
    DashboardControllableItem* controllableItem = nullptr;
    std::unique_ptr<ControllableUI> targetWidget;

    /** The widget for the live target: here its own default widget. */
    virtual ControllableUI* createTargetWidget();
    /** Makes the widget anew (none while the target is missing), then styles it. */
    virtual void rebuildTargetWidget();
    /** Gives the widget the item's look, in a fixed order, then the kind's own. */
    virtual void applyStyle();
    virtual void applyStyleInternal() {}

    /** The item exists and its target is bound and alive. */
    bool isTargetAlive() const;

    void itemParameterChanged (Controllable* c) override;
    void itemControllableStateChanged (Controllable* c) override;
    void layoutContent() override;
    void applyEditModeInternal (bool editMode) override;
    void onTargetChanged() override;

    void newMessage (const DashboardControllableItem::DashboardControllableItemEvent& e) override;
    using DashboardInspectableItemUI::newMessage;

protected:
    /** The look settings whose value or enabled state restyles the widget. */
    bool isStyleSetting (Controllable* c, bool includeReadOnly) const;

private:
    static void setChildTooltips (Component& widget, const String& text);

    JUCE_DECLARE_NON_COPYABLE (DashboardControllableItemUI)
};

} // namespace juce
