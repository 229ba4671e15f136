#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

// The limiter lives in the framework, where the OSC receivers use it too.
using PacketLogLimiter = juce::PacketLogLimiter;
