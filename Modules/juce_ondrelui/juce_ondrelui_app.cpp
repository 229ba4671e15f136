#include "juce_ondrelui.h"

#include "app/QuitSignalWatcher.cpp"
#include "app/CrashSignalHandler.cpp"
#include "app/InstanceChannel.cpp"
#include "app/AutostartEntry.cpp"
#include "app/OndrelApplication.cpp"
