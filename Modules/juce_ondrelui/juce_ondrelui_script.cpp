#include "juce_ondrelui.h"

#include "script/ScriptTarget.cpp"
