#include "juce_ondrelui.h"
#include "detective/Detective.h"

#include "engine/VersionRecord.cpp"
#include "engine/ProgressTask.cpp"
#include "engine/ProgressNotifier.cpp"
#include "engine/ProjectFileWriter.cpp"
#include "engine/UndoMaster.cpp"
#include "engine/Engine.cpp"
