#include "juce_ondrelui.h"

#include "helpers/StringHelpers.cpp"
#include "helpers/MessageThreadCall.cpp"
#include "helpers/SafeJSON.cpp"
#include "helpers/OSCQueryHelpers.cpp"
#include "helpers/RegexHelpers.cpp"
#include "helpers/PerlinNoise.cpp"
#include "helpers/NetworkInterfaces.cpp"
