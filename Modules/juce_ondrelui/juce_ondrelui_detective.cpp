#include "juce_ondrelui.h"
#include "detective/Detective.h"
#include "detective/ui/DetectiveGraph.h"

#include "detective/ControllableDetectiveWatcher.cpp"
#include "detective/ParameterDetectiveWatcher.cpp"
#include "detective/Detective.cpp"
#include "detective/ui/DetectiveGraph.cpp"
