#include "juce_ondrelui.h"

#include "help/HelpBox.cpp"
#include "help/HelpPanel.cpp"
