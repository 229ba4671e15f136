#include "juce_ondrelui.h"

#include "remotecontrol/OSCRemoteControl.cpp"
