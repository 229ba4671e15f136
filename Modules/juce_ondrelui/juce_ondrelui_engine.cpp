#include "juce_ondrelui.h"

#include "engine/UndoMaster.cpp"
#include "engine/Engine.cpp"
