#include "juce_ondrelui.h"

#include "helpers/StringHelpers.cpp"
