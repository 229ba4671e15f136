#include "juce_ondrelui.h"
#include "helpers/NetworkText.h"
#include "helpers/CloseOnExec.h"

#include "osc/OSCCodec.cpp"
#include "osc/OSCPatternMatcher.cpp"
#include "osc/OSCUDPReceiver.cpp"
#include "osc/OSCFormatErrorLog.cpp"
#include "osc/OSCUDPSender.cpp"
