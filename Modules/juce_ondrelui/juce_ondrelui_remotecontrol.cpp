#include "juce_ondrelui.h"

#include "helpers/NetworkText.h"
#include <websocket/AllowedHosts.h>
#include "remotecontrol/RemoteMessageQueue.cpp"
#include "remotecontrol/RemoteNamespaceAnswers.cpp"
#include "remotecontrol/OSCRemoteControl.cpp"
