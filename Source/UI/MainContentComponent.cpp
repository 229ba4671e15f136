#include "MainContentComponent.h"
#include "ListPanels.h"

void MainContentComponent::setupPanelsAndCommands()
{
    if (auto* factory = juce::ShapeShifterFactory::getInstance())
        ListPanels::registerAll (*factory);

    OndrelMainContentComponent::setupPanelsAndCommands();
}
