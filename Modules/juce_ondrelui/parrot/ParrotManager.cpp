namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (ParrotManager)

ParrotManager::ParrotManager() : ControllableContainer ("Parrots")
{
}

ParrotManager::~ParrotManager() = default;

} // namespace juce
