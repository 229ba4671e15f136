/*
 * Puts an on/off toggle in the header of a container box and ties the box's fold to it. The
 * constructor makes the toggle if the first container can be disabled, the header layout takes a
 * square for it before the base class places the rest, and feedback from the enabled parameter
 * folds or unfolds the box.
 */
namespace juce
{

namespace
{
    Array<ControllableContainer*> enablingAsContainers (const Array<EnablingControllableContainer*>& list)
    {
        Array<ControllableContainer*> result;
        for (auto* c : list)
            result.add (c);
        return result;
    }
}

EnablingControllableContainerEditor::EnablingControllableContainerEditor (Array<EnablingControllableContainer*> list, bool root, bool buildAtCreation)
    : GenericControllableContainerEditor (enablingAsContainers (list), root, buildAtCreation),
      enablingContainers (list),
      enablingContainer (list.isEmpty() ? nullptr : list.getFirst())
{
    if (enablingContainer != nullptr && enablingContainer->canBeDisabled && enablingContainer->enabled != nullptr)
    {
        auto* assets = AssetManager::getInstance();
        enabledUI = std::make_unique<BoolToggleUI> (Array<BoolParameter*> { enablingContainer->enabled },
                                                    assets != nullptr ? assets->powerImage : Image());
        addAndMakeVisible (enabledUI.get());
        // Any layout run by the base constructor reached the base resizedHeader, since overrides
        // are not active there, so the toggle gets its bounds only here.
        resized();
    }
}

EnablingControllableContainerEditor::~EnablingControllableContainerEditor()
{
    enabledUI.reset();
}

void EnablingControllableContainerEditor::resizedHeader (Rectangle<int>& header)
{
    if (container == nullptr)
        return;

    if (enablingContainer != nullptr && enablingContainer->canBeDisabled && enabledUI != nullptr)
    {
        // A 200 x 24 header gives the toggle 20 x 20 px, inset by 2, and leaves 176 px for the
        // base class.
        const int t = jmin (header.getHeight(), header.getWidth());
        auto square = header.removeFromLeft (t);
        enabledUI->setBounds (square.getX() + 2, square.getY() + 2, jmax (0, t - 4), jmax (0, header.getHeight() - 4));
    }

    GenericControllableContainerEditor::resizedHeader (header);
}

void EnablingControllableContainerEditor::onControllableFeedback (Controllable* c)
{
    if (enablingContainer != nullptr && c != nullptr && c == enablingContainer->enabled)
        setCollapsed (! enablingContainer->enabled->boolValue(), true, true, false);
}

} // namespace juce
