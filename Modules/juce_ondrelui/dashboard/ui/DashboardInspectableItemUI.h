#pragma once

#include <juce_ondrelui/dashboard/ui/DashboardItemUI.h>

namespace juce
{

/** The base view of every item that shows another object (its target). It
    follows the item's binding through its queued events, and while the target
    is missing it marks the view with the address the item waits for. */
class DashboardInspectableItemUI : public DashboardItemUI,
                                   public QueuedNotifier<DashboardInspectableItem::InspectableItemEvent>::Listener
{
public:
    explicit DashboardInspectableItemUI (DashboardInspectableItem* item);
    ~DashboardInspectableItemUI() override;

    /** Not owned: the canvas deletes the view before its item. */
    DashboardInspectableItem* inspectableItem = nullptr;

    /** The item bound another target, or none. */
    virtual void onTargetChanged() {}

    /** No item, or an item whose target is unbound or gone. */
    bool isTargetMissing() const;

    /** The warning's text colour; the veil is white at this alpha. */
    static Colour missingTextColour()           { return Colour ((uint8) 180, (uint8) 50, (uint8) 33); }
    static constexpr float missingVeilAlpha = 0.1f;
    static constexpr float missingFontHeight = 14.0f;

    void paint (Graphics& g) override;

    void newMessage (const DashboardInspectableItem::InspectableItemEvent& e) override;
    using DashboardItemUI::newMessage;

private:
    JUCE_DECLARE_NON_COPYABLE (DashboardInspectableItemUI)
};

} // namespace juce
