#pragma once

#include <juce_ondrelui/dashboard/DashboardManager.h>
#include <juce_ondrelui/manager/ui/BaseItemUI.h>

namespace juce
{

/** One dashboard's row in the strip of the "Dashboard" panel, 100 by 20: in
    "Tabs Selected BG Color" while the panel shows its dashboard, else grey. */
class DashboardUI : public BaseItemUI<Dashboard>,
                    public QueuedNotifier<Dashboard::DashboardEvent>::Listener
{
public:
    explicit DashboardUI (Dashboard* dashboard);
    ~DashboardUI() override;

    /** The colour of the row for its dashboard's state now. */
    Colour getRowColour() const;

    /** Always 100 by 20: the strip lays rows out at their own width. */
    void updateSizeFromItem() override          { this->setSize (100, 20); }
    void paint (Graphics& g) override;

    void newMessage (const Dashboard::DashboardEvent& e) override;
    using BaseItemUI<Dashboard>::newMessage;
    void messagesDropped() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardUI)
};

} // namespace juce
