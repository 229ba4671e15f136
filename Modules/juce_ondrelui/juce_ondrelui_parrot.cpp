#include "juce_ondrelui.h"

#include "parrot/ParrotManager.cpp"
