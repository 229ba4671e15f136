namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (ShapeShifterManager)

ShapeShifterManager::ShapeShifterManager() = default;
ShapeShifterManager::~ShapeShifterManager() = default;

var ShapeShifterManager::getCurrentLayout() const
{
    return currentLayout;
}

void ShapeShifterManager::loadLayout (const var& layout)
{
    currentLayout = layout;
}

void ShapeShifterManager::clearAllPanels()
{
    currentLayout = var();
}

} // namespace juce
