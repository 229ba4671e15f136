#include "juce_ondrelui.h"

#include "warning/WarningReporter.cpp"
#include "warning/ui/WarningTargetUI.cpp"
#include "warning/ui/WarningReporterItem.cpp"
#include "warning/ui/WarningReporterContainer.cpp"
#include "warning/ui/WarningReporterPanel.cpp"
