#include "juce_ondrelui.h"

#include "warning/WarningReporter.cpp"
