#pragma once

namespace juce
{

/** The container editor with the container's "enabled" toggle at the left of
    the header; a nested box collapses while its container is disabled. */
class EnablingControllableContainerEditor : public GenericControllableContainerEditor
{
public:
    EnablingControllableContainerEditor (Array<EnablingControllableContainer*> containers, bool isRoot, bool buildAtCreation = true);
    ~EnablingControllableContainerEditor() override;

    Array<EnablingControllableContainer*> enablingContainers;
    EnablingControllableContainer* enablingContainer;
    std::unique_ptr<BoolToggleUI> enabledUI;

    void resizedHeader (Rectangle<int>& header) override;
    void onControllableFeedback (Controllable* c) override;

private:
    JUCE_DECLARE_NON_COPYABLE (EnablingControllableContainerEditor)
};

} // namespace juce
