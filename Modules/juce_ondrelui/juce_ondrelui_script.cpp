#include <unordered_map>

#include "juce_ondrelui.h"

#include "script/ScriptTarget.cpp"
#include "script/ScriptStructureLock.cpp"
#include "script/ScriptUtil.cpp"
#include "script/ScriptExpression.cpp"
