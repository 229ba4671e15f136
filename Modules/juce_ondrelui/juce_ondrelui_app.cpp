#include "juce_ondrelui.h"

#include "app/QuitSignalWatcher.cpp"
#include "app/OndrelApplication.cpp"
