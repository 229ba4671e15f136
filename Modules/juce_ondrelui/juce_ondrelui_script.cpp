#include <unordered_map>

#include "juce_ondrelui.h"

#include "script/ScriptTarget.cpp"
#include "script/ScriptStructureLock.cpp"
#include "script/ScriptCallbackQueue.cpp"
#include "script/ScriptUtil.cpp"
#include "script/ScriptUtilConversions.cpp"
#include "script/ScriptUtilFiles.cpp"
#include "script/ScriptUtilProcesses.cpp"
#include "script/ReferenceCountedDynamicLibrary.cpp"
#include "script/ScriptExpression.cpp"
