#include "juce_ondrelui.h"

#include "helpers/NetworkText.h"
#include "remotecontrol/RemoteMessageQueue.cpp"
#include "remotecontrol/OSCRemoteControl.cpp"
