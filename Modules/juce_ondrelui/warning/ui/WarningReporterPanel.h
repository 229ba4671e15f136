#pragma once

#include <juce_ondrelui/warning/ui/WarningReporterContainer.h>

namespace juce
{

/** The "Warnings" panel: every object that has warnings now, one row each,
    scrolled when they do not fit. */
class WarningReporterPanel : public ShapeShifterContentComponent
{
public:
    explicit WarningReporterPanel (const String& name);
    ~WarningReporterPanel() override;

    Viewport viewport;
    WarningReporterContainer container;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningReporterPanel)
};

} // namespace juce
