namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (DashboardManager)

DashboardManager::DashboardManager() : ControllableContainer ("Dashboard Manager")
{
}

DashboardManager::~DashboardManager() = default;

} // namespace juce
