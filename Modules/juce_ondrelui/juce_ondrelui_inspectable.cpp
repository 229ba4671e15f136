#include "juce_ondrelui.h"

#include "inspectable/WarningTarget.cpp"
#include "inspectable/Inspectable.cpp"
#include "inspectable/InspectableSelectionManager.cpp"
