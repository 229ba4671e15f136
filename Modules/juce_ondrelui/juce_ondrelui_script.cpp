#include <unordered_map>

#include "juce_ondrelui.h"

#include "script/ScriptTarget.cpp"
