/*
 * Builds the panel over the parrot manager that already exists, without creating one, and adds a
 * row for each parrot in it.
 */
namespace juce
{

ParrotManagerUI::ParrotManagerUI()
    : BaseManagerShapeShifterUI<ParrotManager, Parrot, ParrotUI> (ParrotManager::panelName,
                                                                  ParrotManager::getInstanceWithoutCreating(), false)
{
    if (manager != nullptr)
        for (auto* p : manager->getItemsArray())
            addItemUI (p, false, true);
    // Laid out here, after the rows are in.
    resized();
}

ParrotManagerUI::~ParrotManagerUI() = default;

ShapeShifterContent* ParrotManagerUI::create (const String&)
{
    if (ParrotManager::getInstanceWithoutCreating() == nullptr)
        return nullptr;
    return new ParrotManagerUI();
}

} // namespace juce
