#include "juce_ondrelui.h"

#include "logger/CustomLogger.cpp"
