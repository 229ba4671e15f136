#include "juce_ondrelui.h"

#include "dashboard/DashboardManager.cpp"
