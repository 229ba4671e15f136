#include "juce_ondrelui.h"

#include "warning/WarningReporter.cpp"
#include "warning/ui/WarningTargetUI.cpp"
