#pragma once

#include <juce_ondrelui/warning/ui/WarningReporterItem.h>

namespace juce
{

/** The rows of the "Warnings" panel, one per object the reporter lists, in
    the order they were registered. A row whose object died stays until the
    next unregistration, which takes every such row with its own. */
class WarningReporterContainer : public Component,
                                 public WarningReporter::AsyncListener
{
public:
    WarningReporterContainer();
    ~WarningReporterContainer() override;

    static constexpr int rowHeight = 20;

    OwnedArray<WarningReporterItem> items;

    /** Nothing for a dead target or one that has a row already. */
    void addItem (WeakReference<WarningTarget> target);
    /** The row of the target, and every row whose target died. */
    void removeItem (WeakReference<WarningTarget> target);
    WarningReporterItem* getItemForTarget (WeakReference<WarningTarget> target) const;

    int getNumRows() const noexcept     { return items.size(); }

    void newMessage (const WarningReporter::WarningReporterEvent& e) override;
    void resized() override;

private:
    /** The reporter it subscribed to, to leave only that one. */
    WarningReporter* reporter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningReporterContainer)
};

} // namespace juce
