#pragma once

namespace juce
{

/** The project's dashboards, saved under "dashboardManager" and emptied with
    the project. Dashboards and their items come with the dashboard work; until
    then it saves its own part like any container. */
class DashboardManager : public ControllableContainer
{
public:
    DashboardManager();
    ~DashboardManager() override;

    LUMIVAR_DECLARE_SINGLETON (DashboardManager)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DashboardManager)
};

} // namespace juce
