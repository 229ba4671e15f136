#include "juce_ondrelui.h"

#include "logger/LogElement.cpp"
#include "logger/CustomLogger.cpp"
