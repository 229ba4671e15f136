#include "juce_ondrelui.h"

#include "updater/WebServiceRequests.cpp"
