/*
 * Keeps the viewport as large as the panel and the container as tall as its rows.
 */
#include <juce_ondrelui/warning/ui/WarningReporterPanel.h>

namespace juce
{

WarningReporterPanel::WarningReporterPanel (const String& name)
    : ShapeShifterContentComponent (name)
{
    helpID = "Warnings";
    viewport.setViewedComponent (&container, false);
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);
}

WarningReporterPanel::~WarningReporterPanel()
{
    // The container is declared after the viewport and so destroyed first: the viewport must let
    // go of it before.
    viewport.setViewedComponent (nullptr, false);
}

void WarningReporterPanel::resized()
{
    viewport.setBounds (getLocalBounds());
    container.setBounds (0, 0, getWidth(), WarningReporterContainer::rowHeight * container.getNumRows());
}

} // namespace juce
