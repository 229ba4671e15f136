#include "juce_ondrelui.h"

#include "ui/shapeshifter/ShapeShifterManager.cpp"
#include "ui/OndrelUITimers.cpp"
